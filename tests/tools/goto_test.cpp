// Goto byte: the box, the offsets it takes and refuses, Ctrl-F, and the last
// byte of a file beyond 2 GiB.
#include "tools/goto.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "base/state.h"
#include "support/page_recorder.h"
#include "text/offsets.h"
#include "text/text_support.h"

namespace dv {
namespace {

// Runs GotoByte on scripted keys and clicks, then checks the screens it drew, the active file and
// the cursor offset, which counts from 1. Each test queues its whole input first, because GotoByte
// reads from the console until the box closes. A recorder around that console keeps a page for
// each key taken, so page n is the screen as it stood when key n, counted from 0, was taken. Page
// numbers in the tests are therefore positions in the key script, and a key added to a script
// shifts the pages after it.
std::string Lines(int64_t length) {
  std::string s;
  for (int i = 0; static_cast<int64_t>(s.size()) < length; ++i) s += "row " + std::to_string(i) + " of the file\r\n";
  s.resize(static_cast<size_t>(length));
  return s;
}

class GotoTest : public test::TextTest {
 protected:
  void SetUp() override {
    TextTest::SetUp();
    // Cut to exactly 20000 bytes: rows 0 to 956 fill 19987, and the last 13 are "row 957 of th".
    // The final byte is thus an h in the middle of a row, not a line end.
    top = Lines(20000);
    bottom = Lines(777);
    Open(1, "b.txt", bottom);
    Open(0, "t.txt", top);
    // Padded to 14 characters, as the box shows it: 21 columns of label and this name make the 35
    // that the tests compare.
    g.text.slot[0].DisplayName = "T.TXT         ";
    g.text.slot[1].DisplayName = "B.TXT         ";
    plat::SetConsole(&recorder);
  }
  void Type(const std::string& keys) { con.Keys(keys); }
  // Rows index the page as they stand, while columns count from 1 and are lowered by one here. A
  // page that was never recorded throws from at() instead of reading past the end.
  std::string PageText(size_t page, int row, int col, int n) const {
    return recorder.pages.at(page).bytes[static_cast<size_t>(row)].substr(static_cast<size_t>(col - 1),
                                                                         static_cast<size_t>(n));
  }
  std::string top, bottom;
  test::PageRecorder recorder{con};
};

TEST_F(GotoTest, TheBoxAndItsTexts) {
  Type("7");
  con.Key(key::Esc);
  GotoByte();
  // Two keys, two pages: page 0 is the box before the 7 is taken, page 1 the box with the 7 in it.
  ASSERT_EQ(recorder.pages.size(), 2u);
  EXPECT_EQ(PageText(0, 8, 38, 6), " GOTO ");
  EXPECT_EQ(PageText(0, 8, 20, 1), "\xDA");
  EXPECT_EQ(PageText(0, 16, 61, 1), "\xD9");
  EXPECT_EQ(PageText(0, 9, 22, 38), "Enter  the  Byte  location in the file");
  EXPECT_EQ(PageText(0, 12, 22, 39), "<Esc> - Cancel  <Ctrl-F> - Switch Files");
  EXPECT_EQ(PageText(0, 13, 22, 35), "THE ACTIVE FILE IS:  T.TXT         ");
  EXPECT_EQ(PageText(0, 14, 22, 25), "THE FILE LENGTH IS: 20000");
  EXPECT_EQ(PageText(0, 15, 22, 13), "Enter Number:");
  EXPECT_EQ(static_cast<uint8_t>(recorder.pages[0].attrs[12][21]), g.screen.HintAttr) << "<Esc> highlighted";
  EXPECT_EQ(static_cast<uint8_t>(recorder.pages[0].attrs[12][30]), g.screen.FrameAttr);
  EXPECT_EQ(PageText(1, 15, 37, 1), "7");
  EXPECT_EQ(CursorOffset(g.core.ActiveFile), 1) << "Esc leaves without moving";
  EXPECT_TRUE(test::ViewMatches(0, con)) << "the rows under the box are back";
  EXPECT_FALSE(con.CursorVisible());
}

TEST_F(GotoTest, OffsetsInTheFile) {
  // The offsets run forward, to the last byte, back to the first and then a short step, each
  // starting from where the one before left the cursor. Offset n is index n - 1 of the text, so
  // 20000 is still inside.
  for (const int64_t n : {int64_t{9999}, int64_t{20000}, int64_t{1}, int64_t{13}}) {
    Type(std::to_string(n));
    con.Key(key::Enter);
    GotoByte();
    EXPECT_EQ(CursorOffset(g.core.ActiveFile), n);
    EXPECT_EQ(test::ByteUnderCursor(0), static_cast<unsigned char>(top[static_cast<size_t>(n - 1)])) << n;
    EXPECT_TRUE(test::ViewMatches(0, con)) << n;
  }
}

TEST_F(GotoTest, OutsideTheFileTheRefusalNamesTheLength) {
  // One past the end, then a letter (refused), then 0, then nothing at all.
  Type("20001");
  // The space answers the refusal box. The number stays in the field afterwards, which is why five
  // Backspaces are needed to clear 20001.
  con.Key(key::Enter).Key(' ');
  Type("x");
  for (int i = 0; i < 5; ++i) con.Key(key::Backspace);
  Type("0");
  con.Key(key::Enter).Key(' ').Key(key::Backspace).Key(key::Enter).Key(' ').Key(key::Esc);
  GotoByte();
  const size_t refusal = 6; // the key taken while the first refusal box waited
  EXPECT_EQ(PageText(refusal, 11, 29, 24), "MUST BE A NUMBER BETWEEN");
  EXPECT_EQ(PageText(refusal, 12, 29, 11), "1 AND 20000");
  EXPECT_EQ(PageText(refusal, 13, 29, 17), "OR <ESC> TO ABORT");
  EXPECT_EQ(PageText(refusal, 9, 26, 1), "\xDA");
  EXPECT_EQ(PageText(refusal + 1, 15, 37, 6), "20001 ") << "the box opens again with the typed digits";
  EXPECT_EQ(PageText(refusal + 1, 11, 22, 38), "between  1 and the length of the file.") << "and its own texts";
  EXPECT_EQ(con.tones, (std::vector<std::pair<int, int>>{{2000, 2}})) << "the letter";
  // Counting keys from 0, the space after the 0 is key 15 and the one after the empty field is key
  // 18.
  for (size_t p : {size_t{15}, size_t{18}}) EXPECT_EQ(PageText(p, 12, 29, 11), "1 AND 20000") << "0 and empty";
  EXPECT_EQ(CursorOffset(g.core.ActiveFile), 1);
}

TEST_F(GotoTest, CtrlFSwitchesFilesInTheSplitViewOnly) {
  Type("12");
  con.Key(key::Ctrl('F')).Key(key::Enter);
  GotoByte();
  // Keys 0 to 2 are 1, 2 and Ctrl-F, so page 3 is the first one drawn for the other file; the
  // typed 12 carries over.
  EXPECT_EQ(PageText(3, 13, 22, 35), "THE ACTIVE FILE IS:  B.TXT         ");
  EXPECT_EQ(PageText(3, 14, 22, 23), "THE FILE LENGTH IS: 777");
  EXPECT_EQ(PageText(3, 15, 37, 3), "12 ");
  EXPECT_EQ(g.core.ActiveFile, 1);
  EXPECT_EQ(CursorOffset(g.core.ActiveFile), 12);
  EXPECT_EQ(CursorOffset(0), 1);

  // Emptied so that page numbers start at 0 again for the second run.
  recorder.pages.clear();
  g.screen.FullView = true;
  Type("5");
  con.Key(key::Ctrl('F')).Key(key::Enter);
  GotoByte();
  EXPECT_EQ(PageText(2, 13, 22, 35), "THE ACTIVE FILE IS:  B.TXT         ");
  EXPECT_EQ(PageText(2, 15, 37, 2), "5 ");
  EXPECT_EQ(g.core.ActiveFile, 1);
  EXPECT_EQ(CursorOffset(g.core.ActiveFile), 5);
}

TEST_F(GotoTest, AClickOnTheHintsIsTheirKey) {
  g.input.MousePresent = true;
  Type("3");
  // The hint line starts at column 22, which puts <Esc> on columns 22 to 26 and <Ctrl-F> on 38 to
  // 45.
  con.WhenIdle().Press(12, 40).WaitTicks(2).Release(12, 40); // <Ctrl-F>
  con.WhenIdle().Press(12, 23).WaitTicks(2).Release(12, 23); // <Esc>
  GotoByte();
  // Esc drops the typed 3 but not the switch of files made before it.
  EXPECT_EQ(g.core.ActiveFile, 1);
  EXPECT_EQ(CursorOffset(g.core.ActiveFile), 1);
  EXPECT_TRUE(con.ScriptDone());
}

TEST_F(GotoTest, TheLastByteOfASparseFileBeyondThreeGiB) {
  const std::string path = dir.Path("sparse.bin");
  // 3221225477, more than a signed 32-bit number holds. The shift has to start from int64_t, since
  // 3 << 30 does not fit an int.
  const int64_t length = (int64_t{3} << 30) + 5;
  {
    std::ofstream out(path, std::ios::binary);
    out << "first";
  }
  // Grows the file to one byte short, so the appended Z lands exactly at the last offset. The
  // stream above is closed by its scope first, so its bytes are already written.
  std::filesystem::resize_file(path, static_cast<uintmax_t>(length - 1));
  {
    // Without app, opening the stream would empty the file.
    std::ofstream out(path, std::ios::binary | std::ios::app);
    out << 'Z';
  }
  test::OpenInSlot(0, path, length);
  Type(std::to_string(length));
  con.Key(key::Enter);
  GotoByte();
  EXPECT_EQ(PageText(0, 14, 22, 30), "THE FILE LENGTH IS: 3221225477");
  EXPECT_EQ(PageText(10, 15, 37, 10), "3221225477");
  EXPECT_EQ(CursorOffset(g.core.ActiveFile), length);
  EXPECT_EQ(test::ByteUnderCursor(0), 'Z');
  EXPECT_TRUE(test::ViewMatches(0, con));
}

} // namespace
} // namespace dv
