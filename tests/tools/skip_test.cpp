// The skip-list window: its layout in both places, the control keys, the two
// texts, the hot spots, and how each way out leaves the list and Skip.
#include "tools/skip.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/commands.h"
#include "app/menus.h"
#include "base/state.h"
#include "platform/keycodes.h"
#include "screen/frame.h"
#include "support/fixture.h"

namespace dv {
namespace {

using Tones = std::vector<std::pair<int, int>>;
// The shift byte that goes with a control key. The dialog's commands are sent with it, while plain
// keys carry 0.
constexpr int Ctrl = plat::ShiftCtrl;

// Drives SkipListDialog with scripted input. A test either ends its script with a key that closes
// the window and looks at the list and Skip afterwards, or lets the script run dry with
// RunUntilWaiting and looks at the window while it is still drawn.
class SkipDialogTest : public test::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // Names are 14 wide. Starting at column 2 they put the entry number at column 16, and the text
    // begins at column 20 whether the number has one digit or two.
    g.text.slot[0].DisplayName = "TOP.TXT       ";
    g.text.slot[1].DisplayName = "BOTTOM.TXT    ";
    // Draws the labels of row 1, where the tests read ON or OFF for Skip at column 65.
    ShowAllOnOff();
  }
  // Entries count from 1 to SkipListSize inclusive; f is 0 for the TOP text and 1 for the BOTTOM
  // text. The reference lets tests fill the list as well as read it.
  std::string& Text(int entry, int f) { return g.compare.SkipList[static_cast<size_t>(entry)].text[static_cast<size_t>(f)]; }
  void Control(char letter, int times = 1) {
    for (int i = 0; i < times; ++i) con.Key(key::Ctrl(letter), Ctrl);
  }
  // The window's rows while it waits for the next key: the script ends there.
  void RunUntilWaiting() { EXPECT_THROW(SkipListDialog(), plat::ScriptExhausted); }
  void Click(int row, int col) { con.WhenIdle().Press(row, col).WaitTicks(2).Release(row, col); }
  void ExpectText(int row, int col, const std::string& text) {
    EXPECT_EQ(con.Text(row, col, static_cast<int>(text.size())), text) << "row " << row << ", column " << col;
  }
};

struct KeysCase {
  const char* what;
  int active;
  std::vector<std::pair<int, int>> keys; // code, shift byte
  std::vector<std::pair<std::string, std::string>> expected; // entries 1, 2, ... afterwards
  bool skipOn;
  int beeps;
};

TEST_F(SkipDialogTest, KeysAndWaysOut) {
  const std::pair<int, int> enter{key::Enter, 0}, esc{key::Esc, 0};
  const auto ctrl = [](char c) { return std::pair<int, int>{key::Ctrl(c), Ctrl}; };
  const auto k = [](int c) { return std::pair<int, int>{c, 0}; };
  // Where Ctrl-A asks for a number, the next Enter or Esc ends only that question, so one more
  // Enter is needed to close the window. In the inserting case Home puts the cursor before the a,
  // and 66 is the code of B, which gives "Ba".
  const KeysCase cases[] = {
      {"typing into TOP", 0, {k('a'), k('b'), enter}, {{"ab", ""}}, true, 0},
      {"BOTTOM ACTIVE types into BOTTOM", 1, {k('a'), enter}, {{"", "a"}}, true, 0},
      {"Down switches files", 0, {k('a'), k(key::Down), k('b'), k(key::Up), k('c'), enter}, {{"ac", "b"}}, true, 0},
      {"Ctrl-N and Ctrl-B", 0, {k('a'), ctrl('N'), k('b'), ctrl('B'), k('c'), enter}, {{"ac", ""}, {"b", ""}}, true, 0},
      {"Ctrl-B on 1 beeps and stays", 0, {ctrl('B'), k('a'), enter}, {{"a", ""}}, true, 1},
      {"Ctrl-O keeps the texts, Skip off", 0, {k('a'), ctrl('O')}, {{"a", ""}}, false, 0},
      {"Esc puts the texts back", 0, {k('a'), ctrl('N'), k('b'), esc}, {{"", ""}, {"", ""}}, false, 0},
      {"Ctrl-X is a character", 0, {k('a'), ctrl('X'), enter}, {{"a\x18", ""}}, true, 0},
      {"Ctrl-A inserts a code", 0, {k('a'), k(key::Home), ctrl('A'), k('6'), k('6'), enter, enter}, {{"Ba", ""}}, true, 0},
      {"Ctrl-A abandoned", 0, {k('a'), ctrl('A'), k('6'), esc, enter}, {{"a", ""}}, true, 0},
      {"Ctrl-R keeps editing the same text", 0, {k('a'), ctrl('R'), k('b'), enter}, {{"ab", ""}}, true, 0},
      {"Ctrl-V shows the chart and comes back", 0, {ctrl('V'), k(key::Esc), k('a'), enter}, {{"a", ""}}, true, 0},
  };
  for (const KeysCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one fixture, so the list, Skip, the active file and the tones are all set
    // afresh; otherwise one case's texts would show up in the next.
    g.compare.SkipList = {};
    g.opt.SkipOn = false;
    g.core.ActiveFile = c.active;
    con.tones.clear();
    for (const auto& [code, shift] : c.keys) con.Key(code, shift);
    SkipListDialog();
    for (size_t i = 0; i < c.expected.size(); ++i) {
      EXPECT_EQ(Text(static_cast<int>(i) + 1, 0), c.expected[i].first) << "entry " << i + 1;
      EXPECT_EQ(Text(static_cast<int>(i) + 1, 1), c.expected[i].second) << "entry " << i + 1;
    }
    EXPECT_EQ(g.opt.SkipOn, c.skipOn);
    EXPECT_EQ(con.Text(1, 65, 3), c.skipOn ? "ON " : "OFF");
    // Count and value: as many copies of the tone as there are beeps, and an empty list for 0.
    EXPECT_EQ(con.tones, Tones(static_cast<size_t>(c.beeps), {2000, 2}));
    // Up and Down choose which text is edited, but the active file is the same after the window
    // closes.
    EXPECT_EQ(g.core.ActiveFile, c.active);
    // Keys left over would mean that the window closed before the script's end.
    EXPECT_TRUE(con.ScriptDone());
  }
}

