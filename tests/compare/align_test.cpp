// Align: the walk of both cursors through their paragraphs, a key stopping
// it, and A in the command table, which compares afterwards.
#include "compare/align.h"

#include <gtest/gtest.h>

#include <string>
#include <cstdio>
#include <utility>

#include "app/commands.h"
#include "compare/compare_files.h"
#include "text/status.h"

namespace dv::test {
namespace {

class AlignTest : public TwoFilesTest {};

// No blanks, so that a long file line is cut into display lines of 79 bytes.
std::string Paragraph(char c, int rows) { return std::string(static_cast<size_t>(rows) * 79 - 10, c) + "\n"; }

TEST_F(AlignTest, WalksThroughParagraphsToTheirLineEnds) {
  struct Case {
    const char* what;
    std::string top, bottom;
    std::pair<int64_t, int64_t> from, to;
    std::pair<int, int> lines; // the cursor lines afterwards
  } cases[] = {
      {"CR LF lines", "abc\r\nsame\n", "xyzw\r\nsame\n", {2, 3}, {5, 6}, {0, 0}},
      {"three rows against one", Paragraph('a', 3) + "end\n", "short\nend\n", {100, 3}, {3 * 79 - 9, 6}, {2, 0}},
      {"one row against three", "short\nend\n", Paragraph('b', 3) + "end\n", {1, 1}, {6, 3 * 79 - 9}, {0, 2}},
      {"the lines become equal", Paragraph('a', 2) + "end\n", std::string(79, 'b') + std::string(69, 'a') + "\nend\n",
       {5, 5}, {80, 80}, {1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Reset();
    Files(c.top, c.bottom);
    Place(c.from.first, c.from.second);
    AlignFiles();
    EXPECT_EQ(Cursors(), c.to);
    EXPECT_EQ((std::pair<int, int>{g.text.pane[0].CursorLine, g.text.pane[1].CursorLine}), c.lines);
  }
}

TEST_F(AlignTest, AKeyStopsTheWalkAfterItsTurn) {
  Files(Paragraph('a', 10) + "end\n", Paragraph('b', 10) + "end\n");
  con.Key('x');
  // The key is already waiting, so the walk ends after one turn: BOTTOM has gone down one display
  // line, from byte 1 to 1 + 79 = 80, and TOP has not moved.
  AlignFiles();
  // TOP was ACTIVE: BOTTOM had the first turn.
  EXPECT_EQ(Cursors(), (std::pair<int64_t, int64_t>{1, 80}));
  EXPECT_TRUE(con.ScriptDone());
  Reset();
  Files(Paragraph('a', 10) + "end\n", Paragraph('b', 10) + "end\n");
  AlignFiles();
  // The same files without a key: both cursors reach the LF at byte 781, so it was the key that
  // cut the first walk short.
  EXPECT_EQ(Cursors(), (std::pair<int64_t, int64_t>{10 * 79 - 9, 10 * 79 - 9}));
}

TEST_F(AlignTest, AAlignsThenCompares) {
  const std::string head = "start\nThis paragraph is long enough to need more than one display row on the screen; ";
  const std::string tail = "and it ends here.\nsame\nreal X\n";
  const std::string inserted = "AN INSERTED SENTENCE THAT MAKES THE PARAGRAPH LONGER STILL. ";
  std::string bottom = head + tail;
  bottom[bottom.find('X')] = 'Y';
  Files(head + inserted + tail, bottom);
  PressC();
  // The files part where TOP has the 'A' of the insertion and BOTTOM the 'a' of "and", so this
  // stop relies on letter case counting as a difference.
  const int64_t at = static_cast<int64_t>(head.size()) + 1;
  ASSERT_EQ(Cursors(), (std::pair<int64_t, int64_t>{at, at}));
  Dispatch('A');
  const int64_t real = static_cast<int64_t>((head + tail).find('X')) + 1;
  // The walk carries both cursors past the insertion to the paragraph's end, and the comparison
  // then runs on to X against Y. TOP's offset is larger by the length of the insertion.
  EXPECT_EQ(Cursors(), (std::pair<int64_t, int64_t>{real + static_cast<int64_t>(inserted.size()), real}));
  EXPECT_EQ(g.compare.History.HistoryIndex, 2);
}

TEST_F(AlignTest, NothingWithOneFileOrInTheFullView) {
  Load(0, "TOP.TXT", "abc\ndef\n");
  Place(2, 1);
  AlignFiles();
  EXPECT_EQ(CursorOffset(0), 2);
  // No key is scripted, so the box's wait throws and leaves the box on the screen, where its text
  // can be read.
  EXPECT_THROW(Dispatch('A'), plat::ScriptExhausted) << "the comparison's box waits for a key";
  EXPECT_EQ(con.Text(9, 25, 30), "You must open a TOP and BOTTOM");

  Reset();
  con.ResumeDrawing();
  Files("abc\nsame X\n", "abd\nsame Y\n");
  Place(2, 2);
  ToggleView();
  AlignFiles();
  EXPECT_EQ(CursorOffset(0), 2);
  EXPECT_TRUE(g.screen.FullView);
  Dispatch('A');
  EXPECT_FALSE(g.screen.FullView) << "the comparison switched to the split view";
  // Byte 3 is 'c' against 'd'. Had A walked to the line ends first, the comparison would have gone
  // on to X and Y at byte 10, so this also shows that A skips the walk in the full view.
  EXPECT_EQ(Cursors(), (std::pair<int64_t, int64_t>{3, 3}));
}

} // namespace
} // namespace dv::test
