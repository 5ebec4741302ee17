// The comparison on the screen: the walk from the two cursors to the next
// difference, and the block comparison that passes over long equal stretches.
#pragma once

#include <array>
#include <cstdint>

#include "compare/history.h"
#include "compare/walker.h"

namespace dv {

// Walks both files forward from just after the two cursors (the walk of
// walker.h, with the options and skip rules) and stops at the first
// difference no option excuses: both cursors on the two bytes, the
// difference recorded, ExitCode 1 and a beep. When the text runs out the
// cursors go to the ends of their lines and the end box may tell how the
// files ended. Long equal stretches show the "Checking" box. topLine and
// bottomLine come back as the lines the cursors are on. Needs both files
// loaded and the split view. fromCursors compares the bytes under the
// cursors too: for a start at two file beginnings, where nothing is known to
// agree yet.
void RunComparison(int& topLine, int& bottomLine, bool fromCursors = false);

// C, c and Space: both cursors to the next difference after them. Without
// both files it only says that both are needed; the full view gives way to
// the split view first.
void CompareCommand();

// The walk's options as C uses them: Whitespace, Ignore Case and Skip as
// set, the block comparison's hand-over of the screen. fromCursors: the
// bytes at the start offsets are compared too.
WalkOptions ComparisonOptions(bool fromCursors);

// Both cursors onto a difference at TOP at[0] and BOTTOM at[1], as C stops
// there: recorded in the history, ExitCode 1 and a beep, the ends of the last
// lines shown when a file's text ends there; both markers show and TOP is
// ACTIVE afterwards. Needs the split view.
void StopAtDifference(const std::array<int64_t, 2>& at);

struct FastCompareOutcome {
  bool Repositioned = false;      // the cursors were moved to the last block found equal
  bool Unequal = false;           // a block differs (ExitCode is then 1)
  bool Cancelled = false;         // Esc stopped the block comparison (KeyCode stays Esc unless repositioned)
  std::array<int64_t, 2> Noted{}; // [0 TOP, 1 BOTTOM]: start of the first unequal block, or just past the compared bytes
};

// Compares both files from their cursors in blocks of 5000 bytes, read
// directly, under the "Checking" box; Esc stops it. ErrorNumber is the
// outcome of the opens and reads. The line tables of all slots are emptied.
// With /E, or /C and no unequal block, it returns without repositioning;
// otherwise each file's window is rebuilt around its noted position and the
// cursor put 5000 bytes before it (at least on byte 1).
FastCompareOutcome FastCompare();

} // namespace dv
