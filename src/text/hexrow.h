// The hex view's row: where the offset, the hex pairs and the glyphs of its
// 16 bytes stand, and the row's cells. Pure; the panes draw it (hexview.cpp).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace dv::hexrow {

constexpr int BytesPerRow = 16;  // every row starts at a 0-based offset that is a multiple of this
constexpr int MinOffsetDigits = 8;

// Cell positions are 0-based from the pane's left column.
struct Layout {
  int offsetDigits = MinOffsetDigits; // hex digits of the offset column
  int hexStart = 0;                   // the first digit of byte 0
  int pairStep = 3;                   // from one byte's first digit to the next one's, within a group
  int groupBytes = 8;                 // bytes in a group; one more blank between groups
  int glyphStart = 0;                 // the glyph of byte 0
  int width = 0;                      // cells the row fills
};

// The layout for a file of fileLength bytes in a pane paneWidth cells wide:
// groups of 8 bytes, each pair apart, while they fit; else groups of 2 bytes
// with their pairs joined (the offset of a file beyond 16^11 bytes needs the
// room). The offset column has as many digits as the file's last offset, at
// least MinOffsetDigits.
Layout RowLayout(int64_t fileLength, int paneWidth);

// The cell of the first hex digit of byte k and of its glyph.
int HexCell(const Layout& l, int k);
int GlyphCell(const Layout& l, int k);
// The byte whose hex digit or glyph is at cell, -1 for any other cell.
int ByteAtCell(const Layout& l, int cell);
// The byte a click on cell means: the byte shown there; in a gap or in the
// offset column the nearest byte to its left (byte 0 before the first),
// past the glyphs the last byte.
int ClickedByte(const Layout& l, int cell);

// The row's cells, l.width of them: the 0-based offset of its first byte in
// upper-case hex, its bytes in hex, their glyphs as the bytes themselves (the
// cell codes the text view writes). A short row leaves the cells of its
// missing bytes blank.
std::string RowCells(const Layout& l, int64_t offset, std::string_view bytes);

} // namespace dv::hexrow
