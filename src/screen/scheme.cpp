// The colour scheme: its two variants and the switch between them.
#include "core/startup.h"
#include "core/state.h"
#include "platform/console.h"
#include "screen/screen.h"
#include "screen/pane.h"
#include "screen/status.h"
#include "text/offsets.h"

namespace dv {

namespace {

struct SchemeColumn {
  int frame, paneText, cursorLine, menuTitle, hint;
  int pointerScreenMask, pointerCursorMask;
};

constexpr SchemeColumn ColourColumn{0x5B, 0x1F, 0x1C, 0x75, 0x5F, 0x0FFF, 0x7700};
constexpr SchemeColumn BlackAndWhiteColumn{0x70, 0x07, 0x0F, 0x0F, 0x7F, 0xFFFF, 0x7700};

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
  if (g.core.MousePresent) plat::Con().MouseSetTextPointer(c.pointerScreenMask, c.pointerCursorMask);
}

void ToggleColourScheme() {
  LoadColourScheme(!g.screen.BlackAndWhite);
  DrawFrame();
  ShowAllOnOff();
  if (g.core.ActiveFile == 1) ShowBothMarkers();
  // Each pane drawn anew in the new colours, its cursor on the same byte.
  const int panes = g.screen.FullView ? 1 : 2;
  for (int i = 0; i < panes; ++i) {
    const int64_t offset = CursorOffset();
    PaneStep(0, pane::Redraw);
    if (offset > 1) GoToOffset(offset);
    ShowBothMarkers();
  }
}

} // namespace dv
