// The menu bar on row 1 and the submenus opened from the command table.
#pragma once

#include "app/commands.h"

namespace dv {

// Alt held or a menu title clicked: the bar is selected until a menu is
// opened and chosen from, or any other key closes it.
Next MenuBarMode(int titleKey = 0);

// Shows the submenu of kind (F10's Print menu, the Options menu's Goto) and
// runs the item chosen in it.
Next RunSubmenu(int kind);
// The File menu's eXit: row 1 is written plain before the main loop returns.
void ExitProgram();

} // namespace dv
