// Quick & dirty edit: small changes typed into the ACTIVE file's pane and
// written back into the file.
#pragma once

namespace dv {

// The File menu's Edit: shows the warning screen and, unless it is left
// with Esc, starts the edit of the ACTIVE file.
void QuickEditCommand();

// One key of the edit, called by the main loop with each key while the edit
// runs. Afterwards KeyCode is key::MouseHandled unless the main loop still
// acts on it (the cursor keys and Find).
void QuickEditStep();

// The key a button down on the edit bar stands for (F10, Esc, F1, F2), 0
// when the edit does not run or no button is down on it.
int EditBarClick();

} // namespace dv
