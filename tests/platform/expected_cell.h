// What a terminal must show for a cell of the program's grid, in the model
// terminal's terms: the character (its UTF-8 form, the code page 437 glyph
// or the ASCII and line-drawing stand-in) and the pen of its attribute in
// each colour mode. Shared by the frame tests, the overlay tests and the
// frame fuzz target.
#pragma once

#include <cstdint>

#include "platform/console.h"
#include "platform/glyphs.h"
#include "platform/term_output.h"
#include "platform/vt_model.h"

namespace dv::test {

inline constexpr int AnsiOrder[8] = {0, 4, 2, 6, 1, 5, 3, 7}; // a PC colour's ANSI index
inline constexpr uint32_t Vga[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
                                     0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// Whether cell c of a row of cols cells shows a Unicode character: always
// with UTF-8 for a cell of one cell's width; for a half of a wide character
// only when its other half is beside it with the same character and attribute.
inline bool ShowsCharacter(const plat::Cell* row, int cols, int c) {
  const plat::Cell& cell = row[c];
  if (cell.cp == 0) return false;
  auto pair = [](const plat::Cell& l, const plat::Cell& r) {
    return l.half == plat::Half::Left && r.half == plat::Half::Right && l.cp == r.cp && l.attr == r.attr;
  };
  if (cell.half == plat::Half::Left) return c + 1 < cols && pair(cell, row[c + 1]);
  if (cell.half == plat::Half::Right) return c > 0 && pair(row[c - 1], cell);
  return true;
}

// What the terminal must show for cell col of a grid row of cols cells.
inline VtCell ExpectedCell(const plat::Cell* row, int cols, int col, plat::ColourMode mode, bool utf8) {
  const plat::Cell c = row[col];
  VtCell v;
  if (utf8 && ShowsCharacter(row, cols, col)) {
    v.cp = c.cp;
    v.half = c.half == plat::Half::Left ? 1 : c.half == plat::Half::Right ? 2 : 0;
  } else if (utf8) {
    v.cp = plat::Cp437CodePoint(c.ch);
  } else {
    const plat::FallbackGlyph g = plat::Cp437Fallback(c.ch);
    v.cp = g.lineDrawing ? VtModel::LineDrawing(static_cast<uint8_t>(g.ch)) : static_cast<uint8_t>(g.ch);
  }
  const int fg = c.attr & 15, bg = (c.attr >> 4) & 7;
  v.pen.blink = (c.attr & 0x80) != 0;
  switch (mode) {
    case plat::ColourMode::Ansi16:
      v.pen.fg = AnsiOrder[fg & 7] + (fg & 8);
      v.pen.bg = AnsiOrder[bg];
      break;
    case plat::ColourMode::TrueColour:
      v.pen.fg = 0x1000000 | Vga[fg];
      v.pen.bg = 0x1000000 | Vga[bg];
      break;
    case plat::ColourMode::Mono:
      v.pen.reverse = bg != 0;
      v.pen.bold = (fg & 8) != 0;
      break;
  }
  return v;
}

} // namespace dv::test
