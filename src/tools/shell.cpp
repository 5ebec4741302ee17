// The command shell: the user's shell over a blank screen, then the program again.
#include "tools/shell.h"

#include "base/state.h"
#include "platform/system.h"
#include "screen/dialog.h"
#include "screen/mouse.h"
#include "screen/screen.h"

namespace dv {

void DosShell() {
  SetCursor(CursorRow(), CursorCol(), true, 7, 8);
  MouseHidePointer();
  {
    DialogScope scope(1, g.screen.Rows, DialogScope::KeepPointer, DialogScope::OnScreen);
    ClearScreen(g.screen.PaneTextAttr);
    plat::RunShell("echo Type EXIT to retuurn to DUOVIEW!");
  }
  MouseShowPointer();
}

} // namespace dv
