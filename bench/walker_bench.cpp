// Benchmark of the comparison walk through C presses on the headless
// console, run on demand: 1000 presses over a 100 MB pair with a difference
// every 100 KB, and 1000 presses over differences 100 bytes apart. The files
// are written first, so they are in the page cache. Prints the times.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/state.h"
#include "compare/compare.h"
#include "compare/walker.h"
#include "platform/headless_console.h"
#include "screen/screen.h"
#include "text/pane.h"
#include "text/offsets.h"
#include "text/slots.h"
#include "bench_support.h"

namespace fs = std::filesystem;
using bench::Clock;
using bench::Ms;

namespace {

constexpr int Presses = 1000;
constexpr int Runs = 3;

void Load(int slot, const std::string& path, int64_t length) {
  auto& s = dv::g.text.slot[slot];
  s.FileName = path;
  s.DisplayName = "BENCH         ";
  s.FileLength = length;
  s.NextReadPos = 1;
  dv::g.core.ActiveFile = slot;
  dv::LoadPreviousChunk(dv::g.core.ActiveFile);
  dv::PaneStep(dv::g.core.ActiveFile, dv::pane::Home, dv::pane::Redraw);
}

// Text lines of 64 bytes; BOTTOM differs in one byte every gap bytes.
void Write(const fs::path& dir, int64_t size, int64_t gap) {
  std::string line(63, 'x');
  line += '\n';
  std::string text;
  text.reserve(static_cast<size_t>(size));
  while (static_cast<int64_t>(text.size()) < size) text += line;
  text.resize(static_cast<size_t>(size));
  std::ofstream(dir / "top", std::ios::binary) << text;
  for (int64_t at = gap; at < size - 1; at += gap) text[static_cast<size_t>(at)] = 'y';
  std::ofstream(dir / "bottom", std::ios::binary) << text;
}

void Run(const fs::path& dir, const char* what, int64_t size, int64_t gap) {
  Write(dir, size, gap);
  std::vector<double> times;
  int64_t reached = 0;
  for (int run = 0; run < Runs; ++run) {
    dv::g = dv::State{};
    dv::LoadColourScheme(false);
    Load(0, (dir / "top").string(), size);
    Load(1, (dir / "bottom").string(), size);
    dv::g.screen.PaneMode = dv::pane::Normal;
    dv::g.core.ActiveFile = 0;
    const auto t0 = Clock::now();
    for (int i = 0; i < Presses; ++i) {
      dv::g.core.KeyCode = 'C';
      dv::CompareCommand();
    }
    times.push_back(Ms(t0, Clock::now()));
    reached = dv::CursorOffset(0);
  }
  std::sort(times.begin(), times.end());
  const double best = times.front();
  std::printf("  %s: median %.1f ms, best %.1f ms (%.1f us a press, %.2f GB/s walked); the last stop at %lld\n",
              what, times[times.size() / 2], best, best * 1000.0 / Presses,
              static_cast<double>(reached) / (best / 1000.0) / 1e9, static_cast<long long>(reached));
}

// The walk alone, without the screen: 1000 stops from the previous one.
void RunWalk(const fs::path& dir, const char* what, int64_t size, int64_t gap) {
  Write(dir, size, gap);
  std::vector<double> times;
  int64_t reached = 0;
  for (int run = 0; run < Runs; ++run) {
    dv::ByteReader top, bottom;
    top.Open((dir / "top").string(), size, false);
    bottom.Open((dir / "bottom").string(), size, false);
    const dv::WalkOptions o;
    const dv::WalkHooks hooks;
    int64_t t = 1, b = 1;
    const auto t0 = Clock::now();
    for (int i = 0; i < Presses; ++i) {
      const dv::WalkStop s = dv::Walk(top, bottom, t, b, o, hooks);
      t = s.at[0];
      b = s.at[1];
    }
    times.push_back(Ms(t0, Clock::now()));
    reached = t;
  }
  std::sort(times.begin(), times.end());
  const double best = times.front();
  std::printf("  %s: median %.1f ms, best %.1f ms (%.1f us a stop, %.2f GB/s walked); the last stop at %lld\n",
              what, times[times.size() / 2], best, best * 1000.0 / Presses,
              static_cast<double>(reached) / (best / 1000.0) / 1e9, static_cast<long long>(reached));
}

} // namespace

int main() {
  dv::plat::HeadlessConsole con;
  con.idleLimit = 1 << 30;
  // A key typed ahead and never read: the script does not run out while
  // the presses look for Esc.
  con.Key('z');
  dv::plat::SetConsole(&con);
  dv::InstallSlotAccess();
  const fs::path dir = fs::temp_directory_path() / "duoview-walker-bench";
  fs::create_directories(dir);
  std::printf("The comparison walk, %d C presses:\n", Presses);
  Run(dir, "a 100 MB pair, a difference every 100 KB", 100'100'000, 100'000);
  Run(dir, "differences 100 bytes apart", 1'000'000, 100);
  std::printf("The walk alone, %d stops:\n", Presses);
  RunWalk(dir, "a 100 MB pair, a difference every 100 KB", 100'100'000, 100'000);
  RunWalk(dir, "differences 100 bytes apart", 1'000'000, 100);
  fs::remove_all(dir);
  return 0;
}
