// The off-screen console of the command-line stage: batch work draws into a
// grid nobody sees and never touches the terminal. An interrupt (Ctrl-C)
// reads as Esc. The program moves to the terminal when it first needs the user.
#pragma once

#include "platform/cellgrid.h"
#include "platform/console.h"

namespace dv::plat {

class OffscreenConsole final : public Console {
 public:
  const CellGrid& Grid() const { return grid_; }

  void WriteCells(int row, int col, const Cell* cells, int n) override { grid_.Write(row, col, cells, n); }
  Cell ReadCell(int row, int col) const override { return grid_.Read(row, col); }
  void ReadRow(int row, Cell out[ScreenCols]) const override { grid_.ReadRow(row, out); }
  void MoveRect(int top, int bottom, int left, int right, bool up) override {
    grid_.MoveRect(top, bottom, left, right, up);
  }
  void SetCursorPos(int row, int col) override {
    grid_.cursorRow = row;
    grid_.cursorCol = col;
  }
  void SetCursorVisible(bool visible) override { grid_.cursorVisible = visible; }
  void SetCursorShape(int firstLine, int lastLine) override {
    grid_.cursorFirst = firstLine;
    grid_.cursorLast = lastLine;
  }
  int CursorRow() const override { return grid_.cursorRow; }
  int CursorCol() const override { return grid_.cursorCol; }
  bool CursorVisible() const override { return grid_.cursorVisible; }
  // The class of the terminal the program moves to.
  int DisplayClass() const override;
  uint8_t StartAttribute() const override { return 0x07; }
  void Invalidate() override {}
  int ReadKey() override;
  int ShiftState() override { return 0; }
  // The terminal the program moves to reports the mouse; until then no
  // button is ever down.
  bool MouseInstalled() const override { return true; }
  void MouseReset() override {}
  void MouseShow() override {}
  void MouseHide() override {}
  MouseState MouseGetState() override { return {}; }
  void MouseSetPosition(int, int) override {}
  MouseCount MousePressInfo(int) override { return {}; }
  MouseCount MouseReleaseInfo(int) override { return {}; }
  void MouseSetTextPointer(int, int) override {}
  void MouseSetRatio(int, int) override {}
  int64_t Ticks() override;
  void Pause(int) override {}
  void Tone(int, int) override {}
  void Suspend() override {}
  void Resume() override {}

 private:
  CellGrid grid_;
};

} // namespace dv::plat
