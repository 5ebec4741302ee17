// The plane of the boxes and windows, and the translation of cells between
// it and the console.
#include "screen/plane.h"

#include <algorithm>

#include "base/layout.h"
#include "base/state.h"

namespace dv {

// Keeps one current plane, its offset and fold, in g.screen and maps cells through it both ways.
// EnterPlane and EnterScreen hand back the state they replace, and nested overlays must pass it to
// LeavePlane in reverse order. ReadSurfaceRow and WriteSurfaceRow go through ToConsole, so their
// callers keep to surface coordinates.
PlaneState EnterPlane(int first, int last, int fold) {
  auto& s = g.screen;
  const PlaneState before{s.PlaneOn, s.PlaneRow, s.PlaneCol, s.PlaneFold};
  s.PlaneOn = true;
  const int rows = plat::Con().Rows(), cols = plat::Con().Cols();
  // A console of 50 rows gives (50 - 25) / 2 = 12 rows above the plane; a smaller console is held
  // at 0.
  s.PlaneRow = std::max((rows - plat::ScreenRows) / 2, 0);
  s.PlaneCol = std::max((cols - plat::ScreenCols) / 2, 0);
  s.PlaneFold = 0;
  if (rows < plat::ScreenRows && last > rows) {
    // One row short: row 1 goes when the overlay leaves it alone,
    // otherwise the row the overlay names.
    s.PlaneFold = first > 1 || fold <= 0 ? 1 : fold;
  }
  return before;
}

PlaneState EnterScreen() {
  auto& s = g.screen;
  const PlaneState before{s.PlaneOn, s.PlaneRow, s.PlaneCol, s.PlaneFold};
  s.PlaneOn = false;
  return before;
}

void LeavePlane(const PlaneState& before) {
  auto& s = g.screen;
  s.PlaneOn = before.on;
  s.PlaneRow = before.row;
  s.PlaneCol = before.col;
  s.PlaneFold = before.fold;
}

void SetPlaneFold(int row) {
  auto& s = g.screen;
  // Only moves a fold already in force; where every row fits, PlaneFold stays 0.
  if (s.PlaneOn && s.PlaneFold != 0) s.PlaneFold = row;
}

bool ToConsole(int& row, int& col) {
  const auto& s = g.screen;
  const int rows = plat::Con().Rows(), cols = plat::Con().Cols();
  if (!s.PlaneOn) return row >= 1 && row <= rows && col >= 1 && col <= cols;
  if (row < 1 || row > plat::ScreenRows || col < 1 || col > plat::ScreenCols) return false;
  if (s.PlaneFold != 0) {
    if (row == s.PlaneFold) return false;
    // Rows below the fold close the gap: with fold 1, plane row 25 lands on 24. The arguments may
    // be changed even when the result is false.
    if (row > s.PlaneFold) --row;
  }
  row += s.PlaneRow;
  col += s.PlaneCol;
  return row >= 1 && row <= rows && col >= 1 && col <= cols;
}

bool FromConsole(int& row, int& col) {
  const auto& s = g.screen;
  if (!s.PlaneOn) return true;
  row -= s.PlaneRow;
  col -= s.PlaneCol;
  // Undoes the shift in ToConsole: with fold 5, console row 4 stays 4 and row 5 becomes 6.
  if (s.PlaneFold != 0 && row >= s.PlaneFold) ++row;
  return row >= 1 && row <= plat::ScreenRows && col >= 1 && col <= plat::ScreenCols;
}

std::vector<plat::Cell> ReadSurfaceRow(int row) {
  const int cols = layout::Cols();
  std::vector<plat::Cell> cells(static_cast<size_t>(cols));
  auto& con = plat::Con();
  if (!g.screen.PlaneOn) {
    if (con.Cols() == cols) {
      con.ReadRow(row, cells.data());
      return cells;
    }
  }
  for (int c = 1; c <= cols; ++c) {
    int r = row, k = c;
    if (ToConsole(r, k)) cells[static_cast<size_t>(c - 1)] = con.ReadCell(r, k);
  }
  return cells;
}

void WriteSurfaceRow(int row, int col, const plat::Cell* cells, int n) {
  const int cols = layout::Cols();
  // Cells left of column 1 are skipped: col = -1 drops two cells and starts at 1.
  if (col < 1) {
    cells += 1 - col;
    n -= 1 - col;
    col = 1;
  }
  n = std::min(n, cols - col + 1);
  if (n <= 0) return;
  int r = row, c = col;
  // One translation serves the whole run, as the plane shifts every column alike.
  if (!ToConsole(r, c)) return;
  plat::Con().WriteCells(r, c, cells, n);
}

} // namespace dv
