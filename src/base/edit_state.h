// Quick edit's own record: the slot and file it changes, what is still to be
// written, and the identity of that file as the edit loaded or last wrote it.
#pragma once

#include <string>

#include "platform/rewrite.h"

namespace dv {

struct EditState {
  int Slot = -1;              // slot quick edit has changed, -1 none
  std::string FileName;       // the file quick edit has changed
  bool Dirty = false;         // changes still have to be written
  bool PastEnd = false;       // typing goes after the file's last byte, not before the cursor's
  plat::FileIdentity Loaded;  // the file as the edit started on it or last wrote it
};

} // namespace dv
