// The two-deep stack of screen rows saved under pop-ups.
#include <cstddef>
#include <vector>

#include "base/layout.h"
#include "base/state.h"
#include "platform/console.h"
#include "screen/plane.h"
#include "screen/screen.h"

namespace dv {

// Copies surface rows into one of two buffers and writes them back, last saved first. SaveSelector
// names the buffer the next save fills; SaveRows flips it after filling, and RestoreRows takes the
// other buffer and flips it back. A refused save or an empty restore leaves it alone.
bool SaveRows(int first, int last) {
  auto& s = g.screen;
  SavedRows& area = s.SaveArea[s.SaveSelector ? 1 : 0];
  if (!area.cells.empty() || area.last >= area.first) return false;
  area.first = first;
  area.last = last;
  area.width = layout::Cols();
  for (int row = first; row <= last; ++row) {
    const std::vector<plat::Cell> cells = ReadSurfaceRow(row);
    area.cells.insert(area.cells.end(), cells.begin(), cells.end());
  }
  s.SaveSelector = !s.SaveSelector;
  return true;
}

void RestoreRows(int first, int last) {
  auto& s = g.screen;
  // The buffer of the last save: the selector points past it.
  SavedRows& area = s.SaveArea[s.SaveSelector ? 0 : 1];
  if (area.last < area.first) return;
  auto& con = plat::Con();
  if (g.input.MousePresent) con.MouseHide();
  const int rows = area.last - area.first + 1;
  // Rows go back from the caller's first, not the saved one, and stop at the shorter of the two
  // ranges.
  for (int i = 0; i < rows && first + i <= last; ++i) {
    WriteSurfaceRow(first + i, 1, area.cells.data() + static_cast<ptrdiff_t>(i) * area.width, area.width);
  }
  // Emptying the buffer marks it free; otherwise the next save into it would be refused.
  area = SavedRows{};
  s.SaveSelector = !s.SaveSelector;
  if (g.input.MousePresent) con.MouseShow();
}

} // namespace dv
