// A small model of a VT terminal of 80 x 25 cells (or another size) for the tests: it applies
// exactly the sequences the terminal console sends (cursor moves, VPA, REP, SGR, EL,
// ECH, ED, scroll regions, SU/SD/IND/RI, UTF-8 glyphs, wide characters of
// two cells as the program's width table has them, the DEC line-drawing set
// in G1 with SO/SI, cursor modes, mode 2026) and notes as an error anything
// else, a change made outside mode 2026 by a write longer than the terminal
// takes in one piece, and a frame that ends with the line-drawing set in
// use. Writing or erasing either half of a wide character blanks its other
// half, as terminals do.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/charwidth.h"

namespace dv::test {

struct VtPen {
  int64_t fg = -1, bg = -1; // -1 default; 0-15 a palette index; 0x1000000 | rgb a 24-bit colour
  bool bold = false, blink = false, reverse = false;
  bool operator==(const VtPen&) const = default;
};

struct VtCell {
  uint32_t cp = ' ';
  VtPen pen;
  int half = 0; // 1: the left half of a wide character, 2: its right half (cp the same)
  bool operator==(const VtCell&) const = default;
};

// Equal to the eye: a blank that is not in reverse video shows only its
// background and blink (which some terminals show as a colour).
inline bool LooksSame(const VtCell& a, const VtCell& b) {
  if (a.cp != b.cp || a.half != b.half) return false;
  if (a.cp == ' ' && !a.pen.reverse && !b.pen.reverse) return a.pen.bg == b.pen.bg && a.pen.blink == b.pen.blink;
  return a.pen == b.pen;
}

class VtModel {
 public:
  // asciiOnly: a byte of 0x80 or more is an error (a terminal without UTF-8).
  // onePiece: the longest write that may change the screen outside mode 2026
  // (the terminal reads it whole and draws it at once).
  explicit VtModel(bool backColourErase = true, bool asciiOnly = false, int rows = 25, int cols = 80,
                   size_t onePiece = 0)
      : bce_(backColourErase), asciiOnly_(asciiOnly), onePiece_(onePiece) {
    Resize(rows, cols);
  }

  // The terminal's window resized: the cells both sizes share stay, the
  // scroll region is the whole screen again.
  void Resize(int rows, int cols) {
    std::vector<std::vector<VtCell>> cells(static_cast<size_t>(rows), std::vector<VtCell>(static_cast<size_t>(cols), Blank()));
    for (int r = 0; r < std::min(rows, Rows); ++r) {
      for (int c = 0; c < std::min(cols, Cols); ++c) cells[r][c] = cells_[r][c];
    }
    cells_.swap(cells);
    Rows = rows;
    Cols = cols;
    top_ = 0;
    bottom_ = Rows - 1;
    row_ = std::min(row_, Rows - 1);
    col_ = std::min(col_, Cols - 1);
    wrapPending_ = false;
  }

  // The character the line-drawing set shows for an ASCII byte.
  static uint32_t LineDrawing(uint8_t b) {
    static constexpr uint32_t Set[] = {
        0x00A0, 0x25C6, 0x2592, 0x2409, 0x240C, 0x240D, 0x240A, 0x00B0, 0x00B1, 0x2424, 0x240B,
        0x2518, 0x2510, 0x250C, 0x2514, 0x253C, 0x23BA, 0x23BB, 0x2500, 0x23BC, 0x23BD, 0x251C,
        0x2524, 0x2534, 0x252C, 0x2502, 0x2264, 0x2265, 0x03C0, 0x2260, 0x00A3, 0x00B7,
    };
    return b >= 0x5F && b <= 0x7E ? Set[b - 0x5F] : b;
  }

  // One write to the terminal.
  void Feed(std::string_view bytes) {
    changedOutside_ = changed_ = false;
    for (char ch : bytes) Byte(static_cast<uint8_t>(ch));
    if (changedOutside_ && bytes.size() > onePiece_) {
      Error("a write of " + std::to_string(bytes.size()) + " bytes changed the screen outside synchronised output");
    }
    if (changed_ && !sync_ && (shifted_ ? g1Lines_ : g0Lines_)) Error("frame ended in the line-drawing set");
  }

  // REP (CSI n b) known, as on xterm (the default): it repeats the glyph
  // written just before it; off, REP is an error.
  void AllowRepeat(bool on) { repeatKnown_ = on; }

