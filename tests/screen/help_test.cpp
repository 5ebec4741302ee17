// The help pages: each page as the user sees it, the keys that turn and leave
// them, and the screen given back.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "base/state.h"
#include "screen/help.h"
#include "screen/screen.h"
#include "support/fixture.h"
#include "support/page_recorder.h"

namespace dv {
namespace {

// Page and row both count from 1, as the user would. The test subtracts 1 for the page, because
// the recorder's list of pages starts at 0, but uses the row as it is.
struct PageRow {
  int page;
  int row;
  // Compared byte for byte. A line-drawing glyph or arrow takes three bytes in UTF-8, so a byte
  // offset in such a row is not a column.
  const char* text; // UTF-8 glyphs of the 80 cells
};

// The rows that matter of each page, as they must read.
const PageRow Expected[] = {
// Page 1.
    {1, 1, " <File><Options> <Compare>   Whsp OFF Striphi OFF Case OFF Skip Off  <F1> Help ↑"},
    {1, 2, "┌─↑─ Menus ─↑─┐ ┌──────↑──────┐ ↑────────↑──────────↑──────↑                   ▓"},
    {1, 3, "│ ALT-F/O or  │ │ Press C/A/  │ │  Status Info for the     │ ┌── Scrollbar ───►▓"},
    {1, 4, "│ ALT-↑↓↔ or  │ │ Spacebar or │ │  Whitespace, Strip High, │ │ MouseClick To │ ▓"},
    {1, 5, "│ MouseClick  │ │ MouseClick  │ │  Ignore CASE and Skip    │ │ PageUp/Down & │ ▓"},
    {1, 6, "│ To Activate │ │ To Compare  │ │  Options Menu Items      │ │ Scroll ↑↓ File│ ▓"},
    {1, 7, "└─────────────┘ └─────────────┘ └──────────────────────────┘ │ or \"Drag\" the │ ▓"},
    {1, 8, "       PRESS \"Esc\" TO ABORT ANY OPERATION                    │ Location Box ──► "},
    {1, 9, "┌────────── File Information ──────────┐ ┌─────────────────┐ │ to move long  │ ▓"},
    {1, 10, "│ Press \"F\" for │  Cursor  │ ASCII Code│ │ Click here to   │ │ distances fast│ ▓"},
    {1, 11, "│ Full Filespec │ Position │ at Cursor │ │ move BOTH Files │ └───────────────┘ ▓"},
    {1, 12, "└─────↓─────────┴─↓────────┴───────↓───┘ └──↓─────────↓────┴────↓────────↓─    ↓"},
    {1, 13, " D:TOPFILE.NAM   9999      ASCII  123  │  BOTH   │  BOTH   │  BOTH   │  BOTH  │ "},
    {1, 14, " E:BOTMFILE.NAM  9998      ASCII  234  │SCROLL UP│ PAGE UP │SCROLL DN│ PAGE DN│↑"},
    {1, 15, "┌───────── MAIN PROGRAM KEYS ─────────┬───── FUNCTION KEYS ────┬─ Print Keys ─┐▓"},
    {1, 16, "│↑↓◄─ ─► ...........Move Cursor       │F1/? ... Help           │    Ctrl-B    │▓"},
    {1, 17, "│PageUp/Down ...... Page Up/Down      │F2 ..... Whitespace     │  Begin Block │▓"},
    {1, 18, "│Home/End ..........Beg/End of LINE   │F3 ..... Strip High Bits│              │▓"},
    {1, 19, "│<Ctrl-Home/End> .. Beg/End of FILE   │F4 ..... Ignore CASE    │    Ctrl-E    │▓"},
    {1, 20, "│ABOVE + Shift Key controls BOTH Files│F5 ..... Skip           │  End Block   │▓"},
    {1, 21, "│Tab/Enter ........ Toggle Active File│F6 ..... Goto Previous  │              │▓"},
    {1, 22, "│<Alt-F> .......... File Menu         │F7 ..... Goto Last Diff │      F10     │▓"},
    {1, 23, "│<Alt-O> .......... Options Menu      │F8 ..... Gotobyte       │  Print Menu  │▓"},
    {1, 24, "│V ................ Full/Split Screen │F9 ..... Find           │              │▓"},
    {1, 25, "└───────────────────   F1 for more or Any Key to Exit   ───────┴──────────────┘↓"},
// Page 2.
    {2, 1, "┌─────────────────────────────────── DUOVIEW! ─────────────────────────────────┐"},
    {2, 2, "│                                                                              │"},
    {2, 3, "│ DUOVIEW! is a file comparison utility that will find all the differences     │"},
    {2, 4, "│ between two files and allow you two view both files interactively onscreen   │"},
    {2, 22, "│                                                                              │"},
    {2, 23, "│ 7. COLORS - Toggles from color to black and white.                 (cont...) │"},
    {2, 24, "│                                                                              │"},
    {2, 25, "└───────────────────── F1 for more or Any Key to Exit ─────────────────────────┘"},
// Page 3.
    {3, 2, "│                                                                              │"},
    {3, 3, "│ 8.  SOUND ON/OFF - Toggles the sound on and off.                             │"},
    {3, 11, "│ 11. SHELL - Takes you to DOS without disturbing your work (uses about 160k). │"},
    {3, 18, "│ 14. EDIT  - For quick and dirty edits to the files being compared.           │"},
    {3, 19, "│                                                                              │"},
    {3, 24, "│                                                                              │"},
    {3, 25, "└───────────────────── F1 for more or Any Key to Exit ─────────────────────────┘"},
// Page 4.
    {4, 1, "┌──────────────────────────────── USING DUOVIEW! ──────────────────────────────┐"},
    {4, 2, "│ DUOVIEW! is used by first loading the two files to be compared by selecting  │"},
    {4, 6, "│                       <IF YOU DON'T HAVE A>                                  │"},
    {4, 7, "│ <MOUSE USE THE TAB OR ENTER KEY TO TOGGLE FROM THE TOP TO THE BOTTOM FILE!!> │"},
    {4, 19, "│ ──────────────────────────────────────────────────────────────────────────── │"},
    {4, 21, "│ Keys which can cause an action are highlighted like this: H                  │"},
    {4, 23, "│ <Ctrl-L> means press the Control key and the letter (L in this CASE) AT THE  │"},
    {4, 24, "│ SAME TIME!.                                                                  │"},
    {4, 25, "└───────────────────── F1 for more or Any Key to Exit ─────────────────────────┘"},
// Page 5.
    {5, 1, "┌──────────────────────────────── USING DUOVIEW! ──────────────────────────────┐"},
    {5, 3, "│ Pressing the Alt key activates the File and Options menus which can then be  │"},
    {5, 6, "│ Clicking the left mouse button between <  > brackets performs the operation  │"},
    {5, 7, "│ between those brackets.                                                      │"},
    {5, 8, "│                                                                              │"},
    {5, 25, "└────────────────────          Any Key to Exit          ───────────────────────┘"},
};

// This value, FrameAttr and HintAttr (0x5F) must all differ, or AttrMap could not tell them apart.
constexpr int TextAttr = 0x1F;  // PaneTextAttr of the colour scheme
constexpr int FrameAttr = 0x5B; // FrameAttr of the colour scheme

class HelpTest : public test::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // Put in after the base set-up, so that the help draws and reads through the recorder, which
    // works on con. Tests still script keys and read cells on con directly.
    plat::SetConsole(&recorder);
  }
  // 'T' text attribute, 'F' frame attribute, 'H' HintAttr, '.' anything else.
  static std::string AttrMap(const test::Page& p, int row) {
    std::string map;
    // Read as unsigned, so that an attribute from 0x80 up would not turn negative and miss its
    // match.
    for (unsigned char a : p.attrs[row]) {
      // HintAttr is looked up when the map is made, after ShowHelp has returned. The frame is
      // tested before the hint, so if HintAttr were still equal to FrameAttr, hints would show as
      // 'F' and the tests would fail.
      map += a == TextAttr ? 'T' : a == FrameAttr ? 'F' : a == g.screen.HintAttr ? 'H' : '.';
    }
    return map;
  }
  // A screen of distinct rows, so a row put back wrongly shows.
  void FillScreen() {
    for (int row = 1; row <= 25; ++row) {
      SetCursor(row, 1);
      // Row 1 is filled with 'b' and row 25 with 'z', so the letters just last for 25 rows.
      // PutText takes no position, hence the SetCursor before it.
      PutText(std::string(80, static_cast<char>('a' + row)), row);
    }
  }
  // Holds character and attribute of each cell in turn, 160 bytes a row, so a row that comes back
  // with the right text in the wrong colour still counts as different. It reads con, not the
  // recorder.
  std::vector<std::string> Screen() const {
    std::vector<std::string> rows;
    for (int row = 1; row <= 25; ++row) {
      std::string cells;
      for (int col = 1; col <= 80; ++col) {
        cells += static_cast<char>(con.ReadCell(row, col).ch);
        cells += static_cast<char>(con.ReadCell(row, col).attr);
      }
      rows.push_back(cells);
    }
    return rows;
  }
  test::PageRecorder recorder{con};
};

