// The main screen's frame, status rows and scroll bars.
#include "screen/status.h"

#include "core/state.h"
#include "platform/console.h"
#include "screen/screen.h"

namespace dv {

namespace {

constexpr const char* MenuText = " <File><Options>";
constexpr const char* ButtonText = " <Compare>   Whsp OFF Striphi OFF Case OFF Skip Off  <F1> Help ";
constexpr const char* BothText =
    "                                       \xB3  BOTH   \xB3  BOTH   \xB3  BOTH   \xB3  BOTH  \xB3 ";
constexpr const char* ScrollText =
    "                                       \xB3SCROLL UP\xB3 PAGE UP \xB3SCROLL DN\xB3 PAGE DN\xB3";

} // namespace

void DrawFrame() {
  const int attr = g.screen.FrameAttr;
  const bool split = !g.screen.FullView;
  if (g.core.MousePresent) plat::Con().MouseHide();
  PutRun(2, 80, 0xB2, 23, attr);
  PutCell(1, 80, 0x18, attr);
  if (split) {
    PutCell(14, 80, 0x18, attr);
    PutCell(12, 80, 0x19, attr);
  }
  PutCell(25, 80, 0x19, attr);
  SetCursor(1, 1, false);
  PutText(MenuText, attr);
  SetCursor(1, 17);
  PutText(ButtonText, attr);
  if (split) {
    SetCursor(13, 1);
    PutText(BothText, attr);
    SetCursor(14, 1);
    PutText(ScrollText, attr);
  }
  HILITER(1, 17, 1, 27, -1);
  HILITER(1, 1, 1, 16, 0);
  HILITER(1, 69, 1, 73, -2);
}

} // namespace dv
