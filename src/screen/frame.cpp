// The main screen's frame: row 1 with its titles, button and option labels,
// the scroll-bar tracks and the two status rows of the split view.
#include "screen/frame.h"

#include "base/layout.h"
#include "base/state.h"
#include "platform/console.h"
#include "screen/screen.h"

#include <string_view>

namespace dv {

namespace {

constexpr const char* ButtonText = " <Compare>   Whsp OFF Striphi OFF Case OFF Skip Off  <F1> Help ";
constexpr const char* BothText =
    "                                       \xB3  BOTH   \xB3  BOTH   \xB3  BOTH   \xB3  BOTH  \xB3 ";
constexpr const char* ScrollText =
    "                                       \xB3SCROLL UP\xB3 PAGE UP \xB3SCROLL DN\xB3 PAGE DN\xB3";

} // namespace

void PutScrollTracks(int attr) {
  for (int row = layout::TopPaneTop; row < layout::FullPaneBottom(); ++row) {
    PutCell(row, layout::ScrollBarColumn(), layout::TrackChar, attr);
  }
}

void DrawFrame() {
  const int attr = g.screen.FrameAttr;
  const bool split = !g.screen.FullView;
  if (g.input.MousePresent) plat::Con().MouseHide();
  PutScrollTracks(attr);
  const int bar = layout::ScrollBarColumn();
  // Past the 80 columns of the texts, row 1 and the status rows are blank
  // up to the scroll-bar column, which holds what column 80 holds at 80 columns.
  const int past = bar - plat::ScreenCols;
  if (past > 0) {
    PutRun(1, plat::ScreenCols, ' ', past, attr);
    if (split) {
      PutRun(layout::StatusRow(0), plat::ScreenCols, ' ', past + 1, attr);
      PutRun(layout::StatusRow(1), plat::ScreenCols, ' ', past, attr);
    }
  }
  PutCell(1, bar, layout::ArrowUpChar, attr);
  if (split) {
    PutCell(layout::StatusRow(1), bar, layout::ArrowUpChar, attr);
    PutCell(layout::TopPaneBottom(), bar, layout::ArrowDownChar, attr);
  }
  PutCell(layout::FullPaneBottom(), bar, layout::ArrowDownChar, attr);
  SetCursor(1, 1, false);
  PutText(layout::MenuBarText, attr);
  SetCursor(1, 17);
  PutText(ButtonText, attr);
  if (split) {
    WriteAt(layout::StatusRow(0), 1, BothText, attr);
    WriteAt(layout::StatusRow(0), layout::StatusNameColumn, g.text.slot[0].DisplayName, attr);
    WriteAt(layout::StatusRow(1), 1, ScrollText, attr);
    WriteAt(layout::StatusRow(1), layout::StatusNameColumn, g.text.slot[1].DisplayName, attr);
  }
  HighlightCells(1, 17, 1, 27, -1);
  RepaintMenuBrackets();
  HighlightCells(1, 69, 1, 73, -2);
}

void ShowOnOff(bool flag, int column) {
  SetCursor(1, column);
  PutText(flag ? "ON " : "OFF", g.screen.FrameAttr);
}

void ShowAllOnOff() {
  ShowOnOff(g.opt.Whitespace, layout::WhitespaceColumn);
  ShowOnOff(g.opt.StripHigh, layout::StripHighColumn);
  ShowOnOff(g.opt.IgnoreCase, layout::IgnoreCaseColumn);
  ShowOnOff(g.opt.SkipOn, layout::SkipOnColumn);
}

void WriteMenuBar() { WriteAt(1, 1, layout::MenuBarText, g.screen.FrameAttr); }

void RepaintMenuBrackets() { HighlightCells(1, 1, 1, layout::MenuBarCells, 0); }

} // namespace dv
