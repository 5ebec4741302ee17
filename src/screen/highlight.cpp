// HighlightCells: repaints the key hints of text already on the screen.
#include "base/state.h"
#include "platform/console.h"
#include "screen/plane.h"
#include "screen/screen.h"

#include <vector>

namespace dv {

namespace {

bool IsHintCapital(uint8_t ch) { return ch > '>' && ch < '['; }

} // namespace

void HighlightCells(int firstRow, int firstCell, int lastRow, int lastCell, int mode) {
  const int attr = g.screen.HintAttr;
  for (int row = firstRow; row <= lastRow; ++row) {
    const std::vector<plat::Cell> cells = ReadSurfaceRow(row);
    const int cols = static_cast<int>(cells.size());
    auto at = [&](int c) -> uint8_t { return (c >= 0 && c < cols) ? cells[static_cast<size_t>(c)].ch : 0; };
    auto repaint = [&](int c) {
      if (c >= 0 && c < cols) PutCell(row, c + 1, cells[static_cast<size_t>(c)].ch, attr);
    };
    for (int c = firstCell; c <= lastCell; ++c) {
      const uint8_t ch = at(c);
      if (ch == '<' || ch == '>') repaint(c);
      if (mode == -1 && IsHintCapital(ch)) repaint(c);
      if (mode == -2 && ch == '<') {
        // The whole group up to the next ">": the cell after the ">" is skipped.
        while (c < cols && at(c - 1) != '>') {
          repaint(c);
          ++c;
        }
      }
    }
  }
}

} // namespace dv
