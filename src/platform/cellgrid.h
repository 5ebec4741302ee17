// The 80 x 25 cell grid and text cursor that every console draws into.
#pragma once

#include "platform/console.h"

namespace dv::plat {

class CellGrid {
 public:
  // Cells past column 80 go on at column 1 of the next row; past row 25 they are dropped.
  void Write(int row, int col, const Cell* cells, int n);
  Cell Read(int row, int col) const; // a blank outside the screen
  void ReadRow(int row, Cell out[ScreenCols]) const;
  void MoveRect(int top, int bottom, int left, int right, bool up);
  void Fill(Cell cell);

  int cursorRow = 1, cursorCol = 1;
  bool cursorVisible = true;
  int cursorFirst = 6, cursorLast = 7;

 private:
  Cell cells_[ScreenRows][ScreenCols];
};

} // namespace dv::plat
