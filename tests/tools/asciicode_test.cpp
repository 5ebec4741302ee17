// AsciiCodeEntry: what each entry gives, the beeps, the box and its
// clickable hints.
#include "tools/asciicode.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "base/state.h"
#include "platform/keycodes.h"
#include "support/fixture.h"

namespace dv {
namespace {

using Tones = std::vector<std::pair<int, int>>;

// The keys have to include the Enter or Esc that ends the entry; result is then a code from 0 to
// 255, ascii::OutOfRange or ascii::Abandoned.
struct CodeCase {
  const char* name;
  std::vector<int> keys;
  int result;
  int beeps; // refusal beeps of 2000 Hz, 2 ticks
};

void PrintTo(const CodeCase& c, std::ostream* os) { *os << c.name; }

class AsciiCodeTest : public test::ScreenTest, public ::testing::WithParamInterface<CodeCase> {};

constexpr int Top = 15;

TEST_P(AsciiCodeTest, GivesTheCode) {
  const CodeCase& c = GetParam();
  for (int k : c.keys) con.Key(k);
  EXPECT_EQ(AsciiCodeEntry(Top), c.result);
  // The parentheses make that many copies of the pair, so 0 gives an empty list and a beep where
  // none is due also fails the case.
  EXPECT_EQ(con.tones, Tones(static_cast<size_t>(c.beeps), {2000, 2}));
}

// A refused key costs one beep and leaves the field as it was: in 1 2 3 4 Enter the 4 is refused
// and 123 comes back. 256 fits the three digits, so it is the entry as a whole that gives
// OutOfRange. Home and then 2 inserts before 13, which makes 213.
INSTANTIATE_TEST_SUITE_P(
    Table, AsciiCodeTest,
    ::testing::Values(
        CodeCase{"Zero", {'0', key::Enter}, 0, 0},
        CodeCase{"Thirteen", {'1', '3', key::Enter}, 13, 0},
        CodeCase{"LeadingZeros", {'0', '1', '0', key::Enter}, 10, 0},
        CodeCase{"Largest", {'2', '5', '5', key::Enter}, 255, 0},
        CodeCase{"OneTooMany", {'2', '5', '6', key::Enter}, ascii::OutOfRange, 1},
        CodeCase{"NineNineNine", {'9', '9', '9', key::Enter}, ascii::OutOfRange, 1},
        CodeCase{"EmptyEntry", {key::Enter}, ascii::OutOfRange, 1},
        CodeCase{"Esc", {'6', '5', key::Esc}, ascii::Abandoned, 0},
        CodeCase{"FourthDigitRefused", {'1', '2', '3', '4', key::Enter}, 123, 1},
        CodeCase{"LetterRefused", {'6', 'x', '5', key::Enter}, 65, 1},
        CodeCase{"CtrlKeyRefused", {'6', key::Ctrl('F'), '5', key::Enter}, 65, 1},
        CodeCase{"Backspace", {'7', '2', key::Backspace, '1', key::Enter}, 71, 0},
        CodeCase{"EditingKeys", {'1', '3', key::Home, '2', key::Enter}, 213, 0},
        CodeCase{"UpBeepsInTheEditor", {'9', key::Up, key::Enter}, 9, 1}),
    [](const ::testing::TestParamInfo<CodeCase>& p) { return std::string(p.param.name); });

class AsciiCodeBoxTest : public test::ScreenTest {
 protected:
  // A click as a hand makes it: the button stays down for a moment.
  void Click(int row, int col) { con.WhenIdle().Press(row, col).WaitTicks(2).Release(row, col); }
};

TEST_F(AsciiCodeBoxTest, BoxTextsAndField) {
  g.input.MousePresent = true;
  con.Keys("42").Key(key::Esc);
  EXPECT_EQ(AsciiCodeEntry(Top), ascii::Abandoned);
  // The box is still on the console after the call, so its cells can be read here. With Top at 15
  // its corners are row 17, column 20 and row 23, column 57.
  EXPECT_EQ(con.Text(Top + 2, 20, 1), "\xDA");
  EXPECT_EQ(con.Text(Top + 8, 57, 1), "\xD9");
  EXPECT_EQ(con.Text(Top + 3, 22, 34), "Enter the ASCII Number you want to");
  EXPECT_EQ(con.Text(Top + 6, 22, 34), "<Enter> Complete   <Esc> to Abort.");
  EXPECT_EQ(con.AttrAt(Top + 6, 22), g.screen.HintAttr);
  EXPECT_EQ(con.AttrAt(Top + 6, 30), g.screen.FrameAttr);
  EXPECT_EQ(con.Text(Top + 7, 22, 16), "Enter Number: 42");
  EXPECT_EQ(con.MouseShowLevel(), -1) << "the pointer is as it was";
}

// The hint line starts at column 22, so <Enter> covers columns 22 to 28 and <Esc> 41 to 45. The
// clicks at 25 and 43 fall inside them; 35 falls in the word Complete.
TEST_F(AsciiCodeBoxTest, ClicksOnTheHints) {
  g.input.MousePresent = true;
  con.Key('7');
  Click(Top + 6, 25);
  EXPECT_EQ(AsciiCodeEntry(Top), 7) << "<Enter>";
  con.Key('7');
  Click(Top + 6, 43);
  EXPECT_EQ(AsciiCodeEntry(Top), ascii::Abandoned) << "<Esc>";
  con.Key('7');
  Click(Top + 6, 35);
  con.Key(key::Enter);
  EXPECT_EQ(AsciiCodeEntry(Top), 7) << "between the hints a click is nothing";
}

} // namespace
} // namespace dv
