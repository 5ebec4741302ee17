// What the benchmarks share: the clock, milliseconds between two of its
// readings, the median of a run's figures, a file loaded into a slot, a
// directory of many small files and (from the tests' support) random file
// contents.
#pragma once

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "base/state.h"
#include "support/random_text.h"
#include "text/pane.h"
#include "text/slots.h"

namespace bench {

using Clock = std::chrono::steady_clock;

inline double Ms(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

inline double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The file at p loaded into slot (TOP 0 or BOTTOM 1) from its first byte and
// its pane drawn, as opening it does, without the file dialog.
inline void LoadSlot(int slot, const std::filesystem::path& p) {
  auto& s = dv::g.text.slot[static_cast<size_t>(slot)];
  s.FileName = p.string();
  s.DisplayName = slot == 0 ? "TOP           " : "BOTTOM        ";
  s.FileLength = static_cast<int64_t>(std::filesystem::file_size(p));
  s.NextReadPos = 1;
  dv::LoadPreviousChunk(slot);
  dv::PaneStep(slot, 0, dv::pane::Redraw);
}

// count files of a few bytes, every tenth with a ".txt" name, created in a
// shuffled order so that the system's order is not the sorted one, and 20
// directories.
inline void FillDirectory(const std::filesystem::path& dir, int count) {
  std::filesystem::create_directory(dir);
  std::vector<int> order(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) order[static_cast<size_t>(i)] = i;
  std::shuffle(order.begin(), order.end(), std::mt19937(7));
  for (const int i : order) {
    const std::string name = "file" + std::to_string(i) + (i % 10 == 0 ? ".txt" : ".dat");
    std::ofstream(dir / name) << i;
  }
  for (int i = 0; i < 20; ++i) std::filesystem::create_directory(dir / ("dir" + std::to_string(i)));
}

} // namespace bench
