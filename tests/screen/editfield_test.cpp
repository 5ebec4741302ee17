// EditField: the key table, the refusals that beep and those that do not, and
// the redraw of the field.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "base/state.h"
#include "screen/editfield.h"
#include "screen/screen.h"
#include "support/fixture.h"

namespace dv {
namespace {

// Feeds single keys to EditField and checks the text, the insertion point, the tones and the cells
// it leaves on the screen. The table cases each start from a given text and point and apply one
// key. The redraw tests keep both in a fixture instead, so that a run of keys builds on itself as
// in a real field. A key that the field cannot use, or a character that no longer fits, beeps; a
// movement or deletion that has nothing to act on stays silent.
struct EditCase {
  const char* name;
  std::string text;
  int position;
  int maximum;
  int key;
  std::string wantText;
  int wantPosition;
  bool beeps;
};

// GoogleTest finds this overload by argument lookup and names the case in its messages; otherwise
// it would print the struct's raw bytes.
void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

// ScreenTest already is a test class, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class EditKeyTest : public test::ScreenTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(EditKeyTest, AppliesTheKey) {
  const EditCase& c = GetParam();
  g.screen.SoundOn = 0; // the refusal beep does not ask the sound setting
  // EditField changes the text and the point in place, and the parameter is const, so it works on
  // copies.
  std::string text = c.text;
  int position = c.position;
  EditField(text, c.maximum, 5, 10, position, g.screen.FrameAttr, c.key);
  EXPECT_EQ(text, c.wantText);
  EXPECT_EQ(position, c.wantPosition);
  using Tones = std::vector<std::pair<int, int>>;
  // The whole list is compared: a refusal sounds exactly one tone, and the other keys sound none.
  EXPECT_EQ(con.tones, (c.beeps ? Tones{{2000, 2}} : Tones{}));
  EXPECT_EQ(con.Text(5, 10, static_cast<int>(text.size())), text);
  EXPECT_EQ(con.CursorCol(), 10 + c.wantPosition);
}

// Codes 0, 13 and 255 go in as plain characters. The text with the zero byte needs its length of
// 3, and "a\xFF" is kept apart from "b" because b would be read as another hex digit. In the last
// case point 7 first becomes 3, so Backspace removes the c.
INSTANTIATE_TEST_SUITE_P(
    Table, EditKeyTest,
    ::testing::Values(
        EditCase{"RedrawOnly", "abc", 1, 9, RedrawField, "abc", 1, false},
        EditCase{"MinusOneRedrawsToo", "abc", 2, 9, -1, "abc", 2, false},
        EditCase{"Left", "abc", 2, 9, key::Left, "abc", 1, false},
        EditCase{"LeftAtStart", "abc", 0, 9, key::Left, "abc", 0, false},
        EditCase{"Right", "abc", 1, 9, key::Right, "abc", 2, false},
        EditCase{"RightAtEnd", "abc", 3, 9, key::Right, "abc", 3, false},
        EditCase{"Home", "abc", 2, 9, key::Home, "abc", 0, false},
        EditCase{"End", "abc", 1, 9, key::End, "abc", 3, false},
        EditCase{"DelRemovesTheCharacterAfter", "abc", 1, 9, key::Del, "ac", 1, false},
        EditCase{"DelAtEnd", "abc", 3, 9, key::Del, "abc", 3, false},
        EditCase{"BackspaceRemovesTheCharacterBefore", "abc", 1, 9, key::Backspace, "bc", 0, false},
        EditCase{"BackspaceAtStart", "abc", 0, 9, key::Backspace, "abc", 0, false},
        EditCase{"InsertsAtThePoint", "abc", 1, 9, 'X', "aXbc", 2, false},
        EditCase{"InsertsAtTheEnd", "abc", 3, 9, 'd', "abcd", 4, false},
        EditCase{"InsertsIntoAnEmptyText", "", 0, 3, '7', "7", 1, false},
        EditCase{"InsertsAControlCharacter", "ab", 2, 9, 13, "ab\r", 3, false},
        EditCase{"InsertsCodeZero", "ab", 0, 9, 0, std::string("\0ab", 3), 1, false},
        EditCase{"InsertsCode255", "ab", 1, 9, 255, "a\xFF" "b", 2, false},
        EditCase{"FullFieldBeeps", "123", 3, 3, '4', "123", 3, true},
        EditCase{"FullFieldBeepsInTheMiddle", "123", 1, 3, '4', "123", 1, true},
        EditCase{"UpBeeps", "abc", 1, 9, key::Up, "abc", 1, true},
        EditCase{"DownBeeps", "abc", 1, 9, key::Down, "abc", 1, true},
        EditCase{"InsBeeps", "abc", 1, 9, key::Ins, "abc", 1, true},
        EditCase{"FunctionKeyBeeps", "abc", 1, 9, key::F1, "abc", 1, true},
        EditCase{"PointPastTheTextIsTakenToItsEnd", "abc", 7, 9, key::Backspace, "ab", 2, false}),
    [](const ::testing::TestParamInfo<EditCase>& p) { return std::string(p.param.name); });

class EditRedrawTest : public test::ScreenTest {
 protected:
  // Text and point carry over from call to call, so each key acts on the result of the one before.
  void Key(int k) {
    EditField(text, maximum, row, column, position, attr, k);
  }
  std::string text;
  int maximum = 9, row = 15, column = 37, position = 0;
  int attr = 0x1C;
};

TEST_F(EditRedrawTest, DeletionBlanksTheCellAfterTheText) {
  text = "xyz";
  position = 1;
  Key(RedrawField);
  EXPECT_EQ(con.Text(row, column, 4), "xyz ");
  Key(key::Backspace);
  EXPECT_EQ(text, "yz");
  EXPECT_EQ(position, 0);
  // The text now ends one cell earlier, and the blank drawn after it wipes out the old z in the
  // third cell.
  EXPECT_EQ(con.Text(row, column, 3), "yz ");
  EXPECT_EQ(con.AttrAt(row, column), attr);              // the text in the field's attribute
  EXPECT_EQ(con.AttrAt(row, column + 1), attr);
  EXPECT_EQ(con.AttrAt(row, column + 2), g.screen.FrameAttr); // the blank in FrameAttr
  EXPECT_EQ(con.CursorRow(), row);
  EXPECT_EQ(con.CursorCol(), column);
  EXPECT_TRUE(con.CursorVisible());
  EXPECT_EQ(con.CursorFirstLine(), 6);
  EXPECT_EQ(con.CursorLastLine(), 7);
}

TEST_F(EditRedrawTest, NothingBeyondTheBlankIsCleared) {
  SetCursor(row, column);
  PutText("......", 0x07);
  text = "ab";
  Key(RedrawField);
  // The dots fill columns 37 to 42. The text takes 37 and 38 and its blank 39, so the dots from 40
  // on must survive, as must the cell to the left of the field.
  EXPECT_EQ(con.Text(row, column - 1, 6), " ab ..");
}

TEST_F(EditRedrawTest, HomeThenACharacterInsertsBeforeTheFirst) {
  // After Home the point is 0, so Z goes in front of the a and the point moves on to 1.
  for (int k : {int{'a'}, int{'b'}, int{'c'}, key::Home, int{'Z'}}) Key(k);
  EXPECT_EQ(text, "Zabc");
  EXPECT_EQ(position, 1);
  EXPECT_EQ(con.Text(row, column, 5), "Zabc ");
  EXPECT_EQ(con.CursorCol(), column + 1);
}

TEST_F(EditRedrawTest, TheThreeDigitFieldTakesThreeDigits) {
  const int top = 3;
  maximum = field::AsciiCodeMaximum;
  // The row is relative to the top of the box: with top at 3 the digits must appear in row 10,
  // which the checks below give as a plain number.
  row = top + field::AsciiCodeRowBelowTop;
  column = field::AsciiCodeColumn;
  attr = g.screen.FrameAttr;
  for (int k : {'1', '2', '3'}) Key(k);
  EXPECT_EQ(text, "123");
  EXPECT_EQ(position, 3);
  EXPECT_TRUE(con.tones.empty());
  EXPECT_EQ(con.Text(10, 36, 4), "123 ");
  EXPECT_EQ(con.CursorCol(), 39);
  Key('4');
  EXPECT_EQ(text, "123");
  EXPECT_EQ(position, 3);
  EXPECT_EQ(con.tones, (std::vector<std::pair<int, int>>{{2000, 2}}));
  EXPECT_EQ(con.Text(10, 36, 4), "123 ");
}

TEST_F(EditRedrawTest, TheGotoFieldHoldsEighteenDigits) {
  // Row and column keep the fixture's 15 and 37, which must equal field::GotoRow and
  // field::GotoColumn for the last check to hold.
  maximum = field::GotoMaximum;
  // Nineteen digits are typed, so the last is refused with the one beep. A number of 18 digits
  // still fits in a signed 64-bit integer.
  for (char c : std::string("1234567890123456789")) Key(c);
  EXPECT_EQ(text, "123456789012345678");
  EXPECT_EQ(con.tones.size(), 1u);
  EXPECT_EQ(con.Text(field::GotoRow, field::GotoColumn, 19), "123456789012345678 ");
}

} // namespace
} // namespace dv