  const VtCell& At(int row, int col) const { return cells_[row][col]; } // 0-based
  int Row() const { return row_; }
  int Col() const { return col_; }
  bool CursorVisible() const { return cursorVisible_; }
  int CursorStyle() const { return cursorStyle_; }
  int RegionTop() const { return top_; }       // the scroll region, 0-based rows
  int RegionBottom() const { return bottom_; }
  bool Synchronised() const { return sync_; }
  bool Scrolled() const { return scrolls_ > 0; }    // the terminal moved lines
  bool Erased() const { return erases_ > 0; }       // EL, ECH or ED was used
  bool DrewLines() const { return lineDrawn_ > 0; } // glyphs came from the line-drawing set
  bool DrewWide() const { return wideDrawn_ > 0; }  // wide characters were written
  bool Repeated() const { return repeats_ > 0; }    // REP was used
  const std::vector<std::string>& Errors() const { return errors_; }

 private:
  enum class St { Ground, Esc, Csi, Designate };

  VtCell Blank() const {
    VtCell c;
    if (bce_) c.pen.bg = pen_.bg;
    return c;
  }

  void Error(const std::string& what) { errors_.push_back(what); }

  void Changed() {
    changed_ = true;
    if (!sync_) changedOutside_ = true;
  }

  void Fill(int fromRow, int toRow, const VtCell& c) {
    for (int r = fromRow; r <= toRow; ++r) {
      for (auto& cell : cells_[r]) cell = c;
    }
  }

  void ScrollUp(int n) {
    Changed();
    for (int i = 0; i < n; ++i) {
      for (int r = top_; r < bottom_; ++r) {
        for (int c = 0; c < Cols; ++c) cells_[r][c] = cells_[r + 1][c];
      }
      Fill(bottom_, bottom_, Blank());
      ++scrolls_;
    }
  }

  void ScrollDown(int n) {
    Changed();
    for (int i = 0; i < n; ++i) {
      for (int r = bottom_; r > top_; --r) {
        for (int c = 0; c < Cols; ++c) cells_[r][c] = cells_[r - 1][c];
      }
      Fill(top_, top_, Blank());
      ++scrolls_;
    }
  }

  void LineFeed() {
    if (wrapPending_) Error("line feed with a wrap pending");
    if (row_ == bottom_) ScrollUp(1);
    else if (row_ < Rows - 1) ++row_;
    wrapPending_ = false;
  }

  void Print(uint32_t cp) {
    Changed();
    lastGlyph_ = cp;
    lastGlyphEnd_ = fed_;
    if (shifted_ ? g1Lines_ : g0Lines_) {
      cp = LineDrawing(static_cast<uint8_t>(cp));
      ++lineDrawn_;
    }
    if (wrapPending_) {
      Error("a glyph wrapped to the next row");
      col_ = 0;
      LineFeed();
    }
    const bool wide = CharCells(cp) == 2;
    if (wide && col_ == Cols - 1) return Error("a wide glyph at the last column");
    BreakWide(row_, col_, col_ + (wide ? 1 : 0));
    cells_[row_][col_] = VtCell{cp, pen_, wide ? 1 : 0};
    if (wide) {
      cells_[row_][col_ + 1] = VtCell{cp, pen_, 2};
      ++wideDrawn_;
    }
    const int last = col_ + (wide ? 1 : 0);
    if (last == Cols - 1) {
      col_ = last;
      wrapPending_ = true;
    } else {
      col_ = last + 1;
    }
  }

  // Cells from..to of a row are about to change: a wide character that
  // only partly lies among them leaves a blank in its other half.
  void BreakWide(int row, int from, int to) {
    if (cells_[row][from].half == 2 && from > 0) cells_[row][from - 1] = Blank();
    if (cells_[row][to].half == 1 && to + 1 < Cols) cells_[row][to + 1] = Blank();
  }

  void Byte(uint8_t b) {
    ++fed_;
    switch (state_) {
      case St::Ground: Ground(b); return;
      case St::Esc: Escape(b); return;
      case St::Csi: CsiByte(b); return;
      case St::Designate:
        state_ = St::Ground;
        if (b != '0' && b != 'B') return Error(std::string("unknown character set ") + static_cast<char>(b));
        (designateG1_ ? g1Lines_ : g0Lines_) = b == '0';
        return;
    }
  }

