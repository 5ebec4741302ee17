// The cell grid shared by the consoles.
#include "platform/cellgrid.h"

#include <algorithm>

namespace dv::plat {

void CellGrid::Write(int row, int col, const Cell* cells, int n) {
  int index = (row - 1) * ScreenCols + (col - 1);
  for (int i = 0; i < n; ++i, ++index) {
    if (index < 0) continue;
    if (index >= ScreenRows * ScreenCols) break;
    cells_[index / ScreenCols][index % ScreenCols] = cells[i];
  }
}

Cell CellGrid::Read(int row, int col) const {
  if (row < 1 || row > ScreenRows || col < 1 || col > ScreenCols) return Cell{};
  return cells_[row - 1][col - 1];
}

void CellGrid::ReadRow(int row, Cell out[ScreenCols]) const {
  for (int c = 0; c < ScreenCols; ++c) out[c] = Read(row, c + 1);
}

void CellGrid::MoveRect(int top, int bottom, int left, int right, bool up) {
  top = std::max(top, 1);
  bottom = std::min(bottom, ScreenRows);
  left = std::max(left, 1);
  right = std::min(right, ScreenCols);
  if (top >= bottom || left > right) return;
  auto copyRow = [&](int from, int to) {
    std::copy(&cells_[from - 1][left - 1], &cells_[from - 1][right], &cells_[to - 1][left - 1]);
  };
  if (up) {
    for (int r = top; r < bottom; ++r) copyRow(r + 1, r);
  } else {
    for (int r = bottom; r > top; --r) copyRow(r - 1, r);
  }
}

void CellGrid::Fill(Cell cell) {
  for (auto& row : cells_) std::fill(std::begin(row), std::end(row), cell);
}

} // namespace dv::plat
