// Open file from the File menu, through the whole program on the headless
// console: the dialogs it opens, the file loaded and shown, and the view.
#include "files/openfile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/startup.h"
#include "base/state.h"
#include "support/fixture.h"
#include "text/offsets.h"
#include "text/text_support.h"

namespace dv {
namespace {

namespace fs = std::filesystem;

std::string Lines(const std::string& word, int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text += word + " line " + std::to_string(i) + "\n";
  return text;
}

class OpenFileTest : public test::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    saved_ = fs::current_path();
    root_ = fs::canonical(dir_.path()).string() + "/";
    fs::current_path(root_);
    a_ = dir_.Write("a.txt", Lines("alpha", 40));
    b_ = dir_.Write("b.txt", Lines("bravo", 40));
    c_ = dir_.Write("c.txt", Lines("charlie", 3));
  }
  void TearDown() override {
    EXPECT_EQ(fs::current_path().string() + "/", root_);
    fs::current_path(saved_);
    ScreenTest::TearDown();
  }
  // Alt-F and Enter on "Open file".
  void OpenFileFromTheMenu() { con.WhenIdle().Key(key::AltF, plat::ShiftAlt).WhenIdle().Key(key::Enter); }
  // In a dialog listing "..", a.txt, b.txt, c.txt: the entry index, then Enter.
  void Choose(int index) {
    for (int i = 0; i < index; ++i) con.WhenIdle().Key(key::Down);
    con.WhenIdle().Key(key::Enter);
  }
  void Esc() { con.WhenIdle().Key(key::Esc); }
  // Runs the program until it waits for a key the script does not give.
  void Run(const std::vector<std::string>& args) { EXPECT_THROW(RunProgram(args), plat::ScriptExhausted); }

  test::TempDir dir_;
  std::string root_, a_, b_, c_;

 private:
  fs::path saved_;
};

TEST_F(OpenFileTest, FromNothingTheDialogAsksForTopThenBottom) {
  OpenFileFromTheMenu();
  Choose(1);
  Choose(2);
  Run({});
  EXPECT_EQ(g.text.slot[0].FileName, root_ + "a.txt");
  EXPECT_EQ(g.text.slot[1].FileName, root_ + "b.txt");
  EXPECT_FALSE(g.screen.FullView);
  EXPECT_TRUE(test::WindowMatches(0, Lines("alpha", 40)));
  EXPECT_TRUE(test::WindowMatches(1, Lines("bravo", 40)));
  // Both panes show their files from the start; the status rows name them.
  EXPECT_EQ(con.Text(2, 1, 12), "alpha line 0");
  EXPECT_EQ(con.Text(15, 1, 12), "bravo line 0");
  EXPECT_EQ(con.Text(13, 2, 14), "a.txt         ");
  EXPECT_EQ(con.Text(14, 2, 14), "b.txt         ");
  EXPECT_EQ(g.core.ActiveFile, 1);
  EXPECT_EQ(g.files.DialogDir, root_);
}

TEST_F(OpenFileTest, EscInTheFirstDialogLoadsNothing) {
  OpenFileFromTheMenu();
  Esc();
  Run({});
  EXPECT_TRUE(g.text.slot[0].FileName.empty());
  EXPECT_TRUE(g.text.slot[1].FileName.empty());
  EXPECT_EQ(g.core.KeyCode, 0); // the main loop waits again
  EXPECT_EQ(con.Text(1, 1, 16), " <File><Options>");
}

TEST_F(OpenFileTest, OneFileGivesTheFullViewAndEscInTheSecondKeepsIt) {
  OpenFileFromTheMenu();
  Choose(3);
  Esc();
  Run({});
  EXPECT_EQ(g.text.slot[0].FileName, root_ + "c.txt");
  EXPECT_TRUE(g.text.slot[1].FileName.empty());
  EXPECT_TRUE(g.screen.FullView);
  EXPECT_EQ(g.core.ActiveFile, 0);
  EXPECT_EQ(con.Text(2, 1, 14), "charlie line 0");
  EXPECT_EQ(con.Text(4, 1, 14), "charlie line 2");
}

TEST_F(OpenFileTest, ReopeningTopStartsItAfreshAndKeepsTheHistory) {
  // Started on a and b at their first difference (byte 1), then moved on.
  con.WhenIdle().Key(key::PgDn).WhenIdle().Key(key::Down);
  OpenFileFromTheMenu();
  Choose(3);
  Run({a_, b_});
  EXPECT_EQ(g.text.slot[0].FileName, root_ + "c.txt");
  EXPECT_EQ(g.text.slot[1].FileName, root_ + "b.txt");
  EXPECT_EQ(CursorOffset(0), 1);
  EXPECT_EQ(g.text.pane[0].CursorLine, 0);
  EXPECT_EQ(g.outcome.ExitCode, 0);
  EXPECT_TRUE(test::WindowMatches(0, Lines("charlie", 3)));
  EXPECT_EQ(con.Text(2, 1, 14), "charlie line 0");
  EXPECT_EQ(con.Text(5, 1, 20), std::string(20, ' '));
  EXPECT_EQ(con.Text(13, 2, 14), "c.txt         ");
  // The difference found at start stays in the history.
  EXPECT_EQ(g.compare.History.HistoryIndex, 1);
  EXPECT_EQ(g.compare.History.LastDifference[0], 1);
  EXPECT_FALSE(g.screen.FullView);
}

TEST_F(OpenFileTest, CtrlFFillsTheOtherSlot) {
  // TOP is ACTIVE, but the file goes to BOTTOM; TOP is then still empty and asked for.
  OpenFileFromTheMenu();
  con.WhenIdle().Key(key::Ctrl('F'));
  Choose(2);
  Choose(1);
  Run({});
  EXPECT_EQ(g.text.slot[1].FileName, root_ + "b.txt");
  EXPECT_EQ(g.text.slot[0].FileName, root_ + "a.txt");
  EXPECT_FALSE(g.screen.FullView);
}

} // namespace
} // namespace dv
