// The terminal console's output side: colours and the frame of changed
// cells. The console decides when a frame is sent (terminal_console.cpp);
// the glyph tables are in glyphs.cpp.
#include "platform/term_output.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

namespace dv::plat {

namespace {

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
  s += "\x1b[" + std::to_string(row);
  if (col != 1) s += ';' + std::to_string(col);
  s += 'H';
}

} // namespace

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

namespace {

// Terminals whose terminfo entry has bce: erasing and scrolling fill with
// the pen's background. Others (kitty, foot, Alacritty, VTE, tmux, GNU
// screen) may fill with the default background, so that the rows a scroll
// brings in and runs of blanks are painted cell by cell there.
bool ErasesWithPen(const std::string& term) {
  static constexpr std::string_view Known[] = {
      "xterm",  "xterm-color",  "xterm-16color",         "xterm-88color",         "xterm-256color",
      "rxvt",   "rxvt-unicode", "rxvt-unicode-256color", "rxvt-256color",         "rxvt-88color",
      "linux",  "linux-16color",
  };
  for (std::string_view k : Known) {
    if (term == k) return true;
  }
  return false;
}

// tmux erases and scrolls in the pen's background whatever its terminfo
// entry says (it paints the rows itself on an outer terminal without bce);
// it names itself tmux or screen and sets TMUX in its panes.
bool TmuxPane(const std::string& term, bool insideTmux) {
  return insideTmux && (term.starts_with("tmux") || term.starts_with("screen"));
}

// Terminals whose terminfo entry has rep: REP repeats the glyph before it.
bool Repeats(const std::string& term) {
  static constexpr std::string_view Known[] = {"xterm", "xterm-256color", "xterm-kitty", "foot", "foot-direct"};
  return std::find(std::begin(Known), std::end(Known), term) != std::end(Known);
}

} // namespace

void SetTerminalAbilities(TermView& view, const std::string& term, bool insideScreen, bool utf8, bool insideTmux) {
  view.backColourErase = !insideScreen && (ErasesWithPen(term) || TmuxPane(term, insideTmux));
  view.repeat = !insideScreen && Repeats(term);
  view.scrollSequences = !(term == "linux" || term.starts_with("linux-"));
  view.utf8 = utf8;
}

