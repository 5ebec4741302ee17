// Output for the terminal console: attribute bytes as SGR sequences and one
// frame of changed cells, its glyphs from glyphs.h. Pure functions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/cellgrid.h"
#include "platform/console.h"
#include "platform/glyphs.h"

namespace dv::plat {

enum class ColourMode : uint8_t {
  Ansi16,     // the 16 ANSI colours, CGA order swapped
  TrueColour, // 24-bit VGA palette
  Mono,       // no colour: bright is bold, a coloured background is reverse
};

// The full SGR sequence that sets the pen to an attribute byte.
std::string AttrSgr(uint8_t attr, ColourMode mode);

// Rows of cells, rows x cols of them; [r] is row r (0-based).
struct CellRows {
  int rows = 0, cols = 0;
  std::vector<Cell> cells;
  void Resize(int r, int c) {
    rows = r;
    cols = c;
    cells.assign(static_cast<size_t>(r * c), Cell{});
  }
  Cell* operator[](int r) { return cells.data() + static_cast<std::ptrdiff_t>(r) * cols; }
  const Cell* operator[](int r) const { return cells.data() + static_cast<std::ptrdiff_t>(r) * cols; }
};

// What the terminal shows, so that a frame sends only the difference.
struct TermView {
  CellRows cells;            // the grid's size; another size is unknown content
  bool valid = false;        // false: the screen content is unknown, send everything
  int cursorRow = 0, cursorCol = 0;
  bool cursorVisible = false;
  int cursorStyle = -1;      // DECSCUSR value in force, -1 unknown
  int penAttr = -1;          // attribute whose SGR is in force, -1 unknown
  int penRow = -1, penCol = -1; // where the terminal's cursor is (0-based), -1 unknown
  // The scroll region in force (0-based rows), left set between frames; -1
  // unknown. Whoever gives the terminal away resets it (RegionOff).
  int regionTop = -1, regionBottom = -1;
  // What the terminal can do, set once by the console.
  bool backColourErase = true; // erasing fills with the pen's background (EL is usable)
  bool scrollSequences = true; // SU and SD are known (not on the Linux console: IND and RI instead)
  bool utf8 = true;            // glyphs as UTF-8; false: ASCII and the DEC line-drawing set
  bool repeat = false;         // REP (CSI n b) repeats the glyph just written
};

// Sets what view may use on the terminal named by TERM (insideScreen: STY is
// set, GNU screen, which erases in the default colours; utf8: the locale's
// character set is UTF-8; insideTmux: TMUX is set). Erasing is used only
// where TERM names a terminal known to erase with the pen's background
// (xterm, rxvt, the Linux console, a tmux pane), REP only where TERM's
// terminfo entry has rep (xterm, kitty, foot) and GNU screen is not between.
void SetTerminalAbilities(TermView& view, const std::string& term, bool insideScreen, bool utf8,
                          bool insideTmux = false);

// A write of up to this many bytes reaches the terminal in one piece (the
// tty layer's write chunk), so it is drawn whole even without synchronised
// output: such a frame is sent without mode 2026 and with the cursor shown.
constexpr size_t OnePieceBytes = 2048;

// Sets the scroll region to the whole screen (and homes the cursor): what
// the terminal is left with when the program gives it away.
constexpr const char* RegionOff = "\x1b[r";

// DECSCUSR style for a cursor of scan lines first..last: a steady underline
// when it covers only the lower part of the cell, a steady block otherwise.
int CursorStyle(int firstLine, int lastLine);

// Appends to out the sequences that bring the terminal from view to grid,
// and updates view. Nothing is appended when nothing changed. Rows that
// moved by whole rows are moved by the terminal (a scroll region, which
// stays set for the next frame), runs of
// blanks are erased where that is shorter, and the frame is one
// synchronised update that leaves G0 (ASCII) in use.
void BuildFrame(const CellGrid& grid, TermView& view, ColourMode mode, std::string& out);

} // namespace dv::plat
