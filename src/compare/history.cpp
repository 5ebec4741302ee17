// The difference history's store: the ring of 50 entries and the latest
// difference. Showing an entry again belongs to the Goto commands.
#include "compare/history.h"

#include <cstddef>

namespace dv {

void RecordDifference(DiffHistory& history, int64_t top, int64_t bottom) {
  int& k = history.HistoryIndex;
  k = (k >= HistorySize || k < 0) ? 1 : k + 1;
  history.Entries[static_cast<std::size_t>(k)] = {top, bottom};
  history.LastDifference = {top, bottom};
}

} // namespace dv
