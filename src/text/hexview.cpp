// The hex view: drawing a held line as a hex row and the X command. How the
// rows are cut is linetable.cpp; the cursor moves are pane.cpp's.
#include "text/hexview.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "base/state.h"
#include "screen/screen.h"
#include "text/offsets.h"
#include "text/pane.h"
#include "text/slots.h"

namespace dv {

namespace {
constexpr int Blink = 0x80;

int PaneWidth(const PaneState& p) { return p.PaneRight - p.PaneLeft + 1; }
} // namespace

bool HexRowsOf(int slot) { return g.text.HexView && slot >= 0 && slot < ListSlot; }

hexrow::Layout HexLayoutOf(int slot) {
  return hexrow::RowLayout(g.text.slot[slot].FileLength, PaneWidth(g.text.pane[slot]));
}

void WriteHexRow(int s, int row, int i, int attr, int cursorByte, bool blink) {
  const PaneState& p = g.text.pane[s];
  const auto& scr = g.screen;
  PutRun(row, p.PaneLeft, ' ', PaneWidth(p), scr.PaneTextAttr);
  if (i < 0 || i >= g.text.LineTable[s].size()) return;
  const std::string_view line = g.text.LineTable[s][i];
  if (line.empty()) return;
  const hexrow::Layout l = HexLayoutOf(s);
  const std::string cells = hexrow::RowCells(l, LineOffset(s, i) - 1, line);
  // The offset and the hex pairs, then the glyphs the way the text view writes its bytes.
  WriteAt(row, p.PaneLeft, std::string_view(cells).substr(0, static_cast<size_t>(l.glyphStart)), attr);
  SetCursor(row, p.PaneLeft + l.glyphStart);
  PutText(std::string_view(cells).substr(static_cast<size_t>(l.glyphStart)), attr);
  if (cursorByte < 0 || cursorByte >= std::min(static_cast<int>(line.size()), hexrow::BytesPerRow)) return;
  const int cursorAttr = scr.HexCursorAttr | (blink ? Blink : 0);
  const int hex = p.PaneLeft + hexrow::HexCell(l, cursorByte);
  PutCell(row, hex, static_cast<unsigned char>(cells[static_cast<size_t>(hex - p.PaneLeft)]), cursorAttr);
  PutCell(row, hex + 1, static_cast<unsigned char>(cells[static_cast<size_t>(hex - p.PaneLeft + 1)]), cursorAttr);
  auto glyph = static_cast<unsigned char>(line[static_cast<size_t>(cursorByte)]);
  if (blink && (glyph == ' ' || glyph == 0x00 || glyph == 0xFF)) glyph = pane::MarkerBlock;
  PutCell(row, p.PaneLeft + hexrow::GlyphCell(l, cursorByte), glyph, cursorAttr);
}

int HexScreenColumn(int s, int column) {
  const int left = g.text.pane[s].PaneLeft;
  return left + hexrow::HexCell(HexLayoutOf(s), std::clamp(column - left, 0, hexrow::BytesPerRow - 1));
}

int HexClickColumn(int s, int column) {
  const int left = g.text.pane[s].PaneLeft;
  return left + hexrow::ClickedByte(HexLayoutOf(s), column - left);
}

void ToggleHexView() {
  g.text.HexView = !g.text.HexView;
  // Both files are cut anew before either marker is drawn, so that a file
  // still cut the other way is never drawn in the new one.
  RebuildBothAtCursors();
}

} // namespace dv
