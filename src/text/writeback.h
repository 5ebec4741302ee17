// What quick edit's write-back shows: its progress once it takes a while,
// and the refusal to write a file another program changed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "screen/dialog.h"

namespace dv {

// The progress of one write-back: nothing for its first half second, then
// a box with a row of dots; once the box is shown, Esc gives the write-back
// up. The box goes with the object.
class WriteBackProgress {
 public:
  WriteBackProgress();
  // Told after each piece; false when the user gave up.
  bool Tell(int64_t done, int64_t total);

 private:
  int64_t start_;                  // the tick the write-back began at
  std::optional<DialogScope> box_; // the box's rows, once it is shown
  int shown_ = 0;                  // dots shown so far
};

// The box that says the file was changed by another program, so the edits
// were not written; it waits for a key or a click.
void ShowFileChanged(const std::string& name);

} // namespace dv
