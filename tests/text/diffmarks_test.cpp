// The difference marks on the headless console: a table of pane contents
// and cursor pairs with the marked cells, the marks after every key of
// random sessions against the files' bytes, quick edit, both schemes, D in
// the main loop and the screen left exactly as it was without them.
#include "text/diffmarks.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/startup.h"
#include "compare/compare_files.h"
#include "edit/quickedit.h"
#include "text/status.h"
#include "text/text_support.h"

namespace dv::test {
namespace {

constexpr int Blink = 0x80;

bool Marked(const plat::HeadlessConsole& con, int row, int col) {
  return (con.AttrAt(row, col) & ~Blink) == g.screen.DiffAttr;
}

// The shown panes: both in the split view, the ACTIVE one in the full view.
std::vector<int> ShownPanes() {
  if (g.screen.FullView) return {g.core.ActiveFile};
  return {0, 1};
}

// Each text cell of the shown panes is marked exactly when its byte (taken
// from the files, not from the program) differs from the other file's byte
// at the same distance from its cursor or has none; no other cell is.
::testing::AssertionResult MarksMatch(const plat::HeadlessConsole& con, const std::string (&file)[2]) {
  for (const int s : ShownPanes()) {
    const PaneState& p = g.text.pane[s];
    const FileSlot& slot = g.text.slot[s];
    const LineRow& lines = g.text.LineTable[s];
    int64_t held = 0;
    for (int i = 0; i <= slot.LastLine; ++i) held += static_cast<int64_t>(lines[i].size());
    int64_t at = slot.NextReadPos + slot.ReadAdjust - held;
    for (int i = 0; i < p.ViewTopLine; ++i) at += static_cast<int64_t>(lines[i].size());
    const int64_t cursor = CursorOffset(s), otherCursor = CursorOffset(1 - s);
    const std::string& mine = file[s];
    const std::string& other = file[1 - s];
    for (int row = p.PaneTop; row <= p.PaneBottom; ++row) {
      const int i = p.ViewTopLine + row - p.PaneTop;
      const std::string line = row <= p.LastTextRow && i <= slot.LastLine ? lines[i] : std::string();
      for (int col = p.PaneLeft; col <= p.PaneRight; ++col) {
        const auto k = static_cast<size_t>(col - p.PaneLeft);
        bool want = false;
        if (k < line.size()) {
          const int64_t o = at + static_cast<int64_t>(k);
          if (o < 1 || o > static_cast<int64_t>(mine.size()) || mine[static_cast<size_t>(o - 1)] != line[k]) {
            return ::testing::AssertionFailure() << "pane " << s << " row " << row << " col " << col
                                                 << " does not show byte " << o;
          }
          const int64_t counterpart = otherCursor + o - cursor;
          want = counterpart < 1 || counterpart > static_cast<int64_t>(other.size()) ||
                 other[static_cast<size_t>(counterpart - 1)] != line[k];
        }
        if (Marked(con, row, col) != want) {
          return ::testing::AssertionFailure() << "pane " << s << " row " << row << " col " << col
                                               << (want ? " not marked" : " marked") << " (cursors " << cursor
                                               << ", " << otherCursor << ")";
        }
      }
      at += static_cast<int64_t>(line.size());
    }
  }
  return ::testing::AssertionSuccess();
}

// Each shown byte of a pane's rows as '^' (marked) or '.', rows joined by '|'.
std::string Picture(const plat::HeadlessConsole& con, int s, int rows) {
  const PaneState& p = g.text.pane[s];
  std::string picture;
  for (int r = 0; r < rows; ++r) {
    const std::string& line = g.text.LineTable[s][p.ViewTopLine + r];
    if (r > 0) picture += '|';
    for (size_t k = 0; k < line.size(); ++k) {
      picture += Marked(con, p.PaneTop + r, p.PaneLeft + static_cast<int>(k)) ? '^' : '.';
    }
  }
  return picture;
}

std::vector<plat::Cell> Screen(const plat::HeadlessConsole& con) {
  std::vector<plat::Cell> cells;
  for (int row = 1; row <= plat::ScreenRows; ++row) {
    for (int col = 1; col <= plat::ScreenCols; ++col) cells.push_back(con.ReadCell(row, col));
  }
  return cells;
}

class DiffMarksTest : public TwoFilesTest {
 protected:
  void Show(const std::string& top, const std::string& bottom, int64_t topAt, int64_t bottomAt) {
    file[0] = top;
    file[1] = bottom;
    Files(top, bottom);
    Place(topAt, bottomAt);
    g.marks.On = true;
    ShowDifferenceMarks();
  }
  // One pass of the main loop: the key's command, then the settled screen.
  void Press(int k, bool shift = false) {
    g.error.ErrorFlag = false;
    g.screen.PaneMode = -1;
    g.loop.ShiftDown = shift;
    g.core.KeyCode = k;
    if (g.core.EditMode) QuickEditStep();
    {
      const CommandFiles files;
      Dispatch(k);
    }
    g.loop.ShiftDown = false;
    StatusRefresh();
    ShowDifferenceMarks();
  }
  std::string file[2];
};

TEST_F(DiffMarksTest, ATableOfPanesAndCursors) {
  struct Case {
    const char* top;
    const char* bottom;
    int64_t topAt, bottomAt;
    int rows;
    const char* topMarks;
    const char* bottomMarks;
  } cases[] = {
      {"abcdef\n", "abXdef\n", 1, 1, 1, "..^....", "..^...."},
      {"xabc\n", "abc\n", 2, 1, 1, "^....", "...."},                      // before BOTTOM's first byte
      {"abc\n", "abc\nmore\n", 1, 1, 2, "....|", "....|^^^^^"},          // past TOP's last byte
      {"aaaa\nbbbb\n", "aaaa\nbxbb\n", 7, 7, 2, ".....|.^...", ".....|.^..."},
      {"one\ntwo\n", "XXone\ntwo\n", 1, 3, 2, "....|....", "^^....|...."},
      {"abab\n", "abab\n", 1, 2, 1, "^^^^^", "^^^^^"},                  // the same text one byte apart
      {"same\n", "same\n", 3, 3, 1, ".....", "....."},
  };
  for (const bool blackAndWhite : {false, true}) {
    for (const Case& c : cases) {
      Reset();
      LoadColourScheme(blackAndWhite);
      Show(c.top, c.bottom, c.topAt, c.bottomAt);
      EXPECT_EQ(Picture(con, 0, c.rows), c.topMarks) << c.top << " / " << c.bottom << " bw " << blackAndWhite;
      EXPECT_EQ(Picture(con, 1, c.rows), c.bottomMarks) << c.top << " / " << c.bottom << " bw " << blackAndWhite;
      EXPECT_TRUE(MarksMatch(con, file));
    }
  }
}

TEST_F(DiffMarksTest, AttributesOfTheSchemes) {
  LoadColourScheme(false);
  const int colour = g.screen.DiffAttr;
  LoadColourScheme(true);
  const int mono = g.screen.DiffAttr;
  EXPECT_NE(colour, mono);
  for (const bool blackAndWhite : {false, true}) {
    LoadColourScheme(blackAndWhite);
    for (const int other : {g.screen.PaneTextAttr, g.screen.CursorLineAttr}) EXPECT_NE(g.screen.DiffAttr, other);
    EXPECT_EQ(g.screen.DiffAttr & Blink, 0);
  }
}

// Marks change attributes only, keep the marker's blink, and go without a
// trace: with the marks off the screen is the one the panes drew.
TEST_F(DiffMarksTest, OffLeavesTheScreenAsThePanesDrewIt) {
  const std::string top = "the first line\nthe second line\n", bottom = "the first lime\nthe 2nd line\n";
  Reset();
  file[0] = top;
  file[1] = bottom;
  Files(top, bottom);
  Place(12, 12);
  ShowBothMarkers();
  ShowBothMarkers();
  const auto before = Screen(con);
  ShowDifferenceMarks(); // off: nothing happens
  EXPECT_EQ(Screen(con), before);
  g.marks.On = true;
  ShowDifferenceMarks();
  const auto marked = Screen(con);
  int changed = 0;
  for (size_t k = 0; k < before.size(); ++k) {
    EXPECT_EQ(marked[k].ch, before[k].ch);
    EXPECT_EQ(marked[k].attr & Blink, before[k].attr & Blink);
    if (marked[k].attr != before[k].attr) ++changed;
  }
  EXPECT_GT(changed, 0);
  EXPECT_TRUE(MarksMatch(con, file));
  ToggleDifferenceMarks();
  ShowDifferenceMarks();
  EXPECT_EQ(Screen(con), before);
  // With one file the other has nothing to be compared with: no marks.
  g.marks.On = true;
  ShowDifferenceMarks();
  g.core.ActiveFile = 1;
  ClearSlot(g.core.ActiveFile);
  g.core.ActiveFile = 0;
  ShowDifferenceMarks();
  for (int row = 2; row <= 12; ++row) {
    for (int col = 1; col <= 79; ++col) EXPECT_FALSE(Marked(con, row, col)) << row << "," << col;
  }
}

// Random sessions of moves, scrolls, Shift moves, switches, comparisons,
// realignments and view changes over files larger than a window: after
// every key the marks are those of the files' bytes and the two cursors.
TEST_F(DiffMarksTest, TheMarksFollowEveryKey) {
  std::mt19937 rng(99);
  const auto Lines = [&rng](int n) {
    std::string s;
    for (int i = 0; i < n; ++i) {
      s += "line " + std::to_string(i) + std::string(rng() % 90, static_cast<char>('a' + i % 26)) + "\n";
    }
    return s;
  };
  const int keys[] = {key::Up, key::Down, key::PgUp, key::PgDn, key::Left, key::Right, key::Home, key::End,
                      key::Tab, 'C', 'R', 'V', key::CtrlHome, key::CtrlEnd};
  for (int session = 0; session < 4; ++session) {
    Reset();
    const std::string top = Lines(700);
    std::string bottom = top;
    bottom.insert(bottom.size() / 3, Lines(20));
    bottom[bottom.size() / 2] = '#';
    bottom.erase(bottom.size() * 3 / 4, 500);
    Show(top, bottom, 1, 1);
    ASSERT_TRUE(MarksMatch(con, file));
    for (int n = 0; n < 60; ++n) {
      const int k = keys[rng() % std::size(keys)];
      const bool shift = rng() % 3 == 0;
      Press(k, shift);
      ASSERT_TRUE(MarksMatch(con, file)) << "session " << session << " key " << n << " (" << k << ")";
    }
  }
}

// TOP's long lines reach further back than BOTTOM's short lines held before
// its cursor, just after a window move: those bytes come from the file.
TEST_F(DiffMarksTest, BytesBeyondTheOtherWindowAreReadFromTheFile) {
  std::string top, bottom;
  for (int i = 0; i < 300; ++i) top += std::string(77, static_cast<char>('0' + i % 10)) + "\n";
  for (int i = 0; i < 5000; ++i) bottom += std::to_string(100000 + i) + "\n";
  for (const bool fullView : {false, true}) {
    Reset();
    Show(top, bottom, 1, 1);
    g.core.ActiveFile = 1;
    const int64_t reads = g.text.ChunkReads;
    while (g.text.ChunkReads == reads) Press(key::Down);
    g.core.ActiveFile = 0;
    for (int n = 0; n < 15; ++n) Press(key::Down);
    if (fullView) Press('V');
    g.core.ActiveFile = 1;
    const int64_t bottomStart = WindowStart(g.core.ActiveFile);
    g.core.ActiveFile = 0;
    const PaneState& p = g.text.pane[0];
    const int64_t shownFrom = CursorOffset(0) - static_cast<int64_t>(p.CursorLine - p.ViewTopLine) * 78;
    ASSERT_LT(CursorOffset(1) + shownFrom - CursorOffset(0), bottomStart); // the case this test is about
    EXPECT_TRUE(MarksMatch(con, file)) << "full view " << fullView;
  }
}

TEST_F(DiffMarksTest, QuickEditsAreMarkedAsTheyAreTyped) {
  const std::string text = "alpha beta gamma\ndelta epsilon\n";
  Reset();
  Show(text, text, 7, 7);
  EXPECT_EQ(Picture(con, 0, 2), std::string(17, '.') + "|" + std::string(14, '.'));
  con.Key('x'); // past the warning
  QuickEditCommand();
  ASSERT_TRUE(g.core.EditMode);
  for (const int k : {int('Z'), int('Z'), key::Del, key::Backspace}) {
    Press(k);
    file[0] = HeldText(0); // the whole file is held: the edit's text is the file
    ASSERT_TRUE(MarksMatch(con, file)) << k;
  }
  EXPECT_EQ(file[0], "alpha Zeta gamma\ndelta epsilon\n");
  EXPECT_NE(Picture(con, 0, 2).find('^'), std::string::npos);
  Press(key::Esc);
  EXPECT_FALSE(g.core.EditMode);
}

// D in the main loop, in either letter case: the program's own screens stay
// as they were while the marks are off.
TEST_F(DiffMarksTest, DInTheMainLoop) {
  const std::string top = dir.Write("top.txt", "same start X and on\n");
  const std::string bottom = dir.Write("bottom.txt", "same start Y and on\n");
  const auto Run = [&](const std::vector<int>& keys) {
    g = State{};
    con.ResumeDrawing();
    for (int k : keys) con.WhenIdle().Key(k);
    EXPECT_THROW(RunProgram({top, bottom}), plat::ScriptExhausted);
    return Screen(con);
  };
  const auto plain = Run({});
  EXPECT_EQ(Run({'d', 'D'}), plain);
  EXPECT_EQ(Run({'D', key::Right, 'd', key::Left}), Run({key::Right, key::Left}));
  for (const int k : {int('d'), int('D')}) {
    EXPECT_NE(Run({k}), plain);
    EXPECT_TRUE(Marked(con, 2, 12)); // X against Y
    EXPECT_TRUE(Marked(con, 15, 12));
    EXPECT_FALSE(Marked(con, 2, 13));
  }
  file[0] = "same start X and on\n";
  file[1] = "same start Y and on\n";
  Run({'d', key::Right, key::Right});
  EXPECT_TRUE(MarksMatch(con, file));
  EXPECT_TRUE(Marked(con, 15, 1)); // the TOP cursor moved: BOTTOM's marks moved with it
}

} // namespace
} // namespace dv::test