  void Ground(uint8_t b) {
    if (asciiOnly_ && b >= 0x80) Error("byte " + std::to_string(b) + " sent to a terminal without UTF-8");
    if (utf8Left_ > 0) {
      if ((b & 0xC0) != 0x80) {
        Error("broken UTF-8");
        utf8Left_ = 0;
      } else {
        utf8_ = (utf8_ << 6) | (b & 0x3F);
        if (--utf8Left_ == 0) Print(utf8_);
        return;
      }
    }
    if (b == 0x1B) {
      state_ = St::Esc;
      escAt_ = fed_;
    } else if (b == '\r') {
      col_ = 0;
      wrapPending_ = false;
    } else if (b == '\n') {
      LineFeed();
    } else if (b == '\b') {
      if (col_ > 0 && !wrapPending_) --col_;
      else Error("backspace at the left edge or with a wrap pending");
    } else if (b == 0x0E || b == 0x0F) {
      shifted_ = b == 0x0E;
    } else if (b >= 0x20 && b < 0x7F) {
      Print(b);
    } else if ((b & 0xE0) == 0xC0) {
      utf8_ = b & 0x1F, utf8Left_ = 1;
    } else if ((b & 0xF0) == 0xE0) {
      utf8_ = b & 0x0F, utf8Left_ = 2;
    } else if ((b & 0xF8) == 0xF0) {
      utf8_ = b & 0x07, utf8Left_ = 3;
    } else {
      Error("unknown byte " + std::to_string(b));
    }
  }

  void Escape(uint8_t b) {
    state_ = St::Ground;
    if (b == '(' || b == ')') {
      state_ = St::Designate;
      designateG1_ = b == ')';
    } else if (b == '[') {
      state_ = St::Csi;
      csi_.clear();
    } else if (b == 'D') {
      LineFeed();
    } else if (b == 'M') {
      if (row_ == top_) ScrollDown(1);
      else if (row_ > 0) --row_;
      wrapPending_ = false;
    } else {
      Error(std::string("unknown ESC ") + static_cast<char>(b));
    }
  }

  void CsiByte(uint8_t b) {
    if (b >= 0x40 && b <= 0x7E) {
      state_ = St::Ground;
      Csi(csi_, static_cast<char>(b));
    } else if (b >= 0x20 && b <= 0x3F) {
      csi_ += static_cast<char>(b);
    } else {
      state_ = St::Ground;
      Error("broken CSI");
    }
  }

  // Parameters of "1;2;3" (empty ones are -1).
  static std::vector<int> Params(std::string_view s) {
    std::vector<int> out;
    int v = -1;
    for (char c : s) {
      if (c == ';') {
        out.push_back(v);
        v = -1;
      } else {
        v = (v < 0 ? 0 : v * 10) + (c - '0');
      }
    }
    out.push_back(v);
    return out;
  }

  static int Param(const std::vector<int>& p, size_t i, int def) {
    return i < p.size() && p[i] > 0 ? p[i] : def;
  }

  bool Digits(std::string_view s) const { return s.find_first_not_of("0123456789;") == std::string_view::npos; }

  void Csi(const std::string& body, char final) {
    const std::string seq = "CSI " + body + final;
    if (!body.empty() && body[0] == '?') {
      const std::string_view mode = std::string_view(body).substr(1);
      if (final != 'h' && final != 'l') return Error("unknown " + seq);
      if (mode == "25") cursorVisible_ = final == 'h';
      else if (mode == "2026") {
        sync_ = final == 'h';
        if (!sync_ && (shifted_ ? g1Lines_ : g0Lines_)) Error("frame ended in the line-drawing set");
      }
      else Error("unknown " + seq);
      return;
    }
    if (final == 'q' && body.size() >= 1 && body.back() == ' ') {
      const int style = Param(Params(body.substr(0, body.size() - 1)), 0, 0);
      if (style != 0 && style != 2 && style != 4) Error("unknown cursor style " + seq);
      cursorStyle_ = style;
      return;
    }
    if (!Digits(body)) return Error("unknown " + seq);
    const std::vector<int> p = Params(body);
    switch (final) {
      case 'H':
        row_ = std::min(Param(p, 0, 1), Rows) - 1;
        col_ = std::min(Param(p, 1, 1), Cols) - 1;
        wrapPending_ = false;
        return;
      case 'A':
        if (wrapPending_) Error("CUU with a wrap pending");
        row_ = std::max(row_ - Param(p, 0, 1), row_ >= top_ ? top_ : 0);
        return;
      case 'B':
        if (wrapPending_) Error("CUD with a wrap pending");
        row_ = std::min(row_ + Param(p, 0, 1), row_ <= bottom_ ? bottom_ : Rows - 1);
        return;
      case 'C':
        if (wrapPending_) Error("CUF with a wrap pending");
        col_ = std::min(col_ + Param(p, 0, 1), Cols - 1);
        wrapPending_ = false;
        return;
      case 'D':
        if (wrapPending_) Error("CUB with a wrap pending");
        col_ = std::max(col_ - Param(p, 0, 1), 0);
        wrapPending_ = false;
        return;
      case 'G':
        col_ = std::min(Param(p, 0, 1), Cols) - 1;
        wrapPending_ = false;
        return;
      case 'd': // some terminals keep a pending wrap across VPA
        if (wrapPending_) Error("VPA with a wrap pending");
        row_ = std::min(Param(p, 0, 1), Rows) - 1;
        return;
      case 'X': {
        Changed();
        ++erases_;
        const int end = std::min(col_ + Param(p, 0, 1), Cols);
        BreakWide(row_, col_, end - 1);
        for (int c = col_; c < end; ++c) cells_[row_][c] = Blank();
        wrapPending_ = false;
        return;
      }
      case 'K':
        if (p.size() != 1 || p[0] > 0) return Error("unknown " + seq);
        Changed();
        ++erases_;
        BreakWide(row_, col_, Cols - 1);
        for (int c = col_; c < Cols; ++c) cells_[row_][c] = Blank();
        wrapPending_ = false;
        return;
      case 'J':
        if (p.size() != 1 || p[0] != 2) return Error("unknown " + seq);
        Changed();
        ++erases_;
        Fill(0, Rows - 1, Blank());
        return;
      case 'r': {
        const int t = Param(p, 0, 1) - 1, b = std::min(Param(p, 1, Rows), Rows) - 1;
        if (t >= b) return Error("empty scroll region " + seq);
        top_ = t, bottom_ = b;
        row_ = col_ = 0;
        wrapPending_ = false;
        return;
      }
      case 'S': ScrollUp(Param(p, 0, 1)); return;
      case 'T': ScrollDown(Param(p, 0, 1)); return;
      case 'm': Sgr(p, seq); return;
      case 'b': Repeat(Param(p, 0, 1), seq); return;
      default: Error("unknown " + seq);
    }
  }

