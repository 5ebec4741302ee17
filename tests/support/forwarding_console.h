// A console that passes every call on to a headless console, for tests that
// watch or answer some calls themselves (override those).
#pragma once

#include "platform/headless_console.h"

namespace dv::test {

class ForwardingConsole : public plat::Console {
 public:
  explicit ForwardingConsole(plat::HeadlessConsole& inner) : in_(inner) {}

  void WriteCells(int row, int col, const plat::Cell* cells, int n) override { in_.WriteCells(row, col, cells, n); }
  plat::Cell ReadCell(int row, int col) const override { return in_.ReadCell(row, col); }
  void ReadRow(int row, plat::Cell out[plat::ScreenCols]) const override { in_.ReadRow(row, out); }
  void MoveRect(int t, int b, int l, int r, bool up) override { in_.MoveRect(t, b, l, r, up); }
  void SetCursorPos(int row, int col) override { in_.SetCursorPos(row, col); }
  void SetCursorVisible(bool visible) override { in_.SetCursorVisible(visible); }
  void SetCursorShape(int first, int last) override { in_.SetCursorShape(first, last); }
  int CursorRow() const override { return in_.CursorRow(); }
  int CursorCol() const override { return in_.CursorCol(); }
  bool CursorVisible() const override { return in_.CursorVisible(); }
  int DisplayClass() const override { return in_.DisplayClass(); }
  uint8_t StartAttribute() const override { return in_.StartAttribute(); }
  void Invalidate() override { in_.Invalidate(); }
  int ReadKey() override { return in_.ReadKey(); }
  int ShiftState() override { return in_.ShiftState(); }
  bool MouseInstalled() const override { return in_.MouseInstalled(); }
  void MouseReset() override { in_.MouseReset(); }
  void MouseShow() override { in_.MouseShow(); }
  void MouseHide() override { in_.MouseHide(); }
  plat::MouseState MouseGetState() override { return in_.MouseGetState(); }
  void MouseSetPosition(int x, int y) override { in_.MouseSetPosition(x, y); }
  plat::MouseCount MousePressInfo(int b) override { return in_.MousePressInfo(b); }
  plat::MouseCount MouseReleaseInfo(int b) override { return in_.MouseReleaseInfo(b); }
  void MouseSetTextPointer(int s, int c) override { in_.MouseSetTextPointer(s, c); }
  void MouseSetRatio(int h, int v) override { in_.MouseSetRatio(h, v); }
  int64_t Ticks() override { return in_.Ticks(); }
  void Pause(int ticks) override { in_.Pause(ticks); }
  void Tone(int f, int ticks) override { in_.Tone(f, ticks); }
  void Suspend() override { in_.Suspend(); }
  void Resume() override { in_.Resume(); }

 protected:
  plat::HeadlessConsole& in_;
};

} // namespace dv::test
