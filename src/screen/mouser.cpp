// MOUSER and MSBUTTON: the mouse driver as the program uses it.
#include "screen/mouser.h"

#include "core/state.h"

namespace dv {

// Guards its mouse driver calls with MousePresent. Without a mouse, MouseGetCell returns the
// default cell with no buttons, so MSBUTTON is false and WaitMouseUp, which polls until the
// buttons are up, ends at once.
void MouseShowPointer() {
  if (g.core.MousePresent) plat::Con().MouseShow();
}

void MouseHidePointer() {
  if (g.core.MousePresent) plat::Con().MouseHide();
}

MouseCell MouseGetCell() {
  if (!g.core.MousePresent) return {};
  const plat::MouseState m = plat::Con().MouseGetState();
  // Pixels count from 0 and cells from 1, so x = 639 gives column 80.
  return {m.buttons, m.y / 8 + 1, m.x / 8 + 1};
}

bool MSBUTTON(int top, int left, int bottom, int right) {
  const MouseCell m = MouseGetCell();
  return m.buttons != 0 && m.row >= top && m.row <= bottom && m.col >= left && m.col <= right;
}

void WaitMouseUp() {
  while (MouseGetCell().buttons != 0) {
  }
}

} // namespace dv
