// Start-up, the quit box and shut-down, driven through the headless console.
#include <gtest/gtest.h>

#include "app/startup.h"
#include "base/state.h"
#include "support/fixture.h"

namespace dv {
namespace {

class StartupTest : public test::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    g = State{}; // start-up chooses the scheme itself
    con.startAttribute = 0x07;
  }
};

TEST_F(StartupTest, ColourDisplayStartsInColourAndMonochromeInBlackAndWhite) {
  for (int displayClass : {9, 1}) {
    g = State{};
    con.displayClass = displayClass;
    con.Key(key::Esc).Key('q');
    EXPECT_EQ(RunProgram({}), 99);
    EXPECT_EQ(g.screen.BlackAndWhite, displayClass == 1);
  }
}

// The box of a file that cannot be opened comes before the first scheme
// toggle; its texts must be readable in the scheme the program starts in.
TEST_F(StartupTest, TheStartUpErrorBoxIsReadable) {
  test::TempDir dir;
  const std::string a = dir.Write("a.txt", "text\n");
  for (int displayClass : {9, 1}) {
    g = State{};
    con.displayClass = displayClass;
    EXPECT_THROW(RunProgram({a, dir.Path("missing.txt")}), plat::ScriptExhausted);
    const std::string row = con.RowText(12);
    const size_t at = row.find("missing.txt");
    ASSERT_NE(at, std::string::npos) << row;
    const int attr = con.AttrAt(12, static_cast<int>(at) + 1);
    EXPECT_NE(attr & 0x0F, (attr >> 4) & 0x07) << "class " << displayClass << " attribute " << attr;
  }
}

TEST_F(StartupTest, QuitBoxAnswers) {
  // Space does nothing; any other key but Q continues; Q quits.
  con.Key(key::Esc);
  con.Key(' ').Key(key::Up); // Up continues the program
  con.Key(key::Esc).Key(key::Enter);
  con.Key(key::Esc).Key('Q');
  EXPECT_EQ(RunProgram({}), 99);
  EXPECT_TRUE(con.ScriptDone());
}

TEST_F(StartupTest, QuitBoxShowsItsTextAndContinueRestoresTheScreen) {
  con.Key(key::Esc).Key('c');
  EXPECT_THROW(RunProgram({}), plat::ScriptExhausted);
  EXPECT_EQ(con.Text(1, 1, 16), " <File><Options>"); // back in the main loop, box gone
  EXPECT_NE(con.Text(9, 25, 30), "Are you sure you want to quit?");

  g = State{};
  con.Key(key::Esc);
  EXPECT_THROW(RunProgram({}), plat::ScriptExhausted);
  EXPECT_EQ(con.Text(9, 25, 30), "Are you sure you want to quit?");
  EXPECT_EQ(con.Text(10, 29, 22), "<Quit>      <Continue>");
  EXPECT_EQ(con.AttrAt(10, 30), g.screen.HintAttr); // the Q
  EXPECT_EQ(con.AttrAt(10, 31), g.screen.FrameAttr);
  EXPECT_EQ(con.Text(8, 21, 1), "\xDA");
}

TEST_F(StartupTest, ClickOnQuitConfirmsAfterRelease) {
  con.Key(key::Esc).WhenIdle().Press(10, 30).WaitTicks(5).Release(10, 30);
  EXPECT_EQ(RunProgram({}), 99);
}

TEST_F(StartupTest, ShutDownBlanksTheScreenInTheStartAttribute) {
  con.startAttribute = 0x1E;
  con.Key(key::Esc).Key('q');
  EXPECT_EQ(RunProgram({}), 99);
  for (int row : {1, 13, 25}) {
    EXPECT_EQ(con.RowText(row), std::string(80, ' '));
    EXPECT_EQ(con.AttrAt(row, 40), 0x1E);
  }
  EXPECT_TRUE(con.CursorVisible());
}

TEST_F(StartupTest, OptionTogglesShowOnRowOne) {
  con.Key(key::F2).Key(key::F4).Key(key::F4).Key(key::Esc).Key('q');
  EXPECT_EQ(RunProgram({}), 99);
  EXPECT_TRUE(g.opt.Whitespace);
  EXPECT_FALSE(g.opt.IgnoreCase);
}

} // namespace
} // namespace dv
