// The main loop: waits for a key, an Alt press or a mouse action and
// dispatches one command per pass.
#pragma once

#include <cstdint>

namespace dv {

// State of one run of the main loop; a new run starts from LoopState{}.
struct LoopState {
  int64_t BlockBegin[2] = {0, 0}; // first byte of the print block per file, 0 when not marked
  int64_t BlockEnd[2] = {0, 0};   // last byte of the print block per file, 0 when not marked
  bool ShiftDown = false;         // a Shift key was down at the last poll
  bool StatusPending = false;     // the status rows still have to be refreshed in this wait
  int Selected = 70;              // the menu-bar title Up or Down would open: 70 File, 79 Options
};

// Returns when the user asks to leave (Esc, or eXit in the File menu).
void MainLoop();

// Commands the File menu calls as well.
void DosShell();
void DeleteActiveFile();

} // namespace dv
