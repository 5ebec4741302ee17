// The cell grid shared by the consoles.
#include "platform/cellgrid.h"

#include <algorithm>

namespace dv::plat {

void CellGrid::Write(int row, int col, const Cell* cells, int n) {
  // The position is one running index, so a start left of the screen still works: from row 1,
  // column -1 the index begins at -2, two cells are skipped and the third lands in column 1.
  int64_t index = int64_t{row - 1} * cols_ + (col - 1);
  const int64_t end = int64_t{rows_} * cols_;
  for (int i = 0; i < n; ++i, ++index) {
    if (index < 0) continue;
    if (index >= end) break;
    cells_[static_cast<size_t>(index)] = cells[i];
  }
}

Cell CellGrid::Read(int row, int col) const {
  if (row < 1 || row > rows_ || col < 1 || col > cols_) return Cell{};
  return At(row, col);
}

void CellGrid::ReadRow(int row, Cell* out) const {
  for (int c = 0; c < cols_; ++c) out[c] = Read(row, c + 1);
}

void CellGrid::MoveRect(int top, int bottom, int left, int right, bool up) {
  top = std::max(top, 1);
  bottom = std::min(bottom, rows_);
  left = std::max(left, 1);
  right = std::min(right, cols_);
  // A rectangle of one row has nothing to move and stays as it is.
  if (top >= bottom || left > right) return;
  auto copyRow = [&](int from, int to) { std::copy(&At(from, left), &At(from, right) + 1, &At(to, left)); };
  if (up) {
    for (int r = top; r < bottom; ++r) copyRow(r + 1, r);
  } else {
    // Going from the bottom up reads each row before it is overwritten; the other order would
    // repeat the top row all the way down.
    for (int r = bottom; r > top; --r) copyRow(r - 1, r);
  }
}

void CellGrid::Fill(Cell cell) { std::fill(cells_.begin(), cells_.end(), cell); }

void CellGrid::Resize(int rows, int cols) {
  rows = std::clamp(rows, MinRows, MaxRows);
  cols = std::clamp(cols, MinCols, MaxCols);
  if (rows == rows_ && cols == cols_) return;
  std::vector<Cell> cells(static_cast<size_t>(rows * cols));
  for (int r = 0; r < std::min(rows, rows_); ++r) {
    for (int c = 0; c < std::min(cols, cols_); ++c) {
      // Old and new widths give different indexes: from 80 to 100 columns, row 2 moves from index
      // 80 to 100. So rows_ and cols_ change only after the copy.
      cells[static_cast<size_t>(r * cols + c)] = cells_[static_cast<size_t>(r * cols_ + c)];
    }
  }
  cells_.swap(cells);
  rows_ = rows;
  cols_ = cols;
}

} // namespace dv::plat
