// The 80 x 25 plane boxes and windows are drawn on, centred on a larger
// screen; on a screen of 24 rows one plane row is left out (the fold). The
// screen primitives and the mouse calls translate between the plane and
// the console while it is on, so a box keeps its design coordinates.
#pragma once

#include <vector>

#include "platform/console.h"

namespace dv {

// Puts the plane on for an overlay of rows first..last (a plane of its own
// for each overlay, centred on the screen); fold is the row an overlay of
// all 25 rows leaves out on a screen of 24 (0: the overlay's own choice is
// not known, its first row goes). Returns what was in force before.
struct PlaneState {
  bool on;
  int row, col, fold;
};
PlaneState EnterPlane(int first, int last, int fold = 0);
// Puts the plane off: the screen is drawn on as it is. Returns what was in force.
PlaneState EnterScreen();
// Puts back what EnterPlane or EnterScreen returned.
void LeavePlane(const PlaneState& before);
// The row the plane leaves out on a 24-row screen while this overlay is up
// (a page that needs another one than the overlay's first row).
void SetPlaneFold(int row);

// Where the surface cell (row, col) is on the console; false when it is
// not shown (outside the console, or the fold).
bool ToConsole(int& row, int& col);
// The surface cell the console cell (row, col) shows; false when it shows none.
bool FromConsole(int& row, int& col);
// The cells of a surface row, layout::Cols() of them (blanks where none is shown).
std::vector<plat::Cell> ReadSurfaceRow(int row);
// Writes n cells of one surface row from col on, no further than its last column.
void WriteSurfaceRow(int row, int col, const plat::Cell* cells, int n);

} // namespace dv
