// HotSpotLookup over both tables, and the wait that turns held-down hints and
// Ctrl-held keys into codes and flags.
#include "tools/hotspot.h"

#include <gtest/gtest.h>

#include <ostream>

#include "base/state.h"
#include "platform/console.h"
#include "support/fixture.h"

namespace dv {
namespace {

// Checks how a position on the screen becomes a key code and a flag, first through HotSpotLookup
// alone, then through WaitHotSpotKey with scripted keys and clicks. Lookup rows are relative to a
// window, so the waiting call is given a shift that it applies to the screen row. Code 0 with flag
// 0 means that no hint was hit, Ctrl letters give their control code with flag 1, and 254 in both
// marks a row of text.
struct LookupCase {
  int row, column;
  int code, flag;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LookupCase; a failing case is then named by its position.
void PrintTo(const LookupCase& c, std::ostream* os) { *os << "row " << c.row << " column " << c.column; }

class HotSpotLookupTest : public ::testing::TestWithParam<LookupCase> {};

TEST_P(HotSpotLookupTest, FindsTheHint) {
  const LookupCase& c = GetParam();
  const HotSpotHit hit = HotSpotLookup(c.row, c.column);
  EXPECT_EQ(hit.code, c.code);
  EXPECT_EQ(hit.flag, c.flag);
}

// Both edges of a hint are tried: columns 5 and 9 of row 5 give Esc, 4 and 10 give nothing. Rows 0
// and -10 stand for clicks above the window, which go negative once the shift is applied.
INSTANTIATE_TEST_SUITE_P(
    FindTable, HotSpotLookupTest,
    ::testing::Values(LookupCase{5, 5, 27, 0}, LookupCase{5, 9, 27, 0}, LookupCase{5, 10, 0, 0},
                      LookupCase{5, 4, 0, 0}, LookupCase{6, 12, 12, 1}, LookupCase{7, 5, 1, 1},
                      LookupCase{5, 30, 13, 0}, LookupCase{6, 34, 6, 1}, LookupCase{7, 43, 22, 1},
                      LookupCase{5, 59, 9, 1}, LookupCase{6, 52, 18, 1}, LookupCase{8, 1, 254, 254},
                      LookupCase{8, 79, 254, 254}, LookupCase{8, 80, 0, 0}, LookupCase{0, 5, 0, 0},
                      LookupCase{-10, 5, 0, 0}, LookupCase{9, 40, 0, 0}));

// The skip-list window passes its window row + 997.
INSTANTIATE_TEST_SUITE_P(
    SkipTable, HotSpotLookupTest,
    ::testing::Values(LookupCase{11 + 997, 20, 254, 254}, LookupCase{12 + 997, 79, 254, 254},
                      LookupCase{11 + 997, 19, 0, 0}, LookupCase{7 + 997, 5, 15, 1},
                      LookupCase{7 + 997, 30, 21, 1}, LookupCase{7 + 997, 58, 5, 1},
                      LookupCase{8 + 997, 9, 27, 0}, LookupCase{8 + 997, 27, 2, 1},
                      LookupCase{8 + 997, 56, 80, 1}, LookupCase{9 + 997, 11, 13, 0},
                      LookupCase{9 + 997, 34, 14, 1}, LookupCase{9 + 997, 55, 18, 1},
                      LookupCase{10 + 997, 12, 1, 1}, LookupCase{10 + 997, 50, 22, 1},
                      LookupCase{5 + 997, 10, 0, 0},
                      // a Find row is not a Skip row, nor the other way round
                      LookupCase{8, 20, 254, 254}, LookupCase{5, 27, 13, 0}));

class HotSpotWaitTest : public test::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    g.input.MousePresent = true;
  }
};

constexpr int FindTop = 15; // the Find window's lookups shift the screen row by -T

TEST_F(HotSpotWaitTest, AKeyWithAndWithoutCtrl) {
  con.Key('a').Key(key::Ctrl('L'), plat::ShiftCtrl).Key(key::Ctrl('X'), plat::ShiftCtrl).Key(key::Tab);
  // Tab and Ctrl-I share code 9, so only the flag tells them apart: the plain Tab here must come
  // back with 0.
  const int want[][2] = {{'a', 0}, {12, hotspot::ControlFlag}, {24, hotspot::ControlFlag}, {9, 0}};
  for (const auto& w : want) {
    const HotSpotKey k = WaitHotSpotKey(-FindTop);
    EXPECT_EQ(k.code, w[0]);
    EXPECT_EQ(k.flag, w[1]);
  }
}

TEST_F(HotSpotWaitTest, AHeldHintAndTheTextLine) {
  // Screen row 21 less the shift of 15 is row 6 of the table, where column 55 lies on the Ctrl-R
  // hint.
  con.Press(FindTop + 6, 55).WaitTicks(2).Release(FindTop + 6, 55);
  HotSpotKey k = WaitHotSpotKey(-FindTop);
  EXPECT_EQ(k.code, 18); // <Ctrl-R>
  EXPECT_EQ(k.flag, hotspot::ControlFlag);
  EXPECT_EQ(plat::Con().MouseGetState().buttons, 0) << "returns once the button is up";

  // Row 3 of the window holds no hint, so the same call waits on and answers the second press
  // instead.
  con.Press(FindTop + 3, 40).WaitTicks(2).Release(FindTop + 3, 40);
  con.Press(FindTop + 8, 12).WaitTicks(2).Release(FindTop + 8, 12);
  k = WaitHotSpotKey(-FindTop);
  EXPECT_EQ(k.flag, hotspot::TextLine) << "a click off the hints is passed over";
  // The row comes back as the screen row, 23, and not as the shifted 8 used for the lookup.
  EXPECT_EQ(k.row, FindTop + 8);
  EXPECT_EQ(k.column, 12);
  EXPECT_EQ(con.MouseShowLevel(), 0) << "the pointer stays shown";
}

} // namespace
} // namespace dv
