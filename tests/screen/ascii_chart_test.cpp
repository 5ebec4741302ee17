// The ASCII chart: where each code's entry sits, the two pages, the keys and
// the clickable hints.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "base/state.h"
#include "screen/ascii_chart.h"
#include "support/fixture.h"
#include "support/page_recorder.h"

namespace dv {
namespace {

struct EntryPlace {
  int code;
  int row;   // chart row
  int entry; // 0-based entry of the row
};

void PrintTo(const EntryPlace& e, std::ostream* os) { *os << "code " << e.code; }

class ChartEntryTest : public ::testing::TestWithParam<EntryPlace> {};

TEST_P(ChartEntryTest, CodeSitsInItsRowAndColumn) {
  const EntryPlace& e = GetParam();
  const AsciiChart chart = BuildAsciiChart();
  std::string want = "   000 x  ";
  want[3] = static_cast<char>('0' + e.code / 100);
  want[4] = static_cast<char>('0' + e.code / 10 % 10);
  want[5] = static_cast<char>('0' + e.code % 10);
  want[7] = static_cast<char>(e.code);
  EXPECT_EQ(chart[static_cast<size_t>(e.row)].substr(static_cast<size_t>(e.entry) * 10, 10), want);
}

INSTANTIATE_TEST_SUITE_P(Table, ChartEntryTest,
                         ::testing::Values(EntryPlace{0, 1, 0}, EntryPlace{1, 2, 0}, EntryPlace{16, 1, 1},
                                           EntryPlace{65, 2, 4}, EntryPlace{10, 11, 0},
                                           EntryPlace{127, 16, 7}, EntryPlace{128, 17, 0},
                                           EntryPlace{200, 25, 4}, EntryPlace{255, 32, 7}));

TEST(ChartRowsTest, ThirtyThreeRowsOfEightyCharacters) {
  const AsciiChart chart = BuildAsciiChart();
  EXPECT_EQ(chart[0], "                Regular ASCII Chart (character codes 0 - 127)                   ");
  for (const std::string& row : chart) EXPECT_EQ(row.size(), 80u);
  EXPECT_EQ(chart[2], "   001 \x01     017 \x11     033 !     049 1     065 A     081 Q     097 a     113 q  ");
}

// Page rows as they read on the screen (UTF-8 glyphs).
const char* const Title = "                Regular ASCII Chart (character codes 0 - 127)                   ";
const char* const Legend =
    "     009 ○ = Tab   010 ◙ = Line Feed  013 ♪ = Carriage Return  032   = Space    ";
const char* const ExtendedTitle =
    "                Extended ASCII Chart (character codes 128 - 255)                ";
const char* const HintLine = "                    <Page Up>  <Page Down> or <Any key to quit>                 ";

class ChartTest : public test::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    g.input.MousePresent = true;
    plat::SetConsole(&recorder);
  }
  // Chart row r as the screen shows it.
  static std::string Shown(int r) { return test::Glyphs(BuildAsciiChart()[static_cast<size_t>(r)]); }
  static void ExpectFirstPage(const test::Page& p) {
    EXPECT_EQ(p.text[1], Title);
    EXPECT_EQ(p.bytes[3].substr(40, 10), "   065 A  ");
    EXPECT_EQ(p.text[17], Shown(16));
    EXPECT_EQ(p.text[18], Legend);
    EXPECT_EQ(p.text[19], ExtendedTitle);
    EXPECT_EQ(p.text[20], Shown(17));
    EXPECT_EQ(p.text[24], Shown(21));
    EXPECT_EQ(p.text[25], HintLine);
  }
  static void ExpectSecondPage(const test::Page& p) {
    EXPECT_EQ(p.text[1], Shown(11));
    EXPECT_EQ(p.text[6], Shown(16));
    EXPECT_EQ(p.text[7], Legend);
    EXPECT_EQ(p.text[8], ExtendedTitle);
    EXPECT_EQ(p.text[9], Shown(17));
    EXPECT_EQ(p.text[24], Shown(32));
    EXPECT_EQ(p.text[25], HintLine);
  }
  // A press held for a moment, as a hand clicks.
  void Tap(int row, int col, int button = plat::MouseLeft) {
    con.Press(row, col, button).WaitTicks(2).Release(row, col, button);
  }
  test::PageRecorder recorder{con};
};

TEST_F(ChartTest, FirstPageHintsAndAttribute) {
  con.Key(key::Esc);
  ShowAsciiChart(g.screen.FrameAttr);
  ASSERT_EQ(recorder.pages.size(), 1u);
  const test::Page& p = recorder.pages[0];
  ExpectFirstPage(p);
  std::string map;
  for (unsigned char a : p.attrs[25]) map += a == g.screen.HintAttr ? 'H' : a == g.screen.FrameAttr ? 'F' : '.';
  EXPECT_EQ(map, std::string(20, 'F') + std::string(9, 'H') + "FF" + std::string(11, 'H') + "FFFF" +
                     std::string(17, 'H') + std::string(17, 'F'));
  EXPECT_EQ(p.attrs[10], std::string(80, static_cast<char>(g.screen.FrameAttr)));
}

TEST_F(ChartTest, PgDnTwiceShowsTheSecondPageBothTimes) {
  con.Key(key::PgDn).Key(key::PgDn).Key(key::PgUp).Key(key::Esc).Key('m');
  ShowAsciiChart(g.screen.FrameAttr);
  ASSERT_EQ(recorder.pages.size(), 4u);
  ExpectFirstPage(recorder.pages[0]);
  ExpectSecondPage(recorder.pages[1]);
  ExpectSecondPage(recorder.pages[2]);
  ExpectFirstPage(recorder.pages[3]);
  EXPECT_EQ(con.ReadKey(), 'm');
}

TEST_F(ChartTest, ClicksOnTheHints) {
  const int pointer = con.MouseShowLevel();
  Tap(25, 32);                   // the first cell of <Page Down>
  Tap(25, 21);                   // <Page Up>
  Tap(10, 5);                    // not a hint
  Tap(25, 50, plat::MouseRight); // only the left button counts
  Tap(25, 29);                   // the last cell of <Page Up>
  Tap(25, 42);                   // the last cell of <Page Down>
  Tap(25, 63);                   // the last cell of <Any key to quit>
  con.Key('m');
  ShowAsciiChart(g.screen.FrameAttr);
  ASSERT_EQ(recorder.pages.size(), 7u);
  ExpectFirstPage(recorder.pages[0]);
  ExpectSecondPage(recorder.pages[1]);
  ExpectFirstPage(recorder.pages[2]);
  ExpectFirstPage(recorder.pages[3]);
  ExpectFirstPage(recorder.pages[4]);
  ExpectFirstPage(recorder.pages[5]);
  ExpectSecondPage(recorder.pages[6]);
  // The chart waited for the button to come up, so the key is next, still waiting.
  EXPECT_EQ(con.ReadKey(), 'm');
  EXPECT_EQ(con.MouseShowLevel(), pointer);
}

TEST_F(ChartTest, AnyOtherKeyQuits) {
  con.Key(key::PgDn).Key('q').Key('m');
  ShowAsciiChart(g.screen.FrameAttr);
  EXPECT_EQ(recorder.pages.size(), 2u);
  EXPECT_EQ(con.ReadKey(), 'm');
}

} // namespace
} // namespace dv
