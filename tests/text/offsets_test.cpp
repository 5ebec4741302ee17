// Byte offsets under the cursor and GoToOffset: near, far, at the edges,
// interrupted; and the Strip High reload, which relies on both.
#include "text/offsets.h"

#include <gtest/gtest.h>

#include <string>

#include "text/linetable.h"
#include "text_support.h"

namespace dv::test {
namespace {

std::string TextLines(int64_t length) {
  std::string s;
  for (int i = 0; static_cast<int64_t>(s.size()) < length; ++i) {
    // Line i has i % 60 dashes, and the line ends mix LF with CR LF, so a line's offset cannot be
    // had by a plain multiplication. At the sizes used here the lines stay below 79 bytes.
    s += "line " + std::to_string(i) + std::string(static_cast<size_t>(i % 60), '-') + (i % 3 ? "\r\n" : "\n");
  }
  // The text is cut to the exact length, if need be in mid-line, so the last line may have no line
  // end.
  s.resize(static_cast<size_t>(length));
  return s;
}

class OffsetTest : public TextTest {
 protected:
  ::testing::AssertionResult OnByte(const std::string& file, int64_t offset) {
    const int64_t at = CursorOffset(g.core.ActiveFile);
    if (at != offset) return ::testing::AssertionFailure() << "cursor on " << at << ", not " << offset;
    // Offsets count from 1, hence the - 1. The cast keeps bytes from 0x80 up from comparing as
    // negative numbers where char is signed.
    if (ByteUnderCursor(g.core.ActiveFile) != static_cast<unsigned char>(file[static_cast<size_t>(offset - 1)])) {
      return ::testing::AssertionFailure() << "the cursor's byte is not the file's byte " << offset;
    }
    return ViewMatches(g.core.ActiveFile, con);
  }
};

TEST_F(OffsetTest, FirstAndLastByteWhateverTheWindowHolds) {
  const std::string file = TextLines(23456);
  Open(0, "t.txt", file);
  EXPECT_EQ(CursorOffset(g.core.ActiveFile), 1);
  GoToOffset(g.core.ActiveFile, 23456);
  EXPECT_TRUE(OnByte(file, 23456));
  GoToOffset(g.core.ActiveFile, 1);
  EXPECT_TRUE(OnByte(file, 1));
}

TEST_F(OffsetTest, TheOffsetUnderTheCursorChangesNothing) {
  const std::string file = TextLines(20000);
  Open(0, "t.txt", file);
  GoToOffset(g.core.ActiveFile, 7777);
  ASSERT_TRUE(OnByte(file, 7777));
  const PaneState before = g.text.pane[0];
  // The count of chunk reads shows whether the text was loaded anew on the way, which equal pane
  // fields alone would not reveal.
  const int64_t reads = g.text.ChunkReads;
  const std::string row = con.RowText(before.CursorRow);
  GoToOffset(g.core.ActiveFile, 7777);
  const PaneState& after = g.text.pane[0];
  EXPECT_EQ(after.CursorRow, before.CursorRow);
  EXPECT_EQ(after.CursorLine, before.CursorLine);
  EXPECT_EQ(after.CursorColumn, before.CursorColumn);
  EXPECT_EQ(after.ViewTopLine, before.ViewTopLine);
  EXPECT_EQ(g.text.ChunkReads, reads);
  EXPECT_EQ(con.RowText(before.CursorRow), row);
}

TEST_F(OffsetTest, AFarTargetIsLoadedAndShown) {
  const std::string file = TextLines(250000);
  Open(0, "t.txt", file);
  const int64_t reads = g.text.ChunkReads;
  GoToOffset(g.core.ActiveFile, 100001);
  EXPECT_TRUE(OnByte(file, 100001));
  // In chunks of 5000 bytes a walk to 100001 would take about twenty reads.
  EXPECT_LE(g.text.ChunkReads - reads, 4) << "a rebuild, not a walk through the file";
  GoToOffset(g.core.ActiveFile, 3);
  EXPECT_TRUE(OnByte(file, 3));
  EXPECT_FALSE(g.text.PositioningActive);
  EXPECT_TRUE(g.text.ChunkBuffer.empty());
}

TEST_F(OffsetTest, The79thByteOfAFullLineIsColumn79) {
  // 77 letters and CR LF fill bytes 1 to 79, the b's 80 to 158. Offsets 79 and 158 are thus the
  // last bytes of full lines, where an error of one could put the cursor in column 1 of the next
  // line.
  const std::string file = std::string(77, 'a') + "\r\n" + std::string(79, 'b') + std::string(79, 'c');
  Open(0, "t.txt", file);
  GoToOffset(g.core.ActiveFile, 79);
  EXPECT_TRUE(OnByte(file, 79));
  EXPECT_EQ(g.text.pane[0].CursorColumn, 79);
  EXPECT_EQ(con.CursorCol(), 79);
  GoToOffset(g.core.ActiveFile, 79 + 79);
  EXPECT_EQ(g.text.pane[0].CursorColumn, 79);
  EXPECT_TRUE(OnByte(file, 158));
}

TEST_F(OffsetTest, OnePastTheEndStopsOnTheLastByte) {
  const std::string file = TextLines(12000);
  Open(0, "t.txt", file);
  GoToOffset(g.core.ActiveFile, 12001);
  EXPECT_TRUE(OnByte(file, 12000));
  const std::string tiny = "a\nb";
  Open(1, "tiny.txt", tiny);
  GoToOffset(g.core.ActiveFile, 4);
  EXPECT_TRUE(OnByte(tiny, 3));
}

TEST_F(OffsetTest, AFarTargetInBinaryTextNearABlockEndIsReached) {
  // Display lines of 79 bytes without line ends: the kept lines hold more
  // than the near step, and targets just before a block end used to be
  // reloaded again and again.
  std::string file;
  // The values run from 0x80 to 0xE3, so there is no CR, LF or blank to break at and a full line
  // is 79 bytes. Neighbouring bytes differ, so OnByte notices a small miss.
  for (int i = 0; i < 60000; ++i) file += static_cast<char>(0x80 + i % 100);
  Open(0, "b.bin", file);
  // Each target is reached from the one before, which mixes moves both ways: 45001 lies ahead of
  // 29999, then 5001 lies 40000 bytes back.
  for (const int64_t target : {14990, 14900, 29999, 45001, 5001, 59999}) {
    GoToOffset(g.core.ActiveFile, target);
    EXPECT_TRUE(OnByte(file, target)) << target;
  }
}

TEST_F(OffsetTest, EscStopsAFarMove) {
  const std::string file(400000, 'q');
  Open(0, "q.bin", file);
  con.Key(key::Esc);
  GoToOffset(g.core.ActiveFile, 390000);
  // Where the move stops is left open. It only has to be a consistent place, with the window true
  // to the file and the view true to the window.
  EXPECT_NE(CursorOffset(g.core.ActiveFile), 390000);
  EXPECT_EQ(g.core.KeyCode, key::Esc);
  EXPECT_TRUE(WindowMatches(0, file));
  EXPECT_TRUE(ViewMatches(0, con));
  EXPECT_FALSE(g.text.PositioningActive);
}

TEST_F(OffsetTest, AnEmptyFileHasTheOffsetAfterItsEnd) {
  Open(0, "empty.txt", "");
  EXPECT_EQ(CursorOffset(g.core.ActiveFile), 1);
  GoToOffset(g.core.ActiveFile, 1);
  EXPECT_EQ(CursorOffset(g.core.ActiveFile), 1);
  EXPECT_TRUE(ViewMatches(0, con));
}

TEST_F(OffsetTest, StripHighKeepsBothCursorsOnTheirBytes) {
  std::string top = TextLines(30000), bottom = TextLines(18000);
  // Index 20000 is offset 20001. Clearing bit 7 turns 0x8D into 0x0D and 0xC1 into 0x41 without
  // changing the number of bytes, so both offsets must still hold after the reload.
  top[20000] = '\x8D';
  bottom[9000] = '\xC1';
  Open(0, "top.txt", top);
  GoToOffset(g.core.ActiveFile, 20001);
  Open(1, "bottom.txt", bottom);
  GoToOffset(g.core.ActiveFile, 9001);
  g.core.ActiveFile = 0;
  EXPECT_EQ(CursorOffset(g.core.ActiveFile), 20001);
  ReloadForStripHigh();
  EXPECT_TRUE(g.opt.StripHigh);
  EXPECT_EQ(con.Text(1, 47, 3), "ON ");
  EXPECT_EQ(g.core.ActiveFile, 0);
  EXPECT_EQ(CursorOffset(g.core.ActiveFile), 20001);
  EXPECT_EQ(ByteUnderCursor(0), 0x0D);
  g.core.ActiveFile = 1;
  EXPECT_EQ(CursorOffset(g.core.ActiveFile), 9001);
  EXPECT_EQ(ByteUnderCursor(1), 0x41);
  EXPECT_TRUE(ViewMatches(1, con));
}

} // namespace
} // namespace dv::test
