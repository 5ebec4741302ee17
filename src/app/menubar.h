// The menu bar on row 1 and the commands that open the submenus.
#pragma once

#include "app/commands.h"

namespace dv {

// Alt held or a menu title clicked: the bar is selected until a menu is
// opened and chosen from, or any other key closes it.
Next MenuBarMode();

// F10 and the File menu's Print: the Print menu; its item is carried out.
void PrintMenu();
// The Options menu's Goto: the Goto menu; its item is carried out.
void GotoMenu();
// The File menu's eXit: row 1 is written plain before the main loop returns.
void ExitProgram();

} // namespace dv
