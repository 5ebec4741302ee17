// The screen half of a console that keeps its screen in a cell grid: cells,
// rectangle moves and the text cursor, written once for every such console.
#pragma once

#include "platform/cellgrid.h"
#include "platform/console.h"

namespace dv::plat {

class GridConsole : public Console {
 public:
  const CellGrid& Grid() const { return grid_; }

  int Rows() const override { return grid_.Rows(); }
  int Cols() const override { return grid_.Cols(); }
  void WriteCells(int row, int col, const Cell* cells, int n) override;
  Cell ReadCell(int row, int col) const override { return grid_.Read(row, col); }
  void ReadRow(int row, Cell* out) const override { grid_.ReadRow(row, out); }
  void MoveRect(int top, int bottom, int left, int right, bool up) override;
  void SetCursorPos(int row, int col) override;
  void SetCursorVisible(bool visible) override;
  void SetCursorShape(int firstLine, int lastLine) override;
  int CursorRow() const override { return grid_.cursorRow; }
  int CursorCol() const override { return grid_.cursorCol; }
  bool CursorVisible() const override { return grid_.cursorVisible; }
  bool AcceptPastes(bool accept) override {
    const bool before = pastesAccepted_;
    pastesAccepted_ = accept;
    return before;
  }

 protected:
  CellGrid grid_;
  bool dirty_ = true; // the grid or the cursor changed since a console last cleared this
  bool frozen_ = false; // while set, screen calls leave the grid and the cursor as they are
  bool pastesAccepted_ = false; // pasted keys are read, not dropped
};

} // namespace dv::plat
