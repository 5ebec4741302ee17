// The main screen at the sizes terminals come in: the panes take the rows
// and the columns, the lines are as wide as the screen less the scroll bar,
// the clicks and the page keys follow, and a resize while the program runs
// lays it all out again with each cursor on its byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/startup.h"
#include "base/layout.h"
#include "base/state.h"
#include "platform/headless_console.h"
#include "platform/keycodes.h"
#include "screen/screen.h"
#include "support/fixture.h"
#include "text/linetable.h"
#include "text/offsets.h"
#include "text/slots.h"
#include "text/text_support.h"

namespace dv {
namespace {

using test::ViewMatches;
using test::WindowMatches;

struct Size {
  int rows, cols;
};

std::string SizeName(const Size& s) { return std::to_string(s.cols) + " x " + std::to_string(s.rows); }

// Lines of words, longer than the widest pane, so that every width cuts them.
std::string Words(char mark, int lines) {
  std::string text;
  for (int i = 0; i < lines; ++i) {
    std::string line = (i == 3 ? std::string(1, mark) : "w") + "ord" + std::to_string(i);
    while (line.size() < 420) line += " some words of line " + std::to_string(i);
    text += line + "\n";
  }
  return text;
}

class ScreenSizeTest : public ::testing::Test {
 protected:
  void Start(Size s) { Start(s, Words('X', 300), Words('Y', 300)); }
  void Start(Size s, std::string topFile, std::string bottomFile) {
    con = std::make_unique<plat::HeadlessConsole>(s.rows, s.cols);
    g = State{};
    plat::SetConsole(con.get());
    LoadColourScheme(false);
    topText = std::move(topFile);
    bottomText = std::move(bottomFile);
    top = dir.Write("top.txt", topText);
    bottom = dir.Write("bottom.txt", bottomText);
  }
  void TearDown() override { plat::SetConsole(nullptr); }
  // Runs the program on the two files until it waits for more than the script gives.
  void RunUntilWaiting() { EXPECT_THROW(RunProgram({top, bottom}), plat::ScriptExhausted); }
  std::string Row(int row) const { return con->RowText(row); }

  // The split view's frame and both panes at the console's size.
  void ExpectSplitScreen(const std::string& where) {
    const int rows = con->Rows(), cols = con->Cols();
    const int topBottom = 1 + (rows - 2) / 2; // TOP gets the odd row
    const int status0 = topBottom + 1, status1 = topBottom + 2;
    EXPECT_EQ(Row(1).substr(0, 26), " <File><Options> <Compare>") << where;
    EXPECT_EQ(Row(1).substr(69, 9), "<F1> Help") << where;
    EXPECT_EQ(con->ReadCell(1, cols).ch, layout::ArrowUpChar) << where;
    EXPECT_EQ(con->Text(status0, 2, 7), "top.txt") << where;
    EXPECT_EQ(con->Text(status1, 2, 10), "bottom.txt") << where;
    EXPECT_EQ(con->Text(status0, 43, 4), "BOTH") << where;
    EXPECT_EQ(con->Text(status1, 41, 9), "SCROLL UP") << where;
    EXPECT_EQ(con->ReadCell(status0, cols).ch, ' ') << where;
    EXPECT_EQ(con->ReadCell(status1, cols).ch, layout::ArrowUpChar) << where;
    EXPECT_EQ(con->ReadCell(topBottom, cols).ch, layout::ArrowDownChar) << where;
    EXPECT_EQ(con->ReadCell(rows, cols).ch, layout::ArrowDownChar) << where;
    for (int slot = 0; slot < 2; ++slot) {
      const PaneState& p = g.text.pane[slot];
      EXPECT_EQ(p.PaneTop, slot == 0 ? 2 : status1 + 1) << where;
      EXPECT_EQ(p.PaneBottom, slot == 0 ? topBottom : rows) << where;
      EXPECT_EQ(p.PaneRight, cols - 1) << where;
      EXPECT_EQ(p.LastTextRow, p.PaneBottom) << where << ": every row of the pane holds a line";
      EXPECT_TRUE(ViewMatches(slot, *con)) << where;
      EXPECT_TRUE(WindowMatches(slot, slot == 0 ? topText : bottomText)) << where;
      for (int row = p.PaneTop; row < p.PaneBottom; ++row) {
        const uint8_t bar = con->ReadCell(row, cols).ch;
        EXPECT_TRUE(bar == layout::TrackChar || (bar == ' ' && row == p.ThumbRow)) << where << " row " << row;
      }
    }
    EXPECT_TRUE(CutAtTheWidth(0, topText)) << where;
    EXPECT_TRUE(CutAtTheWidth(1, bottomText)) << where;
  }