namespace {

constexpr char ShiftOut = 0x0E; // G1, the line-drawing set, in use
constexpr char ShiftIn = 0x0F;  // G0, ASCII, in use
// The screen is cleared after RegionOff (which homes the cursor).
constexpr std::string_view ClearScreen = "\x1b[2J";
// G0 is ASCII and in use, whatever was left before; without UTF-8, G1 is
// the line-drawing set.
constexpr std::string_view AsciiInUse = "\x1b(B\x0f";
constexpr std::string_view LineDrawingInG1 = "\x1b)0";
// The line-drawing set shows other characters than ASCII from here to 0x7E.
constexpr uint8_t LineDrawingDiffers = 0x5F;

// How a frame is written.
struct Target {
  ColourMode mode;
  bool utf8;  // glyphs as UTF-8; otherwise ASCII and the line-drawing set
  bool erase; // EL and ECH fill with the pen's background
  int rows, cols; // the screen's size
  bool repeat; // REP is known
};

// The character a cell shows where the terminal takes UTF-8.
uint32_t Shown(Cell c) { return c.cp != 0 ? c.cp : Cp437CodePoint(c.ch); }

bool BlankGlyph(Cell c) { return Shown(c) == 0x20; }

// Look's bits for the halves of a wide character, above its code point.
constexpr uint32_t LeftHalfLook = 1u << 29, RightHalfLook = 1u << 30;

// In monochrome a coloured background is shown in reverse video.
bool MonoReverse(uint8_t attr) { return (attr & 0x70) != 0; }

// What a cell looks like on the terminal: a blank that is not in reverse
// video shows only its background and blink (the foreground is invisible;
// blink is not, where a terminal shows it as a colour, and a marker that
// leaves a blank must not leave its blink behind).
uint32_t Look(Cell c, ColourMode mode) {
  const uint32_t glyph = (Shown(c) << 8) | (c.half == Half::Left ? LeftHalfLook : 0) |
                         (c.half == Half::Right ? RightHalfLook : 0);
  if (mode == ColourMode::Mono) {
    const uint32_t bits = (MonoReverse(c.attr) ? 1u : 0u) | (c.attr & 0x08 ? 2u : 0u) | (c.attr & 0x80 ? 4u : 0u);
    return BlankGlyph(c) && !(bits & 1u) ? glyph | (bits & 4u) : glyph | bits;
  }
  return BlankGlyph(c) ? glyph | (c.attr & 0xF0u) : glyph | c.attr;
}

// A blank that erasing can produce: the pen's background and nothing else.
bool Erasable(Cell c, ColourMode mode) {
  return BlankGlyph(c) && !(c.attr & 0x80) && !(mode == ColourMode::Mono && MonoReverse(c.attr));
}

// Makes a row what the terminal can show: without UTF-8 every cell shows
// its byte's glyph; a wide character needs both its halves, side by side,
// with one code point and one attribute, else each cell shows its byte's glyph.
void SettleRow(Cell* row, int cols, bool utf8) {
  auto plain = [](Cell& c) {
    c.cp = 0;
    c.half = Half::None;
  };
  for (int c = 0; c < cols; ++c) {
    Cell& cell = row[c];
    if (!utf8) {
      plain(cell);
      continue;
    }
    if (cell.half != Half::Left) {
      if (cell.half == Half::Right) plain(cell); // a right half without its left one
      continue;
    }
    Cell* right = c + 1 < cols ? &row[c + 1] : nullptr;
    if (right != nullptr && right->half == Half::Right && right->cp == cell.cp && cell.cp != 0 &&
        right->attr == cell.attr) {
      ++c;
      continue;
    }
    plain(cell);
  }
}

enum class Charset : uint8_t { Either, Ascii, LineDrawing };

// The character set a byte's stand-in needs where UTF-8 is not used.
Charset Needs(uint8_t ch) {
  const FallbackGlyph g = Cp437Fallback(ch);
  if (g.lineDrawing) return Charset::LineDrawing;
  return static_cast<uint8_t>(g.ch) >= LineDrawingDiffers ? Charset::Ascii : Charset::Either;
}

// The terminal's pen and cursor while a frame is written.
struct Pen {
  int attr = -1;            // attribute whose SGR is in force, -1 unknown
  int row = -1, col = -1;   // cursor, 0-based, -1 unknown; col cols: just past the last column
  bool lineDrawing = false; // G1, the line-drawing set, is in use
  int top = -1, bottom = -1; // the scroll region in force, 0-based rows; -1 unknown
};

// Bytes that write c in the character set in use and move on one cell; 0
// when it needs the other set or is half of a wide character.
size_t BytesAsIs(const Pen& p, Cell c, bool utf8) {
  if (c.half != Half::None) return 0;
  if (utf8) {
    const uint32_t cp = Shown(c);
    return cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
  }
  const Charset need = Needs(c.ch);
  return (need == Charset::LineDrawing && !p.lineDrawing) || (need == Charset::Ascii && p.lineDrawing) ? 0 : 1;
}

// Whether two cells of one cell's width hold the same character (and so
// show the same glyph).
bool SameCharacter(Cell a, Cell b) { return a.ch == b.ch && a.cp == b.cp && a.half == Half::None && b.half == Half::None; }

void AppendGlyph(std::string& s, Pen& p, Cell c, bool utf8) {
  if (utf8) {
    AppendUtf8(s, Shown(c));
    return;
  }
  const uint8_t ch = c.ch;
  const Charset need = Needs(ch);
  if (need == Charset::LineDrawing && !p.lineDrawing) {
    s += ShiftOut;
    p.lineDrawing = true;
  } else if (need == Charset::Ascii && p.lineDrawing) {
    s += ShiftIn;
    p.lineDrawing = false;
  }
  s += Cp437Fallback(ch).ch;
}

bool PenShows(const Pen& p, Cell c, ColourMode mode) {
  Cell inPen = c;
  inPen.attr = static_cast<uint8_t>(p.attr);
  return p.attr >= 0 && Look(inPen, mode) == Look(c, mode);
}

// The SGR parameters for one attribute byte in the colour modes.
void AppendColourParams(std::string& s, bool foreground, int colour, ColourMode mode) {
  if (!s.empty()) s += ';';
  if (mode == ColourMode::TrueColour) {
    s += foreground ? "38;2;" : "48;2;";
    AppendRgb(s, VgaPalette[colour]);
  } else if (foreground) {
    s += std::to_string((colour & 8 ? 90 : 30) + SwapRedBlue(colour & 7));
  } else {
    s += std::to_string(40 + SwapRedBlue(colour));
  }
}

void AppendFlag(std::string& s, bool was, bool now, const char* on, const char* off) {
  if (was == now) return;
  if (!s.empty()) s += ';';
  s += now ? on : off;
}

// Sets the pen to attr: only what changed when that is shorter than AttrSgr
// (which it is unless a flag goes off: a reset may be shorter then).
void SetPen(std::string& out, Pen& p, uint8_t attr, ColourMode mode) {
  const int was = p.attr;
  p.attr = attr;
  if (was < 0) {
    out += AttrSgr(attr, mode);
    return;
  }
  std::string change;
  const bool blinkOff = (was & 0x80) && !(attr & 0x80);
  bool flagOff = blinkOff;
  if (mode == ColourMode::Mono) {
    AppendFlag(change, MonoReverse(was), MonoReverse(attr), "7", "27");
    AppendFlag(change, (was & 0x08) != 0, (attr & 0x08) != 0, "1", "22");
    AppendFlag(change, (was & 0x80) != 0, (attr & 0x80) != 0, "5", "25");
    flagOff = flagOff || (MonoReverse(was) && !MonoReverse(attr)) || ((was & 0x08) && !(attr & 0x08));
  } else {
    AppendFlag(change, (was & 0x80) != 0, (attr & 0x80) != 0, "5", "25");
    if ((was & 0x0F) != (attr & 0x0F)) AppendColourParams(change, true, attr & 0x0F, mode);
    if ((was & 0x70) != (attr & 0x70)) AppendColourParams(change, false, (attr >> 4) & 7, mode);
  }
  if (change.empty()) return; // the two look the same in this mode
  if (flagOff) {
    const std::string full = AttrSgr(attr, mode);
    if (full.size() <= change.size() + 3) {
      out += full;
      return;
    }
  }
  out += "\x1b[";
  out += change;
  out += 'm';
}

void Put(std::string& out, Pen& p, Cell c, const Target& t) {
  if (!PenShows(p, c, t.mode)) SetPen(out, p, c.attr, t.mode);
  AppendGlyph(out, p, c, t.utf8);
  p.col += c.half == Half::Left ? 2 : 1;
}

std::string CsiCount(int n, char final) { return n == 1 ? std::string("\x1b[") + final : "\x1b[" + std::to_string(n) + final; }

// Moves the pen, already on its target row, to column c the shortest way:
// CR, BS, CUF, CUB, CHA, or writing again the cells passed over, which
// must already show row's cells. Only CR and CHA leave a pending wrap.
void AppendColumnMove(std::string& s, Pen& p, int c, const Cell* row, const Target& t) {
  const int from = p.col;
  if (from == c) return;
  std::string best = c == 0 ? std::string("\r") : "\x1b[" + std::to_string(c + 1) + 'G';
  auto consider = [&best](std::string way) {
    if (way.size() < best.size()) best = std::move(way);
  };
  if (from < t.cols && c > from) {
    consider(CsiCount(c - from, 'C'));
    size_t bytes = 0;
    for (int i = from; i < c && bytes <= best.size(); ++i) {
      const size_t n = PenShows(p, row[i], t.mode) ? BytesAsIs(p, row[i], t.utf8) : 0;
      bytes = n == 0 ? best.size() + 1 : bytes + n;
    }
    if (bytes <= best.size()) {
      best.clear();
      Pen q = p;
      for (int i = from; i < c; ++i) AppendGlyph(best, q, row[i], t.utf8);
    }
  } else if (from < t.cols && c < from) {
    consider(std::string(static_cast<size_t>(from - c), '\b'));
    consider(CsiCount(from - c, 'D'));
  }
  s += best;
  p.col = c;
}

// How far CUD (down) or CUU (up) can take the cursor from row: a cursor
// inside the scroll region stops at its margin.
bool VerticalReaches(const Pen& p, int to) {
  if (p.top < 0) return false;
  if (to > p.row) return p.row > p.bottom || to <= p.bottom;
  return p.row < p.top || to >= p.top;
}

// Line feeds from the pen's row down to row to stay clear of the bottom
// margin, where a line feed scrolls the region.
bool LineFeedsReach(const Pen& p, int to) { return p.top >= 0 && !(p.row <= p.bottom && p.bottom < to); }

size_t Digits(int n) { return n < 10 ? 1 : n < 100 ? 2 : n < 1000 ? 3 : 4; }

// Moves the pen to row r keeping its column, the shortest way: line feeds,
// CUD or CUU, VPA. None leaves a pending wrap, so none starts from one.
void AppendVerticalMove(std::string& out, Pen& p, int r) {
  if (r == p.row) return;
  const int n = r > p.row ? r - p.row : p.row - r;
  const char final = r > p.row ? 'B' : 'A';
  const size_t vpa = 3 + Digits(r + 1);
  const size_t relative = VerticalReaches(p, r) ? (n == 1 ? 3 : 3 + Digits(n)) : vpa + 1;
  const size_t feeds = r > p.row && LineFeedsReach(p, r) ? static_cast<size_t>(n) : vpa + 1;
  if (feeds <= relative && feeds <= vpa) {
    out.append(static_cast<size_t>(n), '\n');
  } else if (relative <= vpa) {
    out += CsiCount(n, final);
  } else {
    out += "\x1b[" + std::to_string(r + 1) + 'd';
  }
  p.row = r;
}

// Moves the pen to (r, c) the shortest way: CUP, or a move up or down and
// one along the row; from a pending wrap the column is set first (CR or
// CHA), as a move up or down keeps the wrap pending on some terminals.
void MoveTo(std::string& out, Pen& p, int r, int c, const Cell* row, const Target& t) {
  if (p.row == r && p.col == c) return;
  std::string best;
  AppendCup(best, r + 1, c + 1);
  Pen bestPen = p;
  bestPen.row = r;
  bestPen.col = c;
  if (p.row >= 0 && p.col >= 0) {
    const bool pendingWrap = p.col >= t.cols;
    for (int way = 0; way < (pendingWrap ? 2 : 1); ++way) {
      std::string s;
      Pen q = p;
      if (pendingWrap && way == 0) {
        s = "\r";
        q.col = 0;
      } else if (pendingWrap) {
        s = "\x1b[" + std::to_string(c + 1) + 'G';
        q.col = c;
      }
      AppendVerticalMove(s, q, r);
      AppendColumnMove(s, q, c, row, t);
      if (s.size() < best.size()) {
        best.swap(s);
        bestPen = q;
      }
    }
  }
  out += best;
  p = bestPen;
}

// Brings terminal row r from old (nullptr: unknown) to cells, left to
// right: the changed cells are written, or a changed run of blanks of one
// background is erased (ECH, EL where it reaches the end of the row) where
// that is shorter. onlyAttr >= 0: only the changed cells of that attribute.
// shown (when given) is updated where the row now shows cells.
void EncodeRow(std::string& out, Pen& p, int r, const Cell* cells, const Cell* old, const Target& t,
               int onlyAttr = -1, Cell* shown = nullptr) {
  auto nowShown = [&](int from, int to) {
    if (shown != nullptr) std::copy(cells + from, cells + to + 1, shown + from);
  };
  std::vector<bool> differs(static_cast<size_t>(t.cols));
  for (int c = 0; c < t.cols; ++c) {
    differs[c] = (old == nullptr || Look(cells[c], t.mode) != Look(old[c], t.mode)) &&
                 (onlyAttr < 0 || cells[c].attr == onlyAttr);
  }
  // The right half of a wide character is written with its left half.
  for (int c = 1; c < t.cols; ++c) {
    if (cells[c].half != Half::Right) continue;
    differs[c - 1] = differs[c - 1] || differs[c];
    differs[c] = false;
  }
  int c = 0;
  while (c < t.cols) {
    if (!differs[c]) {
      ++c;
      continue;
    }
    if (!t.erase || !Erasable(cells[c], t.mode)) {
      MoveTo(out, p, r, c, cells, t);
      Put(out, p, cells[c], t);
      const int width = cells[c].half == Half::Left ? 2 : 1;
      nowShown(c, c + width - 1);
      c += width;
      if (t.repeat && width == 1) {
        const Cell glyph = cells[c - 1];
        int n = 0;
        while (c + n < t.cols && differs[c + n] && SameCharacter(cells[c + n], glyph) &&
               PenShows(p, cells[c + n], t.mode)) {
          ++n;
        }
        const size_t repeatBytes = n == 1 ? 3 : 3 + Digits(n);
        if (n > 0 && repeatBytes < BytesAsIs(p, glyph, t.utf8) * static_cast<size_t>(n)) {
          out += CsiCount(n, 'b');
          p.col += n;
          nowShown(c, c + n - 1);
          c += n;
        }
      }
      continue;
    }
    const uint32_t look = Look(cells[c], t.mode);
    int end = c + 1;
    while (end < t.cols && Erasable(cells[end], t.mode) && Look(cells[end], t.mode) == look) ++end;
    int last = end - 1;
    while (!differs[last]) --last;
    int next = last + 1;
    while (next < t.cols && !differs[next]) ++next;

    std::string written;
    Pen pw = p;
    for (int i = c; i <= last; ++i) {
      if (!differs[i]) continue;
      MoveTo(written, pw, r, i, cells, t);
      Put(written, pw, cells[i], t);
    }
    std::string erased;
    Pen pe = p;
    MoveTo(erased, pe, r, c, cells, t);
    if (!PenShows(pe, cells[c], t.mode)) SetPen(erased, pe, cells[c].attr, t.mode);
    erased += end == t.cols ? std::string("\x1b[K") : CsiCount(last - c + 1, 'X');

    size_t writtenCost = written.size(), erasedCost = erased.size();
    if (next < t.cols) { // the way on to the next change counts too
      std::string way;
      Pen q = pw;
      MoveTo(way, q, r, next, cells, t);
      writtenCost += way.size();
      way.clear();
      q = pe;
      MoveTo(way, q, r, next, cells, t);
      erasedCost += way.size();
    }
    if (erasedCost < writtenCost) {
      out += erased;
      p = pe;
    } else {
      out += written;
      p = pw;
    }
    nowShown(c, last); // blanks of one look, written or erased
    c = last + 1;
  }
}

// Rows top..bottom (0-based) moved up by k rows (down for k < 0).
struct RowMove {
  int top = 0, bottom = 0, k = 0;
};

// The rows a move brings in at the edge of its region.
int FirstIncoming(const RowMove& m) { return m.k > 0 ? m.bottom - m.k + 1 : m.top; }
int Incoming(const RowMove& m) { return m.k > 0 ? m.k : -m.k; }

// The attribute whose blank the rows that come in are filled with: penAttr
// when it is given (>= 0) and its blank can be erased, so that the pen stays;
// otherwise the commonest erasable blank among them (by what it shows), in
// the foreground of pen (the pen in force, -1 unknown) so that only the
// background changes; -1 when there is none or erasing does not fill with
// the pen's background.
int FillAttr(const CellRows& now, const RowMove& m, const Target& t, int penAttr, int pen = -1) {
  if (!t.erase) return -1;
  if (penAttr >= 0 && Erasable(Cell{' ', static_cast<uint8_t>(penAttr)}, t.mode)) return penAttr;
  int count[8] = {};
  int first[8];
  int best = -1;
  for (int r = FirstIncoming(m); r < FirstIncoming(m) + Incoming(m); ++r) {
    for (const Cell* cell = now[r]; cell != now[r] + now.cols; ++cell) {
      if (!Erasable(*cell, t.mode)) continue;
      const int bg = t.mode == ColourMode::Mono ? 0 : (cell->attr >> 4) & 7;
      if (count[bg]++ == 0) first[bg] = cell->attr;
      if (best < 0 || count[bg] > count[best]) best = bg;
    }
  }
  if (best < 0) return -1;
  if (pen >= 0) {
    const Cell keepFg{' ', static_cast<uint8_t>((pen & 0x0F) | (first[best] & 0x70))};
    if (Erasable(keepFg, t.mode) && Look(keepFg, t.mode) == Look(Cell{' ', static_cast<uint8_t>(first[best])}, t.mode)) {
      return keepFg.attr;
    }
  }
  return first[best];
}

// Moves the rows of the region with a scroll region, set unless it is in
// force already (setting it homes the cursor) and left set. The rows that
// come in are blanks of the pen's background: the pen is set to fill first
// (when fill >= 0).
void AppendRowMove(std::string& out, Pen& p, const RowMove& m, int fill, bool scrollSequences, ColourMode mode,
                   int rows, int cols) {
  if (fill >= 0 && !PenShows(p, Cell{' ', static_cast<uint8_t>(fill)}, mode)) {
    SetPen(out, p, static_cast<uint8_t>(fill), mode);
  }
  if (p.top != m.top || p.bottom != m.bottom) {
    if (m.top == 0 && m.bottom == rows - 1) {
      out += RegionOff;
    } else {
      out += "\x1b[";
      if (m.top > 0) out += std::to_string(m.top + 1);
      out += ';' + std::to_string(m.bottom + 1) + 'r';
    }
    p.top = m.top;
    p.bottom = m.bottom;
    p.row = p.col = 0;
  }
  const int n = Incoming(m);
  if (scrollSequences) {
    out += CsiCount(n, m.k > 0 ? 'S' : 'T');
  } else { // IND scrolls at the bottom margin, RI at the top one
    const int at = m.k > 0 ? m.bottom : m.top;
    if (p.row != at || p.col < 0 || p.col >= cols) { // at the margin, no wrap pending
      AppendCup(out, at + 1, 1);
      p.row = at;
      p.col = 0;
    }
    for (int i = 0; i < n; ++i) out += m.k > 0 ? "\x1b" "D" : "\x1b" "M";
  }
}

size_t RowMoveBytes(const RowMove& m, bool scrollSequences, const TermView& view, int rows, int cols) {
  std::string s;
  Pen p;
  p.top = view.regionTop;
  p.bottom = view.regionBottom;
  AppendRowMove(s, p, m, -1, scrollSequences, ColourMode::Ansi16, rows, cols);
  return s.size();
}

// Rows that differ in only a few cells (a highlight that moved, the last
// column with a scroll bar) are worth considering as moved.
bool MostlySame(const uint32_t* a, const uint32_t* b, int cols) {
  const int mostDiffs = cols / 8;
  int diffs = 0;
  for (int c = 0; c < cols && diffs <= mostDiffs; ++c) diffs += a[c] != b[c];
  return diffs <= mostDiffs;
}

constexpr int MaxRowMoves = 4;

// Finds the row moves that make the frame shortest: regions whose rows
// moved by whole rows (or nearly), each worth its scroll sequences in bytes
// saved. Greedy, the best region first.
std::vector<RowMove> PlanRowMoves(const CellRows& now, const TermView& view,
                                  const Target& t) {
  std::vector<RowMove> moves;
  const int rows = now.rows, cols = now.cols;
  std::vector<uint32_t> nowLook(now.cells.size()), oldLook(now.cells.size());
  for (size_t i = 0; i < now.cells.size(); ++i) {
    nowLook[i] = Look(now.cells[i], t.mode);
    oldLook[i] = Look(view.cells.cells[i], t.mode);
  }
  auto lookRow = [cols](const std::vector<uint32_t>& look, int r) { return look.data() + static_cast<std::ptrdiff_t>(r) * cols; };
  // matches[(k + rows) * rows + r]: now's row r is mostly old row r + k
  std::vector<char> matches(static_cast<size_t>(2 * rows * rows), 0);
  bool any = false;
  for (int k = 1 - rows; k < rows; ++k) {
    for (int r = 0; r < rows; ++r) {
      const int from = r + k;
      if (k == 0 || from < 0 || from >= rows) continue;
      const bool same = MostlySame(lookRow(nowLook, r), lookRow(oldLook, from), cols);
      matches[static_cast<size_t>((k + rows) * rows + r)] = same;
      any = any || same;
    }
  }
  if (!any) return moves;

  // Bytes to write row r over old row from, or over a blank row of attribute
  // fill (from < 0; fill < 0: over unknown cells).
  std::vector<int> memo(static_cast<size_t>(rows * (rows + 257)), -1);
  std::vector<Cell> blank(static_cast<size_t>(cols));
  auto cost = [&](int r, int from, int fill) {
    int& v = memo[static_cast<size_t>(r * (rows + 257) + (from >= 0 ? from : rows + 1 + fill))];
    if (v < 0) {
      std::fill(blank.begin(), blank.end(), Cell{' ', static_cast<uint8_t>(fill < 0 ? 0 : fill)});
      const Cell* old = from >= 0 ? view.cells[from] : fill >= 0 ? blank.data() : nullptr;
      std::string s;
      Pen p;
      EncodeRow(s, p, r, now[r], old, t);
      v = static_cast<int>(s.size());
    }
    return v;
  };
  std::vector<char> taken(static_cast<size_t>(rows), 0);
  for (int round = 0; round < MaxRowMoves; ++round) {
    RowMove best;
    int bestGain = 0;
    for (int k = 1 - rows; k < rows; ++k) {
      if (k == 0) continue;
      const char* match = matches.data() + static_cast<std::ptrdiff_t>(k + rows) * rows;
      for (int a = 0; a < rows; ++a) {
        if (!match[a]) continue;
        int b = a;
        while (b + 1 < rows && match[b + 1]) ++b;
        const RowMove m{k > 0 ? a : a + k, k > 0 ? b + k : b, k};
        a = b;
        bool free = true;
        for (int r = m.top; r <= m.bottom; ++r) free = free && !taken[r];
        if (!free) continue;
        const int fill = FillAttr(now, m, t, -1);
        int gain = -static_cast<int>(RowMoveBytes(m, view.scrollSequences, view, rows, cols));
        for (int r = m.top; r <= m.bottom; ++r) {
          const int from = r + k >= m.top && r + k <= m.bottom ? r + k : -1;
          gain += cost(r, r, -1) - cost(r, from, fill);
        }
        if (gain > bestGain) {
          bestGain = gain;
          best = m;
        }
      }
    }
    if (bestGain <= 0) break;
    moves.push_back(best);
    for (int r = best.top; r <= best.bottom; ++r) taken[r] = true;
  }
  return moves;
}

// Moves the rows of view as the terminal moved them; known tells which rows
// the view still knows (the rows that came in are known when fill >= 0).
void ApplyRowMove(TermView& view, std::vector<char>& known, const RowMove& m, int fill) {
  CellRows moved;
  const int cols = view.cells.cols;
  moved.Resize(view.cells.rows, cols);
  for (int r = m.top; r <= m.bottom; ++r) {
    const int from = r + m.k;
    if (from >= m.top && from <= m.bottom) {
      std::copy(view.cells[from], view.cells[from] + cols, moved[r]);
    } else {
      std::fill(moved[r], moved[r] + cols, Cell{' ', static_cast<uint8_t>(fill < 0 ? 0 : fill)});
      known[static_cast<size_t>(r)] = fill >= 0;
    }
  }
  for (int r = m.top; r <= m.bottom; ++r) std::copy(moved[r], moved[r] + cols, view.cells[r]);
}

// At most this many attributes among the changed cells are tried one
// after another.
constexpr int MaxAttrPasses = 8;

// The changed cells of all rows written one attribute after another, the
// pen's own first, so that the pen changes once per attribute; false when
// more attributes changed than are worth the passes.
bool EncodeByAttribute(std::string& out, Pen& p, const CellRows& now, const std::vector<const Cell*>& old,
                       const Target& t) {
  std::vector<int> attrs;
  std::vector<std::vector<char>> rows; // per attribute, the rows where cells of it changed
  const auto screenRows = static_cast<size_t>(now.rows);
  if (p.attr >= 0) {
    attrs.push_back(p.attr);
    rows.emplace_back(screenRows, 0);
  }
  for (int r = 0; r < now.rows; ++r) {
    for (int c = 0; c < now.cols; ++c) {
      const Cell cell = now[r][c];
      if (cell.half == Half::Right) continue; // written with its left half, in its attribute
      if (old[static_cast<size_t>(r)] != nullptr && Look(cell, t.mode) == Look(old[static_cast<size_t>(r)][c], t.mode)) {
        continue;
      }
      const auto at = std::find(attrs.begin(), attrs.end(), cell.attr);
      if (at != attrs.end()) {
        rows[static_cast<size_t>(at - attrs.begin())][static_cast<size_t>(r)] = 1;
        continue;
      }
      if (static_cast<int>(attrs.size()) == MaxAttrPasses) return false;
      attrs.push_back(cell.attr);
      rows.emplace_back(screenRows, 0);
      rows.back()[static_cast<size_t>(r)] = 1;
    }
  }
  for (size_t i = 0; i < attrs.size(); ++i) {
    for (int r = 0; r < now.rows; ++r) {
      if (rows[i][static_cast<size_t>(r)]) EncodeRow(out, p, r, now[r], old[static_cast<size_t>(r)], t, attrs[i]);
    }
  }
  return true;
}

// The cells of a frame: the row moves, then the rows. penFill >= 0: the
// rows that moves bring in are filled with that pen's blank.
struct Drawing {
  std::string body;
  Pen pen;
  TermView view; // what the terminal shows afterwards
};

Drawing DrawCells(const CellRows& now, const TermView& before, const Target& t,
                  const std::vector<RowMove>& moves, int penFill) {
  Drawing d{{}, {}, before};
  std::vector<char> known(static_cast<size_t>(now.rows), 0);
  if (before.valid) {
    d.pen.attr = before.penAttr;
    d.pen.row = before.penRow;
    d.pen.col = before.penCol;
    d.pen.top = before.regionTop;
    d.pen.bottom = before.regionBottom;
    std::fill(known.begin(), known.end(), 1);
    if (!moves.empty() && d.pen.attr >= 0) {
      // The cells in the pen's attribute that no move touches go first, as
      // the rows a move brings in may need another pen.
      std::vector<char> moved(static_cast<size_t>(now.rows), 0);
      for (const RowMove& m : moves) std::fill(moved.begin() + m.top, moved.begin() + m.bottom + 1, 1);
      for (int r = 0; r < now.rows; ++r) {
        if (!moved[static_cast<size_t>(r)]) EncodeRow(d.body, d.pen, r, now[r], d.view.cells[r], t, d.pen.attr, d.view.cells[r]);
      }
    }
    for (const RowMove& m : moves) {
      const int fill = FillAttr(now, m, t, penFill, d.pen.attr);
      AppendRowMove(d.body, d.pen, m, fill, before.scrollSequences, t.mode, t.rows, t.cols);
      ApplyRowMove(d.view, known, m, fill);
    }
  } else {
    // Where erasing fills with the pen's background, the screen is cleared
    // to its commonest blank, which then need not be written.
    const int fill = FillAttr(now, RowMove{0, now.rows - 1, now.rows}, t, -1);
    d.body = RegionOff;
    if (fill >= 0) {
      SetPen(d.body, d.pen, static_cast<uint8_t>(fill), t.mode);
    } else {
      d.body += "\x1b[0m";
    }
    d.body += ClearScreen;
    d.body += AsciiInUse;
    if (!t.utf8) d.body += LineDrawingInG1;
    d.pen.row = d.pen.col = 0;
    d.pen.top = 0;
    d.pen.bottom = now.rows - 1;
    for (Cell& cell : d.view.cells.cells) cell = Cell{' ', static_cast<uint8_t>(fill < 0 ? 0 : fill)};
    std::fill(known.begin(), known.end(), fill >= 0 ? 1 : 0);
  }
  // Row after row, or one attribute after another: the shorter goes.
  std::vector<const Cell*> old(static_cast<size_t>(now.rows));
  for (int r = 0; r < now.rows; ++r) old[static_cast<size_t>(r)] = known[static_cast<size_t>(r)] ? d.view.cells[r] : nullptr;
  std::string rows, byAttr;
  Pen rowsPen = d.pen, byAttrPen = d.pen;
  for (int r = 0; r < now.rows; ++r) EncodeRow(rows, rowsPen, r, now[r], old[static_cast<size_t>(r)], t);
  if (EncodeByAttribute(byAttr, byAttrPen, now, old, t) && byAttr.size() < rows.size()) {
    rows.swap(byAttr);
    rowsPen = byAttrPen;
  }
  d.body += rows;
  d.pen = rowsPen;
  d.view.cells = now;
  return d;
}

} // namespace

