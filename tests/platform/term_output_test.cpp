// The terminal console's frames applied to a model terminal: whatever is
// sent, the terminal shows the cell grid, in every colour mode, with and
// without UTF-8, scroll sequences and erasing in the pen's colour.
#include "platform/term_output.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "platform/term_sys.h"
#include "platform/expected_cell.h"
#include "platform/vt_model.h"

namespace dv::plat {
namespace {

using test::VtCell;
using test::VtModel;

struct Config {
  ColourMode mode;
  bool bce;       // the terminal erases in the pen's background
  bool scrollSeq; // SU/SD known
  bool utf8;
  bool rep = false; // REP known
};

std::string ConfigText(const Config& c) {
  const char* mode = c.mode == ColourMode::Ansi16 ? "ansi16" : c.mode == ColourMode::TrueColour ? "rgb" : "mono";
  return std::string(mode) + (c.bce ? " bce" : " no-bce") + (c.scrollSeq ? " SU/SD" : " IND/RI") +
         (c.utf8 ? " utf8" : " ascii") + (c.rep ? " REP" : "");
}

std::string Visible(const std::string& bytes) {
  std::string s;
  for (unsigned char b : bytes) {
    if (b == 0x1b) s += "\\e";
    else if (b < 0x20 || b >= 0x7F) s += "\\x" + std::string(1, "0123456789abcdef"[b >> 4]) + "0123456789abcdef"[b & 15];
    else s += static_cast<char>(b);
  }
  return s;
}

// What the terminal must show for cell c of a grid row.
VtCell Expected(const Cell* row, int cols, int col, const Config& cfg) {
  return test::ExpectedCell(row, cols, col, cfg.mode, cfg.utf8);
}

// A screen like the program's: rows of text, blank runs and box lines in a
// few attributes, with a scroll-bar column; now and then pure noise.
class Screens {
 public:
  explicit Screens(unsigned seed, bool unicode = false) : rng_(seed), unicode_(unicode) {}

  int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  bool Chance(int percent) { return Int(1, 100) <= percent; }

  uint8_t Attr() {
    static constexpr uint8_t Common[] = {0x07, 0x1F, 0x17, 0x1E, 0x5F, 0x5B, 0x70, 0x9C, 0x0F, 0x30, 0x4E, 0x00};
    return Chance(10) ? static_cast<uint8_t>(Int(0, 255)) : Common[Int(0, sizeof Common - 1)];
  }

  uint8_t Glyph() {
    static constexpr uint8_t Box[] = {0xB3, 0xC4, 0xDA, 0xBF, 0xC0, 0xD9, 0xBA, 0xCD, 0xC9, 0xBB, 0xC5, 0xCE, 0xB2, 0x0A};
    const int kind = Int(0, 9);
    if (kind < 6) return static_cast<uint8_t>(Int('a', 'z'));
    if (kind == 6) return static_cast<uint8_t>(Int('0', '~'));
    if (kind == 7) return Box[Int(0, sizeof Box - 1)];
    return static_cast<uint8_t>(Int(0, 255));
  }

  void Row(Cell* row, int cols = ScreenCols) {
    if (Chance(5)) {
      for (int c = 0; c < cols; ++c) row[c] = Cell{static_cast<uint8_t>(Int(0, 255)), static_cast<uint8_t>(Int(0, 255))};
      return;
    }
    const uint8_t base = Attr();
    int c = 0;
    while (c < cols - 1) {
      const int n = std::min(Int(1, 30), cols - 1 - c);
      const bool blank = Chance(40);
      const uint8_t attr = Chance(70) ? base : Attr();
      for (int i = 0; i < n; ++i) row[c + i] = Cell{blank ? static_cast<uint8_t>(' ') : Glyph(), attr};
      if (unicode_ && !blank && Chance(50)) Characters(row + c, n, attr);
      c += n;
    }
    row[cols - 1] = Cell{static_cast<uint8_t>(Chance(70) ? 0xB2 : ' '), 0x5B};
  }

