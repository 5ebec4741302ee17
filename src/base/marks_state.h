// The difference marks' state: whether they are wanted and whether some may
// be on the screen.
#pragma once

namespace dv {

struct DiffMarksState {
  bool On = false;    // D: differing bytes are drawn in DiffAttr; the program sets it at start
  bool Shown = false; // the panes may carry marks, which go when the marks are off
};

} // namespace dv
