// Benchmark of the terminal console's frames, run on demand: the time to
// build a frame for a pane scrolled by one row, by a page, for a few changed
// cells and for a whole new screen, and the bytes each frame takes.
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/term_output.h"

using Clock = std::chrono::steady_clock;
using dv::plat::Cell;
using dv::plat::CellGrid;
using dv::plat::ScreenCols;
using dv::plat::ScreenRows;

namespace {

constexpr int Frames = 2000;
// The pane covers rows 2 to 12, counted from 1 as the grid counts them.
constexpr int PaneTop = 2, PaneRows = 11;

// A text line in the pane's colours, with the scroll bar in the last column.
void Line(std::mt19937& rng, Cell* row) {
  const int length = std::uniform_int_distribution<int>(0, 75)(rng);
  for (int c = 0; c < ScreenCols; ++c) {
    // About one cell in six within the text is a blank, which breaks the line into words. Past the
    // text no random number is drawn, because the test on c comes first.
    const bool text = c < length && rng() % 6 != 0;
    row[c] = Cell{static_cast<uint8_t>(text ? 'a' + rng() % 26 : ' '), 0x1F};
  }
  // One cell of its own follows the text. The limit keeps it out of the last column, which the
  // scroll bar takes.
  row[length < ScreenCols - 1 ? length : ScreenCols - 2] = Cell{0x0A, 0x1F};
  row[ScreenCols - 1] = Cell{0xB2, 0x5B};
}

// Averages over the timed loop. The time includes changing the grid as well as building the frame.
struct Result {
  double usPerFrame;
  double bytesPerFrame;
};

// Fills a grid with text lines, then times repeated rounds of change and BuildFrame on the same
// grid and view. The fixed seed gives each case the same starting screen, and gives both runs of a
// case the same changes.
template <typename Change>
Result Measure(dv::plat::ColourMode mode, bool utf8, Change change) {
  std::mt19937 rng(5);
  CellGrid grid;
  dv::plat::TermView view;
  dv::plat::SetTerminalAbilities(view, "xterm-256color", false, utf8);
  Cell row[ScreenCols];
  for (int r = 1; r <= ScreenRows; ++r) {
    Line(rng, row);
    grid.Write(r, 1, row, ScreenCols);
  }
  std::string out;
  // Built before the clock starts, so the first drawing of the full grid stays out of the
  // averages.
  dv::plat::BuildFrame(grid, view, mode, out);
  size_t bytes = 0;
  const auto start = Clock::now();
  for (int i = 0; i < Frames; ++i) {
    change(rng, grid);
    // Emptied each time, so that out.size() counts this frame alone.
    out.clear();
    dv::plat::BuildFrame(grid, view, mode, out);
    bytes += out.size();
  }
  const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
  return {us / Frames, static_cast<double>(bytes) / Frames};
}

// Moves the pane's text up by rows and fills the rows freed at the bottom with new lines. With
// rows = 1, rows 2 to 11 take the text of 3 to 12 and row 12 is new; with rows = 11 no old row is
// left to copy.
void ScrollPane(std::mt19937& rng, CellGrid& grid, int rows) {
  Cell row[ScreenCols];
  // Top to bottom, so that each row is read before it is overwritten.
  for (int r = PaneTop; r < PaneTop + PaneRows; ++r) {
    if (r + rows < PaneTop + PaneRows) {
      grid.ReadRow(r + rows, row);
    } else {
      Line(rng, row);
    }
    grid.Write(r, 1, row, ScreenCols);
  }
}

// A whole new screen of text lines on a grid of rows x cols, the frame a
// redraw after a resize sends.
Result WholeScreenAt(int rows, int cols) {
  std::mt19937 rng(7);
  CellGrid grid(rows, cols);
  dv::plat::TermView view;
  dv::plat::SetTerminalAbilities(view, "xterm-256color", false, true);
  std::vector<Cell> row(static_cast<size_t>(cols));
  std::string out;
  size_t bytes = 0;
  // No frame is built ahead of the clock here, unlike in Measure: the first drawing is one of the
  // 200.
  constexpr int Redraws = 200;
  const auto start = Clock::now();
  for (int i = 0; i < Redraws; ++i) {
    for (int r = 1; r <= rows; ++r) {
      // The letters are drawn afresh for each redraw, so nearly the whole screen changes, while
      // the last column keeps the same cell.
      for (int c = 0; c < cols - 1; ++c) row[static_cast<size_t>(c)] = Cell{static_cast<uint8_t>('a' + rng() % 26), 0x1F};
      row[static_cast<size_t>(cols - 1)] = Cell{0xB2, 0x5B};
      grid.Write(r, 1, row.data(), cols);
    }
    out.clear();
    dv::plat::BuildFrame(grid, view, dv::plat::ColourMode::Ansi16, out);
    bytes += out.size();
  }
  const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
  return {us / Redraws, static_cast<double>(bytes) / Redraws};
}

} // namespace

int main() {
  struct {
    const char* name;
    // A plain function pointer is enough because the lambdas below capture nothing; the generator
    // and the grid come in as arguments.
    void (*change)(std::mt19937&, CellGrid&);
  } const cases[] = {
      {"pane down one row", [](std::mt19937& rng, CellGrid& g) { ScrollPane(rng, g, 1); }},
      {"pane down a page", [](std::mt19937& rng, CellGrid& g) { ScrollPane(rng, g, PaneRows); }},
      {"a few cells",
       [](std::mt19937& rng, CellGrid& g) {
         for (int i = 0; i < 4; ++i) {
           const Cell cell{static_cast<uint8_t>('A' + rng() % 26), 0x5F};
           // Rows and columns count from 1, hence the added ones. Two picks may fall on the same
           // cell, so a frame changes at most four.
           g.Write(1 + static_cast<int>(rng() % ScreenRows), 1 + static_cast<int>(rng() % ScreenCols), &cell, 1);
         }
       }},
      {"whole new screen",
       [](std::mt19937& rng, CellGrid& g) {
         Cell row[ScreenCols];
         for (int r = 1; r <= ScreenRows; ++r) {
           // Both bytes are random, so neighbouring cells seldom share a colour, unlike the text
           // lines, where nearly the whole row has one.
           for (Cell& c : row) c = Cell{static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng())};
           g.Write(r, 1, row, ScreenCols);
         }
       }},
  };
  std::printf("%-22s %14s %14s %14s %14s\n", "frame", "ansi16 us", "ansi16 bytes", "ascii us", "ascii bytes");
  for (const auto& c : cases) {
    // Both runs use the same colour mode and differ only in the UTF-8 flag. The columns headed
    // ansi16 show the run with UTF-8, those headed ascii the run without.
    const Result utf8 = Measure(dv::plat::ColourMode::Ansi16, true, c.change);
    const Result ascii = Measure(dv::plat::ColourMode::Ansi16, false, c.change);
    std::printf("%-22s %14.1f %14.1f %14.1f %14.1f\n", c.name, utf8.usPerFrame, utf8.bytesPerFrame,
                ascii.usPerFrame, ascii.bytesPerFrame);
  }
  // The pairs give rows first, but the line prints columns first: {25, 80} appears as 80 x 25.
  for (const auto& [rows, cols] : {std::pair{25, 80}, std::pair{60, 200}}) {
    const Result r = WholeScreenAt(rows, cols);
    std::printf("whole screen %3d x %-3d %14.1f %14.1f\n", cols, rows, r.usPerFrame, r.bytesPerFrame);
  }
  return 0;
}
