// Screen primitives: text at the cursor, boxes, saved rows, key hints, scheme.
#include <gtest/gtest.h>

#include <string>

#include "screen/screen.h"
#include "text/status.h"
#include "support/fixture.h"

namespace dv {
namespace {

using test::ScreenTest;

// Drives the screen calls on a headless console and reads characters, attributes and cursor back
// from it. The calls share the state g and the console con, which the base fixture sets up in the
// colour scheme, so order matters inside a test: a save must precede its restore, and a toggle
// acts on the scheme that the previous one left. Rows and columns count from 1, except the columns
// given to HighlightCells, which count from 0.
class PrimitivesTest : public ScreenTest {
 protected:
  void Write(int row, int col, const std::string& text, int attr) {
    SetCursor(row, col);
    PutText(text, attr);
  }
  // One character per cell: 'H' where the cell has HintAttr, '.' elsewhere.
  std::string HintMap(int row, int from, int n) {
    std::string map;
    // The map depends on HintAttr at the time of the call, so the text must first be painted in
    // another attribute, such as 0x5B against the colour scheme's 0x5F.
    for (int c = from; c < from + n; ++c) map += con.AttrAt(row, c) == g.screen.HintAttr ? 'H' : '.';
    return map;
  }
};

TEST_F(PrimitivesTest, PutTextWritesAtTheCursorAndLeavesItThere) {
  SetCursor(5, 10, true);
  PutText("abc", 0x1F);
  EXPECT_EQ(con.Text(5, 10, 3), "abc");
  EXPECT_EQ(con.AttrAt(5, 11), 0x1F);
  EXPECT_EQ(con.CursorRow(), 5);
  EXPECT_EQ(con.CursorCol(), 10);
  EXPECT_TRUE(con.CursorVisible());
  PutText("", 0x70); // writes nothing
  EXPECT_EQ(con.AttrAt(5, 10), 0x1F);
}

TEST_F(PrimitivesTest, PutTextRunsOnToTheNextRowAndIsDroppedPastTheScreen) {
  // 85 characters from column 1 fill the 80 cells of row 3 and leave 5 for row 4. Further down, 3
  // of the 6 characters fit from column 78 of row 25 and the rest must vanish.
  Write(3, 1, std::string(85, 'x'), 0x5B);
  EXPECT_EQ(con.RowText(3), std::string(80, 'x'));
  EXPECT_EQ(con.Text(4, 1, 6), "xxxxx ");
  Write(25, 78, "123456", 0x5B);
  EXPECT_EQ(con.Text(25, 78, 3), "123");
  EXPECT_EQ(con.Text(1, 1, 3), "   "); // nothing wrapped round to the top
}

TEST_F(PrimitivesTest, ControlBytesAreKeptAsCharacters) {
  Write(2, 1, std::string("\r\n\t\x00\xFF", 5), 0x07);
  EXPECT_EQ(con.Text(2, 1, 5), std::string("\r\n\t\x00\xFF", 5));
}

TEST_F(PrimitivesTest, BorderDrawsABoxAndClearsItsInside) {
  // The row of '#' shows where the clearing stops: columns 21 to 24 turn blank, while 19 and 26
  // keep their '#'.
  Write(9, 1, std::string(80, '#'), 0x07);
  SetCursor(1, 1, true);
  DrawBorder(8, 20, 11, 25, 0x70);
  EXPECT_EQ(con.Text(8, 20, 6), "\xDA\xC4\xC4\xC4\xC4\xBF");
  EXPECT_EQ(con.Text(9, 19, 8), "#\xB3    \xB3#");
  EXPECT_EQ(con.Text(11, 20, 6), "\xC0\xC4\xC4\xC4\xC4\xD9");
  EXPECT_EQ(con.AttrAt(9, 22), 0x70);
  EXPECT_FALSE(con.CursorVisible());
}

TEST_F(PrimitivesTest, DegenerateBoxes) {
  DrawBorder(3, 10, 6, 11, 0x70); // corners only, no line between them
  EXPECT_EQ(con.Text(3, 10, 3), "\xDA\xBF ");
  EXPECT_EQ(con.Text(4, 10, 3), "\xB3\xB3 ");
  EXPECT_EQ(con.Text(6, 10, 3), "\xC0\xD9 ");
  DrawBorder(10, 1, 11, 4, 0x70); // no middle rows
  EXPECT_EQ(con.Text(10, 1, 4), "\xDA\xC4\xC4\xBF");
  EXPECT_EQ(con.Text(11, 1, 4), "\xC0\xC4\xC4\xD9");
}

// In these cases mode 0 marks just the angle brackets, -1 also marks capitals, '?' and '@' but not
// '[', and -2 marks a bracketed label whole. A label joined to the one before it differs under -2:
// in " <File><Options>" the first is marked whole, the second only at its closing bracket.
TEST_F(PrimitivesTest, HiliterModes) {
  struct Case {
    const char* text;
    int mode;
    const char* hints;
  } cases[] = {
      {"<Compare>", -1, "HH......H"},
      {"<Compare>", 0, "H.......H"},
      {"<F1> Help", -2, "HHHH....."},
      {" <File><Options>", -2, ".HHHHHH........H"},
      {" <File><Options>", 0, ".H....HH.......H"},
      {"a?@Z[>b", -1, ".HHH.H."},
      {"<A><B>", -2, "HHH..H"}, {"a><b>", -2, ".HH.H"},
  };
  for (const Case& c : cases) {
    const int n = static_cast<int>(std::string(c.text).size());
    // Blanking the row first removes the hints and any longer text of the case before.
    Write(4, 1, std::string(80, ' '), 0x5B);
    Write(4, 1, c.text, 0x5B);
    HighlightCells(4, 0, 4, n - 1, c.mode);
    EXPECT_EQ(HintMap(4, 1, n), c.hints) << c.text << " mode " << c.mode;
    EXPECT_EQ(con.Text(4, 1, n), c.text);
  }
}

TEST_F(PrimitivesTest, HiliterKeepsToItsRectangle) {
  for (int row = 5; row <= 7; ++row) Write(row, 1, "<a> <b> <c>", 0x5B);
  // Columns 4 to 6 counted from 0 are cells 5 to 7, exactly the "<b>" of row 6.
  HighlightCells(6, 4, 6, 6, 0);
  EXPECT_EQ(HintMap(5, 1, 11), "...........");
  EXPECT_EQ(HintMap(6, 1, 11), "....H.H....");
  EXPECT_EQ(HintMap(7, 1, 11), "...........");
}

TEST_F(PrimitivesTest, NestedSavesRestoreInReverseOrder) {
  for (int row = 1; row <= 25; ++row) Write(row, 1, std::string(80, static_cast<char>('A' + row - 1)), 0x07);
  ASSERT_TRUE(SaveRows(8, 11));
  DrawBorder(8, 21, 11, 58, 0x5B);
  // This save overlaps the first in rows 10 and 11, so it holds the lower part of the outer box.
  // Rows put back in the other order would end with remains of that box in 10 and 11.
  ASSERT_TRUE(SaveRows(10, 16));
  DrawBorder(10, 20, 16, 61, 0x70);
  EXPECT_FALSE(SaveRows(1, 1)); // a third level is refused
  RestoreRows(10, 16);
  EXPECT_EQ(con.Text(9, 21, 1), "\xB3");  // the outer box is intact
  EXPECT_EQ(con.Text(11, 21, 1), "\xC0");
  EXPECT_EQ(con.RowText(12), std::string(80, 'L'));
  EXPECT_EQ(con.RowText(16), std::string(80, 'P'));
  RestoreRows(8, 11);
  for (int row = 8; row <= 16; ++row) {
    EXPECT_EQ(con.RowText(row), std::string(80, static_cast<char>('A' + row - 1))) << row;
    EXPECT_EQ(con.AttrAt(row, 30), 0x07);
  }
  RestoreRows(8, 11); // nothing saved: nothing changes
  EXPECT_EQ(con.RowText(9), std::string(80, 'I'));
  ASSERT_TRUE(SaveRows(1, 2)); // both buffers are free again
  ASSERT_TRUE(SaveRows(3, 4));
}

TEST_F(PrimitivesTest, SchemeVariants) {
  struct Expected {
    bool bw;
    int frame, pane, cursorLine, menuTitle, hint, screenMask;
  } variants[] = {{false, 0x5B, 0x1F, 0x1C, 0x75, 0x5F, 0x0FFF}, {true, 0x70, 0x07, 0x0F, 0x0F, 0x7F, 0xFFFF}};
  g.input.MousePresent = true;
  for (const Expected& v : variants) {
    LoadColourScheme(v.bw);
    EXPECT_EQ(g.screen.BlackAndWhite, v.bw);
    EXPECT_EQ(g.screen.FrameAttr, v.frame);
    EXPECT_EQ(g.screen.PaneTextAttr, v.pane);
    EXPECT_EQ(g.screen.CursorLineAttr, v.cursorLine);
    EXPECT_EQ(g.screen.MenuTitleAttr, v.menuTitle);
    EXPECT_EQ(g.screen.HintAttr, v.hint);
    EXPECT_EQ(con.ScreenMask(), v.screenMask);
    EXPECT_EQ(con.CursorMask(), 0x7700);
  }
}

TEST_F(PrimitivesTest, ToggleTwiceRestoresTheSchemeAndDrawsRowOne) {
  const ScreenState before = g.screen;
  ToggleColourScheme();
  EXPECT_TRUE(g.screen.BlackAndWhite);
  EXPECT_EQ(con.AttrAt(1, 2), 0x7F); // the "<" of "<File>" is a hint
  EXPECT_EQ(con.AttrAt(1, 3), 0x70);
  ToggleColourScheme();
  EXPECT_EQ(g.screen.BlackAndWhite, before.BlackAndWhite);
  EXPECT_EQ(g.screen.FrameAttr, before.FrameAttr);
  EXPECT_EQ(g.screen.HintAttr, before.HintAttr);
  EXPECT_EQ(g.screen.CursorLineAttr, before.CursorLineAttr);
  EXPECT_EQ(con.Text(1, 1, 16), " <File><Options>");
  EXPECT_EQ(con.Text(1, 35, 3), "OFF");
}

TEST_F(PrimitivesTest, FirstToggleFollowsTheDisplayClass) {
  // Start-up sets the flag to the opposite of the wanted scheme, then toggles.
  for (bool colourDisplay : {true, false}) {
    g = State{};
    // For a colour display the flag goes from true to false and the frame becomes 0x5B; otherwise
    // it goes from false to true and the frame becomes 0x70.
    g.screen.BlackAndWhite = colourDisplay;
    ToggleColourScheme();
    EXPECT_EQ(g.screen.FrameAttr, colourDisplay ? 0x5B : 0x70);
  }
}

} // namespace
} // namespace dv
