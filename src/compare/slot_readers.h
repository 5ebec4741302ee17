// The two loaded files read at byte offsets for one walk, through the files
// the command keeps open for its slots.
#pragma once

#include "compare/walker.h"

namespace dv {

class SlotReaders {
 public:
  // Opens the TOP and BOTTOM slots' files (Strip High as the options say);
  // error is the first failed open's number and errorFile its slot, -1 when
  // both opened
  // (the reader of a file that failed to open holds that error too).
  SlotReaders();
  ~SlotReaders();
  SlotReaders(const SlotReaders&) = delete;
  SlotReaders& operator=(const SlotReaders&) = delete;

  ByteReader file[2];
  int error = 0;
  int errorFile = -1;

 private:
  plat::FileHandle handle_[2] = {-1, -1};
};

} // namespace dv
