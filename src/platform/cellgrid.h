// The cell grid and text cursor that every console draws into: 80 x 25
// until it is given another size (MinRows x MinCols to MaxRows x MaxCols).
#pragma once

#include <vector>

#include "platform/console.h"

namespace dv::plat {

class CellGrid {
 public:
  CellGrid() : CellGrid(ScreenRows, ScreenCols) {}
  CellGrid(int rows, int cols) { Resize(rows, cols); }
  // Cells past the last column go on at column 1 of the next row; past the last row they are dropped.
  void Write(int row, int col, const Cell* cells, int n);
  Cell Read(int row, int col) const; // a blank outside the screen
  void ReadRow(int row, Cell* out) const; // Cols() cells
  void MoveRect(int top, int bottom, int left, int right, bool up);
  void Fill(Cell cell);
  // A new size, clamped to the sizes a screen may have; the cells both sizes
  // share stay, the others are blanks.
  void Resize(int rows, int cols);
  int Rows() const { return rows_; }
  int Cols() const { return cols_; }

  int cursorRow = 1, cursorCol = 1;
  bool cursorVisible = true;
  int cursorFirst = 6, cursorLast = 7;

 private:
  Cell& At(int row, int col) { return cells_[static_cast<size_t>((row - 1) * cols_ + (col - 1))]; }
  const Cell& At(int row, int col) const { return cells_[static_cast<size_t>((row - 1) * cols_ + (col - 1))]; }
  int rows_ = 0, cols_ = 0;
  std::vector<Cell> cells_;
};

} // namespace dv::plat
