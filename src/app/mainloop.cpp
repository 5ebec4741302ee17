// The main loop: the wait for a key, an Alt press or a click, and one
// command per pass through the command table.
#include "app/mainloop.h"

#include "app/commands.h"
#include "app/menubar.h"
#include "base/state.h"
#include "edit/quickedit.h"
#include "platform/console.h"
#include "screen/mouse.h"
#include "text/diffmarks.h"
#include "text/mainclick.h"
#include "text/slots.h"
#include "text/status.h"

namespace dv {

namespace {

// Shift with a keypad digit: NumLock gave a digit, the user meant the cursor key.
int TranslateShiftedDigit(int k) {
  switch (k) {
    case '1': return key::End;
    case '2': return key::Down;
    case '3': return key::PgDn;
    case '4': return key::Left;
    case '6': return key::Right;
    case '7': return key::Home;
    case '8': return key::Up;
    case '9': return key::PgUp;
    default: return k;
  }
}

// Our second keys for the moves of both files, which terminals deliver where
// they keep the Shift ones for themselves (Shift-PgUp, Ctrl-Shift-Home ...):
// each stands for a cursor key with Shift held.
struct BothFilesKey {
  int key, move;
};
constexpr BothFilesKey BothFilesKeys[] = {
    {key::CtrlUp, key::Up},     {key::CtrlDown, key::Down}, {key::CtrlLeft, key::Left},
    {key::CtrlRight, key::Right}, {key::CtrlPgUp, key::PgUp}, {key::CtrlPgDn, key::PgDn},
    {key::CtrlF11, key::Home},  {key::CtrlF12, key::End},   {key::F11, key::CtrlHome},
    {key::F12, key::CtrlEnd},
};

void TranslateBothFilesKey() {
  for (const BothFilesKey& b : BothFilesKeys) {
    if (g.core.KeyCode != b.key) continue;
    g.core.KeyCode = b.move;
    g.loop.ShiftDown = true;
    return;
  }
}

void WaitForCommand() {
  auto& c = g.core;
  c.KeyCode = 0;
  while (c.KeyCode == 0 && c.AltDown != 1) {
    MouseShowPointer();
    const ShiftFlags flags = ShiftState();
    g.loop.ShiftDown = flags.shift != 0;
    if (flags.alt == 0) g.loop.AltSpent = false;
    c.AltDown = g.loop.AltSpent ? 0 : flags.alt;
    plat::Con().AcceptPastes(c.EditMode); // on the main screen a paste is typing only for quick edit
    c.KeyCode = plat::Con().ReadKey();
    // The terminal was resized: the new layout shows the status and the marks as after a key.
    if (c.KeyCode == 0 && !c.EditMode && ApplyScreenSize()) g.loop.StatusPending = true;
    // While quick edit runs, a click on its edit bar is the key it names.
    if (c.KeyCode == 0 && c.EditMode) c.KeyCode = EditBarClick();
    if (c.KeyCode == 0) {
      const CommandFiles files(false); // a click's reads open each file once
      MainScreenClick();
    }
    // Each file's status is shown whatever the other holds.
    if (c.KeyCode == 0 && g.loop.StatusPending && (SlotHoldsFile(0) || SlotHoldsFile(1))) {
      g.loop.StatusPending = false;
      StatusRefresh();
      // A move of either cursor shifts what both panes are compared with.
      ShowDifferenceMarks();
    }
  }
  MouseHidePointer();
}

} // namespace

void MainLoop() {
  g.loop = LoopState{};
  for (;;) {
    g.error.ErrorFlag = false;
    g.loop.StatusPending = true;
    WaitForCommand();
    if (g.loop.ShiftDown) g.core.KeyCode = TranslateShiftedDigit(g.core.KeyCode);
    TranslateBothFilesKey();
    if (g.core.EditMode) QuickEditStep();
    int command = g.core.KeyCode; // quick edit may have taken the key or put the one its bar names
    if (g.core.AltDown != 0) {
      // The bar reads its own keys; none of them is left for the command.
      g.core.AltDown = 0;
      g.core.KeyCode = 0;
      if (MenuBarMode(command) == Next::Leave) return;
      command = g.core.KeyCode = 0;
    } else {
      g.screen.PaneMode = -1;
    }
    // Each file is opened at most once for the command and closed after it.
    const CommandFiles files;
    if (Dispatch(command) == Next::Leave) return;
  }
}

} // namespace dv
