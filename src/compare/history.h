// The difference history: a ring of the last 50 differences the comparison
// stopped at, and the latest one. Goto Previous and Goto Last read it.
#pragma once

#include <array>
#include <cstdint>

namespace dv {

constexpr int HistorySize = 50; // entries in the ring, numbered 1 to HistorySize

struct DiffHistory {
  std::array<std::array<int64_t, 2>, HistorySize + 1> Entries{}; // [entry 1-50][0 TOP, 1 BOTTOM]: 1-based offsets, 0 empty; [0] unused
  int HistoryIndex = 0;                      // the entry written (or shown) last, 1 to 50; 0 before the first
  std::array<int64_t, 2> LastDifference{};   // [0 TOP, 1 BOTTOM]: offsets of the latest difference, 0 until one
};

// Stores a difference in the entry after HistoryIndex (entry 1 after entry
// 50, so the 51st difference overwrites the first) and as the latest one.
void RecordDifference(DiffHistory& history, int64_t top, int64_t bottom);

} // namespace dv
