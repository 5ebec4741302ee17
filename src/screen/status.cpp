// The main screen's frame, status rows and scroll bars.
#include "screen/status.h"

#include <string>

#include "core/startup.h"
#include "core/state.h"
#include "platform/console.h"
#include "screen/mouser.h"
#include "screen/pane.h"
#include "screen/screen.h"
#include "text/offsets.h"
#include "text/slots.h"

namespace dv {

namespace {

// Draws the fixed frame from text templates, then lays the changing fields and scroll-bar thumbs
// over it. SwitchView sets the pane geometry for the view FullView selects before it rebuilds the
// panes, and StatusRefresh later places each thumb from that geometry. The passes work on
// whichever file ActiveFile names at that moment.
constexpr const char* MenuText = " <File><Options>";
constexpr const char* ButtonText = " <Compare>   Whsp OFF Striphi OFF Case OFF Skip Off  <F1> Help ";
constexpr const char* BothText =
    "                                       \xB3  BOTH   \xB3  BOTH   \xB3  BOTH   \xB3  BOTH  \xB3 ";
constexpr const char* ScrollText =
    "                                       \xB3SCROLL UP\xB3 PAGE UP \xB3SCROLL DN\xB3 PAGE DN\xB3";

// The rows from PaneTop up to, but not including, PaneBottom: 12 - 2 = 10 in the split view and 25
// - 2 = 23 in the full view.
constexpr int SplitKeepLines = 10;
constexpr int FullKeepLines = 23;
constexpr int NameColumn = 2;
constexpr int OffsetColumn = 17;
constexpr int OffsetWidth = 9;
constexpr int CodeColumn = 28;
constexpr unsigned char TrackChar = 0xB2;

int StatusRow(int slot) { return 13 + slot; }

void WriteAt(int row, int col, const std::string& text, int attr) {
  SetCursor(row, col, false);
  PutText(text, attr);
}

// One file's status fields and thumb: the first pass of the refresh for the
// ACTIVE file, the second for the other.
void RefreshActiveFile() {
  const int slot = g.core.ActiveFile;
  const FileSlot& file = g.text.slot[slot];
  PaneState& p = g.text.pane[slot];
  const int frame = g.screen.FrameAttr;
  // An empty file has no offset or character to show, and its length would be the divisor for the
  // thumb below.
  if (file.FileLength != 0) {
    const int64_t b = CursorOffset();
    if (!g.screen.FullView) {
      const int row = StatusRow(slot);
      // The field is blanked first so that a shorter number leaves no digits of a longer one
      // behind.
      PutRun(row, OffsetColumn, ' ', OffsetWidth, frame);
      WriteAt(row, OffsetColumn, std::to_string(b), frame);
      const std::string& line = g.text.LineTable[slot][p.CursorLine];
      const int col = ColumnRule(0, std::max(static_cast<int>(line.size()), 1));
      // An empty line or a column past its end shows code 0. The cast keeps characters from 128 up
      // positive.
      const int code = col >= 1 && col <= static_cast<int>(line.size())
                           ? static_cast<unsigned char>(line[col - 1]) : 0;
      // The two trailing blanks wipe old digits when the code shrinks, as from 255 to 7.
      WriteAt(row, CodeColumn, "ASCII " + std::to_string(code) + "  ", frame);
      WriteAt(row, NameColumn, file.DisplayName, frame);
      WriteAt(StatusRow(1 - slot), NameColumn, g.text.slot[1 - slot].DisplayName, g.screen.HintAttr);
    }
    // The old thumb is painted over with track while ThumbRow still holds its row; the new row is
    // stored only afterwards.
    PutCell(p.ThumbRow, 80, TrackChar, frame);
    // In the lower split pane, offset 500 of 1000 gives 15 + 500 * 10 / 1000 = 20. Offset 1000
    // would give 25, the down arrow's row, so it is held at 24.
    int64_t thumb = p.PaneTop + (b * g.screen.KeepLines) / file.FileLength;
    if (thumb >= p.PaneBottom) thumb = p.PaneBottom - 1;
    p.ThumbRow = static_cast<int>(thumb);
    PutCell(p.ThumbRow, 80, ' ', frame);
  }
  ShowBothMarkers();
}

void PutTrack(int attr) {
  for (int row = 2; row <= 24; ++row) PutCell(row, 80, TrackChar, attr);
}

void SetSplitGeometry() {
  g.screen.KeepLines = SplitKeepLines;
  g.text.pane[0].PaneTop = 2;
  g.text.pane[0].PaneBottom = 12;
  g.text.pane[1].PaneTop = 15;
  g.text.pane[1].PaneBottom = 25;
}

void SetFullGeometry() {
  g.screen.KeepLines = FullKeepLines;
  // Both panes get the same rows, so either file can fill the full view.
  for (int slot = 0; slot < 2; ++slot) {
    g.text.pane[slot].PaneTop = 2;
    g.text.pane[slot].PaneBottom = 25;
  }
}

} // namespace

void DrawFrame() {
  const int attr = g.screen.FrameAttr;
  const bool split = !g.screen.FullView;
  if (g.core.MousePresent) plat::Con().MouseHide();
  // The track covers rows 2 to 24, so it must come before the split view's arrows on rows 12 and
  // 14.
  PutTrack(attr);
  PutCell(1, 80, 0x18, attr);
  if (split) {
    PutCell(14, 80, 0x18, attr);
    PutCell(12, 80, 0x19, attr);
  }
  PutCell(25, 80, 0x19, attr);
  SetCursor(1, 1, false);
  PutText(MenuText, attr);
  // PutText leaves the cursor where it was, so the second part is placed by hand after the 16
  // characters of MenuText. This form of SetCursor keeps the cursor hidden.
  SetCursor(1, 17);
  PutText(ButtonText, attr);
  if (split) {
    SetCursor(13, 1);
    PutText(BothText, attr);
    // The name goes on after the row's template, whose blanks would erase it.
    WriteAt(13, NameColumn, g.text.slot[0].DisplayName, attr);
    SetCursor(14, 1);
    PutText(ScrollText, attr);
    WriteAt(14, NameColumn, g.text.slot[1].DisplayName, attr);
  }
  HILITER(1, 17, 1, 27, -1);
  HILITER(1, 1, 1, 16, 0);
  HILITER(1, 69, 1, 73, -2);
}

void StatusRefresh() {
  RefreshActiveFile();
  RefreshActiveFile();
  const PaneState& p = g.text.pane[g.core.ActiveFile];
  const std::string& line = g.text.LineTable[g.core.ActiveFile][p.CursorLine];
  const int col = ColumnRule(0, std::max(static_cast<int>(line.size()), 1));
  // Comes last because writing the fields moves and hides the cursor; this puts it back, visible,
  // at the active pane's position.
  SetCursor(p.CursorRow, col, true, pane::CursorFirstScanLine, pane::CursorLastScanLine);
}

void SwitchView() {
  if (g.screen.FullView) {
    SetFullGeometry();
    // Painting the whole track also removes the split view's arrows on rows 12 and 14; those on
    // rows 1 and 25 lie outside it and stay.
    PutTrack(g.screen.FrameAttr);
    RebuildAtCursor();
    return;
  }
  SetSplitGeometry();
  DrawFrame();
  ShowAllOnOff();
  for (int pass = 0; pass < 2; ++pass) {
    RebuildAtCursor();
    ShowBothMarkers();
  }
}

} // namespace dv
