// The UTF-8 view: the cells of pane text, and the switch. The mapping of a
// line's bytes to cells is base/utf8cells.cpp; the panes call in from pane.cpp.
#include "text/utf8view.h"

#include <algorithm>
#include <vector>

#include "base/state.h"
#include "base/utf8cells.h"
#include "platform/console.h"
#include "screen/screen.h"

namespace dv {

namespace {

constexpr int Blink = 0x80; // the marker's bit, which both halves of a wide character share

std::vector<plat::Cell> ViewCells(std::string_view line, int attr) {
  std::vector<plat::Cell> cells(line.size());
  Utf8Cells(line, static_cast<uint8_t>(attr), cells.data());
  return cells;
}

} // namespace

void PutPaneText(std::string_view line, int attr) {
  if (!g.screen.Utf8View || line.empty()) return PutText(line, attr);
  const std::vector<plat::Cell> cells = ViewCells(line, attr);
  PutCells(CursorRow(), CursorCol(), cells.data(), static_cast<int>(cells.size()));
}

void PutPaneCell(int row, int left, std::string_view line, size_t at, unsigned char ch, int attr) {
  const int col = left + static_cast<int>(at);
  if (!g.screen.Utf8View || at >= line.size()) return PutCell(row, col, ch, attr);
  std::vector<plat::Cell> cells = ViewCells(line, attr);
  if (cells[at].cp == 0) return PutCell(row, col, ch, attr);
  size_t first = at, n = 1;
  if (cells[at].half == plat::Half::Left) n = 2;
  if (cells[at].half == plat::Half::Right) first = at - 1, n = 2;
  PutCells(row, left + static_cast<int>(first), cells.data() + first, static_cast<int>(n));
}

void RefreshPaneCharacters(int s) {
  const PaneState& p = g.text.pane[s];
  if (p.CursorRow == 0 || p.PaneTop < 1) return; // never drawn
  const LineRow& lines = g.text.LineTable[s];
  auto& con = plat::Con();
  for (int row = p.PaneTop; row <= p.LastTextRow && row <= p.PaneBottom; ++row) {
    const int i = p.ViewTopLine + row - p.PaneTop;
    if (i < 0 || i > g.text.slot[s].LastLine || i >= lines.size()) break;
    const std::string_view line = lines[i];
    const size_t n = std::min(line.size(), static_cast<size_t>(p.PaneRight - p.PaneLeft + 1));
    std::vector<plat::Cell> now(n);
    for (size_t k = 0; k < n; ++k) now[k] = con.ReadCell(row, p.PaneLeft + static_cast<int>(k));
    std::vector<plat::Cell> cells = ViewCells(line, 0);
    for (size_t k = 0; k < n; ++k) {
      plat::Cell& cell = now[k];
      const bool shows = g.screen.Utf8View && cell.ch == static_cast<uint8_t>(line[k]);
      cell.cp = shows ? cells[k].cp : 0;
      cell.half = shows ? cells[k].half : plat::Half::None;
    }
    // Both halves of a wide character in the attribute of its left one, blinking when either did.
    for (size_t k = 0; k + 1 < n; ++k) {
      if (now[k].half != plat::Half::Left || now[k + 1].half != plat::Half::Right) continue;
      const uint8_t attr = static_cast<uint8_t>(now[k].attr | (now[k + 1].attr & Blink));
      now[k].attr = now[k + 1].attr = attr;
    }
    PutCells(row, p.PaneLeft, now.data(), static_cast<int>(n));
  }
}

void ToggleUtf8View() {
  g.screen.Utf8View = !g.screen.Utf8View;
  if (g.screen.FullView) {
    if (g.core.ActiveFile < ListSlot) RefreshPaneCharacters(g.core.ActiveFile);
    return;
  }
  RefreshPaneCharacters(0);
  RefreshPaneCharacters(1);
}

} // namespace dv
