// The colour scheme: its two variants. The switch that redraws the screen
// in the other one lives with the status rows (text/status.cpp).
#include "base/state.h"
#include "platform/console.h"
#include "screen/screen.h"

namespace dv {

namespace {

struct SchemeColumn {
  int frame, paneText, cursorLine, menuTitle, hint, diff;
  int pointerScreenMask, pointerCursorMask;
  int hexCursor, hexCursorDiff;
};

// diff: white on red in colour; reverse video in black and white, where it
// stands out of both pane attributes (and a monochrome terminal shows it).
// hexCursor: black on grey, yellow on red when marked; in black and white
// reverse video in bold, which neither the rows nor the marks use.
constexpr SchemeColumn ColourColumn{0x5B, 0x1F, 0x1C, 0x75, 0x5F, 0x4F, 0x0FFF, 0x7700, 0x70, 0x4E};
constexpr SchemeColumn BlackAndWhiteColumn{0x70, 0x07, 0x0F, 0x0F, 0x7F, 0x70, 0xFFFF, 0x7700, 0x7F, 0x78};

} // namespace

void LoadColourScheme(bool blackAndWhite) {
  const SchemeColumn& c = blackAndWhite ? BlackAndWhiteColumn : ColourColumn;
  auto& s = g.screen;
  s.BlackAndWhite = blackAndWhite;
  s.FrameAttr = c.frame;
  s.PaneTextAttr = c.paneText;
  s.CursorLineAttr = c.cursorLine;
  s.MenuTitleAttr = c.menuTitle;
  s.HintAttr = c.hint;
  s.DiffAttr = c.diff;
  s.HexCursorAttr = c.hexCursor;
  s.HexCursorDiffAttr = c.hexCursorDiff;
  if (g.input.MousePresent) plat::Con().MouseSetTextPointer(c.pointerScreenMask, c.pointerCursorMask);
}

} // namespace dv
