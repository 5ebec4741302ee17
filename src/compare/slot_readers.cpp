// The slots' kept files lent to the byte readers of a walk.
#include "compare/slot_readers.h"

#include "base/state.h"
#include "text/slots.h"

namespace dv {

SlotReaders::SlotReaders() {
  for (int f : {Top, Bottom}) {
    const FileSlot& slot = g.text.slot[f];
    int64_t length = 0;
    if (plat::Failed(OpenSlotFile(f, handle_[f], length))) {
      // The reader's own open then tells the error as a walk reports it.
      handle_[f] = -1;
      const int e = file[f].Open(slot.FileName, slot.FileLength, g.opt.StripHigh);
      if (errorFile < 0 && plat::Failed(e)) {
        error = e;
        errorFile = f;
      }
      continue;
    }
    file[f].Borrow(handle_[f], slot.FileName, slot.FileLength, g.opt.StripHigh);
  }
}

SlotReaders::~SlotReaders() {
  for (int f : {Top, Bottom}) {
    if (handle_[f] < 0) continue;
    ForgetSlotFilePosition(f); // the block comparison's search for holes moves the file
    ReleaseSlotFile(f, handle_[f]);
  }
}

} // namespace dv
