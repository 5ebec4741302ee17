// The main loop: waits for a key, an Alt press or a mouse action and
// dispatches one command per pass.
#pragma once

namespace dv {

// Returns when the user asks to leave (Esc, or eXit in the File menu).
void MainLoop();

} // namespace dv
