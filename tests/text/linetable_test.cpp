// Line breaking, cutting a chunk into lines, the capacity limit and Strip High.
#include "text/linetable.h"

#include <gtest/gtest.h>

#include <string>

#include "text_support.h"

namespace dv::test {
namespace {

// Letters run from a to z over and over with no blank or line end, so a text made only of them can
// be cut by nothing but the 79-byte limit.
std::string Letters(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += static_cast<char>('a' + i % 26);
  return s;
}

struct BreakCase {
  const char* what;
  std::string text;
  int expected;
};

TEST(LineBreakLength, CutsWhereTheRulesSay) {
  // The expected lengths include the line end or the blank that ends the line. A CR LF or LF CR
  // pair is kept whole: after 77 letters it ends on byte 79 and stays, after 78 it would cross
  // 79/80, so the line stops at 78. In the last case 40 letters, a blank and 37 letters make 78
  // bytes, and the line goes back to the blank, byte 41. Leading blanks give no place to break,
  // hence 79 for ten blanks before 90 letters.
  const BreakCase cases[] = {
      {"empty text", "", 0},
      {"three letters alone", "abc", 3},
      {"CR LF ends a line", "ab\r\ncd", 4},
      {"LF CR ends a line", "ab\n\rcd", 4},
      {"lone CR", "ab\rcd", 3},
      {"lone LF", "ab\ncd", 3},
      {"CR CR is two line ends", "ab\r\rcd", 3},
      {"100 letters without blanks", Letters(100), 79},
      {"60 letters, a blank, 40 letters", Letters(60) + " " + Letters(40), 61},
      {"78 letters then CR LF", Letters(78) + "\r\n", 78},
      {"77 letters then CR LF", Letters(77) + "\r\n", 79},
      {"79 letters then CR LF", Letters(79) + "\r\n", 79},
      {"exactly 79 letters", Letters(79), 79},
      {"78 letters then LF CR across 79/80", Letters(78) + "\n\r" + "x", 78},
      {"78 letters then CR and a letter", Letters(78) + "\rx", 79},
      {"78 letters then LF LF", Letters(78) + "\n\n", 79},
      {"78 letters then CR CR", Letters(78) + "\r\r", 79},
      {"CR as the 79th byte of a short text", Letters(78) + "\r", 79},
      {"a blank as the 79th byte", Letters(78) + " " + Letters(10), 79},
      {"leading blanks only", std::string(10, ' ') + Letters(90), 79},
      {"last blank at byte 78", Letters(77) + " " + Letters(10), 78},
      {"word break after the last blank", "ab cd " + Letters(90), 6},
      {"line end wins over the word break", "ab cd\r\n" + Letters(90), 7},
      {"word break keeps the line-end pair together", Letters(40) + " " + Letters(37) + "\r\n", 41},
  };
  for (const auto& c : cases) EXPECT_EQ(LineBreakLength(c.text), c.expected) << c.what;
}

class SplitTest : public TextTest {};

TEST_F(SplitTest, FiveThousandLineFeedsFitAWindow) {
  // Each line feed is a line of its own, so 5000 bytes fill the indices 0 to 4999, the most lines
  // a chunk of that size can give.
  const std::string path = Open(0, "lf.txt", std::string(5000, '\n'));
  EXPECT_EQ(g.text.slot[0].FileName, path);
  EXPECT_EQ(g.text.slot[0].LastLine, 4999);
  EXPECT_FALSE(g.error.ErrorFlag);
  EXPECT_EQ(g.text.LineTable[0][4999], "\n");
}

TEST_F(SplitTest, TheLastIndexFitsAndTheNextRaisesError98) {
  Open(0, "a.txt", "abc\n");
  // The index starts at -1, meaning that no line is held yet, so BaseLineCapacity one-byte lines
  // end on BaseLineCapacity - 1, the last entry of the table.
  g.text.ChunkBuffer = std::string(BaseLineCapacity, '\n');
  int index = -1;
  EXPECT_TRUE(SplitChunk(g.core.ActiveFile, index));
  EXPECT_EQ(index, BaseLineCapacity - 1);
  EXPECT_TRUE(g.text.ChunkBuffer.empty());

  // The split that fails opens an error box, and the key that answers it has to be queued
  // beforehand.
  con.Key(key::Enter);
  g.text.ChunkBuffer = std::string(BaseLineCapacity + 1, '\n');
  index = -1;
  EXPECT_FALSE(SplitChunk(g.core.ActiveFile, index));
  EXPECT_EQ(g.error.ErrorNumber, 4) << "the error box reported it";
  EXPECT_EQ(g.core.KeyCode, key::Enter);
  EXPECT_TRUE(g.error.ErrorFlag);
  EXPECT_TRUE(g.text.slot[0].FileName.empty());
  EXPECT_EQ(g.text.slot[0].DisplayName, std::string(14, ' '));
  EXPECT_EQ(g.text.slot[0].FileLength, 0);
  for (const auto& line : g.text.LineTable[0]) ASSERT_TRUE(line.empty());
  EXPECT_EQ(con.Text(2, 1, 79), std::string(79, ' ')) << "the pane is blank";
  EXPECT_EQ(con.Text(13, 2, 14), std::string(14, ' ')) << "the status row lost the name";
}

TEST_F(SplitTest, KeptLinesPlusAChunkOfLineFeedsFit) {
  // The full view keeps the most lines: 25 kept lines and 5000 more.
  g.screen.KeepLines = 23;
  // Two chunks of line feeds and three bytes more, so the second load brings 5000 lines as well.
  // With the kept lines on 0 to 24 the last index is 5024, below the capacity of 5100.
  const std::string file = std::string(10000, '\n') + "xyz";
  Open(0, "many.txt", file);
  LoadNextChunk(g.core.ActiveFile);
  ASSERT_FALSE(g.text.slot[0].FileName.empty());
  EXPECT_FALSE(g.error.ErrorFlag);
  EXPECT_EQ(g.text.slot[0].LastLine, 24 + 5000);
  EXPECT_TRUE(WindowMatches(0, file));
}

// The chunk and the capacity follow the screen: 5000 and 5100 wherever a
// chunk holds a page and a half, and on a larger screen error 98 comes at
// the capacity it has there. The ListSlot keeps its table.
TEST_F(SplitTest, TheChunkAndTheCapacityFollowTheScreen) {
  struct Case {
    int rows, cols, chunk, capacity;
  };
  const Case cases[] = {{25, 80, 5000, 5100},    {24, 80, 5000, 5100},    {34, 100, 5000, 5100},
                        {40, 120, 10000, 10175}, {60, 200, 20000, 20175}, {100, 300, 45000, 45175},
                        {200, 500, MaxChunkSize, 45175}}; // a larger terminal shows 300 x 100 of itself
  const std::string path = dir.Write("a.txt", "abc\n");
  for (const Case& c : cases) {
    const std::string where = std::to_string(c.cols) + " x " + std::to_string(c.rows);
    EXPECT_EQ(ChunkSizeFor(c.rows, c.cols), c.chunk) << where;
    FitWindowToScreen(c.rows, c.cols);
    EXPECT_EQ(g.text.ChunkSize, c.chunk) << where;
    // The file is opened again in each round because the failed split at the end of the round
    // before emptied the slot.
    OpenInSlot(0, path, 4);
    ASSERT_EQ(LineCapacity(g.text.LineTable[0]), c.capacity) << where;
    EXPECT_EQ(LineCapacity(g.text.LineTable[1]), c.capacity) << where;
    EXPECT_EQ(LineCapacity(g.text.LineTable[ListSlot]), BaseLineCapacity) << where;
    g.text.ChunkBuffer = std::string(static_cast<size_t>(c.capacity), '\n');
    int index = -1;
    EXPECT_TRUE(SplitChunk(0, index)) << where;
    EXPECT_EQ(index, c.capacity - 1) << where;
    con.Key(key::Enter);
    g.text.ChunkBuffer = std::string(static_cast<size_t>(c.capacity) + 1, '\n');
    index = -1;
    EXPECT_FALSE(SplitChunk(0, index)) << where;
    EXPECT_TRUE(g.text.slot[0].FileName.empty()) << where;
    // ErrorFlag stays set after a failed split, so the error is cleared for the next screen size.
    g.error = ErrorState{};
  }
}

// A table made smaller keeps the lines that fit, and the window ends after
// them, so that it is still the file's bytes.
TEST_F(SplitTest, AWindowOfMoreLinesThanASmallerTableHoldsIsCut) {
  FitWindowToScreen(100, 300);
  std::string file;
  // 9000 lines of three bytes are 27000 bytes and fit one chunk of 45000, so the large window
  // holds the file whole. The table for 25 x 80 takes 5100 lines, that is 15300 bytes, and the end
  // of the file is then no longer in the window.
  for (int i = 0; i < 9000; ++i) file += "ab\n";
  Open(0, "short.txt", file);
  ASSERT_EQ(g.text.slot[0].LastLine, 8999);
  EXPECT_TRUE(FitWindowToScreen(25, 80));
  EXPECT_EQ(g.text.slot[0].LastLine, BaseLineCapacity - 1);
  EXPECT_FALSE(g.text.slot[0].AtEndOfFile);
  EXPECT_TRUE(WindowMatches(0, file));
  EXPECT_FALSE(FitWindowToScreen(24, 80)) << "the same chunk";
}

TEST_F(SplitTest, StripHighClearsBit7AfterTheBreakIsDecided) {
  g.opt.StripHigh = true;
  // The second line tells the order of the two steps: were bit 7 cleared first, the 0x8D after cd
  // would be a CR, end the line there and leave x as a third line. The first line comes out the
  // same either way.
  Open(0, "hi.txt", std::string("A\x82Z\x8D\ncd\x8Dx"));
  const auto& lines = g.text.LineTable[0];
  EXPECT_EQ(lines[0], std::string("A\x02Z\r\n")) << "0x8D 0x0A became CR LF inside the line the LF ended";
  EXPECT_EQ(lines[1], std::string("cd\rx")) << "a stripped 0x8D does not end a line";
  EXPECT_EQ(g.text.slot[0].LastLine, 1);
}

TEST_F(SplitTest, WithoutStripHighBytesStayAsRead) {
  Open(0, "hi.txt", std::string("A\x82Z\x8D\ncd"));
  EXPECT_EQ(g.text.LineTable[0][0], std::string("A\x82Z\x8D\n"));
}

} // namespace
} // namespace dv::test