TEST_F(HelpTest, EachPageReadsAsWritten) {
  g.screen.FullView = true; // page 1 shows the split view's frame all the same
  // Four F1 keys turn from page 1 to page 5, and 'x' leaves from there. Each page takes exactly
  // one key.
  con.Key(key::F1).Key(key::F1).Key(key::F1).Key(key::F1).Key('x');
  ShowHelp(TextAttr, FrameAttr);
  // Must be an ASSERT: the loop below indexes up to page 5 and would read past the end if fewer
  // had been recorded.
  ASSERT_EQ(recorder.pages.size(), 5u);
  for (const PageRow& e : Expected) {
    EXPECT_EQ(recorder.pages[static_cast<size_t>(e.page - 1)].text[e.row], e.text)
        << "page " << e.page << ", row " << e.row;
  }
  // Page 1 disregards this setting, but the caller must find it unchanged afterwards.
  EXPECT_TRUE(g.screen.FullView);
}

TEST_F(HelpTest, PagesUseTheTwoAttributesAndTheHints) {
  con.Key(key::F1).Key(key::F1).Key(key::F1).Key(key::F1).Key('x');
  ShowHelp(TextAttr, FrameAttr);
  ASSERT_EQ(recorder.pages.size(), 5u);
  const auto& main = recorder.pages[0];
  // The last column of page 1 is its sample scroll bar, drawn in the frame attribute even where
  // the rest of the row is text.
  const std::string frame80 = std::string(79, 'T') + "F";
  // The 19 cells in columns 61 to 79 have neither the text, frame nor hint attribute; the map
  // shows them as dots.
  EXPECT_EQ(AttrMap(main, 2), std::string(60, 'T') + std::string(19, '.') + "F");
  EXPECT_EQ(AttrMap(main, 8), frame80);  // the sample thumb is a frame cell
  EXPECT_EQ(AttrMap(main, 13), std::string(80, 'F'));
  // The first 38 cells are the left edge and the 37 characters of the line about the Shift key,
  // which stands out from the rows around it.
  EXPECT_EQ(AttrMap(main, 20), std::string(38, 'F') + std::string(41, 'T') + "F");
  // The 32 frame cells, columns 23 to 54, are the 30 characters of the key hint with a blank on
  // either side.
  EXPECT_EQ(AttrMap(main, 25), std::string(22, 'T') + std::string(32, 'F') + std::string(25, 'T') + "F");
  // Index 16 is the blank before <Compare>. The hint attribute falls on '<', 'C' and '>', while
  // the letters between them stay in the frame attribute.
  EXPECT_EQ(AttrMap(main, 1).substr(16, 11), "FHHFFFFFFHF"); // " <Compare> ": brackets and C

  const auto& using_ = recorder.pages[3];
  // The left edge and 23 blanks make 24 text cells, then the bracketed words take 21, brackets
  // included.
  EXPECT_EQ(AttrMap(using_, 6), std::string(24, 'T') + std::string(21, 'F') + std::string(35, 'T'));
  EXPECT_EQ(AttrMap(using_, 7), "TT" + std::string(76, 'F') + "TT");
  // The eight frame cells are <Ctrl-L> with its brackets, after the left edge and a blank.
  EXPECT_EQ(AttrMap(using_, 23), "TT" + std::string(8, 'F') + std::string(70, 'T'));
  // The one hint cell is the sample letter H itself, at index 60, which is column 61.
  EXPECT_EQ(AttrMap(using_, 21), std::string(60, 'T') + "H" + std::string(19, 'T'));
  // Ends in 26 text cells, where page 1 has 25 and a frame cell, because this page has no scroll
  // bar in its last column.
  EXPECT_EQ(AttrMap(using_, 25), std::string(22, 'T') + std::string(32, 'F') + std::string(26, 'T'));
  EXPECT_EQ(g.screen.HintAttr, 0x5F); // lent to the frame attribute for two passes only

  const auto& highlight = recorder.pages[4];
  // All four cells of the sample brackets are hints, including the two blanks between them.
  EXPECT_EQ(AttrMap(highlight, 6), std::string(41, 'T') + "HHHH" + std::string(35, 'T'));
  EXPECT_EQ(AttrMap(highlight, 25), std::string(21, 'T') + std::string(35, 'F') + std::string(24, 'T'));
}

