// Pane navigation and rendering through the headless console: page keys,
// one-row scrolls, the wanted column, line ends, clicks, markers, and the
// view kept exact when the held text moves under it.
#include "text/pane.h"

#include <gtest/gtest.h>

#include <string>

#include "screen/screen.h"
#include "text/offsets.h"
#include "text/text_support.h"

namespace dv::test {
namespace {

// The width counts the characters before the line feed, so a line takes width + 1 bytes: 31 by
// default, 38 with a width of 37.
std::string NumberedLines(int count, int width = 30) {
  std::string s;
  for (int i = 0; i < count; ++i) {
    std::string line = "line " + std::to_string(i) + " ";
    line.resize(static_cast<size_t>(width), static_cast<char>('a' + i % 26));
    s += line + "\n";
  }
  return s;
}

class PaneTest : public TextTest {
 protected:
  PaneState& Pane(int s = 0) { return g.text.pane[s]; }
  int Step(int key) { return PaneStep(g.core.ActiveFile, key, pane::Normal); }
  // 1-based file offset of the first byte of held line i.
  int64_t LineStart(int i) {
    // A line's index changes when the window moves through the file, its file offset does not. The
    // tests therefore keep offsets across a step and compare those.
    int64_t at = WindowStart(g.core.ActiveFile);
    for (int k = 0; k < i; ++k) at += static_cast<int64_t>(g.text.LineTable[g.core.ActiveFile][k].size());
    return at;
  }
};

TEST_F(PaneTest, FiveLinesWithPageDownAndPageUp) {
  Open(0, "five.txt", "one\ntwo\nthree\nfour\nfive\n");
  // All five lines are on screen, so page down cannot scroll and goes to the last line, index 4 on
  // row 2 + 4 = 6. A second one must leave it there.
  EXPECT_EQ(Step(pane::PgDn), 4);
  EXPECT_EQ(Pane().CursorRow, 6);
  EXPECT_TRUE(ViewMatches(0, con));
  const std::string row6 = con.RowText(6);
  EXPECT_EQ(Step(pane::PgDn), 4);
  EXPECT_EQ(Pane().CursorRow, 6);
  EXPECT_EQ(con.RowText(6), row6);
  EXPECT_EQ(Step(pane::PgUp), 0);
  EXPECT_EQ(Pane().CursorRow, 2);
  EXPECT_TRUE(ViewMatches(0, con));
  EXPECT_EQ(con.Text(7, 1, 79), std::string(79, ' ')) << "rows after the text stay blank";
}

TEST_F(PaneTest, ScrollingOneRowMovesOnlyThePane) {
  Open(0, "many.txt", NumberedLines(100));
  // Marks around the TOP pane that a scroll must leave alone.
  PutRun(1, 1, '1', 80, 0x07);
  PutRun(13, 1, 'D', 80, 0x07);
  PutRun(14, 1, 'E', 80, 0x07);
  for (int row = 2; row <= 12; ++row) PutCell(row, 80, '|', 0x07);
  // The pane shows 11 lines on rows 2 to 12: ten steps bring the cursor to row 12, and the
  // eleventh scrolls the text by one. On the way back ten steps up reach row 2 and the eleventh
  // scrolls again.
  for (int i = 0; i < 10; ++i) Step(pane::Down);
  ASSERT_EQ(Pane().CursorRow, 12);
  Step(pane::Down);
  EXPECT_EQ(Pane().CursorRow, 12);
  EXPECT_EQ(Pane().ViewTopLine, 1);
  EXPECT_TRUE(ViewMatches(0, con));
  EXPECT_EQ(con.RowText(1), std::string(80, '1'));
  EXPECT_EQ(con.RowText(13), std::string(80, 'D'));
  EXPECT_EQ(con.RowText(14), std::string(80, 'E'));
  for (int row = 2; row <= 12; ++row) EXPECT_EQ(con.ReadCell(row, 80).ch, '|') << row;
  for (int i = 0; i < 11; ++i) Step(pane::Up);
  EXPECT_EQ(Pane().ViewTopLine, 0);
  EXPECT_TRUE(ViewMatches(0, con));
  EXPECT_EQ(con.RowText(13), std::string(80, 'D'));
}

TEST_F(PaneTest, TheWantedColumnSurvivesAShortLine) {
  Open(0, "cols.txt", std::string(70, 'a') + "\n" + std::string(10, 'b') + "\n" + std::string(70, 'c') + "\n");
  // From column 1, 49 steps reach column 50, which becomes the wanted column. The second line has
  // 11 bytes with its line feed, so the cursor is held at 11 there, but moving down leaves the
  // wanted column at 50.
  for (int i = 0; i < 49; ++i) Step(pane::Right);
  EXPECT_EQ(con.CursorCol(), 50);
  Step(pane::Down);
  EXPECT_EQ(con.CursorCol(), 11) << "the short line's line feed";
  EXPECT_EQ(con.CursorRow(), 3);
  Step(pane::Down);
  EXPECT_EQ(con.CursorCol(), 50);
  EXPECT_TRUE(con.CursorVisible());
  EXPECT_EQ(con.CursorFirstLine(), 1);
  EXPECT_EQ(con.CursorLastLine(), 10);
}

TEST_F(PaneTest, LeftAndRightCrossLineEnds) {
  Open(0, "ends.txt", "l0\nl1\nl2\nl3\nline4\r\nline5\n");
  for (int i = 0; i < 5; ++i) Step(pane::Down);
  ASSERT_EQ(Pane().CursorLine, 5);
  // The line before has 7 bytes with its CR LF, so going left from column 1 lands on column 7, the
  // LF, and not on the last letter.
  Step(pane::Left);
  EXPECT_EQ(Pane().CursorLine, 4);
  EXPECT_EQ(con.CursorCol(), 7);
  EXPECT_EQ(con.ReadCell(6, 7).ch, '\n') << "the line feed's glyph";
  Step(pane::Right);
  EXPECT_EQ(Pane().CursorLine, 5);
  EXPECT_EQ(con.CursorCol(), 1);
  Step(pane::Up);
  Step(pane::Home);
  Step(pane::End);
  EXPECT_EQ(con.CursorCol(), 7) << "End stops on the LF of CR LF";
  Step(pane::Home);
  EXPECT_EQ(con.CursorCol(), 1);
  // At the very start and the very end nothing moves.
  for (int i = 0; i < 4; ++i) Step(pane::Up);
  Step(pane::Left);
  EXPECT_EQ(Pane().CursorLine, 0);
  EXPECT_EQ(con.CursorCol(), 1);
  for (int i = 0; i < 5; ++i) Step(pane::Down);
  Step(pane::End);
  Step(pane::Right);
  EXPECT_EQ(Pane().CursorLine, 5);
  EXPECT_EQ(con.CursorCol(), 6);
}

TEST_F(PaneTest, AClickBelowAShortFileStopsOnTheLastLine) {
  Open(0, "three.txt", "first\nsecond\nthird\n");
  g.screen.PaneMode = pane::Normal;
  g.core.KeyCode = -499;
  MoveCursorTo(g.core.ActiveFile, 10, 4);
  EXPECT_EQ(Pane().CursorLine, 2);
  EXPECT_EQ(Pane().CursorRow, 4);
  EXPECT_EQ(con.CursorCol(), 4);
  EXPECT_EQ(Pane().WantedColumn, 4);
  EXPECT_EQ(g.core.KeyCode, -499);
  MoveCursorTo(g.core.ActiveFile, 2, 60);
  EXPECT_EQ(Pane().CursorLine, 0);
  EXPECT_EQ(con.CursorCol(), 6) << "clamped to the line";
  EXPECT_EQ(Pane().WantedColumn, 60);
}

TEST_F(PaneTest, MarkersBlinkAndABlankShowsAsABlock) {
  Open(0, "top.txt", "a b\n");
  Open(1, "bottom.txt", "xyz\n");
  g.core.ActiveFile = 0;
  Step(pane::Right);
  ShowBothMarkers();
  // In the split view ShowBothMarkers leaves the other file ACTIVE, so Step(0) below acts on
  // BOTTOM.
  EXPECT_EQ(g.core.ActiveFile, 1);
  EXPECT_EQ(con.ReadCell(2, 2).ch, pane::MarkerBlock);
  EXPECT_EQ(con.AttrAt(2, 2), g.screen.CursorLineAttr | 0x80);
  EXPECT_EQ(con.ReadCell(15, 1).ch, 'x');
  EXPECT_EQ(con.AttrAt(15, 1), g.screen.CursorLineAttr | 0x80);
  Step(0);
  EXPECT_EQ(con.AttrAt(15, 1), g.screen.CursorLineAttr) << "a normal step removes the blink";
  g.screen.FullView = true;
  ShowBothMarkers();
  EXPECT_EQ(g.core.ActiveFile, 1) << "the full view keeps the ACTIVE file";
}

TEST_F(PaneTest, AnEmptySlotIsABlankPane) {
  g.core.ActiveFile = 1;
  PaneStep(g.core.ActiveFile, 0, pane::Redraw);
  for (int key : {pane::Down, pane::PgDn, pane::Right, pane::End, pane::Up}) Step(key);
  EXPECT_EQ(Pane(1).CursorLine, 0);
  EXPECT_EQ(Pane(1).CursorColumn, 1);
  for (int row = 15; row <= 25; ++row) EXPECT_EQ(con.Text(row, 1, 79), std::string(79, ' '));
}

TEST_F(PaneTest, PageDownThroughChunksShowsEveryLineOnce) {
  const std::string file = NumberedLines(3000, 37);
  Open(0, "long.txt", file);
  // A full page moves by 10 lines, the bottom line becoming the top one, so 3000 lines take about
  // 300 pages. The remaining steps press on against the end of the file.
  for (int i = 0; i < 320; ++i) {
    const int64_t bottom = LineStart(Pane().ViewBottomLine);
    const bool end = g.text.slot[0].AtEndOfFile && Pane().ViewBottomLine == g.text.slot[0].LastLine;
    Step(pane::PgDn);
    ASSERT_TRUE(ViewMatches(0, con)) << i;
    ASSERT_TRUE(WindowMatches(0, file)) << i;
    // At the end of the file the view cannot move a full page, and a view that ends on the
    // window's last line may have been cut short there, so the check is left out in both cases.
    if (!end && Pane().ViewBottomLine != g.text.slot[0].LastLine) {
      ASSERT_EQ(LineStart(Pane().ViewTopLine), bottom) << "the old bottom line is the new top line, " << i;
    }
  }
  EXPECT_TRUE(g.text.slot[0].AtEndOfFile);
  for (int i = 0; i < 320; ++i) {
    const int64_t top = LineStart(Pane().ViewTopLine);
    const int vt = Pane().ViewTopLine;
    Step(pane::PgUp);
    ASSERT_TRUE(ViewMatches(0, con)) << i;
    ASSERT_TRUE(WindowMatches(0, file)) << i;
    // The page goes back without leaving a gap: a full page ends on the old
    // top line; a page cut short at the window's first line overlaps more.
    if (Pane().ViewTopLine > 0 || WindowStart(g.core.ActiveFile) > 1) {
      ASSERT_GE(LineStart(Pane().ViewBottomLine), top) << i;
      ASSERT_LT(LineStart(Pane().ViewTopLine), top) << i;
      // Only with ten lines held above the old top line can a view of 11 go back a full page and
      // end exactly on it.
      if (vt >= 10) {
        ASSERT_EQ(LineStart(Pane().ViewBottomLine), top) << i;
      }
    }
  }
  EXPECT_EQ(CursorOffset(g.core.ActiveFile), 1);
}

TEST_F(PaneTest, UpIntoTheTextBeforeKeepsTheCursorOnTheSameText) {
  const std::string file = NumberedLines(1000);
  Open(0, "up.txt", file);
  LoadNextChunk(g.core.ActiveFile);
  LoadNextChunk(g.core.ActiveFile);
  PaneStep(g.core.ActiveFile, 0, pane::Redraw);
  // The loads must have moved the window off the start of the file, or there would be no earlier
  // text for Up to fetch.
  ASSERT_GT(WindowStart(g.core.ActiveFile), 1);
  Step(pane::Down);
  const int64_t line0 = LineStart(0), line1 = LineStart(1);
  ASSERT_EQ(Pane().CursorRow, 3);
  ASSERT_EQ(CursorOffset(g.core.ActiveFile), line1);
  Step(pane::Up);
  EXPECT_EQ(Pane().CursorRow, 2);
  EXPECT_EQ(CursorOffset(g.core.ActiveFile), line0) << "the cursor moved up one line of text";
  EXPECT_TRUE(ViewMatches(0, con));
  EXPECT_TRUE(WindowMatches(0, file));
  Step(pane::Up);
  EXPECT_EQ(Pane().CursorRow, 2);
  // line0 counts from 1, so index line0 - 2 is the byte before that line. A line feed there means
  // that line0 starts a whole line and that the one above starts 31 bytes earlier.
  EXPECT_EQ(file[static_cast<size_t>(line0 - 2)], '\n') << "still one line further up";
  EXPECT_EQ(CursorOffset(g.core.ActiveFile) + 31, line0);
  EXPECT_TRUE(ViewMatches(0, con));
}

TEST_F(PaneTest, DownIntoTheNextChunkWithTheLastLineOnScreenKeepsTheViewExact) {
  const std::string file = NumberedLines(1000, 37);
  Open(0, "down.txt", file);
  // A view that shows the held text's last (cut) line, with the cursor above it.
  const int last = g.text.slot[0].LastLine;
  PaneState& p = Pane();
  p.ViewTopLine = last - 10;
  p.ViewBottomLine = last;
  p.LastTextRow = 12;
  p.CursorLine = last - 2;
  p.CursorRow = 10;
  // The fields were set without a redraw, so the cells have to be drawn to match them. The
  // ViewMatches below confirms this before the first step.
  for (int row = 2; row <= 12; ++row) {
    const int i = p.ViewTopLine + row - 2;
    PutRun(row, 1, ' ', 79, g.screen.PaneTextAttr);
    SetCursor(row, 1);
    PutText(g.text.LineTable[0][i], i == p.CursorLine ? g.screen.CursorLineAttr : g.screen.PaneTextAttr);
  }
  ASSERT_TRUE(ViewMatches(0, con));
  const int64_t cutLine = LineStart(last);
  // The second step reaches the cut line, whose remaining bytes have to come from the next chunk.
  // Line indices may shift with that load, so the places are compared as file offsets.
  Step(pane::Down);
  Step(pane::Down);
  EXPECT_EQ(CursorOffset(g.core.ActiveFile), cutLine);
  EXPECT_EQ(p.CursorRow, 12);
  EXPECT_TRUE(ViewMatches(0, con)) << "the cut line shows whole";
  EXPECT_TRUE(WindowMatches(0, file));
  Step(pane::Down);
  EXPECT_EQ(CursorOffset(g.core.ActiveFile), cutLine + 38);
  EXPECT_TRUE(ViewMatches(0, con));
}

} // namespace
} // namespace dv::test
