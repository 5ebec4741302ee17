// HighlightCells: repaints the key hints of text already on the screen.
#include "base/state.h"
#include "platform/console.h"
#include "screen/screen.h"

namespace dv {

namespace {

bool IsHintCapital(uint8_t ch) { return ch > '>' && ch < '['; }

} // namespace

void HighlightCells(int firstRow, int firstCell, int lastRow, int lastCell, int mode) {
  const int attr = g.screen.HintAttr;
  for (int row = firstRow; row <= lastRow; ++row) {
    plat::Cell cells[plat::ScreenCols];
    plat::Con().ReadRow(row, cells);
    auto at = [&](int c) -> uint8_t { return (c >= 0 && c < plat::ScreenCols) ? cells[c].ch : 0; };
    auto repaint = [&](int c) {
      if (c >= 0 && c < plat::ScreenCols) PutCell(row, c + 1, cells[c].ch, attr);
    };
    for (int c = firstCell; c <= lastCell; ++c) {
      const uint8_t ch = at(c);
      if (ch == '<' || ch == '>') repaint(c);
      if (mode == -1 && IsHintCapital(ch)) repaint(c);
      if (mode == -2 && ch == '<') {
        // The whole group up to the next ">": the cell after the ">" is skipped.
        while (c < plat::ScreenCols && at(c - 1) != '>') {
          repaint(c);
          ++c;
        }
      }
    }
  }
}

} // namespace dv