  // Cells of the UTF-8 view: characters of one cell and of two, each with
  // the placeholders of its other bytes.
  void Characters(Cell* cells, int n, uint8_t attr) {
    static constexpr uint32_t Narrow[] = {0xFC, 0xDF, 0x20AC, 0x3B1, 0x10348};
    static constexpr uint32_t Wide[] = {0x4E2D, 0x6587, 0xAC00, 0x20000};
    static constexpr uint32_t Placeholder = 0x02D1;
    int i = 0;
    while (i < n) {
      const bool wide = Chance(50) && i + 2 < n;
      const uint32_t cp = wide ? Wide[Int(0, 3)] : Narrow[Int(0, 4)];
      const int bytes = cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
      if (i + bytes > n) break;
      cells[i] = Cell{0xE4, attr, wide ? Half::Left : Half::None, cp};
      for (int k = 1; k < bytes; ++k) cells[i + k] = Cell{0x80, attr, Half::None, Placeholder};
      if (wide) cells[i + 1] = Cell{0xB8, attr, Half::Right, cp};
      i += bytes;
    }
  }

  void Screen(CellGrid& grid) {
    std::vector<Cell> row(static_cast<size_t>(grid.Cols()));
    for (int r = 1; r <= grid.Rows(); ++r) {
      Row(row.data(), grid.Cols());
      grid.Write(r, 1, row.data(), grid.Cols());
    }
  }

  // Rows top..bottom moved up by k (down for k < 0), new rows coming in,
  // now and then a changed scroll-bar column and a few cells besides.
  void Scroll(CellGrid& grid) {
    const int rows = grid.Rows(), cols = grid.Cols();
    const int top = Int(1, rows - 1), bottom = Int(top + 1, rows);
    const int height = bottom - top + 1;
    int k = Chance(60) ? 1 : Int(1, height - 1);
    if (Chance(50)) k = -k;
    std::vector<std::vector<Cell>> saved(static_cast<size_t>(rows + 1), std::vector<Cell>(static_cast<size_t>(cols)));
    for (int r = top; r <= bottom; ++r) grid.ReadRow(r, saved[static_cast<size_t>(r)].data());
    std::vector<Cell> row(static_cast<size_t>(cols));
    for (int r = top; r <= bottom; ++r) {
      const int from = r + k;
      if (from >= top && from <= bottom) {
        grid.Write(r, 1, saved[static_cast<size_t>(from)].data(), cols);
      } else {
        Row(row.data(), cols);
        grid.Write(r, 1, row.data(), cols);
      }
    }
    if (Chance(60)) {
      for (int r = top; r <= bottom; ++r) {
        const Cell bar{static_cast<uint8_t>(Chance(80) ? 0xB2 : ' '), 0x5B};
        grid.Write(r, cols, &bar, 1);
      }
    }
    if (Chance(50)) Cells(grid, Int(1, 4));
  }

  // The grid's own one-row move of a rectangle, as the panes scroll.
  void MoveRect(CellGrid& grid) {
    const int rows = grid.Rows(), cols = grid.Cols();
    const int top = Int(1, rows - 1), bottom = Int(top + 1, rows);
    const int left = Chance(70) ? 1 : Int(1, cols);
    const int right = Chance(70) ? cols - 1 : Int(left, cols);
    const bool up = Chance(50);
    grid.MoveRect(top, bottom, left, right, up);
    std::vector<Cell> row(static_cast<size_t>(cols));
    Row(row.data(), cols);
    grid.Write(up ? bottom : top, left, row.data() + left - 1, right - left + 1);
  }

  void Cells(CellGrid& grid, int n) {
    const int rows = grid.Rows(), cols = grid.Cols();
    for (int i = 0; i < n; ++i) {
      const Cell cell{Chance(50) ? static_cast<uint8_t>(' ') : Glyph(), Attr()};
      grid.Write(Int(1, rows), Int(1, cols), &cell, 1);
    }
  }

  // A highlight moved: the attribute of a run changes, its characters stay.
  void Highlight(CellGrid& grid) {
    const int rows = grid.Rows(), cols = grid.Cols();
    const int r = Int(1, rows), from = Int(1, cols), to = Int(from, cols);
    const uint8_t attr = Attr();
    for (int c = from; c <= to; ++c) {
      Cell cell = grid.Read(r, c);
      cell.attr = attr;
      grid.Write(r, c, &cell, 1);
    }
  }

  void Cursor(CellGrid& grid) {
    const int rows = grid.Rows(), cols = grid.Cols();
    grid.cursorRow = Int(0, rows + 1);
    grid.cursorCol = Int(0, cols);
    grid.cursorVisible = Chance(70);
    grid.cursorFirst = Chance(50) ? 6 : 0;
    grid.cursorLast = 7;
  }

