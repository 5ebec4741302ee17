// The UTF-8 view on the headless console: what the panes show, U in the main
// loop (the screen as it was once it is off again), and the cursor, the
// comparison, Find, the marker and the difference marks the same as without it.
#include "text/utf8view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/startup.h"
#include "base/utf8cells.h"
#include "platform/term_output.h"
#include "compare/compare_files.h"
#include "text/diffmarks.h"
#include "text/offsets.h"
#include "text/pane.h"
#include "text/text_support.h"

namespace dv::test {
namespace {

constexpr int Blink = 0x80;
constexpr int TopRow = 2, BottomRow = 15; // the first rows of the split view's panes

const std::string Munich = "Gr\xc3\xbc\xc3\x9f" "e aus M\xc3\xbcnchen";      // 20 bytes
const std::string Chinese = "\xe4\xb8\xad\xe6\x96\x87 and \xed\x95\x9c" "a"; // 中文 and 한a
const std::string Placeholder = "\xcb\x91";                                    // U+02D1

std::vector<plat::Cell> Screen(const plat::HeadlessConsole& con) {
  std::vector<plat::Cell> cells;
  for (int row = 1; row <= plat::ScreenRows; ++row) {
    for (int col = 1; col <= plat::ScreenCols; ++col) cells.push_back(con.ReadCell(row, col));
  }
  return cells;
}

// Everything but the characters: the bytes, the attributes and the cursor.
struct Outcome {
  std::vector<std::string> rows;
  std::vector<int> attrs;
  std::vector<bool> halves; // the cell is half of a wide character, whose halves share one attribute
  int cursorRow, cursorCol;
  int64_t top, bottom;
};

// Where two outcomes part ("" where they do not), the attributes compared
// where neither shows half of a wide character.
std::string FirstDifference(const Outcome& a, const Outcome& b) {
  for (size_t r = 0; r < a.rows.size(); ++r) {
    if (a.rows[r] != b.rows[r]) return "row " + std::to_string(r + 1) + ": [" + a.rows[r] + "] / [" + b.rows[r] + "]";
  }
  for (size_t k = 0; k < a.attrs.size(); ++k) {
    if (a.attrs[k] != b.attrs[k] && !a.halves[k] && !b.halves[k]) {
      return "attribute at row " + std::to_string(k / 80 + 1) + " col " + std::to_string(k % 80 + 1) + ": " +
             std::to_string(a.attrs[k]) + " / " + std::to_string(b.attrs[k]);
    }
  }
  if (a.cursorRow == b.cursorRow && a.cursorCol == b.cursorCol && a.top == b.top && a.bottom == b.bottom) return "";
  return "cursor (" + std::to_string(a.cursorRow) + "," + std::to_string(a.cursorCol) + ") / (" +
         std::to_string(b.cursorRow) + "," + std::to_string(b.cursorCol) + "), offsets " + std::to_string(a.top) +
         "," + std::to_string(a.bottom) + " / " + std::to_string(b.top) + "," + std::to_string(b.bottom);
}

class Utf8ViewTest : public TwoFilesTest {
 protected:
  // The program on the two files with the keys typed, each once the program waits.
  void Run(const std::vector<int>& keys, bool view) {
    const std::string top = dir.Write("top.txt", file[0]);
    const std::string bottom = dir.Write("bottom.txt", file[1]);
    g = State{};
    con.ResumeDrawing();
    if (view) con.WhenIdle().Key('U');
    for (int k : keys) con.WhenIdle().Key(k);
    EXPECT_THROW(RunProgram({top, bottom}), plat::ScriptExhausted);
  }
  Outcome Now() const {
    Outcome o{{}, {}, {}, con.CursorRow(), con.CursorCol(), CursorOffset(0), CursorOffset(1)};
    for (int row = 1; row <= plat::ScreenRows; ++row) {
      o.rows.push_back(con.RowText(row));
      for (int col = 1; col <= plat::ScreenCols; ++col) {
        const plat::Cell c = con.ReadCell(row, col);
        o.attrs.push_back(c.attr);
        o.halves.push_back(c.half != plat::Half::None);
      }
    }
    return o;
  }
  std::string file[2] = {Munich + "\n" + Chinese + "\nend of TOP\n", Munich + "\n" + Chinese + "\nend of BOTTOM\n"};
};

TEST_F(Utf8ViewTest, ThePanesShowTheCharactersOneCellPerByte) {
  Run({}, true);
  EXPECT_EQ(con.ShownText(TopRow, 1, 21), "Gr\xc3\xbc" + Placeholder + "\xc3\x9f" + Placeholder + "e aus M\xc3\xbc" +
                                              Placeholder + "nchen\xe2\x97\x99"); // the line end's glyph
  EXPECT_EQ(con.RowText(TopRow).substr(0, 21), Munich + "\n") << "each byte keeps its cell";
  // 中 and 文 take two cells each and a placeholder; 한 too.
  EXPECT_EQ(con.ShownText(TopRow + 1, 1, 16), "\xe4\xb8\xad" + Placeholder + "\xe6\x96\x87" + Placeholder + " and " +
                                                  "\xed\x95\x9c" + Placeholder + "a\xe2\x97\x99");
  EXPECT_EQ(con.CodePointAt(TopRow + 1, 1), 0x4E2Du);
  EXPECT_EQ(con.ReadCell(TopRow + 1, 1).half, plat::Half::Left);
  EXPECT_EQ(con.ReadCell(TopRow + 1, 2).half, plat::Half::Right);
  EXPECT_EQ(con.ReadCell(TopRow + 1, 1).attr, con.ReadCell(TopRow + 1, 2).attr);
  EXPECT_EQ(con.ShownText(BottomRow, 1, 20), con.ShownText(TopRow, 1, 20));
  // Off, the same rows show the bytes' glyphs, as always.
  Run({}, false);
  EXPECT_EQ(con.ShownText(TopRow, 1, 4), "Gr\xe2\x94\x9c\xe2\x95\x9d"); // Gr├╝
  for (int col = 1; col <= 80; ++col) EXPECT_EQ(con.ReadCell(TopRow + 1, col).cp, 0u) << col;
}

// On a terminal larger than 80 x 25 the panes' lines are as wide as it
// less the scroll bar: the characters show the same, one cell per byte.
TEST_F(Utf8ViewTest, ThePanesShowTheCharactersAtAnySize) {
  const std::string line = std::string(100, 'a') + "Gr\xc3\xbc\xc3\x9f" "e\xe4\xb8\xad\xe6\x96\x87"; // 113 bytes
  file[0] = line + "\nTOP\n";
  file[1] = line + "\nBOTTOM\n";
  const std::string top = dir.Write("top.txt", file[0]);
  const std::string bottom = dir.Write("bottom.txt", file[1]);
  for (const auto& [rows, cols] : {std::pair{40, 120}, std::pair{60, 200}}) {
    g = State{};
    con.ResumeDrawing();
    con.ResizeTo(rows, cols);
    con.WhenIdle().Key('U');
    EXPECT_THROW(RunProgram({top, bottom}), plat::ScriptExhausted);
    EXPECT_EQ(con.RowText(TopRow).substr(0, line.size()), line) << cols << " x " << rows << ": one line, one cell per byte";
    EXPECT_EQ(con.ShownText(TopRow, 101, 13), "Gr\xc3\xbc" + Placeholder + "\xc3\x9f" + Placeholder + "e\xe4\xb8\xad" +
                                                   Placeholder + "\xe6\x96\x87" + Placeholder)
        << cols << " x " << rows;
  }
}

// U and U again: every cell as it was, the marker and the marks included.
TEST_F(Utf8ViewTest, UTwiceLeavesTheScreenAsItWas) {
  for (const int off : {int('u'), int('U')}) {
    for (const std::vector<int>& keys : std::vector<std::vector<int>>{
             {}, {'d'}, {key::Down, key::Right}, {key::Tab}, {'V'}, {'V', key::Tab, key::Down}}) {
      Run(keys, false);
      const auto plain = Screen(con);
      std::vector<int> twice = keys;
      twice.push_back('U');
      twice.push_back(off);
      Run(twice, false);
      EXPECT_EQ(Screen(con), plain) << keys.size() << " keys";
    }
  }
}

// The same keys with the view on and off: the same bytes in the same cells,
// the same attributes, cursor and offsets, through moves, clicks, the
// comparison, Find and the difference marks.
TEST_F(Utf8ViewTest, CursorComparisonAndFindAreTheSame) {
  file[1] = Munich + "\n" + "\xe4\xb8\xad\xe6\x96\x88 and \xed\x95\x9d" "a\nend of BOTTOM\n"; // 文→斈, 한→핝
  const std::vector<std::vector<int>> sessions = {
      {key::Right, key::Right, key::Right},
      {key::Down, key::Right, key::Right, key::End},
      {key::Down, key::Right, key::Tab, key::Down, key::Right, key::Right},
      {'C'},
      {'C', 'C'},
      {'d', key::Down, key::Right},
      {'d', 'C'},
      {key::F9, 'n', 'c', 'h', key::Enter},
      {key::Tab, key::F9, 'e', 'n', 'd', key::Enter},
      {'V', key::Down, key::Right, key::Right, key::Right, key::Right},
  };
  for (const auto& keys : sessions) {
    Run(keys, false);
    const Outcome off = Now();
    Run(keys, true);
    const Outcome on = Now();
    EXPECT_EQ(FirstDifference(on, off), "") << keys.size() << " keys, the first " << keys[0];
    EXPECT_TRUE(std::find(on.halves.begin(), on.halves.end(), true) != on.halves.end()) << "the view was on";
  }
}

TEST_F(Utf8ViewTest, AClickOnEitherHalfOfAWideCharacterPutsTheCursorOnItsByte) {
  for (const int col : {1, 2, 3, 4, 12}) {
    Run({}, true);
    con.ResumeDrawing();
    con.WhenIdle().Press(TopRow + 1, col).WaitTicks(2).Release(TopRow + 1, col);
    EXPECT_THROW(RunProgram({dir.Path("top.txt"), dir.Path("bottom.txt")}), plat::ScriptExhausted);
    EXPECT_EQ(CursorOffset(0), static_cast<int64_t>(Munich.size()) + 1 + col) << col;
    EXPECT_EQ(con.CursorCol(), col);
  }
}

// The marker blinks both halves of a wide character, whichever half the
// cursor is on; the marks of a wide character cover both its cells.
TEST_F(Utf8ViewTest, MarkerAndMarksKeepWideCharactersWhole) {
  Reset();
  Files(file[0], "Gr\xc3\xb6\xc3\x9f" "e\n\xe4\xb9\xad\xe6\x96\x87 and \xed\x95\x9c" "a\n"); // ü→ö, 中→乭 (second byte)
  g.screen.Utf8View = true;
  Place(static_cast<int64_t>(Munich.size()) + 3, static_cast<int64_t>(Munich.size()) + 3 - 14);
  g.core.ActiveFile = 0;
  PaneStep(0, 0, pane::Redraw);
  GoToOffset(0, static_cast<int64_t>(Munich.size()) + 3); // the right half of 中
  PaneStep(0, 0, pane::Marker);
  const plat::Cell left = con.ReadCell(TopRow + 1, 1), right = con.ReadCell(TopRow + 1, 2);
  EXPECT_EQ(right.half, plat::Half::Right);
  EXPECT_TRUE(left.attr & Blink);
  EXPECT_EQ(left.attr, right.attr);
  PaneStep(0, 0, pane::Normal);
  EXPECT_FALSE(con.ReadCell(TopRow + 1, 1).attr & Blink);
  EXPECT_EQ(con.ReadCell(TopRow + 1, 1).attr, con.ReadCell(TopRow + 1, 2).attr);

  Reset();
  g.screen.Utf8View = true;
  Files(Munich + "\n" + Chinese + "\n", "Gr\xc3\xb6\xc3\x9f" "e aus M\xc3\xbcnchen\n\xe4\xb9\xad\xe6\x96\x87 and \xed\x95\x9c" "a\n");
  Place(1, 1);
  g.marks.On = true;
  ShowDifferenceMarks();
  const auto marked = [&](int row, int col) { return (con.AttrAt(row, col) & ~Blink) == g.screen.DiffAttr; };
  for (const int row : {TopRow, BottomRow}) {
    EXPECT_FALSE(marked(row, 3)) << "ü and ö share their first byte";
    EXPECT_TRUE(marked(row, 4));
    EXPECT_EQ(con.ShownText(row, 3, 1), row == TopRow ? "\xc3\xbc" : "\xc3\xb6");
    EXPECT_TRUE(marked(row + 1, 1)) << "中 and 乭 differ in their second byte";
    EXPECT_TRUE(marked(row + 1, 2));
    EXPECT_FALSE(marked(row + 1, 3));
    EXPECT_EQ(con.ReadCell(row + 1, 1).half, plat::Half::Left);
  }
}

// A character cut by the end of the held window shows as its bytes' glyphs
// until the window moves on and the line is whole again.
TEST_F(Utf8ViewTest, ACharacterCutByTheWindowsEndShowsWholeOnceTheWindowMoves) {
  std::string text;
  while (text.size() < static_cast<size_t>(g.text.ChunkSize) - 60) text += "filler line\n";
  text += std::string(static_cast<size_t>(g.text.ChunkSize) - 1 - text.size(), 'x'); // ü's first byte is the window's last
  text += "\xc3\xbc" "end\n" + std::string(3000, '\n');
  Reset();
  Files(text, text);
  g.screen.Utf8View = true;
  PaneStep(0, 0, pane::Redraw);
  const std::string cutLine = g.text.LineTable[0][g.text.slot[0].LastLine];
  ASSERT_EQ(cutLine.back(), '\xc3');
  // The pane row whose line holds what, 0 when none does.
  const auto rowWith = [&](const std::string& what) {
    const PaneState& p = g.text.pane[0];
    for (int row = p.PaneTop; row <= p.LastTextRow; ++row) {
      if (g.text.LineTable[0][p.ViewTopLine + row - p.PaneTop].find(what) != std::string::npos) return row;
    }
    return 0;
  };
  const int col = static_cast<int>(cutLine.size()); // the cell of ü's first byte
  // The window's last line is below the pane whenever the window can move
  // on; written on a row, it shows its cut sequence as its bytes' glyphs.
  const int top = g.text.pane[0].PaneTop;
  WritePaneRow(0, top, g.text.slot[0].LastLine, g.screen.PaneTextAttr);
  EXPECT_EQ(con.ReadCell(top, col).ch, 0xC3);
  EXPECT_EQ(con.ReadCell(top, col).cp, 0u) << "cut: its byte's glyph";
  PaneStep(0, 0, pane::Redraw);
  int row = 0;
  for (int n = 0; n < 2000 && row == 0; ++n) {
    PaneStep(0, pane::Down, pane::Normal);
    row = rowWith("\xc3\xbc");
  }
  ASSERT_NE(row, 0) << "the window moved on";
  EXPECT_EQ(con.CodePointAt(row, col), 0xFCu);
  EXPECT_EQ(con.CodePointAt(row, col + 1), Utf8Placeholder);
}

// The frames the terminal is sent: with the view on, no more bytes than
// with it off and the UTF-8 bytes of the characters shown, for a whole
// screen, Down at the bottom of a pane and PgDn, in the split and the full view.
TEST_F(Utf8ViewTest, TheViewAddsNoMoreThanTheCharactersOwnBytes) {
  const std::string lines[] = {Munich, Chinese, "\xce\xb1\xce\xb2\xce\xb3 \xd0\x96\xd0\xb8\xd0\xb7\xd0\xbd\xd1\x8c", // αβγ Жизнь
                               "price 12 \xe2\x82\xac, 4-byte \xf0\x90\x8d\x88", "plain ASCII words here"};
  std::string text;
  for (int i = 0; i < 120; ++i) text += lines[i % 5] + " " + std::to_string(i) + "\n";
  file[0] = "TOP " + text;
  file[1] = "BOTTOM " + text; // the comparison at start stops at once
  struct Grid {
    plat::CellGrid grid;
    size_t ownBytes = 0; // of the characters the view shows, placeholders apart
  };
  const auto Capture = [&](const Grid* before) {
    Grid now;
    for (int row = 1; row <= plat::ScreenRows; ++row) {
      plat::Cell cells[plat::ScreenCols];
      con.ReadRow(row, cells);
      now.grid.Write(row, 1, cells, plat::ScreenCols);
      bool changed = before == nullptr;
      for (int col = 1; col <= plat::ScreenCols && !changed; ++col) changed = before->grid.Read(row, col) != cells[col - 1];
      for (const plat::Cell& c : cells) {
        if (!changed || c.cp == 0 || c.cp == Utf8Placeholder || c.half == plat::Half::Right) continue;
        std::string utf8;
        plat::AppendUtf8(utf8, c.cp);
        now.ownBytes += utf8.size();
      }
    }
    now.grid.cursorRow = con.CursorRow();
    now.grid.cursorCol = con.CursorCol();
    now.grid.cursorVisible = con.CursorVisible();
    return now;
  };
  const std::vector<std::vector<int>> starts = {{key::Up}, {key::Up, 'V'}}; // Up: taken by the comparison's box
  for (const auto& start : starts) {
    for (const int k : {0, key::Down, key::PgDn}) {
      size_t bytes[2] = {}, own = 0;
      for (const bool view : {false, true}) {
        std::vector<int> keys = start;
        for (int n = 0; n < 23 && k == key::Down; ++n) keys.push_back(key::Down);
        Run(keys, view);
        const Grid first = Capture(nullptr);
        plat::TermView term;
        plat::SetTerminalAbilities(term, "xterm-256color", false, true);
        std::string out;
        plat::BuildFrame(first.grid, term, plat::ColourMode::Ansi16, out);
        if (k != 0) {
          keys.push_back(k);
          Run(keys, view);
          const Grid next = Capture(&first);
          out.clear();
          plat::BuildFrame(next.grid, term, plat::ColourMode::Ansi16, out);
          if (view) own = next.ownBytes;
        } else if (view) {
          own = first.ownBytes;
        }
        bytes[view] = out.size();
      }
      const std::string what = std::string(start.back() == 'V' ? "full view, " : "split view, ") +
                               (k == 0 ? "whole screen" : k == key::Down ? "Down at the bottom" : "PgDn");
      EXPECT_GT(own, 0u) << what;
      EXPECT_LE(bytes[1], bytes[0] + own) << what;
      std::printf("%s: %zu bytes off, %zu on, characters' own bytes %zu\n", what.c_str(), bytes[0], bytes[1], own);
    }
  }
}

} // namespace
} // namespace dv::test
