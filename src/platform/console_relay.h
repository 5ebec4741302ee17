// A console that hands every call on to another console; a wrapper derives
// from it and overrides only the calls it watches or answers itself.
#pragma once

#include "platform/console.h"

namespace dv::plat {

// Passes calls straight through to the console held in inner_, with arguments and results
// unchanged, and keeps no state besides that reference. Because it is itself a Console, one relay
// can wrap another, and a call then travels inward layer by layer until some layer answers it. The
// path runs one way: when the inner console calls its own methods, the overrides of the wrapper
// outside it are not involved. An override that still wants the normal effect calls the
// ConsoleRelay method of the same name, since inner_ is private.
class ConsoleRelay : public Console {
 public:
  explicit ConsoleRelay(Console& inner) : inner_(inner) {}

  void WriteCells(int row, int col, const Cell* cells, int n) override { inner_.WriteCells(row, col, cells, n); }
  Cell ReadCell(int row, int col) const override { return inner_.ReadCell(row, col); }
  int Rows() const override { return inner_.Rows(); }
  int Cols() const override { return inner_.Cols(); }
  // Goes to the inner ReadRow directly, not through ReadCell of this object, so a wrapper that
  // changes what ReadCell answers must override ReadRow as well to stay consistent.
  void ReadRow(int row, Cell* out) const override { inner_.ReadRow(row, out); }
  void MoveRect(int t, int b, int l, int r, bool up) override { inner_.MoveRect(t, b, l, r, up); }
  void SetCursorPos(int row, int col) override { inner_.SetCursorPos(row, col); }
  void SetCursorVisible(bool visible) override { inner_.SetCursorVisible(visible); }
  void SetCursorShape(int first, int last) override { inner_.SetCursorShape(first, last); }
  int CursorRow() const override { return inner_.CursorRow(); }
  int CursorCol() const override { return inner_.CursorCol(); }
  bool CursorVisible() const override { return inner_.CursorVisible(); }
  int DisplayClass() const override { return inner_.DisplayClass(); }
  uint8_t StartAttribute() const override { return inner_.StartAttribute(); }
  void Invalidate() override { inner_.Invalidate(); }
  int ReadKey() override { return inner_.ReadKey(); }
  bool KeyWaiting() override { return inner_.KeyWaiting(); }
  bool TakeEsc() override { return inner_.TakeEsc(); }
  int ShiftState() override { return inner_.ShiftState(); }
  bool AcceptPastes(bool accept) override { return inner_.AcceptPastes(accept); }
  bool MouseInstalled() const override { return inner_.MouseInstalled(); }
  void MouseReset() override { inner_.MouseReset(); }
  void MouseShow() override { inner_.MouseShow(); }
  void MouseHide() override { inner_.MouseHide(); }
  MouseState MouseGetState() override { return inner_.MouseGetState(); }
  void MouseSetPosition(int x, int y) override { inner_.MouseSetPosition(x, y); }
  MouseCount MousePressInfo(int b) override { return inner_.MousePressInfo(b); }
  MouseCount MouseReleaseInfo(int b) override { return inner_.MouseReleaseInfo(b); }
  void MouseSetTextPointer(int s, int c) override { inner_.MouseSetTextPointer(s, c); }
  void MouseSetRatio(int h, int v) override { inner_.MouseSetRatio(h, v); }
  void MouseLetGo() override { inner_.MouseLetGo(); }
  WheelReport MouseWheel() override { return inner_.MouseWheel(); }
  int64_t Ticks() override { return inner_.Ticks(); }
  void Pause(int ticks) override { inner_.Pause(ticks); }
  void Tone(int f, int ticks) override { inner_.Tone(f, ticks); }
  void Suspend() override { inner_.Suspend(); }
  void Resume() override { inner_.Resume(); }

 private:
  // Borrowed, not owned: the inner console must outlive the relay, and the reference cannot be
  // pointed at another console later.
  Console& inner_;
};

} // namespace dv::plat