// After the five pages, F1 turns to a sixth: the keys this version adds.
TEST_F(HelpTest, TheSixthPageListsTheKeysThisVersionAdds) {
  // One F1 more than in the tests above: the fifth turns page 5 to page 6 instead of leaving.
  con.Key(key::F1).Key(key::F1).Key(key::F1).Key(key::F1).Key(key::F1).Key('x');
  ShowHelp(TextAttr, FrameAttr);
  ASSERT_EQ(recorder.pages.size(), 6u);
  const auto& page = recorder.pages[5];
  // find counts bytes: 30 line glyphs of three bytes each come first, which makes 90.
  EXPECT_EQ(page.text[1].find("──── MORE KEYS ────"), 3u * 30); // the title at column 35
  EXPECT_EQ(page.text[3], "│ Both files move with these keys too:                                         │");
  EXPECT_EQ(page.text[4], "│   Ctrl-Up, Ctrl-Down ....... one line, as Shift-Up / Shift-Down              │");
  EXPECT_EQ(page.text[8], "│   F11, F12 ................. first / last byte, as Ctrl-Shift-Home/End       │");
  // Our own commands, the last line on row 24: nothing reaches the frame.
  EXPECT_EQ(page.text[16].find("Our own commands on the main screen, in either letter case:"), 3u + 1);
  EXPECT_EQ(page.text[17].find("L   The difference list"), 3u + 3);
  EXPECT_EQ(page.text[19].find("D   Difference marks on/off"), 3u + 3);
  // The searched text runs on to the right edge, so this also shows that the row is exactly
  // filled. Its own four leading blanks come after the three counted in the offset.
  EXPECT_EQ(page.text[22].find("    them where 32 bytes agree in both files; C then goes on from there.    │"), 3u + 3);
  EXPECT_EQ(page.text[23].find("U   The UTF-8 view on/off"), 3u + 3);
  EXPECT_EQ(page.text[24], "│   X   The hex view on/off: 16 bytes a row, in hex and as glyphs.             │");
  // The last page offers no F1, because there is no further page to turn to.
  EXPECT_EQ(page.text[25], "└────────────────────          Any Key to Exit          ───────────────────────┘");
  EXPECT_EQ(AttrMap(page, 25), std::string(21, 'T') + std::string(35, 'F') + std::string(24, 'T'));
}