  // The 1-based offset in its file of a held line's first byte.
  static int64_t LineOffset(int slot, int line) {
    const FileSlot& f = g.text.slot[slot];
    int64_t offset = f.NextReadPos;
    for (int i = f.LastLine; i >= line; --i) offset -= static_cast<int64_t>(g.text.LineTable[slot][i].size());
    return offset;
  }

  // The held lines after the first (which a backward read may have begun
  // inside a line) are cut where a line as wide as the pane ends.
  ::testing::AssertionResult CutAtTheWidth(int slot, const std::string& file) const {
    const FileSlot& f = g.text.slot[slot];
    const LineRow& lines = g.text.LineTable[slot];
    int64_t held = 0;
    for (int i = 0; i <= f.LastLine; ++i) held += static_cast<int64_t>(lines[i].size());
    size_t at = static_cast<size_t>(f.NextReadPos - 1 - held) + lines[0].size();
    const int width = con->Cols() - 1;
    size_t widest = 0;
    for (int i = 1; i < f.LastLine; ++i) {
      const size_t want = static_cast<size_t>(LineBreakLength(std::string_view(file).substr(at), width));
      if (lines[i].size() != want) {
        return ::testing::AssertionFailure() << "line " << i << " has " << lines[i].size() << " bytes, not " << want;
      }
      widest = std::max(widest, want);
      at += want;
    }
    if (widest + 40 < static_cast<size_t>(width)) return ::testing::AssertionFailure() << "no line near the width";
    return ::testing::AssertionSuccess();
  }

  // Resizes the window while the program runs, as each list says, and
  // checks the screen and the cursors after the last.
  void Resizes(const std::vector<std::vector<Size>>& lists, Size start = {40, 120});