void BuildFrame(const CellGrid& grid, TermView& view, ColourMode mode, std::string& out) {
  const Target t{mode, view.utf8, view.backColourErase, grid.Rows(), grid.Cols(), view.repeat};
  CellRows now;
  now.Resize(grid.Rows(), grid.Cols());
  for (int r = 0; r < now.rows; ++r) {
    grid.ReadRow(r + 1, now[r]);
    SettleRow(now[r], now.cols, t.utf8);
  }
  if (view.cells.rows != now.rows || view.cells.cols != now.cols) {
    view.valid = false; // a resized terminal: what it shows is not known
    view.cells.Resize(now.rows, now.cols);
  }
  // Rows that come in filled with the commonest blank, or with the pen in
  // force (no pen change before the move): the shorter frame goes.
  const std::vector<RowMove> moves = view.valid ? PlanRowMoves(now, view, t) : std::vector<RowMove>{};
  Drawing d = DrawCells(now, view, t, moves, -1);
  if (!moves.empty() && view.penAttr >= 0) {
    Drawing keepPen = DrawCells(now, view, t, moves, view.penAttr);
    if (keepPen.body.size() < d.body.size()) d = std::move(keepPen);
  }
  view = d.view; // the cells; cursor and validity are as before until the end
  Pen& pen = d.pen;
  const std::string& body = d.body;

  const bool onScreen = grid.cursorRow >= 1 && grid.cursorRow <= now.rows && grid.cursorCol >= 1 &&
                        grid.cursorCol <= now.cols;
  const bool visible = grid.cursorVisible && onScreen;
  const int style = CursorStyle(grid.cursorFirst, grid.cursorLast);
  const bool drew = !body.empty();
  const bool mayBeShown = !view.valid || view.cursorVisible;
  const bool mayBeHidden = !view.valid || !view.cursorVisible;
  const bool cursorChanged = !view.valid || visible != view.cursorVisible ||
                             (visible && (grid.cursorRow != view.cursorRow || grid.cursorCol != view.cursorCol ||
                                          style != view.cursorStyle));
  view.valid = true;
  if (!drew && !cursorChanged) return;

  // A frame that goes in one piece is drawn whole without synchronised
  // output; what follows the cells (the cursor's move, shape and showing,
  // the console's bell) takes fewer than CursorTailBytes.
  constexpr size_t CursorTailBytes = 40;
  const bool wrapped = body.size() + CursorTailBytes > OnePieceBytes;
  const bool hiddenWhileDrawing = drew && mayBeShown && wrapped;
  if (wrapped) out += "\x1b[?2026h";
  if (hiddenWhileDrawing) out += "\x1b[?25l";
  out += body;
  if (visible) MoveTo(out, pen, grid.cursorRow - 1, grid.cursorCol - 1, now[grid.cursorRow - 1], t);
  if (pen.lineDrawing) {
    out += ShiftIn;
    pen.lineDrawing = false;
  }
  if (visible) {
    if (style != view.cursorStyle) out += "\x1b[" + std::to_string(style) + " q";
    if (hiddenWhileDrawing || mayBeHidden) out += "\x1b[?25h";
  } else if (mayBeShown && !hiddenWhileDrawing) {
    out += "\x1b[?25l";
  }
  if (wrapped) out += "\x1b[?2026l";
  view.cursorVisible = visible;
  view.cursorRow = grid.cursorRow;
  view.cursorCol = grid.cursorCol;
  if (visible) view.cursorStyle = style;
  view.penAttr = pen.attr;
  view.penRow = pen.row;
  view.penCol = pen.col;
  view.regionTop = pen.top;
  view.regionBottom = pen.bottom;
}

} // namespace dv::plat
