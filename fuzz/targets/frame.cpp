// The frame encoder against the model terminal: screens changed by the
// fuzzer's bytes (cells, runs, rectangle moves, scrolled rows, the cursor, a
// lost screen, the UTF-8 view's characters of one and two cells, which the
// other changes may break apart) and sent as frames must show on the model
// terminal exactly as the grid holds them, with no sequence the model does
// not know. The first
// byte picks the terminal: colour mode, erase in the pen's colour, SU/SD,
// UTF-8, REP.
#include <algorithm>
#include <string>

#include "fuzz_support.h"
#include "platform/term_output.h"
#include "platform/expected_cell.h"
#include "platform/vt_model.h"

using namespace dv::plat;
using dv::test::VtCell;
using dv::test::VtModel;

namespace {

Cell AnyCell(dv::fuzz::Bytes& in) {
  const uint8_t ch = in.Byte();
  return Cell{ch, in.Byte()};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  dv::fuzz::Bytes in(data, size);
  const uint8_t terminal = in.Byte();
  const ColourMode mode = terminal % 3 == 0 ? ColourMode::Ansi16 : terminal % 3 == 1 ? ColourMode::TrueColour : ColourMode::Mono;
  const bool bce = (terminal & 4) != 0, scrollSeq = (terminal & 8) != 0, utf8 = (terminal & 16) != 0;
  const bool rep = (terminal & 32) != 0;
  VtModel vt(bce, !utf8, 25, 80, dv::plat::OnePieceBytes);
  vt.AllowRepeat(rep);
  TermView view;
  SetTerminalAbilities(view, scrollSeq ? "xterm" : "linux", !bce, utf8);
  view.repeat = rep;
  CellGrid grid;
  std::string out;
  for (int frame = 0; frame < 12 && !in.Empty(); ++frame) {
    const int changes = in.Int(0, 7);
    for (int k = 0; k < changes; ++k) {
      switch (in.Int(0, 7)) {
        case 0: { // one cell
          const int r = in.Int(1, ScreenRows), c = in.Int(1, ScreenCols);
          const Cell cell = AnyCell(in);
          grid.Write(r, c, &cell, 1);
          break;
        }
        case 1: { // a run of one cell
          const int r = in.Int(1, ScreenRows), c = in.Int(1, ScreenCols), n = in.Int(1, 2 * ScreenCols);
          Cell run[2 * ScreenCols];
          std::fill(run, run + n, AnyCell(in));
          grid.Write(r, c, run, n);
          break;
        }
        case 2: { // a rectangle moved by a row
          const int t = in.Int(1, ScreenRows), b = in.Int(t, ScreenRows);
          const int l = in.Int(1, ScreenCols), r = in.Int(l, ScreenCols);
          grid.MoveRect(t, b, l, r, (in.Byte() & 1) != 0);
          break;
        }
        case 3: { // rows top..bottom moved by k, as a pane scrolls
          const int t = in.Int(1, ScreenRows - 1), b = in.Int(t + 1, ScreenRows);
          int shift = in.Int(1, b - t);
          if (in.Byte() & 1) shift = -shift;
          Cell rows[ScreenRows + 1][ScreenCols];
          for (int r = t; r <= b; ++r) grid.ReadRow(r, rows[r]);
          const Cell fill = AnyCell(in);
          for (int r = t; r <= b; ++r) {
            const int from = r + shift;
            if (from >= t && from <= b) {
              grid.Write(r, 1, rows[from], ScreenCols);
            } else {
              Cell row[ScreenCols];
              std::fill(row, row + ScreenCols, fill);
              grid.Write(r, 1, row, ScreenCols);
            }
          }
          break;
        }
        case 4: // the cursor
          grid.cursorRow = in.Int(-1, ScreenRows + 1);
          grid.cursorCol = in.Int(-1, ScreenCols + 1);
          grid.cursorVisible = (in.Byte() & 1) != 0;
          grid.cursorFirst = in.Int(0, 7);
          grid.cursorLast = in.Int(0, 7);
          break;
        case 5: // the whole screen in one cell
          grid.Fill(AnyCell(in));
          break;
        case 6: // the terminal was given away and may have kept the line-drawing set and a scroll region
          view.valid = false;
          vt.Feed("\x1b(0\x1b)0\x0e\x1b[3;9r");
          break;
        case 7: { // a character of the UTF-8 view: one cell and a placeholder, or a wide one
          static constexpr uint32_t Narrow[] = {0xFC, 0x20AC, 0x10348, 0x02D1};
          static constexpr uint32_t Wide[] = {0x4E2D, 0xAC00, 0x20000};
          const int r = in.Int(1, ScreenRows), c = in.Int(1, ScreenCols - 1);
          const uint8_t attr = in.Byte();
          Cell two[2] = {Cell{0xC3, attr, Half::None, Narrow[in.Int(0, 3)]}, Cell{0xBC, attr, Half::None, 0x02D1}};
          if (in.Byte() & 1) {
            const uint32_t cp = Wide[in.Int(0, 2)];
            two[0] = Cell{0xE4, attr, Half::Left, cp};
            two[1] = Cell{0xB8, attr, Half::Right, cp};
          }
          grid.Write(r, c, two, 2);
          break;
        }
      }
    }
    out.clear();
    BuildFrame(grid, view, mode, out);
    vt.Feed(out);
    FUZZ_CHECK_MSG(vt.Errors().empty(), vt.Errors().empty() ? "" : vt.Errors().front() + " in " + dv::fuzz::Hex(out));
    for (int r = 0; r < ScreenRows; ++r) {
      Cell row[ScreenCols];
      grid.ReadRow(r + 1, row);
      for (int c = 0; c < ScreenCols; ++c) {
        FUZZ_CHECK_MSG(dv::test::LooksSame(vt.At(r, c), dv::test::ExpectedCell(row, ScreenCols, c, mode, utf8)),
                   "row " + std::to_string(r + 1) + " col " + std::to_string(c + 1) + " shows another cell");
      }
    }
    const bool visible = grid.cursorVisible && grid.cursorRow >= 1 && grid.cursorRow <= ScreenRows &&
                         grid.cursorCol >= 1 && grid.cursorCol <= ScreenCols;
    FUZZ_CHECK_MSG(vt.CursorVisible() == visible, "the cursor's visibility");
    if (visible) {
      FUZZ_CHECK_MSG(vt.Row() == grid.cursorRow - 1 && vt.Col() == grid.cursorCol - 1, "the cursor's place");
      FUZZ_CHECK_MSG(vt.CursorStyle() == CursorStyle(grid.cursorFirst, grid.cursorLast), "the cursor's shape");
    }
  }
  return 0;
}