 private:
  std::mt19937 rng_;
  bool unicode_;
};

class FrameCheck {
 public:
  explicit FrameCheck(const Config& cfg, int rows = ScreenRows, int cols = ScreenCols)
      : grid(rows, cols), cfg_(cfg), vt_(cfg.bce, !cfg.utf8, rows, cols, OnePieceBytes) {
    SetTerminalAbilities(view_, cfg.scrollSeq ? "xterm" : "linux", !cfg.bce, cfg.utf8);
    view_.repeat = cfg.rep;
    vt_.AllowRepeat(cfg.rep);
  }

  CellGrid grid;

  // Sends the frame for the grid; false (with a failure) when the model
  // terminal then shows anything else.
  bool Frame(const std::string& step) {
    std::string out;
    BuildFrame(grid, view_, cfg_.mode, out);
    vt_.Feed(out);
    const std::string where = ConfigText(cfg_) + ", " + step + ": " + Visible(out);
    if (!vt_.Errors().empty()) {
      ADD_FAILURE() << vt_.Errors().front() << "\n" << where;
      return false;
    }
    for (int r = 0; r < grid.Rows(); ++r) {
      std::vector<Cell> row(static_cast<size_t>(grid.Cols()));
      grid.ReadRow(r + 1, row.data());
      for (int c = 0; c < grid.Cols(); ++c) {
        const Cell cell = row[static_cast<size_t>(c)];
        const VtCell want = Expected(row.data(), grid.Cols(), c, cfg_);
        const VtCell& got = vt_.At(r, c);
        if (!test::LooksSame(got, want)) {
          ADD_FAILURE() << "row " << r + 1 << " col " << c + 1 << ": byte " << int(cell.ch) << " attr " << int(cell.attr)
                        << " shows U+" << std::hex << got.cp << " fg " << got.pen.fg << " bg " << got.pen.bg
                        << ", want U+" << want.cp << " fg " << want.pen.fg << " bg " << want.pen.bg << "\n"
                        << where;
          return false;
        }
      }
    }
    const bool visible = grid.cursorVisible && grid.cursorRow >= 1 && grid.cursorRow <= grid.Rows() &&
                         grid.cursorCol >= 1 && grid.cursorCol <= grid.Cols();
    EXPECT_EQ(vt_.CursorVisible(), visible) << where;
    if (visible) {
      EXPECT_EQ(vt_.Row(), grid.cursorRow - 1) << where;
      EXPECT_EQ(vt_.Col(), grid.cursorCol - 1) << where;
      EXPECT_EQ(vt_.CursorStyle(), CursorStyle(grid.cursorFirst, grid.cursorLast)) << where;
    }
    return !::testing::Test::HasFailure();
  }

  // As after the terminal was given away: whoever had it may have left the
  // line-drawing set in use and a scroll region set.
  void Forget() {
    view_.valid = false;
    vt_.Feed("\x1b(0\x1b)0\x0e\x1b[2;5r");
  }
  const VtModel& Vt() const { return vt_; }
  // The terminal's window and the grid take another size.
  void Resize(int rows, int cols) {
    grid.Resize(rows, cols);
    vt_.Resize(rows, cols);
  }

