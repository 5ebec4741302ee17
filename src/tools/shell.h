// The command shell from the File menu.
#pragma once

namespace dv {

// Gives the screen to an interactive shell until the user leaves it; the
// files stay loaded and the screen comes back as it was.
void DosShell();

} // namespace dv