TEST_F(SkipDialogTest, TheWindowOverTheBottomHalf) {
  Text(1, 0) = "Rev 1.0";
  Text(1, 1) = "Rev 1.1";
  std::vector<std::string> before;
  for (int row = 1; row <= 25; ++row) before.push_back(con.RowText(row));
  RunUntilWaiting();
  ExpectText(13, 1, "\xDA");
  ExpectText(13, 37, " SKIP ");
  ExpectText(14, 5, "Enter differences to skip, or use keywords <JUMP>, <TO>, <CHECK>. Keyword");
  ExpectText(20, 5, "<Esc> - Abandon       <Ctrl-B> - Prev. Skip   < \x19\x18 > - Switch ");
  ExpectText(22, 5, "<Ctrl-A> - Enter ASCII Number         <Ctrl-V> - View ASCII Character set");
  ExpectText(23, 2, "TOP.TXT       1:  Rev 1.0 ");
  ExpectText(24, 2, "BOTTOM.TXT    1:  Rev 1.1 ");
  ExpectText(25, 36, "82\xC4\xC4"); // the R under the TOP text's cursor
  // Only the angle brackets, at columns 5 and 9, have the hint colour; the letter at column 7
  // keeps the frame's.
  EXPECT_EQ(con.AttrAt(20, 5), g.screen.HintAttr);
  EXPECT_EQ(con.AttrAt(20, 9), g.screen.HintAttr);
  EXPECT_EQ(con.AttrAt(20, 7), g.screen.FrameAttr);
  EXPECT_EQ(con.CursorRow(), 23);
  EXPECT_EQ(con.CursorCol(), 20);
  EXPECT_EQ(con.CursorFirstLine(), 5);
  EXPECT_EQ(con.CursorLastLine(), 7);
  // Row 12 is element 11, the last row above a window that covers 13 to 25.
  EXPECT_EQ(con.Text(12, 1, 80), before[11]) << "the rows above the window are untouched";
}

TEST_F(SkipDialogTest, BottomActivePutsTheWindowOnTop) {
  g.core.ActiveFile = 1;
  con.Key('x');
  RunUntilWaiting();
  ExpectText(1, 37, " SKIP ");
  ExpectText(13, 1, "\xC0");
  // The upper window is the lower one moved up by 12 rows, so the BOTTOM text goes from row 24 to
  // row 12.
  ExpectText(12, 2, "BOTTOM.TXT    1:  x");
  // 120 is the code of x, shown although the cursor already stands one column past it.
  ExpectText(13, 36, "120\xC4\xC4");
  EXPECT_EQ(con.CursorRow(), 12);
  EXPECT_EQ(con.CursorCol(), 21);

}

TEST_F(SkipDialogTest, TheSkipLabelAfterTheUpperWindow) {
  g.core.ActiveFile = 1;
  std::string row1 = con.RowText(1);
  // Index 64 is column 65. The upper window covers this label, so a row saved at opening and put
  // back after the label changed would show OFF again.
  row1.replace(64, 3, "ON ");
  con.Key(key::Enter);
  SkipListDialog();
  EXPECT_EQ(con.RowText(1), row1) << "row 1 given back, with Skip on in its label";
}

TEST_F(SkipDialogTest, F5AndTheOptionsMenuItem) {
  con.Key('a').Key(key::Enter);
  Dispatch(key::F5);
  EXPECT_EQ(Text(1, 0), "a");
  // Typed at the front of the "a" that the first opening left, so the b is inserted before it.
  // Ctrl-O then closes the window and keeps the text.
  con.Key('b').Key(key::Ctrl('O'), Ctrl);
  ChooseMenuItem(menu::Options, menu::Skip);
  EXPECT_EQ(Text(1, 0), "ba") << "each opening starts with the cursor at 0";
  EXPECT_FALSE(g.opt.SkipOn);
}