  // REP right after a glyph of one cell repeats it, in the character set
  // in use; anything between them leaves nothing to repeat.
  void Repeat(int n, const std::string& seq) {
    if (!repeatKnown_) return Error("REP sent to a terminal without it: " + seq);
    if (lastGlyphEnd_ + 1 != escAt_ || lastGlyph_ == 0) return Error("REP not right after a glyph");
    const uint32_t cp = lastGlyph_;
    if (CharCells(cp) == 2) return Error("REP of a wide glyph");
    ++repeats_;
    for (int i = 0; i < n; ++i) Print(cp);
  }

  void Sgr(const std::vector<int>& p, const std::string& seq) {
    for (size_t i = 0; i < p.size(); ++i) {
      const int v = p[i] < 0 ? 0 : p[i];
      if (v == 0) pen_ = VtPen{};
      else if (v == 1) pen_.bold = true;
      else if (v == 22) pen_.bold = false;
      else if (v == 5) pen_.blink = true;
      else if (v == 25) pen_.blink = false;
      else if (v == 7) pen_.reverse = true;
      else if (v == 27) pen_.reverse = false;
      else if (v >= 30 && v <= 37) pen_.fg = v - 30;
      else if (v >= 90 && v <= 97) pen_.fg = v - 90 + 8;
      else if (v >= 40 && v <= 47) pen_.bg = v - 40;
      else if (v >= 100 && v <= 107) pen_.bg = v - 100 + 8;
      else if ((v == 38 || v == 48) && i + 4 < p.size() && p[i + 1] == 2) {
        const int64_t rgb = 0x1000000 | (p[i + 2] << 16) | (p[i + 3] << 8) | p[i + 4];
        (v == 38 ? pen_.fg : pen_.bg) = rgb;
        i += 4;
      } else {
        return Error("unknown SGR in " + seq);
      }
    }
  }

  int Rows = 0, Cols = 0;
  bool bce_;
  bool asciiOnly_;
  size_t onePiece_;
  bool changed_ = false, changedOutside_ = false; // during the write being fed
  std::vector<std::vector<VtCell>> cells_;
  VtPen pen_;
  int row_ = 0, col_ = 0;
  bool wrapPending_ = false;
  int top_ = 0, bottom_ = 0;
  bool cursorVisible_ = true;
  int cursorStyle_ = 0;
  bool sync_ = false;
  int scrolls_ = 0, erases_ = 0, lineDrawn_ = 0, wideDrawn_ = 0, repeats_ = 0;
  bool repeatKnown_ = true;
  size_t fed_ = 0;            // bytes fed so far
  size_t escAt_ = 0;          // fed_ at the last ESC
  size_t lastGlyphEnd_ = 0;   // fed_ at the last byte of the last glyph
  uint32_t lastGlyph_ = 0;    // that glyph as sent (before the line-drawing set)
  bool g0Lines_ = false, g1Lines_ = false; // G0 / G1 hold the line-drawing set
  bool shifted_ = false;                   // SO: G1 in use
  bool designateG1_ = false;
  St state_ = St::Ground;
  std::string csi_;
  uint32_t utf8_ = 0;
  int utf8Left_ = 0;
  std::vector<std::string> errors_;
};

} // namespace dv::test
