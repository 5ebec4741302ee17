// The mouse as the program asks it; every call does
// nothing (and reports no button down) while no mouse is present.
#pragma once

#include <cstdint>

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
// Press and release information for a button: the button state, the count
// since the last query (which resets it) and where the last one happened;
// all zero without a mouse.
plat::MouseCount MousePresses(int button = plat::MouseLeft);
plat::MouseCount MouseReleases(int button = plat::MouseLeft);
// The wheel notches turned since the last call; none without a mouse.
plat::WheelReport MouseWheel();
// True when a button is down with the pointer inside the rectangle, bounds included.
bool ButtonDownIn(int top, int left, int bottom, int right);
// Waits until no mouse button is down, a key waits, or the mouse has sent
// nothing for MouseUpGiveUpTicks.
void WaitMouseUp();
constexpr int MouseUpGiveUpTicks = 18;

struct ShiftFlags {
  int shift = 0; // either Shift key, 0 or 1
  int ctrl = 0;
  int alt = 0;
};
// ShiftState: the three flags from the keyboard's shift-state byte.
ShiftFlags ShiftState();

// Waits until no button is down, then until a key (consumed) or a button press
// and its release (the click is used up).
void WaitKeyOrClick();

// The file dialog's poll: a key, 0, or key::DoubleClick for two releases of
// the left button within DoubleClickTicks at the cell the pointer rested on
// (the first press's cell when no movement was seen since the last click).
int PollKeyOrDoubleClick();
// The same, with seen set to the buttons and the pointer's cell the poll
// began with: a press that came and went since the last poll is seen down
// there, while asking the mouse again may already find it released.
int PollKeyOrDoubleClick(MouseCell& seen);
constexpr int DoubleClickTicks = 10;

} // namespace dv
