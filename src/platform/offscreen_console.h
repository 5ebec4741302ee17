// The off-screen console of the command-line stage: batch work draws into a
// grid nobody sees and never touches the terminal. An interrupt (Ctrl-C)
// reads as Esc. The program moves to the terminal when it first needs the user.
#pragma once

#include "platform/grid_console.h"

namespace dv::plat {

class OffscreenConsole final : public GridConsole {
 public:
  // The class of the terminal the program moves to.
  int DisplayClass() const override;
  uint8_t StartAttribute() const override { return 0x07; }
  void Invalidate() override {}
  int ReadKey() override;
  bool KeyWaiting() override { return false; }
  bool TakeEsc() override { return ReadKey() == 27; }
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
  void MouseLetGo() override {}
  WheelReport MouseWheel() override { return {}; }
  int64_t Ticks() override;
  void Pause(int) override {}
  void Tone(int, int) override {}
  void Suspend() override {}
  void Resume() override {}
};

} // namespace dv::plat
