// MOUSER and MSBUTTON: the mouse as the program asks it; every call does
// nothing (and reports no button down) while no mouse is present.
#pragma once

#include "platform/console.h"

namespace dv {

void MouseShowPointer();
void MouseHidePointer();
// The buttons and the pointer's cell (row = y / 8 + 1, column = x / 8 + 1).
struct MouseCell {
  int buttons = 0;
  int row = 1;
  int col = 1;
};
MouseCell MouseGetCell();
// True when a button is down with the pointer inside the rectangle, bounds included.
bool MSBUTTON(int top, int left, int bottom, int right);
// Waits until no mouse button is down.
void WaitMouseUp();

} // namespace dv