struct HelpKeys {
  std::vector<int> keys;
  // Equal to the number of keys in each row of the table, since every page shown takes one key and
  // the last key leaves.
  size_t pagesShown;
};

// googletest finds this by the type's namespace and uses it to describe the parameter in its
// output, in place of a dump of raw bytes.
void PrintTo(const HelpKeys& h, std::ostream* os) { *os << h.keys.size() << " keys, " << h.pagesShown << " pages"; }

// HelpTest brings the fixture and the recorder; the interface only adds GetParam, so the two do
// not both derive from testing::Test.
class HelpKeysTest : public HelpTest, public ::testing::WithParamInterface<HelpKeys> {};

TEST_P(HelpKeysTest, F1TurnsAnyOtherKeyLeaves) {
  FillScreen();
  // Taken before ShowHelp draws its first page, for comparison once the help has closed.
  const std::vector<std::string> before = Screen();
  for (int k : GetParam().keys) con.Key(k);
  con.Key('m'); // must still be waiting when the help has gone
  ShowHelp(TextAttr, FrameAttr);
  EXPECT_EQ(recorder.pages.size(), GetParam().pagesShown);
  EXPECT_EQ(Screen(), before);
  // If the help read one key too many, this 'm' would be gone. If it left too early, one of its
  // own keys would come out here first.
  EXPECT_EQ(con.ReadKey(), 'm');
}

// Covers leaving from the first, a middle and the last page. F2 shows that another function key
// leaves as well. In the last row the sixth F1 closes the help: six pages are shown, so it neither
// wraps round to page 1 nor draws page 6 again.
INSTANTIATE_TEST_SUITE_P(Table, HelpKeysTest,
                         ::testing::Values(HelpKeys{{'x'}, 1}, HelpKeys{{key::Esc}, 1},
                                           HelpKeys{{key::F1, key::Enter}, 2},
                                           HelpKeys{{key::F1, key::F1, key::F1, key::F2}, 4},
                                           HelpKeys{{key::F1, key::F1, key::F1, key::F1, key::Esc}, 5},
                                           HelpKeys{{key::F1, key::F1, key::F1, key::F1, key::F1, key::Esc}, 6},
                                           HelpKeys{{key::F1, key::F1, key::F1, key::F1, key::F1, key::F1}, 6}));

} // namespace
} // namespace dv
