// The difference history: the store of the ring of 50 entries and the latest
// difference, and the Goto commands that show them again.
#include "compare/history.h"

#include <cstddef>

#include "text/offsets.h"
#include "text/status.h"

namespace dv {

namespace {

// Moves each file's cursor to its offset, skipping 0 (none) and offsets
// beyond the file's length; the ACTIVE file is the same afterwards.
void ShowOffsets(const std::array<int64_t, 2>& offsets) {
  for (int f = 0; f < 2; ++f) {
    const int64_t at = offsets[static_cast<std::size_t>(f)];
    if (at == 0 || at > g.text.slot[f].FileLength) continue;
    GoToOffset(f, at);
  }
  // In the full view the hidden file's moves were drawn over the shown one.
  if (g.screen.FullView) RebuildAtCursor(g.core.ActiveFile);
}

} // namespace

void RecordDifference(DiffHistory& history, int64_t top, int64_t bottom) {
  int& k = history.HistoryIndex;
  k = (k >= HistorySize || k < 0) ? 1 : k + 1;
  history.Entries[static_cast<std::size_t>(k)] = {top, bottom};
  history.LastDifference = {top, bottom};
}

void GotoPrevious() {
  DiffHistory& h = g.compare.History;
  const std::size_t file = g.core.ActiveFile == 1 ? 1 : 0;
  int& k = h.HistoryIndex;
  k = (k <= 1 || k > HistorySize) ? HistorySize : k - 1;
  while (k > 1 && h.Entries[static_cast<std::size_t>(k)][file] == 0) --k;
  ShowOffsets(h.Entries[static_cast<std::size_t>(k)]);
}

void GotoLastDiff() {
  if (g.screen.FullView) {
    g.screen.FullView = false;
    SwitchView();
  }
  ShowOffsets(g.compare.History.LastDifference);
}

} // namespace dv