TEST_F(SkipDialogTest, EntryNumbersAtBothEnds) {
  Control('N', 11);
  RunUntilWaiting();
  ExpectText(23, 2, "TOP.TXT       12:  ");
  EXPECT_TRUE(con.tones.empty());

  // RunUntilWaiting left the dialog through an exception, so drawing is resumed before the next
  // script runs.
  con.ResumeDrawing();
  // The window opens at entry 1 again, not at 12: 49 steps reach 50 without a beep, and the single
  // step after them is the one refused.
  Control('N', 49);
  Control('N');
  RunUntilWaiting();
  ExpectText(23, 2, "TOP.TXT       50:");
  EXPECT_EQ(con.tones, Tones(1, {2000, 2})) << "Ctrl-N on 50 beeps and stays";
}

TEST_F(SkipDialogTest, CtrlUFindsTheFirstUnusedEntry) {
  struct Case {
    int emptyEntry; // 0: entries 1 to 50 all in use
    std::string label;
  } cases[] = {{7, "7:"}, {0, "50:"}, {50, "50:"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    con.ResumeDrawing();
    // Fills one side only, BOTTOM for odd entries and TOP for even ones, so an entry has to count
    // as used when either text is set. Each case writes the same sides again, which leaves nothing
    // over from the case before.
    for (int e = 1; e <= SkipListSize; ++e) Text(e, e % 2) = e == c.emptyEntry ? "" : "used";
    Control('U');
    RunUntilWaiting();
    EXPECT_EQ(con.Text(23, 16, static_cast<int>(c.label.size())), c.label);
    EXPECT_EQ(con.CursorCol(), 20) << "the cursor at 0";
  }
}

TEST_F(SkipDialogTest, EraseAllThenEsc) {
  for (int e = 1; e <= SkipListSize; ++e) Text(e, 0) = "t" + std::to_string(e), Text(e, 1) = "b" + std::to_string(e);
  const auto before = g.compare.SkipList;
  g.opt.SkipOn = true;
  // Moves to entry 5 first, so that the return to entry 1 is seen to come from Ctrl-E.
  Control('N', 4);
  Control('E');
  RunUntilWaiting();
  ExpectText(23, 2, "TOP.TXT       1:     "); // entry 1, empty
  for (int e = 1; e <= SkipListSize; ++e) EXPECT_TRUE(Text(e, 0).empty() && Text(e, 1).empty());
  EXPECT_FALSE(g.opt.SkipOn);

  con.ResumeDrawing();
  // The first run ended by exception with the list erased and Skip off, so both are put back by
  // hand.
  g.compare.SkipList = before;
  g.opt.SkipOn = true;
  Control('E');
  con.Key(key::Esc);
  SkipListDialog();
  for (int e = 1; e <= SkipListSize; ++e) {
    EXPECT_EQ(g.compare.SkipList[static_cast<size_t>(e)].text, before[static_cast<size_t>(e)].text) << "entry " << e;
  }
  EXPECT_FALSE(g.opt.SkipOn) << "but not Skip";
  ExpectText(1, 65, "OFF");
}

TEST_F(SkipDialogTest, SixtyTypedButCtrlAStopsAtFiftyNine) {
  // Leaves room for two more: code 66 makes B the 59th character.
  con.Keys(std::string(58, 'a'));
  Control('A');
  con.Keys("66").Key(key::Enter);
  // At 59 characters the number is still asked for and its digits are taken, but no C is added and
  // no tone sounds.
  Control('A');
  con.Keys("67").Key(key::Enter);
  // The z becomes the 60th character, and the y is the one refused with a tone.
  con.Keys("zy").Key(key::Enter);
  SkipListDialog();
  EXPECT_EQ(Text(1, 0), std::string(58, 'a') + "Bz");
  EXPECT_EQ(con.tones, Tones(1, {2000, 2})) << "the 61st character is refused";
}

TEST_F(SkipDialogTest, HotSpots) {
  g.input.MousePresent = true;
  Text(1, 1) = "0123456789";
  // The text starts at column 20, so column 25 is index 5 and the x goes in before the 5.
  Click(24, 25);      // the BOTTOM text, at its sixth character
  con.WhenIdle().Key('x');
  // The move to entry 2 stays on the BOTTOM text, which is why the y lands there and the z needs
  // the arrows hint first.
  Click(21, 30);      // <Ctrl-N>
  con.WhenIdle().Key('y');
  Click(20, 53);      // < ↓↑ >: back to the TOP text
  con.WhenIdle().Key('z');
  Click(21, 8);       // <Enter>
  SkipListDialog();
  EXPECT_EQ(Text(1, 1), "01234x56789");
  EXPECT_EQ(Text(2, 1), "y");
  EXPECT_EQ(Text(2, 0), "z");
  EXPECT_TRUE(g.opt.SkipOn);

  // Esc leaves Skip as it was at opening, here on from the first run, unlike Ctrl-O below.
  Click(20, 8);       // <Esc>
  SkipListDialog();
  EXPECT_TRUE(g.opt.SkipOn);
  Click(19, 8);       // <Ctrl-O>
  SkipListDialog();
  EXPECT_FALSE(g.opt.SkipOn);
}

} // namespace
} // namespace dv