  test::TempDir dir;
  std::unique_ptr<plat::HeadlessConsole> con;
  std::string top, bottom, topText, bottomText;
};

const Size Sizes[] = {{24, 80}, {25, 80}, {40, 120}, {60, 200}};

TEST_F(ScreenSizeTest, TheSplitViewFillsTheScreen) {
  for (const Size s : Sizes) {
    Start(s);
    RunUntilWaiting();
    ExpectSplitScreen(SizeName(s));
    // The first difference, on line 3 of both files, under both cursors.
    EXPECT_EQ(CursorOffset(0), static_cast<int64_t>(topText.find('X')) + 1) << SizeName(s);
    EXPECT_EQ(CursorOffset(1), static_cast<int64_t>(bottomText.find('Y')) + 1) << SizeName(s);
  }
}

TEST_F(ScreenSizeTest, TheFullViewTakesEveryRowBelowRowOne) {
  for (const Size s : Sizes) {
    Start(s);
    con->WhenIdle().Key('V');
    RunUntilWaiting();
    const std::string where = SizeName(s);
    const PaneState& p = g.text.pane[g.core.ActiveFile];
    EXPECT_EQ(p.PaneTop, 2) << where;
    EXPECT_EQ(p.PaneBottom, s.rows) << where;
    EXPECT_EQ(p.LastTextRow, s.rows) << where;
    EXPECT_TRUE(ViewMatches(g.core.ActiveFile, *con)) << where;
    EXPECT_EQ(con->ReadCell(s.rows, s.cols).ch, layout::ArrowDownChar) << where;
    EXPECT_EQ(con->ReadCell(1 + (s.rows - 2) / 2 + 1, s.cols).ch, layout::TrackChar) << where << ": no status rows";
  }
}

// PgDn moves a pane by its rows less one, in each view; a click puts the
// cursor on the byte under it, to the last column of the widest line; a
// click on the scroll-bar track under the thumb pages.
TEST_F(ScreenSizeTest, PagesAndClicksFollowThePanes) {
  enum Then { Nothing, PageDown, ClickText, ClickBar };
  for (const Size s : Sizes) {
    for (const bool full : {false, true}) {
      const std::string where = SizeName(s) + (full ? " full" : " split");
      auto run = [&](Then then) {
        Start(s);
        if (full) con->WhenIdle().Key('V');
        if (then == PageDown) con->WhenIdle().Key(key::PgDn);
        const PaneState& p = g.text.pane[0];
        const int bottomRow = full ? s.rows : 1 + (s.rows - 2) / 2;
        const int row = then == ClickText ? p.PaneTop + 1 : bottomRow - 1;
        const int col = then == ClickText ? s.cols - 1 : s.cols;
        if (then == ClickText || then == ClickBar) con->WhenIdle().Press(row, col).WaitTicks(2).Release(row, col);
        RunUntilWaiting();
        // (The pointer's cell shows the pointer.)
        if (then != ClickText) {
          EXPECT_TRUE(ViewMatches(g.core.ActiveFile, *con)) << where;
        }
        return LineOffset(0, g.text.pane[0].ViewTopLine);
      };
      const int64_t start = run(Nothing);
      const PaneState& p = g.text.pane[0];
      ASSERT_EQ(g.core.ActiveFile, 0) << where;
      const int rows = p.PaneBottom - p.PaneTop + 1;
      // The line rows - 1 lines below the top one, as the pane's width cuts the file.
      int64_t paged = start;
      for (int i = 0; i < rows - 1; ++i) {
        paged += LineBreakLength(std::string_view(topText).substr(static_cast<size_t>(paged - 1)), s.cols - 1);
      }
      EXPECT_EQ(run(PageDown), paged) << where;
      EXPECT_EQ(run(ClickBar), paged) << where;

      EXPECT_EQ(run(ClickText), start) << where;
      const int line = p.ViewTopLine + 1;
      const int length = static_cast<int>(g.text.LineTable[0][line].size());
      EXPECT_EQ(CursorOffset(0), LineOffset(0, line) + std::min(s.cols - 1, length) - 1) << where;
      EXPECT_EQ(p.CursorRow, p.PaneTop + 1) << where;
    }
  }
}

// The user resizes the window while the program runs: the screen is laid
// out at each new size and both cursors stay on their bytes.
TEST_F(ScreenSizeTest, AResizeRedrawsWithTheCursorsOnTheirBytes) {
  Resizes({{{24, 80}}, {{25, 80}}, {{24, 80}, {25, 80}, {40, 120}}});
}

// A resize lays the screen out as a start at the new size would, the
// difference marks included (they used to wait for the next key).
TEST_F(ScreenSizeTest, AResizeShowsTheDifferenceMarksAsAStartAtThatSize) {
  auto screen = [&](Size first, const std::vector<Size>& resizes) {
    Start(first);
    bottomText = "Z" + topText; // every byte the marks compare differs
    bottom = dir.Write("bottom.txt", bottomText);
    g.marks.On = true;
    for (const Size s : resizes) con->WhenIdle().ResizeTo(s.rows, s.cols);
    RunUntilWaiting();
    std::vector<std::pair<uint8_t, uint8_t>> cells;
    for (int row = 1; row <= con->Rows(); ++row) {
      for (int col = 1; col <= con->Cols(); ++col) cells.emplace_back(con->ReadCell(row, col).ch, con->ReadCell(row, col).attr);
    }
    return cells;
  };
  for (const auto& [from, to] : {std::pair{Size{24, 80}, Size{30, 100}}, std::pair{Size{25, 80}, Size{24, 80}},
                                 std::pair{Size{43, 132}, Size{25, 80}}}) {
    const auto fresh = screen(to, {});
    const uint8_t marked = g.screen.DiffAttr;
    ASSERT_GT(std::count_if(fresh.begin(), fresh.end(), [&](const auto& c) { return c.second == marked; }), 100);
    const auto resized = screen(from, {to});
    ASSERT_EQ(resized.size(), fresh.size());
    int differing = 0;
    for (size_t i = 0; i < fresh.size(); ++i) differing += resized[i] != fresh[i] ? 1 : 0;
    EXPECT_EQ(differing, 0) << SizeName(from) << " resized to " << SizeName(to);
  }
}

// A page of the pane holds more bytes than a chunk of 80 x 25 (200 x 60,
// 300 x 100): the window is read anew in larger chunks, each cursor on its
// byte; back at a narrower screen a cursor that stood past the new width
// is on its byte too.
TEST_F(ScreenSizeTest, AResizeTo200ColumnsKeepsTheCursors) {
  Resizes({{{60, 200}}, {{24, 80}, {60, 200}}, {{100, 300}, {24, 80}}});
  Resizes({{{100, 300}, {24, 80}}, {{100, 300}}}, {25, 80});
}

// Pages of long lines on a wide screen move further than the nearness
// Goto works with: the page keys never overshoot back and forth (the start
// at 160 x 50 used to spin on its first positioning).
TEST_F(ScreenSizeTest, GotoOnWideScreensOfLongLinesLandsOnItsByte) {
  for (const auto& [s, full] : {std::pair{Size{50, 160}, false}, std::pair{Size{40, 120}, false},
                                std::pair{Size{40, 120}, true}, std::pair{Size{30, 100}, true}}) {
    Start(s);
    if (full) con->WhenIdle().Key('V');
    for (int i = 0; i < 3; ++i) con->WhenIdle().Key(key::PgDn);
    con->WhenIdle().Key(key::F8);
    for (char c : std::string("90000")) con->WhenIdle().Key(c);
    con->WhenIdle().Key(key::Enter);
    RunUntilWaiting();
    EXPECT_EQ(CursorOffset(g.core.ActiveFile), 90000) << SizeName(s) << (full ? " full" : "");
  }
}

// Screens whose page holds more bytes than a chunk of 80 x 25: each view
// on a file of long lines (250 bytes, cut at 200 columns, whole at 300)
// and on one of short lines, several of the screen's chunks long.
struct BigCase {
  Size size;
  bool full;
  bool longLines;
};

std::string CaseName(const BigCase& c) {
  return SizeName(c.size) + (c.full ? " full" : " split") + (c.longLines ? ", long lines" : ", short lines");
}

const BigCase BigCases[] = {
    {{60, 200}, false, true},  {{60, 200}, true, true},  {{60, 200}, false, false},  {{60, 200}, true, false},
    {{100, 300}, false, true}, {{100, 300}, true, true}, {{100, 300}, false, false}, {{100, 300}, true, false},
};

class BigScreenTest : public ScreenSizeTest {
 protected:
  // TOP and BOTTOM differ in their first byte and at Difference().
  void StartBig(const BigCase& c) {
    where = CaseName(c);
    chunk = ChunkSizeFor(c.size.rows, c.size.cols);
    std::string text;
    for (int i = 0; static_cast<int64_t>(text.size()) < 6 * chunk + 1234; ++i) {
      std::string line = "line " + std::to_string(i);
      while (c.longLines && line.size() < 249) line += " word" + std::to_string(i % 7);
      if (c.longLines) line.resize(249);
      text += line + "\n";
    }
    diff = 4 * chunk + 2345;
    while (text[static_cast<size_t>(diff - 1)] == ' ' || text[static_cast<size_t>(diff - 1)] == '\n') ++diff;
    std::string topFile = text, bottomFile = text;
    topFile[0] = 'T';
    bottomFile[0] = 'B';
    topFile[static_cast<size_t>(diff - 1)] = 'X';
    bottomFile[static_cast<size_t>(diff - 1)] = 'Y';
    Start(c.size, topFile, bottomFile);
    if (c.full) con->WhenIdle().Key('V');
  }
  void Goto(int64_t offset) {
    con->WhenIdle().Key(key::F8);
    for (char ch : std::to_string(offset)) con->WhenIdle().Key(ch);
    con->WhenIdle().Key(key::Enter);
  }
  // The pane of slot s is full, its lines are the file's bytes, and (unless
  // a marker stands on a byte) it shows them.
  ::testing::AssertionResult PaneHolds(int s, bool shown = true) const {
    const PaneState& p = g.text.pane[s];
    if (p.LastTextRow != p.PaneBottom) return ::testing::AssertionFailure() << "the page ends on row " << p.LastTextRow;
    if (auto ok = shown ? ViewMatches(s, *con) : ::testing::AssertionSuccess(); !ok) return ok;
    return WindowMatches(s, s == 0 ? topText : bottomText);
  }
  // PgDn from the page shown to the last, then PgUp back to the first: every
  // page is full and holds the file's bytes, and each moves on at most to
  // the line the page before ended with (PgUp: back at most to where the
  // one before started), so that no byte of the file is skipped.
  ::testing::AssertionResult PagesThroughTheFile(int s);

