// The hex view's row layout and cells; the drawing and the cursor live in
// hexview.cpp.
#include "text/hexrow.h"

#include <algorithm>

namespace dv::hexrow {

namespace {
constexpr int ColumnGap = 2; // blanks between the offset, the hex pairs and the glyphs
constexpr char Digits[] = "0123456789ABCDEF";

// Divides until one digit is left, so 0 counts as one digit, 255 as two and 256 as three.
int HexDigits(uint64_t v) {
  int n = 1;
  while (v >= 16) {
    v /= 16;
    ++n;
  }
  return n;
}

// The cell after byte 15's second digit; hexStart, pairStep and groupBytes must be set first.
int HexEnd(const Layout& l) { return HexCell(l, BytesPerRow - 1) + 2; }
} // namespace

Layout RowLayout(int64_t fileLength, int paneWidth) {
  Layout l;
  const uint64_t last = fileLength > 0 ? static_cast<uint64_t>(fileLength - 1) : 0;
  l.offsetDigits = std::max(MinOffsetDigits, HexDigits(last));
  l.hexStart = l.offsetDigits + ColumnGap;
  l.glyphStart = HexEnd(l) + ColumnGap;
  // With 8 offset digits the wide row has its glyphs at 60 and fills 76 cells; joined pairs bring
  // that to 51 and 67.
  if (l.glyphStart + BytesPerRow > paneWidth) {
    l.pairStep = 2;
    l.groupBytes = 2;
    l.glyphStart = HexEnd(l) + ColumnGap;
  }
  l.width = l.glyphStart + BytesPerRow;
  return l;
}

// One more blank between groups.
int HexCell(const Layout& l, int k) { return l.hexStart + k * l.pairStep + k / l.groupBytes; }

int GlyphCell(const Layout& l, int k) { return l.glyphStart + k; }

int ByteAtCell(const Layout& l, int cell) {
  if (cell >= l.glyphStart && cell < l.glyphStart + BytesPerRow) return cell - l.glyphStart;
  // Blanks match no byte: in the wide layout with 8 offset digits, byte 7 is at 31 and 32 and byte
  // 8 at 35 and 36, so 33 gives -1.
  for (int k = 0; k < BytesPerRow; ++k) {
    const int at = HexCell(l, k);
    if (cell == at || cell == at + 1) return k;
  }
  return -1;
}

int ClickedByte(const Layout& l, int cell) {
  if (cell >= l.glyphStart) return std::min(cell - l.glyphStart, BytesPerRow - 1);
  // HexCell grows with k, so the last byte starting at or before cell wins; the offset column
  // leaves k at 0.
  int k = 0;
  while (k + 1 < BytesPerRow && HexCell(l, k + 1) <= cell) ++k;
  return k;
}

std::string RowCells(const Layout& l, int64_t offset, std::string_view bytes) {
  std::string cells(static_cast<size_t>(l.width), ' ');
  auto value = static_cast<uint64_t>(offset);
  // Filled from the lowest digit leftwards, so short offsets get leading zeros.
  for (int d = l.offsetDigits - 1; d >= 0; --d) {
    cells[static_cast<size_t>(d)] = Digits[value % 16];
    value /= 16;
  }
  const int n = std::min(static_cast<int>(bytes.size()), BytesPerRow);
  for (int k = 0; k < n; ++k) {
    const auto b = static_cast<unsigned char>(bytes[static_cast<size_t>(k)]);
    const auto at = static_cast<size_t>(HexCell(l, k));
    cells[at] = Digits[b >> 4];
    cells[at + 1] = Digits[b & 15];
    cells[static_cast<size_t>(GlyphCell(l, k))] = static_cast<char>(b);
  }
  return cells;
}

} // namespace dv::hexrow
