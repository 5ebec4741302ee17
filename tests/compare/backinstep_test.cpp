// Back in step on the headless console: after an inserted or deleted block
// of many sizes the next comparison finds the next real difference; the box
// when there is none; both views; the demo files; R in the main loop.
#include "compare/backinstep.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "app/startup.h"
#include "compare/compare_files.h"
#include "compare/resync.h"
#include "support/random_text.h"
#include "text/status.h"

namespace dv::test {
namespace {

std::string Binary(std::mt19937& rng, size_t n) { return RandomBinary(rng, n); }
std::string Text(std::mt19937& rng, size_t n) { return RandomText(rng, n); }

std::vector<plat::Cell> Screen(const plat::HeadlessConsole& con) {
  std::vector<plat::Cell> cells;
  for (int row = 1; row <= plat::ScreenRows; ++row) {
    for (int col = 1; col <= plat::ScreenCols; ++col) cells.push_back(con.ReadCell(row, col));
  }
  return cells;
}

// The shown panes hold the lines of their views, each cursor on its line.
::testing::AssertionResult PanesShowTheirLines(const plat::HeadlessConsole& con) {
  const std::vector<int> shown = g.screen.FullView ? std::vector<int>{g.core.ActiveFile} : std::vector<int>{0, 1};
  for (const int s : shown) {
    const PaneState& p = g.text.pane[s];
    for (int row = p.PaneTop; row <= p.LastTextRow; ++row) {
      const std::string& line = g.text.LineTable[s][p.ViewTopLine + row - p.PaneTop];
      if (con.Text(row, p.PaneLeft, static_cast<int>(line.size())) != line) {
        return ::testing::AssertionFailure() << "pane " << s << " row " << row << " is not its line";
      }
    }
    if (p.CursorRow != p.PaneTop + p.CursorLine - p.ViewTopLine) {
      return ::testing::AssertionFailure() << "pane " << s << " cursor row " << p.CursorRow;
    }
  }
  return ::testing::AssertionSuccess();
}

class BackInStepTest : public TwoFilesTest {};

// A block inserted into BOTTOM (or deleted from it: TOP has it) at a random
// place, and one byte changed further on. C stops where the files part, R
// brings both cursors to the first byte after the block, and the next C
// stops on the changed byte.
TEST_F(BackInStepTest, BlocksOfManySizesThenTheNextRealDifference) {
  std::mt19937 rng(2026);
  for (const bool text : {true, false}) {
    for (const int64_t size : {1, 31, 32, 4096, 65000}) {
      for (const bool inserted : {true, false}) {
        const auto Make = [&](size_t n) { return text ? Text(rng, n) : Binary(rng, n); };
        std::string before = Make(1 + rng() % 20000), block = Make(static_cast<size_t>(size)), after = Make(3000);
        block[0] = 'A'; // the files part on the block's first byte
        after[0] = 'B';
        const int64_t k = 100 + rng() % 2000; // the changed byte's distance after the block
        std::string changed = after;
        changed[static_cast<size_t>(k)] = static_cast<char>(changed[static_cast<size_t>(k)] ^ 0x21);
        const std::string withBlock = before + block + changed, without = before + after;
        const std::string what = (text ? "text, " : "binary, ") + std::to_string(size) +
                                 (inserted ? " inserted" : " deleted");
        Reset();
        Files(inserted ? without : withBlock, inserted ? withBlock : without);
        Place(1, 1);
        PressC();
        const auto p = static_cast<int64_t>(before.size()) + 1; // where the two part
        ASSERT_EQ(Cursors(), std::make_pair(p, p)) << what;
        BackInStep();
        const int64_t top = inserted ? p : p + size, bottom = inserted ? p + size : p;
        ASSERT_EQ(Cursors(), std::make_pair(top, bottom)) << what;
        EXPECT_TRUE(PanesShowTheirLines(con)) << what;
        PressC();
        EXPECT_EQ(Cursors(), std::make_pair(top + k, bottom + k)) << what;
        EXPECT_TRUE(answer->messages.empty()) << what;
      }
    }
  }
}

TEST_F(BackInStepTest, ABoxWhenTheFilesDoNotAgreeAgainWithinTheWindow) {
  std::mt19937 rng(5);
  const std::string before = Text(rng, 300), after = Text(rng, 2000);
  for (const std::string& tail : {std::string(), after}) {
    Reset();
    // A block one byte longer than the window, or files that end too soon.
    const std::string block = tail.empty() ? "A" + Text(rng, 20) : "A" + Binary(rng, ResyncWindow);
    Files(before + tail + "x", before + block + tail);
    Place(1, 1);
    PressC();
    answer->messages.clear(); // the end box of a file that ends there
    const auto at = Cursors();
    const auto screen = Screen(con);
    BackInStep();
    ASSERT_EQ(answer->messages.size(), 1u); // the box's middle row, between the pane's text on either side
    EXPECT_NE(answer->messages[0].find("\xB3   within 64 KiB after the cursors."), std::string::npos)
        << answer->messages[0];
    EXPECT_EQ(Cursors(), at);
    EXPECT_EQ(Screen(con), screen); // the box has gone
  }
}

TEST_F(BackInStepTest, BothViewsKeepTheirViewAndTheActiveFile) {
  std::mt19937 rng(8);
  const std::string before = Text(rng, 7000), block = "A" + Text(rng, 9000), after = "B" + Text(rng, 8000);
  for (const bool fullView : {false, true}) {
    for (const int active : {0, 1}) {
      Reset();
      Files(before + after, before + block + after);
      Place(1, 1);
      PressC();
      if (fullView) ToggleView();
      if (g.core.ActiveFile != active) SwitchActiveFile();
      BackInStep();
      const auto p = static_cast<int64_t>(before.size()) + 1;
      EXPECT_EQ(Cursors(), std::make_pair(p, p + static_cast<int64_t>(block.size())));
      EXPECT_EQ(g.screen.FullView, fullView);
      EXPECT_EQ(g.core.ActiveFile, active);
      EXPECT_TRUE(PanesShowTheirLines(con)) << "full view " << fullView << " active " << active;
    }
  }
}

std::string DemoFile(const std::string& name) { return ReadFileBytes(std::string(DUOVIEW_DEMO_DIR) + "/" + name); }

// On the demo files, C and R in turn: every R leaves both cursors on 32
// agreeing bytes, and every C after it stops on a real difference: the same
// distance on in both files, equal bytes between, unequal bytes there.
TEST_F(BackInStepTest, TheDemoFilesGoOnToEachRealDifference) {
  const std::string top = DemoFile("top.txt"), bottom = DemoFile("bottom.txt");
  ASSERT_FALSE(top.empty());
  Reset();
  Files(top, bottom);
  Place(1, 1);
  PressC();
  int stops = 0;
  for (int n = 0; n < 20 && answer->messages.empty(); ++n) {
    BackInStep();
    if (!answer->messages.empty()) break;
    const auto [a, b] = Cursors();
    ASSERT_EQ(top.substr(static_cast<size_t>(a - 1), ResyncRun), bottom.substr(static_cast<size_t>(b - 1), ResyncRun));
    PressC();
    if (!answer->messages.empty()) break;
    const auto [x, y] = Cursors();
    ASSERT_GT(x, a);
    ASSERT_EQ(x - a, y - b);
    EXPECT_EQ(top.substr(static_cast<size_t>(a - 1), static_cast<size_t>(x - a)),
              bottom.substr(static_cast<size_t>(b - 1), static_cast<size_t>(y - b)));
    EXPECT_NE(top[static_cast<size_t>(x - 1)], bottom[static_cast<size_t>(y - 1)]);
    ++stops;
  }
  EXPECT_GE(stops, 3); // BOTTOM for TOP, altered for changed, the blank that TOP lacks
  ASSERT_EQ(answer->messages.size(), 1u);
}

// R and r in the main loop move both cursors; with one file, nothing.
TEST_F(BackInStepTest, RInTheMainLoop) {
  const std::string tail = "and the rest of the text is the same in both\n";
  const std::string top = dir.Write("top.txt", "head ABC" + tail);
  const std::string bottom = dir.Write("bottom.txt", "head " + tail);
  for (const int k : {int('R'), int('r')}) {
    g = State{};
    con.WhenIdle().Key(k).WhenIdle().Key(key::Esc).Key('q');
    EXPECT_EQ(RunProgram({top, bottom}), 99);
    EXPECT_EQ(Cursors(), std::make_pair(int64_t{9}, int64_t{6}));
  }
  g = State{};
  con.WhenIdle().Key('r').WhenIdle().Key(key::Esc).Key('q');
  EXPECT_EQ(RunProgram({top}), 99);
  EXPECT_TRUE(answer->messages.empty());
}

} // namespace
} // namespace dv::test