 private:
  Config cfg_;
  TermView view_;
  VtModel vt_;
};

std::vector<Config> AllConfigs() {
  std::vector<Config> all;
  for (ColourMode mode : {ColourMode::Ansi16, ColourMode::TrueColour, ColourMode::Mono}) {
    for (int bits = 0; bits < 16; ++bits) {
      all.push_back({mode, (bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0, (bits & 8) != 0});
    }
  }
  return all;
}

// One random change of the grid (what: 0-11); returns its name.
std::string RandomStep(Screens& gen, FrameCheck& check, int what) {
  if (what <= 3) {
    gen.Scroll(check.grid);
    return "scroll";
  }
  if (what <= 5) {
    gen.MoveRect(check.grid);
    return "rectangle moved";
  }
  switch (what) {
    case 6: gen.Cells(check.grid, gen.Int(1, 12)); return "cells";
    case 7: gen.Highlight(check.grid); return "highlight";
    case 8: gen.Cursor(check.grid); return "cursor";
    case 9: gen.Screen(check.grid); return "new screen";
    case 10: check.Forget(); return "redrawn whole";
    default: return "nothing changed";
  }
}

// Random screens, scrolls, cells and highlights, with the UTF-8 view's
// characters of one and two cells among them when unicode; the cells and
// highlights written over them break some wide characters apart.
void RandomScreens(bool unicode) {
  constexpr int Steps = 120;
  unsigned seed = 1;
  for (const Config& cfg : AllConfigs()) {
    Screens gen(seed++, unicode);
    FrameCheck check(cfg);
    gen.Screen(check.grid);
    ASSERT_TRUE(check.Frame("first screen"));
    for (int step = 0; step < Steps; ++step) {
      const std::string name = RandomStep(gen, check, gen.Int(0, 11));
      ASSERT_TRUE(check.Frame(name + " at step " + std::to_string(step)));
    }
    EXPECT_TRUE(check.Vt().Scrolled()) << ConfigText(cfg);
    EXPECT_EQ(check.Vt().DrewLines(), !cfg.utf8) << ConfigText(cfg);
    if (cfg.bce) {
      EXPECT_TRUE(check.Vt().Erased()) << ConfigText(cfg);
    }
    if (unicode && cfg.utf8) {
      EXPECT_TRUE(check.Vt().DrewWide()) << ConfigText(cfg);
    }
    EXPECT_EQ(check.Vt().Repeated(), cfg.rep) << ConfigText(cfg);
  }
}

TEST(TermFrames, ModelTerminalShowsTheGridAcrossRandomScreensAndScrolls) { RandomScreens(false); }

TEST(TermFrames, ModelTerminalShowsWideAndNarrowCharactersAcrossRandomScreens) { RandomScreens(true); }

// The same at the sizes terminals come in, and with the window resized
// between frames: the whole screen is sent again at the new size.
TEST(TermFrames, ModelTerminalShowsTheGridAtEverySizeAndAfterResizes) {
  struct Size {
    int rows, cols;
  };
  constexpr Size Sizes[] = {{24, 80}, {25, 80}, {40, 120}, {60, 200}};
  constexpr int Steps = 30;
  unsigned seed = 100;
  for (const Size start : Sizes) {
    for (const Config& cfg : AllConfigs()) {
      const unsigned run = seed++;
      Screens gen(run, run % 2 == 0); // every other run with the UTF-8 view's characters
      FrameCheck check(cfg, start.rows, start.cols);
      ASSERT_EQ(check.grid.Rows(), start.rows);
      ASSERT_EQ(check.grid.Cols(), start.cols);
      gen.Screen(check.grid);
      const std::string at = std::to_string(start.cols) + " x " + std::to_string(start.rows);
      ASSERT_TRUE(check.Frame("first screen at " + at));
      for (int step = 0; step < Steps; ++step) {
        std::string name;
        if (gen.Chance(8)) {
          const Size to = Sizes[gen.Int(0, 3)];
          check.Resize(to.rows, to.cols);
          name = "resized to " + std::to_string(to.cols) + " x " + std::to_string(to.rows);
        } else {
          name = RandomStep(gen, check, gen.Int(0, 11));
        }
        ASSERT_TRUE(check.Frame(name + " at step " + std::to_string(step) + " from " + at));
      }
    }
  }
}

// The rows of a pane moved by one or by a page, as Down at the bottom of a
// pane and PgDn/PgUp move them: the terminal scrolls the rows, the rest
// arrives as cells.
TEST(TermFrames, PaneMovesAreScrolledByTheTerminal) {
  struct Case {
    const char* name;
    int k; // rows moved up (down when negative)
  } const cases[] = {{"down at the bottom", 1}, {"up at the top", -1}, {"page down", 8}, {"page up", -8}};
  for (const Config& cfg : AllConfigs()) {
    for (const Case& c : cases) {
      Screens gen(7);
      FrameCheck check(cfg);
      std::vector<std::vector<Cell>> file(60, std::vector<Cell>(ScreenCols));
      for (auto& line : file) gen.Row(line.data());
      auto show = [&](int first) {
        for (int r = 2; r <= 12; ++r) check.grid.Write(r, 1, file[first + r - 2].data(), ScreenCols);
      };
      show(20);
      ASSERT_TRUE(check.Frame("pane"));
      const bool scrolledBefore = check.Vt().Scrolled();
      show(20 + c.k);
      ASSERT_TRUE(check.Frame(c.name));
      EXPECT_TRUE(!scrolledBefore && check.Vt().Scrolled()) << ConfigText(cfg) << ", " << c.name;
    }
  }
}

// The marker (cursor-line colour with blink) moved off a blank to another
// column of the line: the blank keeps no blink.
TEST(TermFrames, AMarkerLeavingABlankTakesItsBlink) {
  for (const Config& cfg : AllConfigs()) {
    FrameCheck check(cfg);
    Cell line[ScreenCols];
    for (Cell& cell : line) cell = Cell{' ', 0x1C};
    for (int col = 0; col < 18; ++col) line[col].ch = static_cast<uint8_t>('a' + col);
    for (int marker : {18, 39, 18}) {
      Cell row[ScreenCols];
      std::copy(line, line + ScreenCols, row);
      row[marker].attr = 0x9C;
      check.grid.Write(8, 1, row, ScreenCols);
      ASSERT_TRUE(check.Frame("marker at column " + std::to_string(marker + 1)));
      EXPECT_FALSE(check.Vt().At(7, marker == 18 ? 39 : 18).pen.blink) << ConfigText(cfg);
    }
  }
}

// kitty, foot, VTE, tmux and GNU screen fill the rows a scroll brings in (and
// erased cells) with the default background: the frame paints them there.
TEST(TermFrames, RowsScrolledInShowThePaneColourWhereErasingMayNot) {
  struct Case {
    const char* term;
    bool erasesWithPen; // what the terminal does (its terminfo entry's bce; tmux itself erases with the pen)
    bool tmux = false;  // TMUX is set
  } const cases[] = {{"xterm-kitty", false}, {"foot", false},          {"vte-256color", false},
                     {"tmux-256color", false}, {"screen-256color", false}, {"alacritty", false},
                     {"xterm-256color", true}, {"rxvt-unicode-256color", true}, {"xterm", true},
                     {"tmux-256color", true, true}, {"screen", true, true},
                     {"xterm-kitty", false, true}, {"foot", false, true}}; // started from a tmux pane
  for (const Case& c : cases) {
    const Config cfg{ColourMode::Ansi16, c.erasesWithPen, true, true};
    TermView view;
    SetTerminalAbilities(view, c.term, false, true, c.tmux);
    VtModel vt(c.erasesWithPen, false, ScreenRows, ScreenCols, OnePieceBytes);
    vt.AllowRepeat(view.repeat); // which terminals have REP is checked on its own
    CellGrid grid;
    std::vector<std::vector<Cell>> file(30, std::vector<Cell>(ScreenCols, Cell{' ', 0x17}));
    for (size_t i = 0; i < file.size(); ++i) {
      for (int col = 0; col < 20; ++col) file[i][col].ch = static_cast<uint8_t>('a' + (i + col) % 26);
    }
    int first = 5;
    for (int k : {0, 1, 9, -4}) {
      first += k;
      for (int r = 2; r <= 12; ++r) grid.Write(r, 1, file[first + r - 2].data(), ScreenCols);
      std::string out;
      BuildFrame(grid, view, cfg.mode, out);
      vt.Feed(out);
      ASSERT_TRUE(vt.Errors().empty()) << c.term << ": " << vt.Errors().front();
      for (int r = 0; r < ScreenRows; ++r) {
        Cell row[ScreenCols];
        grid.ReadRow(r + 1, row);
        for (int col = 0; col < ScreenCols; ++col) {
          const VtCell want = Expected(row, ScreenCols, col, cfg);
          ASSERT_TRUE(test::LooksSame(vt.At(r, col), want))
              << c.term << ", moved " << k << ": row " << r + 1 << " col " << col + 1 << " bg " << vt.At(r, col).pen.bg;
        }
      }
    }
    EXPECT_EQ(vt.Scrolled(), true) << c.term;
  }
}

// A screen drawn whole is cleared to its commonest blank where erasing fills
// with the pen's background (xterm, a tmux pane), so that its blanks cost
// nothing; elsewhere every cell is painted.
TEST(TermFrames, AFullRedrawClearsToTheCommonestBlankWhereErasingMay) {
  struct Case {
    const char* term;
    bool tmux;          // TMUX is set
    bool erasesWithPen; // the frame may rely on it
  } const cases[] = {{"xterm-256color", false, true}, {"tmux-256color", true, true}, {"screen", true, true},
                     {"tmux-256color", false, false}, {"xterm-kitty", true, false}};
  for (const Case& c : cases) {
    TermView view;
    SetTerminalAbilities(view, c.term, false, true, c.tmux);
    VtModel vt(c.erasesWithPen, false, ScreenRows, ScreenCols, OnePieceBytes);
    vt.AllowRepeat(view.repeat); // which terminals have REP is checked on its own
    CellGrid grid;
    grid.Fill(Cell{' ', 0x1F});
    const Cell word[] = {{'d', 0x1F}, {'i', 0x1F}, {'f', 0x1F}, {'f', 0x1F}};
    grid.Write(7, 30, word, 4);
    std::string out;
    BuildFrame(grid, view, ColourMode::Ansi16, out);
    vt.Feed(out);
    ASSERT_TRUE(vt.Errors().empty()) << c.term << ": " << vt.Errors().front();
    for (int r = 0; r < ScreenRows; ++r) {
      Cell row[ScreenCols];
      grid.ReadRow(r + 1, row);
      for (int col = 0; col < ScreenCols; ++col) {
        const VtCell want = Expected(row, ScreenCols, col, Config{ColourMode::Ansi16, c.erasesWithPen, true, true});
        ASSERT_TRUE(test::LooksSame(vt.At(r, col), want)) << c.term << ": row " << r + 1 << " col " << col + 1;
      }
    }
    EXPECT_EQ(out.size() < 100, c.erasesWithPen) << c.term << ", " << out.size() << " bytes";
  }
}

// The program's screen as the terminals named by TERM get it, key after
// key: each model terminal knows only what its terminal knows (REP where its
// terminfo entry has rep, erasing in the pen's colour where it has bce), and
// shows the grid after every frame. Between the moves of one pane the scroll
// region stays set, so that the moves that follow cross its margins.
TEST(TermFrames, TheProgramsMovesOnEveryKindOfTerminal) {
  struct Kind {
    const char* term;
    bool tmux, screen; // TMUX / STY set
    bool utf8;
    bool bce, rep;     // what the terminal does
  } const kinds[] = {
      {"xterm-256color", false, false, true, true, true},  {"xterm", false, false, false, true, true},
      {"xterm-kitty", false, false, true, false, true},    {"foot", false, false, true, false, true},
      {"vte-256color", false, false, true, false, false},  {"alacritty", false, false, true, false, false},
      {"rxvt-unicode-256color", false, false, true, true, false},
      {"tmux-256color", true, false, true, true, false},   {"screen", false, true, true, false, false},
      {"xterm-256color", false, true, true, false, false}, {"linux", false, false, false, true, false},
  };
  constexpr int PaneTop = 2, PaneRows = 11, LowerTop = 15;
  constexpr uint8_t Text = 0x1F, Cursor = 0x1E, Bar = 0x5B, Status = 0x5F;
  std::vector<std::string> lines(200);
  for (size_t i = 0; i < lines.size(); ++i) {
    lines[i] = std::string(i % 4 == 0 ? 4 : 0, ' ') + "line " + std::to_string(i) + " of the file, some words";
    lines[i].resize(20 + (i * 7) % 55, "abcdefghij"[i % 10]);
  }
  struct View {
    int upper = 0, lower = 0;     // the first lines shown
    int upperRow = 0, lowerRow = 0; // the cursor rows within the panes
    bool box = false;             // a box line across the status rows
  };
  auto draw = [&](CellGrid& grid, const View& v) {
    auto pane = [&](int top, int first, int cursor) {
      for (int r = 0; r < PaneRows; ++r) {
        const std::string& text = lines[static_cast<size_t>(first + r)];
        for (int c = 1; c < ScreenCols; ++c) {
          const size_t at = static_cast<size_t>(c - 1);
          const Cell cell{static_cast<uint8_t>(at < text.size() ? text[at] : ' '), r == cursor ? Cursor : Text};
          grid.Write(top + r, c, &cell, 1);
        }
        const bool thumb = r == first * PaneRows / static_cast<int>(lines.size());
        const Cell bar{static_cast<uint8_t>(thumb ? ' ' : 0xB2), Bar};
        grid.Write(top + r, ScreenCols, &bar, 1);
      }
    };
    pane(PaneTop, v.upper, v.upperRow);
    pane(LowerTop, v.lower, v.lowerRow);
    for (int r : {13, 14}) {
      const std::string status = " offset " + std::to_string((r == 13 ? v.upper : v.lower) * 40 + 17);
      for (int c = 1; c <= ScreenCols; ++c) {
        const size_t at = static_cast<size_t>(c - 1);
        const Cell cell{static_cast<uint8_t>(v.box && c > 30 ? 0xCD : at < status.size() ? status[at] : ' '), Status};
        grid.Write(r, c, &cell, 1);
      }
    }
    grid.cursorRow = PaneTop + v.upperRow;
    grid.cursorCol = 1;
    grid.cursorVisible = true;
  };
  struct Move {
    const char* name;
    void (*apply)(View&);
  } const moves[] = {
      {"Down at the upper pane's bottom", [](View& v) { ++v.upper; }},
      {"Down again", [](View& v) { ++v.upper; }},
      {"Down at the lower pane's bottom", [](View& v) { ++v.lower; }},
      {"Down at the upper pane's bottom after the lower", [](View& v) { ++v.upper; }},
      {"the cursor up a row", [](View& v) { --v.upperRow; }},
      {"Shift-Down at both bottoms", [](View& v) { ++v.upper, ++v.lower, v.upperRow = PaneRows - 1; }},
      {"Up at the upper pane's top", [](View& v) { --v.upper, v.upperRow = 0; }},
      {"PgDn", [](View& v) { v.upper += PaneRows; }},
      {"PgUp", [](View& v) { v.upper -= PaneRows; }},
      {"a box line drawn", [](View& v) { v.box = true; }},
      {"the box line gone", [](View& v) { v.box = false; }},
  };
  for (const Kind& k : kinds) {
    const std::string what = std::string(k.term) + (k.tmux ? " in tmux" : "") + (k.screen ? " in screen" : "");
    TermView term;
    SetTerminalAbilities(term, k.term, k.screen, k.utf8, k.tmux);
    VtModel vt(k.bce, !k.utf8, ScreenRows, ScreenCols, OnePieceBytes);
    vt.AllowRepeat(k.rep);
    const Config cfg{ColourMode::Ansi16, k.bce, true, k.utf8};
    CellGrid grid;
    View v{40, 90, PaneRows - 1, PaneRows - 1};
    std::string out;
    auto frame = [&](const std::string& step) {
      out.clear();
      BuildFrame(grid, term, ColourMode::Ansi16, out);
      vt.Feed(out);
      ASSERT_TRUE(vt.Errors().empty()) << what << ", " << step << ": " << vt.Errors().front() << "\n" << Visible(out);
      for (int r = 0; r < ScreenRows; ++r) {
        Cell row[ScreenCols];
        grid.ReadRow(r + 1, row);
        for (int c = 0; c < ScreenCols; ++c) {
          ASSERT_TRUE(test::LooksSame(vt.At(r, c), Expected(row, ScreenCols, c, cfg)))
              << what << ", " << step << ": row " << r + 1 << " col " << c + 1 << "\n" << Visible(out);
        }
      }
      ASSERT_EQ(vt.Row(), grid.cursorRow - 1) << what << ", " << step;
      ASSERT_EQ(vt.Col(), grid.cursorCol - 1) << what << ", " << step;
    };
    draw(grid, v);
    ASSERT_NO_FATAL_FAILURE(frame("the first screen"));
    for (const Move& m : moves) {
      m.apply(v);
      draw(grid, v);
      ASSERT_NO_FATAL_FAILURE(frame(m.name));
      if (std::string(m.name) == "Down again") {
        // Two rows of text change, a few status and scroll-bar cells: far
        // less than the pane's rows sent again.
        EXPECT_LT(out.size(), 3u * ScreenCols) << what << ": " << Visible(out);
        EXPECT_TRUE(vt.RegionTop() != 0 || vt.RegionBottom() != ScreenRows - 1) << what << ", the region stays set";
      }
    }
    EXPECT_TRUE(vt.Scrolled()) << what;
    EXPECT_EQ(vt.Repeated(), k.rep) << what;
    // Given away and taken back with another region set: drawn whole.
    vt.Feed("\x1b[5;9r");
    term.valid = false;
    ASSERT_NO_FATAL_FAILURE(frame("redrawn whole"));
    EXPECT_EQ(vt.RegionTop(), 0) << what;
    EXPECT_EQ(vt.RegionBottom(), ScreenRows - 1) << what;
  }
}

TEST(TermOutput, GlyphsWithoutUtf8) {
  // shown: what the terminal shows, from the line-drawing set when lineDrawing.
  struct {
    uint8_t ch;
    uint32_t shown;
    bool lineDrawing;
  } const glyphs[] = {
      {0xB3, 0x2502, true}, {0xB4, 0x2524, true}, {0xB5, 0x2524, true}, {0xB6, 0x2524, true}, {0xB7, 0x2510, true},
      {0xB8, 0x2510, true}, {0xB9, 0x2524, true}, {0xBA, 0x2502, true}, {0xBB, 0x2510, true}, {0xBC, 0x2518, true},
      {0xBD, 0x2518, true}, {0xBE, 0x2518, true}, {0xBF, 0x2510, true}, {0xC0, 0x2514, true}, {0xC1, 0x2534, true},
      {0xC2, 0x252C, true}, {0xC3, 0x251C, true}, {0xC4, 0x2500, true}, {0xC5, 0x253C, true}, {0xC6, 0x251C, true},
      {0xC7, 0x251C, true}, {0xC8, 0x2514, true}, {0xC9, 0x250C, true}, {0xCA, 0x2534, true}, {0xCB, 0x252C, true},
      {0xCC, 0x251C, true}, {0xCD, 0x2500, true}, {0xCE, 0x253C, true}, {0xCF, 0x2534, true}, {0xD0, 0x2534, true},
      {0xD1, 0x252C, true}, {0xD2, 0x252C, true}, {0xD3, 0x2514, true}, {0xD4, 0x2514, true}, {0xD5, 0x250C, true},
      {0xD6, 0x250C, true}, {0xD7, 0x253C, true}, {0xD8, 0x253C, true}, {0xD9, 0x2518, true}, {0xDA, 0x250C, true},
      {0x04, 0x25C6, true}, {0x07, 0x00B7, true}, {0x1C, 0x2514, true}, {0x9C, 0x00A3, true}, {0xE3, 0x03C0, true},
      {0xF1, 0x00B1, true}, {0xF2, 0x2265, true}, {0xF3, 0x2264, true}, {0xF8, 0x00B0, true}, {0xF9, 0x00B7, true},
      {0xFA, 0x00B7, true},
      {0x09, 0x00B0, true},
      {0x00, ' ', false}, {0x01, '@', false}, {0x02, '@', false}, {0x0A, '$', false}, {0x0D, '<', false},
      {0x10, '>', false}, {0x11, '<', false}, {0x18, '^', false}, {0x19, '_', false},
      {0x1A, '>', false}, {0x1B, '<', false}, {0x1E, '^', false}, {0x1F, '_', false}, {0x7F, '^', false},
      {0xB0, '#', false}, {0xB1, '#', false}, {0xB2, '#', false}, {0xDB, '#', false}, {0xDC, '#', false},
      {0x80, 'C', false}, {0x82, 'e', false}, {0x9A, 'U', false}, {0xA5, 'N', false}, {0xE1, 'B', false},
      {0xEC, '8', false}, {0xF0, '=', false}, {0xF7, '~', false}, {0xFE, '#', false}, {0xFF, ' ', false},
      {' ', ' ', false}, {'A', 'A', false}, {'a', 'a', false}, {'q', 'q', false}, {'~', '~', false},
  };
  int lineDrawn = 0;
  for (const auto& g : glyphs) {
    const FallbackGlyph f = Cp437Fallback(g.ch);
    EXPECT_EQ(f.lineDrawing, g.lineDrawing) << int(g.ch);
    EXPECT_EQ(f.lineDrawing ? VtModel::LineDrawing(static_cast<uint8_t>(f.ch)) : static_cast<uint8_t>(f.ch), g.shown)
        << int(g.ch);
    lineDrawn += g.lineDrawing;
  }
  // Every byte is one printable ASCII character, ASCII is itself, and only
  // the bytes above come from the line-drawing set.
  for (int ch = 0; ch < 256; ++ch) {
    const FallbackGlyph f = Cp437Fallback(static_cast<uint8_t>(ch));
    EXPECT_TRUE(f.ch >= 0x20 && f.ch < 0x7F) << ch;
    if (ch >= 0x20 && ch < 0x7F) {
      EXPECT_TRUE(f.ch == ch && !f.lineDrawing) << ch;
    }
    lineDrawn -= f.lineDrawing;
    // A control byte (a line end, a tab) never shows as a letter or digit.
    if (ch < 0x20 || ch == 0x7F) {
      const uint32_t shown = f.lineDrawing ? VtModel::LineDrawing(static_cast<uint8_t>(f.ch)) : static_cast<uint8_t>(f.ch);
      EXPECT_FALSE(shown < 0x80 && std::isalnum(static_cast<int>(shown))) << ch;
    }
  }
  EXPECT_EQ(lineDrawn, 0);
}

TEST(TermSys, LocaleCharacterSet) {
  struct {
    const char* locale;
    bool utf8;
  } const locales[] = {
      {"C", false}, {"POSIX", false}, {"C.UTF-8", true}, {"xx_YY.UTF-8", true}, {"xx_YY.ISO-8859-1", false},
  };
  const char* was = std::getenv("LC_ALL");
  const std::string saved = was != nullptr ? was : "";
  for (const auto& l : locales) {
    ::setenv("LC_ALL", l.locale, 1);
    EXPECT_EQ(term::LocaleIsUtf8(), l.utf8) << l.locale;
  }
  if (was != nullptr) ::setenv("LC_ALL", saved.c_str(), 1);
  else ::unsetenv("LC_ALL");
}

} // namespace
} // namespace dv::plat
