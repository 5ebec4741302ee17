// Goto Previous and Goto Last Diff (F6, F7) over the recorded differences.
#include "compare/history.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/commands.h"
#include "app/menus.h"
#include "compare/compare_files.h"
#include "text/status.h"

namespace dv::test {
namespace {

// Checks stepping back through recorded differences with F6 and returning to the latest with F7,
// by key, by menu and in both views. Tests build two files with known differences, let C record
// some of them in the ring, move the cursors away and then compare the cursors and HistoryIndex
// after each key. One test fills the ring by hand instead. The order matters: each F6 starts from
// the HistoryIndex that the previous C or F6 left.
class HistoryTest : public TwoFilesTest {
 protected:
  void Press(int key) {
    Dispatch(key);
  }
  // Files that differ at every second byte of their first line: 2, 4, 6, ...
  void Differing(int n) {
    std::string top = "x", bottom = "x";
    for (int i = 0; i < n; ++i) {
      // Each turn adds one differing byte and one equal byte, so C makes a separate stop for each:
      // difference k is at offset 2k in both files.
      top += "a.";
      bottom += "b.";
    }
    Files(top + "\nend\n", bottom + "\nend\n");
  }
  using Pair = std::pair<int64_t, int64_t>;
};

TEST_F(HistoryTest, PreviousBeforeAnyDifferenceMovesNothing) {
  Differing(3);
  Place(5, 3);
  Press(key::F6);
  EXPECT_EQ(g.compare.History.HistoryIndex, 1) << "down from 50 to 1, all empty";
  EXPECT_EQ(Cursors(), (Pair{5, 3}));
  EXPECT_EQ(g.core.ActiveFile, 0);
}

TEST_F(HistoryTest, PreviousWalksBackThroughTheRing) {
  Differing(3);
  for (int k = 0; k < 3; ++k) PressC();
  ASSERT_EQ(Cursors(), (Pair{6, 6}));
  Place(1, 1);
  g.core.ActiveFile = 1;
  // Entry 2, entry 1, then from 50 down over the empty entries to the latest.
  const std::vector<std::pair<Pair, int>> shown = {{{4, 4}, 2}, {{2, 2}, 1}, {{6, 6}, 3}, {{4, 4}, 2}, {{2, 2}, 1}};
  for (const auto& [want, index] : shown) {
    Press(key::F6);
    EXPECT_EQ(Cursors(), want);
    EXPECT_EQ(g.compare.History.HistoryIndex, index);
    EXPECT_EQ(g.core.ActiveFile, 1) << "the ACTIVE file stays";
  }
  // A difference recorded now goes into the entry after the one shown.
  PressC();
  EXPECT_EQ(g.compare.History.HistoryIndex, 2);
  EXPECT_EQ(g.compare.History.Entries[2], (std::array<int64_t, 2>{4, 4}));
  EXPECT_EQ(g.compare.History.Entries[3], (std::array<int64_t, 2>{6, 6}));
}

TEST_F(HistoryTest, PreviousAfterTheRingWrapped) {
  // One more than the ring holds: the last C wraps round and overwrites entry 1, so F6 must step
  // from 1 to the top entry.
  const int n = HistorySize + 1;
  Differing(n);
  for (int k = 0; k < n; ++k) PressC();
  ASSERT_EQ(g.compare.History.HistoryIndex, 1);
  Press(key::F6);
  EXPECT_EQ(g.compare.History.HistoryIndex, HistorySize);
  EXPECT_EQ(Cursors(), (Pair{2 * HistorySize, 2 * HistorySize})) << "the 50th difference";
  Press(key::F6);
  EXPECT_EQ(Cursors(), (Pair{2 * (HistorySize - 1), 2 * (HistorySize - 1)}));
}

TEST_F(HistoryTest, OffsetsBeyondTheFileAreSkipped) {
  Files("short\n", "a much longer bottom file\n");
  auto& h = g.compare.History;
  h.Entries[1] = {3, 4};
  // TOP has only 6 bytes, so 40 leaves its cursor at 1, while BOTTOM still moves to 12. Each file
  // is judged on its own.
  h.Entries[2] = {40, 12}; // from longer files loaded before
  h.HistoryIndex = 3;
  h.LastDifference = {20, 9};
  Press(key::F6);
  EXPECT_EQ(Cursors(), (Pair{1, 12}));
  Press(key::F7);
  EXPECT_EQ(Cursors(), (Pair{1, 9}));
  // F7 left HistoryIndex at 2, so this F6 reaches entry 1.
  Press(key::F6);
  EXPECT_EQ(Cursors(), (Pair{3, 4}));
}

TEST_F(HistoryTest, TheGotoMenuItems) {
  Differing(3);
  PressC();
  PressC();
  Place(1, 1);
  ChooseMenuItem(menu::Goto, menu::Previous);
  EXPECT_EQ(Cursors(), (Pair{2, 2}));
  // Previous leaves LastDifference alone, so Last returns to 4 and not to 2.
  ChooseMenuItem(menu::Goto, menu::Last);
  EXPECT_EQ(Cursors(), (Pair{4, 4}));
}

TEST_F(HistoryTest, LastFromTheFullView) {
  Differing(3);
  PressC();
  PressC();
  Place(1, 1);
  ToggleView();
  ASSERT_TRUE(g.screen.FullView);
  Press(key::F7);
  EXPECT_FALSE(g.screen.FullView);
  EXPECT_EQ(Cursors(), (Pair{4, 4}));
  // Both panes are shown again, each with its own file.
  EXPECT_EQ(con.Text(2, 1, 7), "xa.a.a.");
  EXPECT_EQ(con.Text(15, 1, 7), "xb.b.b.");
}

TEST_F(HistoryTest, PreviousInTheFullViewShowsTheActiveFile) {
  Differing(3);
  PressC();
  PressC();
  Place(1, 1);
  ToggleView();
  std::vector<std::string> before;
  // Row 2 is left out and checked separately; these rows include those where the split view puts
  // BOTTOM, from row 15.
  for (int row = 3; row <= 25; ++row) before.push_back(con.Text(row, 1, 79));
  Press(key::F6);
  EXPECT_TRUE(g.screen.FullView);
  EXPECT_EQ(Cursors(), (Pair{2, 2}));
  EXPECT_EQ(con.Text(2, 1, 7), "xa.a.a.");
  for (int row = 3; row <= 25; ++row) {
    EXPECT_EQ(con.Text(row, 1, 79), before[static_cast<size_t>(row - 3)]) << "the hidden file drew on row " << row;
  }
}

} // namespace
} // namespace dv::test
