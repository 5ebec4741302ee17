// AsciiCodeEntry: the small box that takes a character code by its number,
// for the texts of Find, the skip list and quick edit.
#pragma once

namespace dv {

namespace ascii {
constexpr int Abandoned = -2;   // Esc
constexpr int OutOfRange = -1;  // an empty entry or a number above 255 (with a beep)
constexpr int BoxFirstBelowTop = 2; // the box covers rows top + 2 to top + 8
constexpr int BoxLastBelowTop = 8;
} // namespace ascii

// Runs the entry in a box on rows top + 2 to top + 8 and returns the code 0
// to 255, OutOfRange or Abandoned. The caller saves and restores those rows;
// the mouse pointer is hidden while it runs and as before on return.
int AsciiCodeEntry(int top);

} // namespace dv
