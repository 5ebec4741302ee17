// The difference history: a ring of the last 50 differences the comparison
// stopped at, and the latest one. Goto Previous and Goto Last read it.
#pragma once

#include <array>
#include <cstdint>

#include "base/state.h"

namespace dv {

// Stores a difference in the entry after HistoryIndex (entry 1 after entry
// 50, so the 51st difference overwrites the first) and as the latest one.
void RecordDifference(DiffHistory& history, int64_t top, int64_t bottom);

// F6: both cursors to the entry before the one shown or written last. Empty
// entries (for the ACTIVE file) are passed over down to entry 1, without
// wrapping from 1 to 50; an offset beyond the file now loaded is not shown.
void GotoPrevious();
// F7: both cursors to the latest difference, in the split view.
void GotoLastDiff();

} // namespace dv