  std::string where;
  int64_t chunk = 0, diff = 0;
};

::testing::AssertionResult BigScreenTest::PagesThroughTheFile(int s) {
  const PaneState& p = g.text.pane[s];
  const FileSlot& f = g.text.slot[s];
  const int64_t length = static_cast<int64_t>((s == 0 ? topText : bottomText).size());
  const auto topOf = [&] { return LineOffset(s, p.ViewTopLine); };
  const auto bottomOf = [&] { return LineOffset(s, p.ViewBottomLine); };
  const auto endOfView = [&] { return bottomOf() + static_cast<int64_t>(g.text.LineTable[s][p.ViewBottomLine].size()); };
  for (int pages = 0; endOfView() <= length; ++pages) {
    const int64_t before = topOf(), lastShown = bottomOf();
    PaneStep(s, pane::PgDn);
    if (auto ok = PaneHolds(s); !ok) return ok << " after PgDn " << pages;
    if (topOf() <= before || topOf() > lastShown) {
      return ::testing::AssertionFailure() << "PgDn " << pages << " moves from " << before << " to " << topOf()
                                           << ", the page before ended at " << lastShown;
    }
    if (pages > 100000) return ::testing::AssertionFailure() << "PgDn never reaches the end";
  }
  if (!f.AtEndOfFile || p.ViewBottomLine != f.LastLine) return ::testing::AssertionFailure() << "the last page is not shown";
  for (int pages = 0; topOf() > 1; ++pages) {
    const int64_t firstShown = topOf();
    PaneStep(s, pane::PgUp);
    if (auto ok = PaneHolds(s); !ok) return ok << " after PgUp " << pages;
    if (topOf() >= firstShown || bottomOf() < firstShown) {
      return ::testing::AssertionFailure() << "PgUp " << pages << " moves from " << firstShown << " to " << topOf()
                                           << ", ending at " << bottomOf();
    }
    if (pages > 100000) return ::testing::AssertionFailure() << "PgUp never reaches the start";
  }
  return ::testing::AssertionSuccess();
}

// Right after the start the pane is full; the page keys go through the whole file and back.
TEST_F(BigScreenTest, TheFirstPageIsFullAndThePagesGoThroughTheFile) {
  for (const BigCase& c : BigCases) {
    StartBig(c);
    RunUntilWaiting();
    ASSERT_EQ(g.text.ChunkSize, chunk) << where;
    EXPECT_EQ(g.core.ActiveFile, 0) << where;
    EXPECT_EQ(CursorOffset(0), 1) << where;
    EXPECT_EQ(CursorOffset(1), 1) << where;
    EXPECT_TRUE(PaneHolds(0)) << where;
    if (!c.full) {
      EXPECT_TRUE(PaneHolds(1)) << where;
    }
    con->ResumeDrawing();
    EXPECT_TRUE(PagesThroughTheFile(0)) << where;
  }
}

// Goto lands on its byte ahead and behind, several chunks away; C stops at
// the difference several chunks on.
TEST_F(BigScreenTest, GotoAndCompareLandOnTheirBytes) {
  for (const BigCase& c : BigCases) {
    StartBig(c);
    const int64_t ahead = 3 * chunk + 777, behind = chunk + 4321;
    Goto(ahead);
    RunUntilWaiting();
    EXPECT_EQ(CursorOffset(0), ahead) << where;
    EXPECT_TRUE(PaneHolds(0, false)) << where;

    StartBig(c);
    con->WhenIdle().Key('C');
    RunUntilWaiting();
    EXPECT_EQ(CursorOffset(0), diff) << where;
    EXPECT_EQ(CursorOffset(1), diff) << where;
    EXPECT_TRUE(PaneHolds(g.core.ActiveFile, false)) << where;

    StartBig(c);
    con->WhenIdle().Key('C');
    Goto(behind);
    RunUntilWaiting();
    EXPECT_EQ(CursorOffset(0), behind) << where;
    EXPECT_EQ(CursorOffset(1), diff) << where;
    EXPECT_TRUE(PaneHolds(0, false)) << where;
  }
}

// A file of nothing but line ends fills the larger chunk with one line per
// byte: its windows are read to its end and back without error 98.
TEST_F(BigScreenTest, OneByteLinesNeverRaiseError98) {
  for (const bool full : {false, true}) {
    const Size s{100, 300};
    Start(s, std::string(3 * ChunkSizeFor(s.rows, s.cols) + 77, '\n'), "x" + std::string(1000, '\n'));
    if (full) con->WhenIdle().Key('V');
    con->WhenIdle().Key(key::CtrlEnd);
    RunUntilWaiting();
    const std::string view = full ? "full" : "split";
    ASSERT_FALSE(g.text.slot[0].FileName.empty()) << view;
    EXPECT_EQ(CursorOffset(0), static_cast<int64_t>(topText.size())) << view;
    con->ResumeDrawing();
    GoToFirstByte(0);
    const FileSlot& f = g.text.slot[0];
    int64_t reads = g.text.ChunkReads;
    for (int n = 0; n < 100000 && !f.FileName.empty() && !(f.AtEndOfFile && g.text.pane[0].ViewBottomLine == f.LastLine); ++n) {
      PaneStep(0, pane::PgDn);
    }
    ASSERT_FALSE(f.FileName.empty()) << view << ": dropped on the way down";
    EXPECT_GE(g.text.ChunkReads - reads, 3) << view;
    EXPECT_TRUE(PaneHolds(0)) << view;
    for (int n = 0; n < 100000 && !f.FileName.empty() && LineOffset(0, g.text.pane[0].ViewTopLine) > 1; ++n) {
      PaneStep(0, pane::PgUp);
    }
    ASSERT_FALSE(f.FileName.empty()) << view << ": dropped on the way up";
    EXPECT_TRUE(PaneHolds(0)) << view;
    EXPECT_FALSE(g.error.ErrorFlag) << view;
  }
}

void ScreenSizeTest::Resizes(const std::vector<std::vector<Size>>& lists, Size start) {
  auto run = [&](const std::vector<Size>& resizes) {
    Start(start);
    for (int i = 0; i < 5; ++i) con->WhenIdle().Key(key::Down);
    for (int i = 0; i < 30; ++i) con->WhenIdle().Key(key::Right);
    con->WhenIdle().Key('\t');
    for (int i = 0; i < 7; ++i) con->WhenIdle().Key(key::Down);
    for (const Size s : resizes) con->WhenIdle().ResizeTo(s.rows, s.cols);
    RunUntilWaiting();
  };
  run({});
  const int64_t topAt = CursorOffset(0), bottomAt = CursorOffset(1);
  const int active = g.core.ActiveFile;
  ASSERT_EQ(active, 1);
  ASSERT_GT(topAt, 400);
  for (const std::vector<Size>& resizes : lists) {
    run(resizes);
    const Size s = resizes.back();
    const std::string where = "after resizes to " + SizeName(s);
    ASSERT_EQ(g.screen.Rows, s.rows) << where;
    ASSERT_EQ(g.screen.Cols, s.cols) << where;
    EXPECT_EQ(CursorOffset(0), topAt) << where;
    EXPECT_EQ(CursorOffset(1), bottomAt) << where;
    EXPECT_EQ(g.core.ActiveFile, active) << where;
    ExpectSplitScreen(where);
  }
}

} // namespace
} // namespace dv
