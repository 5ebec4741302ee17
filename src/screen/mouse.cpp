// The mouse driver as the program uses it.
#include "screen/mouse.h"

#include "base/state.h"
#include "screen/plane.h"

namespace dv {

namespace {

// Pixel coordinates of the console as the surface's.
void ToSurfacePixels(int& x, int& y) {
  if (!g.screen.PlaneOn) return;
  int row = y / 8 + 1, col = x / 8 + 1;
  FromConsole(row, col);
  x = (col - 1) * 8 + x % 8;
  y = (row - 1) * 8 + y % 8;
}

} // namespace

void MouseShowPointer() {
  if (g.input.MousePresent) plat::Con().MouseShow();
}

void MouseHidePointer() {
  if (g.input.MousePresent) plat::Con().MouseHide();
}

MouseCell MouseGetCell() {
  if (!g.input.MousePresent) return {};
  const plat::MouseState m = plat::Con().MouseGetState();
  MouseCell cell{m.buttons, m.y / 8 + 1, m.x / 8 + 1};
  FromConsole(cell.row, cell.col);
  return cell;
}

plat::MouseCount MousePresses(int button) {
  if (!g.input.MousePresent) return {};
  plat::MouseCount m = plat::Con().MousePressInfo(button);
  ToSurfacePixels(m.x, m.y);
  return m;
}

plat::MouseCount MouseReleases(int button) {
  if (!g.input.MousePresent) return {};
  plat::MouseCount m = plat::Con().MouseReleaseInfo(button);
  ToSurfacePixels(m.x, m.y);
  return m;
}

plat::WheelReport MouseWheel() {
  if (!g.input.MousePresent) return {};
  plat::WheelReport w = plat::Con().MouseWheel();
  ToSurfacePixels(w.x, w.y);
  return w;
}

bool ButtonDownIn(int top, int left, int bottom, int right) {
  const MouseCell m = MouseGetCell();
  return m.buttons != 0 && m.row >= top && m.row <= bottom && m.col >= left && m.col <= right;
}

// A release may never come (a terminal that reports no releases, a report
// lost): a key, or a second with no mouse report, ends the wait as if the
// buttons had gone up, and from then on they count as up.
void WaitMouseUp() {
  auto& con = plat::Con();
  MouseCell last = MouseGetCell();
  int64_t since = con.Ticks();
  while (last.buttons != 0) {
    const MouseCell m = MouseGetCell();
    const int64_t now = con.Ticks();
    if (m.buttons != last.buttons || m.row != last.row || m.col != last.col) {
      since = now;
    } else if (now - since >= MouseUpGiveUpTicks || con.KeyWaiting()) {
      con.MouseLetGo();
      return;
    }
    last = m;
  }
}

ShiftFlags ShiftState() {
  const int byte = plat::Con().ShiftState();
  return {(byte & (plat::ShiftLeft | plat::ShiftRight)) ? 1 : 0, (byte & plat::ShiftCtrl) ? 1 : 0,
          (byte & plat::ShiftAlt) ? 1 : 0};
}

void WaitKeyOrClick() {
  WaitMouseUp();
  for (;;) {
    if (plat::Con().ReadKey() != 0) return;
    if (MouseGetCell().buttons != 0) {
      WaitMouseUp(); // the click is the box's: it never reaches what the box covered
      return;
    }
  }
}

int PollKeyOrDoubleClick() {
  MouseCell seen;
  return PollKeyOrDoubleClick(seen);
}

// The mouse is asked once outside a click window and twice inside it, so
// that a press is seen down, and its release counted, whichever poll it
// arrives at.
int PollKeyOrDoubleClick(MouseCell& seen) {
  auto& in = g.input;
  auto& con = plat::Con();
  int64_t now = 0;
  seen = {};
  if (g.input.MousePresent) {
    const plat::MouseState m = con.MouseGetState();
    seen = {m.buttons, m.y / 8 + 1, m.x / 8 + 1};
    FromConsole(seen.row, seen.col);
    // The clock is read only around a click, so that an idle wait can block.
    if (in.ClickDeadline != 0 || m.buttons != 0) now = con.Ticks();
    if (in.ClickDeadline != 0 && in.ClickDeadline < now && m.buttons == 0) in.ClickDeadline = 0;
    if (in.ClickDeadline < now && m.buttons != 0) {
      in.ClickDeadline = now + DoubleClickTicks;
      // A terminal reports no pointer movement without a held button: when
      // none was seen since the last click was let go, the pointer rested
      // where this press is.
      if (in.LastPollX / 8 == in.LastReleaseX / 8 && in.LastPollY / 8 == in.LastReleaseY / 8) {
        in.LastPollX = m.x;
        in.LastPollY = m.y;
      }
      // Releases counted before this press belong to clicks another wait
      // saw; this one's own is among them only if the button is up again.
      const plat::MouseCount r = con.MouseReleaseInfo(plat::MouseLeft);
      in.ReleaseCount = r.count > 0 && (r.buttons & (1 << plat::MouseLeft)) == 0 ? 1 : 0;
      if (in.ReleaseCount > 0) {
        in.LastReleaseX = r.x;
        in.LastReleaseY = r.y;
      }
    } else if (in.ClickDeadline > now) {
      const plat::MouseCount r = con.MouseReleaseInfo(plat::MouseLeft);
      in.ReleaseCount += r.count;
      if (r.count > 0) {
        in.LastReleaseX = r.x;
        in.LastReleaseY = r.y;
      }
    } else {
      in.LastPollX = m.x;
      in.LastPollY = m.y;
    }
  }
  const int key = con.ReadKey();
  if (!g.input.MousePresent) return key;
  const bool sameCell = in.LastReleaseX / 8 == in.LastPollX / 8 && in.LastReleaseY / 8 == in.LastPollY / 8;
  if (!sameCell) {
    in.ReleaseCount = 0;
    return key;
  }
  if (in.ClickDeadline > now && in.ReleaseCount >= 2) {
    in.ReleaseCount = 0;
    return key::DoubleClick;
  }
  return key;
}

} // namespace dv
