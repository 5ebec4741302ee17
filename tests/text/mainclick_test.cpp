// The main screen's mouse through the headless console: title and hint
// clicks, clicks in the panes, the scroll bars, the BOTH buttons, the right
// button, the auto-repeat of a held button and the thumb drag.
#include "text/mainclick.h"

#include <gtest/gtest.h>

#include <string>

#include "text/pane.h"
#include "screen/screen.h"
#include "screen/frame.h"
#include "text/status.h"
#include "text/offsets.h"
#include "text/text_support.h"

namespace dv::test {
namespace {

// count lines of width - 1 characters and a line feed; line `shortLine` is "ab".
std::string Lines(int count, int width, int shortLine = -1) {
  std::string s;
  for (int i = 0; i < count; ++i) {
    std::string line = i == shortLine ? "ab" : "L" + std::to_string(i) + " ";
    // resize pads or cuts to width - 1 characters, so with its line feed a full line takes exactly
    // width bytes and, without a short line, line i starts i * width bytes into the file. The
    // thumb tests rely on this.
    if (i != shortLine) line.resize(static_cast<size_t>(width - 1), static_cast<char>('a' + i % 26));
    s += line + "\n";
  }
  return s;
}

class MainClickTest : public TextTest {
 protected:
  void SetUp() override {
    TextTest::SetUp();
    Start(Lines(40, 30), Lines(40, 30, 2));
  }
  // Both files loaded, TOP ACTIVE, the frame drawn.
  void Start(const std::string& top, const std::string& bottom) {
    // Tests call Start again for each case. A new State drops the files and cursors of the case
    // before, so the mouse flag and the colours have to be set again before the frame is drawn.
    g = State{};
    g.input.MousePresent = true;
    LoadColourScheme(false);
    Open(0, "top.txt", top);
    Open(1, "bottom.txt", bottom);
    // Open makes its slot ACTIVE, so BOTTOM would stay ACTIVE without this.
    g.core.ActiveFile = 0;
    DrawFrame();
  }
  // Both cursors on line 15, the views on lines 10 to 20.
  void ToLineFifteen() {
    for (int slot : {1, 0}) {
      g.core.ActiveFile = slot;
      PaneStep(g.core.ActiveFile, pane::PgDn, pane::Normal);
      for (int i = 0; i < 5; ++i) PaneStep(g.core.ActiveFile, pane::Down, pane::Normal);
    }
  }
  // Polls as the main loop does until the script is used up, and once more.
  void RunPolls() {
    while (!con.ScriptDone()) MainScreenClick();
    MainScreenClick();
  }
  void ClickAt(int row, int col, int button = plat::MouseLeft) {
    con.Click(row, col, button);
    RunPolls();
  }
  int Line(int slot) const { return g.text.pane[slot].CursorLine; }
  bool MarkerBlinks(int slot) const {
    const PaneState& p = g.text.pane[slot];
    return (con.AttrAt(p.CursorRow, p.CursorColumn) & 0x80) != 0;
  }
};

TEST_F(MainClickTest, RowOneCellsStandForTheirKeys) {
  struct Case {
    // F and O come with AltDown 1, C and ? with 0. Columns 7, 30 and 74 belong to no key; a click
    // there is used up and KeyCode says only MouseHandled.
    int col, key, alt;
  } cases[] = {{3, 'F', 1},  {6, 'F', 1},  {9, 'O', 1},  {15, 'O', 1}, {18, 'C', 0}, {26, 'C', 0},
               {70, '?', 0}, {73, '?', 0}, {7, key::MouseHandled, 0}, {30, key::MouseHandled, 0},
               {74, key::MouseHandled, 0}};
  for (const Case& c : cases) {
    g.core.KeyCode = 0;
    g.core.AltDown = 0;
    ClickAt(1, c.col);
    EXPECT_EQ(g.core.KeyCode, c.key) << "column " << c.col;
    EXPECT_EQ(g.core.AltDown, c.alt) << "column " << c.col;
    EXPECT_EQ(g.core.ActiveFile, 0);
    EXPECT_EQ(g.screen.PaneMode, pane::Normal);
  }
}

TEST_F(MainClickTest, AClickInTheOtherPaneMakesItActiveWithTheCursorOnTheCell) {
  ClickAt(18, 12);
  EXPECT_EQ(g.core.ActiveFile, 1);
  EXPECT_EQ(Line(1), 3);
  EXPECT_EQ(g.text.pane[1].CursorColumn, 12);
  EXPECT_EQ(g.core.KeyCode, key::MouseHandled);
  EXPECT_EQ(Line(0), 0) << "the TOP file stays where it was";

  ClickAt(17, 40); // line 2 is "ab\n": the cursor goes to its end
  EXPECT_EQ(Line(1), 2);
  EXPECT_EQ(g.text.pane[1].CursorColumn, 3);

  ClickAt(5, 20);
  EXPECT_EQ(g.core.ActiveFile, 0);
  EXPECT_EQ(Line(0), 3);
  EXPECT_EQ(g.text.pane[0].CursorColumn, 20);
}

TEST_F(MainClickTest, ColumnEightyActsOnTheScrollBarOfTheClickedHalf) {
  // Thumbs of TOP on row 5 and BOTTOM on row 18; both cursors on line 15.
  struct Case {
    int active, row, activeAfter, line;
  } cases[] = {
      {0, 1, 0, 14},  {0, 12, 0, 16}, {0, 14, 1, 14}, {0, 25, 1, 16}, {0, 9, 0, 20},  {0, 3, 0, 0},
      {0, 13, 0, 20}, {1, 13, 1, 0},  {1, 1, 0, 14},  {1, 20, 1, 20}, {1, 16, 1, 0}, {1, 12, 0, 16},
  };
  for (const Case& c : cases) {
    Start(Lines(40, 30), Lines(40, 30));
    ToLineFifteen();
    // The thumbs are set by hand after the moves, so that the rows above and below them are known
    // whatever share of the file the cursor has reached.
    g.text.pane[0].ThumbRow = 5;
    g.text.pane[1].ThumbRow = 18;
    g.core.ActiveFile = c.active;
    ClickAt(c.row, 80);
    EXPECT_EQ(g.core.ActiveFile, c.activeAfter) << "row " << c.row << " from " << c.active;
    EXPECT_EQ(Line(c.activeAfter), c.line) << "row " << c.row << " from " << c.active;
    EXPECT_EQ(Line(1 - c.activeAfter), 15) << "row " << c.row << ": the other file stays";
    EXPECT_EQ(g.core.KeyCode, key::MouseHandled);
  }
}

TEST_F(MainClickTest, TheBothButtonsMoveBothFiles) {
  // Row 14 belongs to the BOTTOM half: a click there with TOP ACTIVE leaves BOTTOM ACTIVE.
  struct Case {
    int active, row, col, line, activeAfter;
  } cases[] = {{0, 13, 40, 14, 0}, {0, 14, 49, 14, 1}, {0, 13, 51, 0, 0},  {0, 13, 59, 0, 0},
               {0, 14, 61, 16, 1}, {0, 13, 69, 16, 0}, {0, 14, 71, 20, 1}, {0, 13, 79, 20, 0},
               {1, 13, 65, 16, 1}, {1, 14, 45, 14, 1}};
  for (const Case& c : cases) {
    Start(Lines(40, 30), Lines(40, 30));
    ToLineFifteen();
    g.core.ActiveFile = c.active;
    ClickAt(c.row, c.col);
    EXPECT_EQ(Line(0), c.line) << c.row << "/" << c.col;
    EXPECT_EQ(Line(1), c.line) << c.row << "/" << c.col;
    EXPECT_EQ(g.core.ActiveFile, c.activeAfter) << c.row << "/" << c.col;
    EXPECT_TRUE(MarkerBlinks(0) && MarkerBlinks(1)) << c.row << "/" << c.col;
    EXPECT_EQ(g.core.KeyCode, key::MouseHandled);
  }
}

TEST_F(MainClickTest, StatusRowsOutsideTheButtonsOnlyRedrawTheMarkers) {
  // Row 13 never switches; row 14 with the TOP file ACTIVE makes BOTTOM ACTIVE.
  struct Case {
    int active, row, col, activeAfter;
  } cases[] = {{0, 13, 50, 0}, {0, 13, 5, 0},  {1, 13, 60, 1}, {1, 13, 30, 1},
               {0, 14, 60, 1}, {0, 14, 5, 1},  {1, 14, 70, 1}, {1, 14, 20, 1}};
  for (const Case& c : cases) {
    Start(Lines(40, 30), Lines(40, 30));
    ToLineFifteen();
    g.core.ActiveFile = c.active;
    ClickAt(c.row, c.col);
    EXPECT_EQ(g.core.ActiveFile, c.activeAfter) << c.row << "/" << c.col << " from " << c.active;
    EXPECT_EQ(Line(0), 15);
    EXPECT_EQ(Line(1), 15);
    EXPECT_TRUE(MarkerBlinks(0) && MarkerBlinks(1)) << c.row << "/" << c.col;
  }
}

TEST_F(MainClickTest, TheRightButtonSwitchesFilesOnlyInTheSplitView) {
  // Both clicks in the split view land in the pane that is ACTIVE and switch away from it, so the
  // right button does not pick the file under the pointer as the left one does.
  ClickAt(5, 5, plat::MouseRight);
  EXPECT_EQ(g.core.ActiveFile, 1);
  EXPECT_EQ(Line(0), 0) << "the right button moves no cursor";
  ClickAt(20, 5, plat::MouseRight);
  EXPECT_EQ(g.core.ActiveFile, 0);

  g.screen.FullView = true;
  SwitchView();
  ClickAt(5, 5, plat::MouseRight);
  EXPECT_EQ(g.core.ActiveFile, 0);
  EXPECT_TRUE(MarkerBlinks(0));
}

TEST_F(MainClickTest, AHeldRightButtonSwitchesOncePerPress) {
  con.Press(5, 5, plat::MouseRight).WaitTicks(40).Release(5, 5, plat::MouseRight);
  int switches = 0;
  while (!con.ScriptDone()) {
    const int before = g.core.ActiveFile;
    MainScreenClick();
    // Switches are counted on each poll, since the ACTIVE file at the end cannot tell one switch
    // from three.
    switches += g.core.ActiveFile != before;
  }
  EXPECT_EQ(switches, 1);
  EXPECT_EQ(g.core.ActiveFile, 1);
}

TEST_F(MainClickTest, TheWheelScrollsTheFileUnderThePointer) {
  struct Case {
    // One notch moves the cursor three lines, a positive count down: 15 becomes 18 after 1 and 9
    // after -2. Without Shift the row picks the file, though TOP is ACTIVE throughout.
    int row, notches;
    bool shift;
    int top, bottom; // cursor lines after it, from line 15 in both
  } cases[] = {
      {5, 1, false, 18, 15},  {5, -2, false, 9, 15}, {20, 2, false, 15, 21},
      {20, -1, true, 12, 12}, // Shift: both files
      {1, 1, false, 15, 15},  {13, 1, false, 15, 15}, {14, -1, false, 15, 15}, // row 1, the status rows
  };
  for (const Case& c : cases) {
    Start(Lines(40, 30), Lines(40, 30));
    ToLineFifteen();
    g.core.ActiveFile = 0;
    con.Wheel(c.row, 30, c.notches, c.shift);
    RunPolls();
    EXPECT_EQ(Line(0), c.top) << c.row << "/" << c.notches;
    EXPECT_EQ(Line(1), c.bottom) << c.row << "/" << c.notches;
    EXPECT_EQ(g.core.ActiveFile, 0) << "the wheel leaves the ACTIVE file as it was";
  }
}

TEST_F(MainClickTest, AWheelTurnedWhileNobodyAsksIsDropped) {
  ToLineFifteen();
  con.Wheel(20, 30, 2);
  while (!con.ScriptDone()) plat::Con().ReadKey(); // a box that reads keys only
  for (int i = 0; i < plat::WheelTally::KeyReadsKept; ++i) plat::Con().ReadKey();
  MainScreenClick();
  EXPECT_EQ(Line(1), 15);
}

TEST_F(MainClickTest, InTheFullViewTheStatusRowsArePartOfThePane) {
  g.screen.FullView = true;
  SwitchView();
  ClickAt(14, 8);
  EXPECT_EQ(g.core.ActiveFile, 0);
  EXPECT_EQ(Line(0), 12);
  EXPECT_EQ(g.text.pane[0].CursorColumn, 8);
}

TEST_F(MainClickTest, QuickEditKeepsItsFileActive) {
  g.core.EditMode = true;
  ClickAt(18, 4);
  EXPECT_EQ(g.core.ActiveFile, 0);
  EXPECT_EQ(Line(1), 3) << "the click itself still moved the BOTTOM cursor";
}

TEST_F(MainClickTest, AShortClickActsOnceAHeldButtonRepeatsAfterThePause) {
  ToLineFifteen();
  con.Press(13, 65).WaitTicks(2).Release(13, 65);
  // A hold of two ticks is over before the repeat begins, so twelve polls move the files by one
  // line only.
  for (int i = 0; i < 12; ++i) MainScreenClick();
  EXPECT_EQ(Line(0), 16);
  EXPECT_EQ(Line(1), 16);

  con.Press(13, 65).WaitTicks(40).Release(13, 65);
  MainScreenClick();
  EXPECT_EQ(Line(0), 17) << "the press acts at once";
  // The pause is spent inside the second poll, so it is measured on the console's clock and not by
  // counting polls.
  const int64_t before = con.Ticks();
  MainScreenClick();
  EXPECT_EQ(Line(0), 17) << "the second poll pauses";
  EXPECT_GE(con.Ticks() - before, RepeatPauseTicks);
  MainScreenClick();
  MainScreenClick();
  EXPECT_EQ(Line(0), 19) << "then every poll repeats";
  EXPECT_EQ(Line(1), 19);
  while (!con.ScriptDone()) MainScreenClick();
  const int held = Line(0);
  for (int i = 0; i < 5; ++i) MainScreenClick();
  EXPECT_EQ(Line(0), held) << "nothing after the release";
  EXPECT_EQ(g.input.HoldCount, 0);
}

TEST_F(MainClickTest, WithoutAMouseNothingHappens) {
  g.input.MousePresent = false;
  g.core.KeyCode = 'x';
  con.Press(1, 4);
  MainScreenClick();
  MainScreenClick();
  EXPECT_EQ(g.core.KeyCode, 'x');
  EXPECT_EQ(g.core.AltDown, 0);
}

class ThumbTest : public MainClickTest {
 protected:
  static constexpr int64_t Length = 100'000;
  void SetUp() override {
    TextTest::SetUp();
    Start(Lines(2000, 50), Lines(40, 30)); // 2000 lines of 50 bytes
  }
  // The cursor on an offset of the TOP file and the thumb where the status refresh puts it.
  void PlaceAt(int64_t offset) {
    g.core.ActiveFile = 0;
    GoToOffset(g.core.ActiveFile, offset);
    StatusRefresh();
    ASSERT_EQ(g.core.ActiveFile, 0);
  }
  // Where a key on the TOP pane would leave the cursor, the state untouched.
  int64_t OffsetAfterKey(int key) {
    // The step is really carried out and g is put back from the copy afterwards. Cells the step
    // drew on the console are not put back.
    const State before = g;
    PaneStep(g.core.ActiveFile, key, pane::Normal);
    const int64_t at = CursorOffset(g.core.ActiveFile);
    g = before;
    return at;
  }
};

TEST_F(ThumbTest, DraggingTheThumbShowsItsShareOfTheFile) {
  struct Case {
    int to;
    // A row stands for row - 2 tenths of the file, 10'000 bytes each: row 7 gives 50'000, row 10
    // gives 80'000. Row 11 and a pointer far below it give the last byte. The drag to row 3 passes
    // row 4 first, so the row of the release counts and not the lowest one reached.
    int64_t offset;
  } cases[] = {{7, 50'000}, {11, Length}, {20, Length}, {3, 10'000}, {10, 80'000}};
  for (const Case& c : cases) {
    PlaceAt(1);
    ASSERT_EQ(g.text.pane[0].ThumbRow, 2);
    con.Press(2, 80).MoveTo(4, 80).MoveTo(c.to, 80).Release(c.to, 80);
    RunPolls();
    EXPECT_EQ(g.core.ActiveFile, 0);
    EXPECT_EQ(CursorOffset(g.core.ActiveFile), c.offset) << "dropped on row " << c.to;
    EXPECT_EQ(g.core.KeyCode, key::MouseHandled);
  }
}

TEST_F(ThumbTest, AKeyDropsAThumbWhoseReleaseNeverComes) {
  PlaceAt(1);
  // No release is queued, so a drag that waited only for the button would not return. The thumb
  // drops on row 7, and KeyCode does not carry the 'x'.
  con.Press(2, 80).MoveTo(7, 80).Key('x');
  MainScreenClick(); // returns: the drag ends at the key
  EXPECT_EQ(CursorOffset(g.core.ActiveFile), 50'000);
  EXPECT_EQ(g.core.KeyCode, key::MouseHandled);
}

TEST_F(ThumbTest, ClickingTheThumbOnItsFirstOrLastRowPages) {
  PlaceAt(5001);
  ASSERT_EQ(g.text.pane[0].ThumbRow, 2);
  int64_t expect = OffsetAfterKey(pane::PgUp);
  // If a page up ended on offset 1 too, the check could not tell it from a jump to the start. The
  // same goes for Length further down.
  ASSERT_NE(expect, 1);
  ClickAt(2, 80);
  EXPECT_EQ(CursorOffset(g.core.ActiveFile), expect);

  PlaceAt(95'001);
  ASSERT_EQ(g.text.pane[0].ThumbRow, 11);
  expect = OffsetAfterKey(pane::PgDn);
  ASSERT_NE(expect, Length);
  ClickAt(11, 80);
  EXPECT_EQ(CursorOffset(g.core.ActiveFile), expect);
}

TEST_F(ThumbTest, ClickingTheThumbElsewhereJumpsToItsRow) {
  // 62'001 lies between six and seven tenths of the file, which puts the thumb on row 8. The click
  // goes to (8 - 2) * 10'000 = 60'000, the offset that row stands for, and so moves the cursor
  // back.
  PlaceAt(62'001);
  ASSERT_EQ(g.text.pane[0].ThumbRow, 8);
  ClickAt(8, 80);
  EXPECT_EQ(CursorOffset(g.core.ActiveFile), 60'000);
}

} // namespace
} // namespace dv::test
