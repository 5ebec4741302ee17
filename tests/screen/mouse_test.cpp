// Mouse and keyboard input: shift flags, wait for a key or click, double click.
#include <gtest/gtest.h>

#include <vector>

#include "base/state.h"
#include "screen/mouse.h"
#include "support/fixture.h"

namespace dv {
namespace {

class MouserTest : public test::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    g.input.MousePresent = true;
  }
  // Polls as the file dialog does until the script is used up; returns the
  // non-zero results.
  std::vector<int> PollAll() {
    std::vector<int> results;
    for (int extra = 0; extra < 40;) {
      const int k = PollKeyOrDoubleClick();
      if (k != 0) results.push_back(k);
      if (con.ScriptDone()) ++extra;
    }
    return results;
  }
};

TEST_F(MouserTest, ShiftFlagsFromTheShiftStateByte) {
  struct Case {
    int byte;
    ShiftFlags flags;
  } cases[] = {{0, {0, 0, 0}},
               {plat::ShiftLeft, {1, 0, 0}},
               {plat::ShiftRight, {1, 0, 0}},
               {plat::ShiftCtrl | plat::ShiftAlt, {0, 1, 1}},
               {plat::ShiftLeft | plat::ShiftRight | plat::ShiftCtrl, {1, 1, 0}}};
  for (const Case& c : cases) {
    con.SetShift(c.byte);
    const ShiftFlags f = ShiftState();
    EXPECT_EQ(f.shift, c.flags.shift) << c.byte;
    EXPECT_EQ(f.ctrl, c.flags.ctrl) << c.byte;
    EXPECT_EQ(f.alt, c.flags.alt) << c.byte;
  }
}

TEST_F(MouserTest, WaitKeyOrClickEndsOnAKeyOrAPressAfterTheButtonsAreUp) {
  con.Press(3, 3).WaitTicks(3).Release(3, 3).Key('x').Key('y');
  WaitKeyOrClick(); // the held button does not end the wait; the key does
  EXPECT_EQ(con.ReadKey(), 'y');
  // A press ends it, and its release is the box's too: nothing after the
  // box sees the button down, the key after the click is left to be read.
  con.WaitTicks(2).Press(4, 4).WaitTicks(3).Release(4, 4).Key('z');
  WaitKeyOrClick();
  EXPECT_EQ(MouseGetCell().buttons, 0);
  EXPECT_EQ(con.ReadKey(), 'z');
}

TEST_F(MouserTest, WithoutAMouseOnlyAKeyEndsTheWait) {
  g.input.MousePresent = false;
  con.Press(3, 3).Key('k');
  WaitKeyOrClick();
  EXPECT_TRUE(con.ScriptDone());
  EXPECT_FALSE(ButtonDownIn(1, 1, 25, 80));
}

// A release that never comes must not hold the program: a key (left to be
// read) or a second with no mouse report ends the wait; a pointer still
// moving with the button down keeps it going.
TEST_F(MouserTest, WaitMouseUpGivesUpOnAKeyOrASilentMouse) {
  // Silence: the button counts as let go from then on.
  con.Press(3, 3);
  MouseGetCell();
  WaitMouseUp();
  EXPECT_TRUE(con.ScriptDone());
  EXPECT_EQ(MouseGetCell().buttons, 0);

  con.Press(3, 3);
  MouseGetCell();
  con.Key('k');
  WaitMouseUp();
  EXPECT_EQ(MouseGetCell().buttons, 0);
  EXPECT_EQ(con.ReadKey(), 'k');

  con.Press(3, 3);
  MouseGetCell();
  MouseReleases(plat::MouseLeft);
  for (int col = 4; col <= 8; ++col) con.WaitTicks(MouseUpGiveUpTicks - 4).MoveTo(3, col);
  con.WaitTicks(MouseUpGiveUpTicks - 4).Release(3, 8);
  WaitMouseUp();
  EXPECT_TRUE(con.ScriptDone());
  EXPECT_EQ(MouseGetCell().buttons, 0);
  EXPECT_EQ(MouseReleases(plat::MouseLeft).count, 1);
}

TEST_F(MouserTest, TwoReleasesWithinTenTicksAreADoubleClick) {
  con.MoveTo(5, 10).WaitTicks(3);
  con.Press(5, 10).WaitTicks(3).Release(5, 10).WaitTicks(1).Press(5, 10).WaitTicks(3).Release(5, 10);
  EXPECT_EQ(PollAll(), std::vector<int>{key::DoubleClick});
}

TEST_F(MouserTest, ClicksFifteenTicksApartAreTwoSingleClicks) {
  con.MoveTo(5, 10).WaitTicks(3);
  con.Press(5, 10).WaitTicks(3).Release(5, 10).WaitTicks(15).Press(5, 10).WaitTicks(3).Release(5, 10);
  EXPECT_TRUE(PollAll().empty());
}

TEST_F(MouserTest, AReleaseFromBeforeTheClickWindowIsNoPartOfADoubleClick) {
  // Another wait sees the first click down and up, so its release is left uncounted.
  con.MoveTo(5, 10).WaitTicks(3).Press(5, 10).WaitTicks(3).Release(5, 10);
  WaitKeyOrClick();
  WaitMouseUp();
  con.WaitTicks(15).Press(5, 10).WaitTicks(3).Release(5, 10);
  EXPECT_TRUE(PollAll().empty());
}

TEST_F(MouserTest, ReleasesAwayFromWhereThePointerRestedAreNoDoubleClick) {
  con.MoveTo(5, 10).WaitTicks(3);
  con.Press(5, 10).WaitTicks(3).Release(9, 30).WaitTicks(1).Press(9, 30).WaitTicks(3).Release(9, 30);
  EXPECT_TRUE(PollAll().empty());
}

// Without pointer movement reported (a terminal reports none while no button
// is held), a double click on a cell never clicked before still counts.
TEST_F(MouserTest, ADoubleClickWhereNoMovementWasReported) {
  con.Press(5, 10).WaitTicks(3).Release(5, 10).WaitTicks(15);
  con.Press(9, 30).WaitTicks(3).Release(9, 30).WaitTicks(1).Press(9, 30).WaitTicks(3).Release(9, 30);
  EXPECT_EQ(PollAll(), std::vector<int>{key::DoubleClick});
}

TEST_F(MouserTest, KeysPassThroughThePoll) {
  con.Key('a').Key(key::Enter);
  EXPECT_EQ(PollAll(), (std::vector<int>{'a', key::Enter}));
}

} // namespace
} // namespace dv
