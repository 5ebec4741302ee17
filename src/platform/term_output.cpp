// The terminal console's output side: glyphs, colours and the frame of
// changed cells. The console decides when a frame is sent (terminal_console.cpp).
#include "platform/term_output.h"

#include <array>

#include "platform/keydecode.h"

namespace dv::plat {

namespace {

constexpr std::array<uint16_t, 256> Glyphs = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
    0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2A, 0x2B, 0x2C, 0x2D, 0x2E, 0x2F,
    0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F,
    0x40, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4A, 0x4B, 0x4C, 0x4D, 0x4E, 0x4F,
    0x50, 0x51, 0x52, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5A, 0x5B, 0x5C, 0x5D, 0x5E, 0x5F,
    0x60, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6A, 0x6B, 0x6C, 0x6D, 0x6E, 0x6F,
    0x70, 0x71, 0x72, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7A, 0x7B, 0x7C, 0x7D, 0x7E, 0x2302,
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// DOS colour order (1 blue, 4 red) to ANSI order (1 red, 4 blue).
constexpr int SwapRedBlue(int c) { return (c & 2) | ((c & 1) << 2) | ((c & 4) >> 2); }

constexpr std::array<uint32_t, 16> VgaPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

void AppendRgb(std::string& s, uint32_t rgb) {
  s += std::to_string((rgb >> 16) & 0xFF) + ';' + std::to_string((rgb >> 8) & 0xFF) + ';' +
       std::to_string(rgb & 0xFF);
}

void AppendCup(std::string& s, int row, int col) {
  s += "\x1b[" + std::to_string(row) + ';' + std::to_string(col) + 'H';
}

} // namespace

uint32_t Cp437CodePoint(uint8_t ch) { return Glyphs[ch]; }

std::string Cp437Utf8(uint8_t ch) {
  const uint32_t cp = Glyphs[ch];
  std::string s;
  if (cp < 0x80) {
    s += static_cast<char>(cp);
  } else if (cp < 0x800) {
    s += static_cast<char>(0xC0 | (cp >> 6));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    s += static_cast<char>(0xE0 | (cp >> 12));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return s;
}

int Cp437FromUnicode(uint32_t codePoint) {
  if (codePoint >= 0x20 && codePoint < 0x7F) return static_cast<int>(codePoint);
  if (codePoint < 0xA0) return -1;
  for (int b = 0x80; b < 0x100; ++b) {
    if (Glyphs[b] == codePoint) return b;
  }
  return -1;
}

std::string AttrSgr(uint8_t attr, ColourMode mode) {
  const int fg = attr & 0x0F;
  const int bg = (attr >> 4) & 0x07;
  const bool blink = (attr & 0x80) != 0;
  std::string s = "\x1b[0";
  if (mode == ColourMode::Mono) {
    if (bg != 0) s += ";7";
    if (fg & 8) s += ";1";
    if (blink) s += ";5";
    return s + 'm';
  }
  if (blink) s += ";5";
  if (mode == ColourMode::TrueColour) {
    s += ";38;2;";
    AppendRgb(s, VgaPalette[fg]);
    s += ";48;2;";
    AppendRgb(s, VgaPalette[bg]);
  } else {
    s += ';' + std::to_string((fg & 8 ? 90 : 30) + SwapRedBlue(fg & 7));
    s += ';' + std::to_string(40 + SwapRedBlue(bg));
  }
  return s + 'm';
}

int CursorStyle(int firstLine, int /*lastLine*/) { return firstLine >= 5 ? 4 : 2; }

void BuildFrame(const CellGrid& grid, TermView& view, ColourMode mode, std::string& out) {
  std::string body;
  if (!view.valid) body = "\x1b[0m\x1b[2J";
  int pen = -1;
  int atRow = -1, atCol = -1; // where the terminal's cursor is after the last glyph
  for (int r = 0; r < ScreenRows; ++r) {
    for (int c = 0; c < ScreenCols; ++c) {
      const Cell cell = grid.Read(r + 1, c + 1);
      if (view.valid && view.cells[r][c] == cell) continue;
      if (atRow != r || atCol != c) AppendCup(body, r + 1, c + 1);
      if (pen != cell.attr) {
        body += AttrSgr(cell.attr, mode);
        pen = cell.attr;
      }
      body += Cp437Utf8(cell.ch);
      atRow = r;
      atCol = c + 1; // past column 80 the next glyph always gets its own move
      view.cells[r][c] = cell;
    }
  }
  const bool onScreen = grid.cursorRow >= 1 && grid.cursorRow <= ScreenRows && grid.cursorCol >= 1 &&
                        grid.cursorCol <= ScreenCols;
  const bool visible = grid.cursorVisible && onScreen;
  const int style = CursorStyle(grid.cursorFirst, grid.cursorLast);
  const bool drew = view.valid ? body.size() > 0 : true;
  const bool cursorChanged = !view.valid || visible != view.cursorVisible ||
                             (visible && (grid.cursorRow != view.cursorRow || grid.cursorCol != view.cursorCol ||
                                          style != view.cursorStyle));
  view.valid = true;
  if (!drew && !cursorChanged) return;

  out += "\x1b[?2026h";
  if (drew) {
    out += "\x1b[?25l";
    out += body;
    out += "\x1b[0m";
  }
  if (visible) {
    AppendCup(out, grid.cursorRow, grid.cursorCol);
    if (style != view.cursorStyle) out += "\x1b[" + std::to_string(style) + " q";
    out += "\x1b[?25h";
  } else if (!drew) {
    out += "\x1b[?25l";
  }
  out += "\x1b[?2026l";
  view.cursorVisible = visible;
  view.cursorRow = grid.cursorRow;
  view.cursorCol = grid.cursorCol;
  if (visible) view.cursorStyle = style;
}

} // namespace dv::plat
