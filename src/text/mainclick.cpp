// The main screen's mouse: clicks turned into the keys they stand for, the
// BOTH buttons, the scroll bars and the thumb drag. The menus handle their
// own clicks (core/menus.cpp).
#include "text/mainclick.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "base/layout.h"
#include "base/state.h"
#include "platform/console.h"
#include "screen/mouse.h"
#include "text/pane.h"
#include "screen/screen.h"
#include "text/offsets.h"

namespace dv {

namespace {

constexpr unsigned char TrackChar = 0xB2;
constexpr int LeftButton = 1, RightButton = 2; // bits of the button state
constexpr int Repeating = 3;            // hold count from which a held button repeats
constexpr int WheelLines = 3;           // lines a wheel notch scrolls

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

bool Split() { return !g.screen.FullView; }

// The mouse state this poll acts on. A button that stays down acts at once,
// then rests up to RepeatPauseTicks (this poll acts on nothing), then
// repeats once a tick, about 18 times a second, whatever the poll rate; the
// polls in between act on nothing, so the status rows keep up. The right
// button acts only on its press.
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
    g.input.RepeatTick = con.Ticks();
  } else if (hold > 2) {
    m = con.MouseGetState();
    const int64_t now = con.Ticks();
    if (now == g.input.RepeatTick) m.buttons = 0;
    else g.input.RepeatTick = now;
    m.buttons &= ~RightButton;
  }
  return {m.buttons, m.y / 8 + 1, m.x / 8 + 1};
}

// The byte a thumb dropped on row r stands for.
int64_t ThumbOffset(int s, int r) {
  const PaneState& p = g.text.pane[s];
  const int64_t length = g.text.slot[s].FileLength;
  int64_t b = (r - p.PaneTop) * (length / layout::KeepLines(p.PaneTop, p.PaneBottom));
  if (r == p.PaneBottom - 1) b = length;
  return b == 0 ? 1 : b;
}

// The "Location Box": the thumb follows the pointer, held to the track,
// until the button is let go, or a key is typed (a release that never came:
// the thumb is dropped where it is).
int DragThumb(int s) {
  const PaneState& p = g.text.pane[s];
  const int frame = g.screen.FrameAttr;
  const int thumb = p.ThumbRow;
  int r = thumb;
  MouseShowPointer();
  for (;;) {
    const int row = MouseGetCell().row;
    if (row != r) {
      const int to = std::clamp(row, p.PaneTop, p.PaneBottom - 1);
      PutCell(r, layout::ScrollBarColumn(), TrackChar, frame);
      MouseHidePointer();
      PutCell(to, layout::ScrollBarColumn(), ' ', frame);
      r = to;
    }
    if (MouseReleases().buttons == 0 || plat::Con().KeyWaiting()) break;
  }
  MouseHidePointer();
  if (r == thumb && thumb == p.PaneTop) return pane::PgUp;
  if (r == thumb && thumb == p.PaneBottom - 1) return pane::PgDn;
  PutCell(r, layout::ScrollBarColumn(), TrackChar, frame);
  GoToOffset(s, ThumbOffset(s, r));
  return 0;
}

// The file the marker key switches to from the ACTIVE one: the other file in
// the split view, the same one in the full view.
int MarkerPartner(int active) { return g.screen.FullView ? active : 1 - active; }

// The same key on both files in the split view (twice on the one file shown
// in the full view); with key 0 only the markers are shown again. The ACTIVE
// file stays the same.
void MoveBothFiles(int key) {
  const int active = g.core.ActiveFile, other = MarkerPartner(active);
  PaneStep(active, key);
  ShowMarker(active);
  if (other != active) ShowMarker(other);
  PaneStep(other, key);
  ShowMarker(other);
  if (other != active) ShowMarker(active);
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
  // During quick edit row 1 is the edit bar, which the edit reads itself;
  // a title acts once per press, not again while the button is held.
  if (g.core.EditMode || g.input.HoldCount > 1) return true;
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
  if ((active == 0 && row >= layout::StatusRow(1)) || (active == 1 && row <= layout::TopPaneBottom())) {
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
  const int s = g.core.ActiveFile; // the click acts on the file it chose
  if (col == layout::ScrollBarColumn()) {
    PaneStep(s, ScrollBarClick(s, row));
    g.core.KeyCode = key::MouseHandled;
  } else if (Split() && (row == layout::StatusRow(0) || row == layout::StatusRow(1))) {
    MoveBothFiles(BothButtonKey(col));
    g.core.KeyCode = key::MouseHandled;
  } else if (row >= g.text.pane[s].PaneTop && row <= g.text.pane[s].PaneBottom) {
    MoveCursorTo(s, row, col);
    g.core.KeyCode = key::MouseHandled;
  }
}

// The file whose pane holds a row: in the split view TOP above the status
// rows and BOTTOM below them, in the full view the ACTIVE file; -1 for row 1
// and the status rows.
int FileUnder(int row) {
  if (!Split()) return row >= layout::FullPaneTop ? g.core.ActiveFile : -1;
  if (row >= layout::TopPaneTop && row <= layout::TopPaneBottom()) return 0;
  if (row >= layout::BottomPaneTop() && row <= layout::BottomPaneBottom()) return 1;
  return -1;
}

// The wheel scrolls the file under the pointer WheelLines a notch and leaves
// the ACTIVE file as it was; with Shift both files move.
void Wheel(const plat::WheelReport& w) {
  const int file = FileUnder(w.y / 8 + 1);
  if (w.notches == 0 || file < 0) return;
  MouseHidePointer();
  g.core.KeyCode = key::MouseHandled;
  g.screen.PaneMode = pane::Normal;
  const int key = w.notches < 0 ? pane::Up : pane::Down;
  const int steps = WheelLines * std::abs(w.notches);
  const bool both = w.shift || g.loop.ShiftDown;
  const int active = g.core.ActiveFile;
  const bool other = !both && file != active;
  if (other) {
    ShowMarker(active);
    ShowMarker(file);
  }
  for (int i = 0; i < steps; ++i) {
    if (both) MoveBothFiles(key);
    else PaneStep(file, key);
  }
  if (other) {
    ShowMarker(file);
    ShowMarker(active);
  }
}

} // namespace

void MainScreenClick() {
  if (!g.input.MousePresent) return;
  Wheel(MouseWheel());
  const MouseCell m = StateToActOn();
  const int activeBefore = g.core.ActiveFile;
  if (m.buttons & LeftButton) {
    LeftClick(m.row, m.col);
  } else if (m.buttons & RightButton) {
    ShowBothMarkers();
    // The name highlight on the status rows follows the switch at once.
    g.loop.StatusPending = true;
  }
  // Quick edit keeps the file it is editing ACTIVE.
  if (g.core.ActiveFile != activeBefore && g.core.EditMode) ShowBothMarkers();
}

int ScrollBarClick(int s, int row) {
  const bool split = Split();
  const int thumb = g.text.pane[s].ThumbRow;
  if (row == 1 || (split && row == layout::StatusRow(1))) return pane::Up;
  if ((split && row == layout::TopPaneBottom()) || row == layout::Rows()) return pane::Down;
  if (row > thumb) return pane::PgDn;
  if (row < thumb) return pane::PgUp;
  return DragThumb(s);
}

} // namespace dv
