// Byte positions: the offset under a file's cursor, and bringing an offset
// into view by moving the cursor the way the user's keys would.
#pragma once

#include <array>
#include <cstdint>

namespace dv {

constexpr int64_t NearStep = 800;      // bytes that count as near in the split view
constexpr int64_t NearStepFull = 2000; // the same in the full view, where a page holds more lines

// The 1-based offset of the byte under slot s's cursor; on an empty line (an
// empty file) the offset after the file's end.
int64_t CursorOffset(int s);

// Moves slot s's cursor onto target (1 to one past the end), or as near as
// the file allows. Esc, read once per step, stops it where it is.
void GoToOffset(int s, int64_t target);

// Ctrl-Home and Ctrl-End: slot s's first and last byte.
void GoToFirstByte(int s);
void GoToLastByte(int s);

// Reads slot s's window anew around the byte under its cursor
// (after a change of view or of Strip High), redraws its pane and puts the
// cursor back on that byte. Does nothing for a slot without a file.
void RebuildAtCursor(int s);
// The same around a given offset, taken from the cursor before its lines changed.
void RebuildAt(int s, int64_t offset);
// Both files read anew around their cursors; in the full view the hidden
// one first, the shown one drawn over it. The ACTIVE file is the same
// afterwards.
void RebuildBothAtCursors();
// The same around given offsets of TOP and BOTTOM.
void RebuildBothAt(const std::array<int64_t, 2>& offsets);

} // namespace dv
