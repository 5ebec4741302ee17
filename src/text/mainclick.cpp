// The main screen's mouse: clicks turned into the keys they stand for, the
// BOTH buttons, the scroll bars and the thumb drag. The menus handle their
// own clicks (core/menus.cpp).
#include "text/mainclick.h"

#include <algorithm>
#include <cstdint>

#include "base/state.h"
#include "platform/console.h"
#include "screen/mouser.h"
#include "text/pane.h"
#include "screen/screen.h"
#include "text/offsets.h"

namespace dv {

namespace {

constexpr int ScrollBarColumn = 80;
constexpr int TopStatusRow = 13, BottomStatusRow = 14;
constexpr int LastTopRow = 12;          // the TOP pane's last row in the split view
constexpr unsigned char TrackChar = 0xB2;
constexpr int LeftButton = 1, RightButton = 2; // bits of the button state
constexpr int Repeating = 3;            // hold count from which every poll acts

// Row-1 cells that stand for a key; the menu titles also act as Alt.
struct TitleRegion {
  int firstCol, lastCol, key;
  bool alt;
};
constexpr TitleRegion TitleRegions[] = {
    {3, 6, 'F', true}, {9, 15, 'O', true}, {18, 26, 'C', false}, {70, 73, '?', false}};

// The BOTH buttons over the two status rows: SCROLL UP, PAGE UP, SCROLL DN, PAGE DN.
struct BothButton {
  int firstCol, lastCol, key;
};
constexpr BothButton BothButtons[] = {
    {40, 49, pane::Up}, {51, 59, pane::PgUp}, {61, 69, pane::Down}, {71, 79, pane::PgDn}};

PaneState& ActivePane() { return g.text.pane[g.core.ActiveFile]; }
bool Split() { return !g.screen.FullView; }

// The mouse state this poll acts on. A button that stays down acts at once,
// then rests up to RepeatPauseTicks (this poll acts on nothing), then acts
// on every poll.
MouseCell StateToActOn() {
  auto& con = plat::Con();
  auto& hold = g.input.HoldCount;
  plat::MouseState m = con.MouseGetState();
  hold = m.buttons != 0 ? std::min(hold + 1, Repeating) : 0;
  if (hold == 2) {
    const int64_t t0 = con.Ticks();
    int buttons = m.buttons;
    while (buttons != 0 && con.Ticks() - t0 <= RepeatPauseTicks) buttons = MousePresses().buttons;
    m.buttons = 0;
  } else if (hold > 2) {
    m = con.MouseGetState();
  }
  return {m.buttons, m.y / 8 + 1, m.x / 8 + 1};
}

// The byte a thumb dropped on row r stands for.
int64_t ThumbOffset(int r) {
  const PaneState& p = ActivePane();
  const int64_t length = g.text.slot[g.core.ActiveFile].FileLength;
  int64_t b = (r - p.PaneTop) * (length / g.screen.KeepLines);
  if (r == p.PaneBottom - 1) b = length;
  return b == 0 ? 1 : b;
}

// The "Location Box": the thumb follows the pointer, held to the track,
// until the button is let go.
int DragThumb() {
  const PaneState& p = ActivePane();
  const int frame = g.screen.FrameAttr;
  const int thumb = p.ThumbRow;
  int r = thumb;
  MouseShowPointer();
  for (;;) {
    const int row = MouseGetCell().row;
    if (row != r) {
      const int to = std::clamp(row, p.PaneTop, p.PaneBottom - 1);
      PutCell(r, ScrollBarColumn, TrackChar, frame);
      MouseHidePointer();
      PutCell(to, ScrollBarColumn, ' ', frame);
      r = to;
    }
    if (MouseReleases().buttons == 0) break;
  }
  MouseHidePointer();
  if (r == thumb && thumb == p.PaneTop) return pane::PgUp;
  if (r == thumb && thumb == p.PaneBottom - 1) return pane::PgDn;
  PutCell(r, ScrollBarColumn, TrackChar, frame);
  GoToOffset(ThumbOffset(r));
  return 0;
}

// The same key on both files in the split view; with key 0 only the markers
// are shown again. The ACTIVE file ends where it started.
void MoveBothFiles(int key) {
  PaneStep(key);
  ShowBothMarkers();
  PaneStep(key);
  ShowBothMarkers();
}

int BothButtonKey(int col) {
  for (const BothButton& b : BothButtons) {
    if (col >= b.firstCol && col <= b.lastCol) return b.key;
  }
  return 0;
}

// True when the click is on a title; KeyCode (and AltDown) then say which.
bool TitleClick(int row, int col) {
  if (row != 1) return false;
  for (const TitleRegion& t : TitleRegions) {
    if (col < t.firstCol || col > t.lastCol) continue;
    g.core.KeyCode = t.key;
    if (t.alt) g.core.AltDown = 1;
    return true;
  }
  return false;
}

// In the split view a click in the other file's half makes that file ACTIVE.
bool SwitchToClickedHalf(int row) {
  if (!Split()) return false;
  const int active = g.core.ActiveFile;
  if ((active == 0 && row >= BottomStatusRow) || (active == 1 && row <= LastTopRow)) {
    ShowBothMarkers();
    return true;
  }
  return false;
}

void LeftClick(int row, int col) {
  MouseHidePointer();
  g.core.KeyCode = key::MouseHandled;
  g.screen.PaneMode = pane::Normal;
  do {
    if (TitleClick(row, col)) return;
  } while (SwitchToClickedHalf(row));
  if (col == ScrollBarColumn) {
    PaneStep(ScrollBarClick(row));
    g.core.KeyCode = key::MouseHandled;
  } else if (Split() && (row == TopStatusRow || row == BottomStatusRow)) {
    MoveBothFiles(BothButtonKey(col));
    g.core.KeyCode = key::MouseHandled;
  } else if (row >= ActivePane().PaneTop && row <= ActivePane().PaneBottom) {
    MoveCursorTo(row, col);
    g.core.KeyCode = key::MouseHandled;
  }
}

} // namespace

void MainScreenClick() {
  if (!g.core.MousePresent) return;
  const MouseCell m = StateToActOn();
  const int activeBefore = g.core.ActiveFile;
  if (m.buttons & LeftButton) {
    LeftClick(m.row, m.col);
  } else if (m.buttons & RightButton) {
    ShowBothMarkers();
  }
  // Quick edit keeps the file it is editing ACTIVE.
  if (g.core.ActiveFile != activeBefore && g.core.EditMode) ShowBothMarkers();
}

int ScrollBarClick(int row) {
  const bool split = Split();
  const int thumb = ActivePane().ThumbRow;
  if (row == 1 || (split && row == BottomStatusRow)) return pane::Up;
  if ((split && row == LastTopRow) || row == plat::ScreenRows) return pane::Down;
  if (row > thumb) return pane::PgDn;
  if (row < thumb) return pane::PgUp;
  return DragThumb();
}

} // namespace dv
