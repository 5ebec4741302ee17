// The difference list on the headless console: its lines against the
// walker's stops page after page, with options and skip rules; the end line;
// Enter and a click put both cursors on a difference as C does and record it
// for F6 and F7; Esc closes with nothing moved.
#include "compare/difflist.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "compare/compare_files.h"
#include "compare/history.h"
#include "compare/walker.h"
#include "platform/keycodes.h"
#include "text/status.h"

namespace dv::test {
namespace {

constexpr int FirstRow = 5, PageRows = 17;

class DiffListTest : public TwoFilesTest {
 protected:
  // The stops repeated C would make from the cursors, at most n of them,
  // walked by the walker itself.
  std::vector<std::array<int64_t, 2>> Stops(size_t n) const {
    ByteReader top, bottom;
    top.Open(g.text.slot[Top].FileName, g.text.slot[Top].FileLength, g.opt.StripHigh);
    bottom.Open(g.text.slot[Bottom].FileName, g.text.slot[Bottom].FileLength, g.opt.StripHigh);
    std::vector<std::array<int64_t, 2>> stops;
    std::array<int64_t, 2> from = {CursorOffset(Top), CursorOffset(Bottom)};
    while (stops.size() < n) {
      const WalkStop s = Walk(top, bottom, from[Top], from[Bottom], ComparisonOptions(false), {});
      if (s.kind != WalkEnd::Difference) break;
      stops.push_back(s.at);
      from = s.at;
    }
    return stops;
  }
  // The two offsets on a row of the window; {0, 0} on a row without them.
  std::array<int64_t, 2> RowOffsets(int row) const {
    std::istringstream in(con.Text(row, 3, 40));
    std::array<int64_t, 2> at{};
    if (!(in >> at[0] >> at[1])) return {};
    return at;
  }
  // Runs the list with the keys given and leaves it open at their end.
  void OpenWith(const std::vector<int>& keys) {
    for (int k : keys) con.Key(k);
    EXPECT_THROW(DifferenceList(), plat::ScriptExhausted);
  }
};

std::string Random(std::mt19937& rng, size_t n) {
  std::string s(n, ' ');
  for (char& c : s) c = "aAbB \n\t"[rng() % 7];
  return s;
}

// Each page the window shows holds the next stops of the walk, in order,
// with the options in force; the highlight and the pages move with the keys.
TEST_F(DiffListTest, LinesAreTheWalksStops) {
  struct Case {
    bool whitespace, ignoreCase, skip;
    int pages; // PgDn presses
  } cases[] = {{false, false, false, 0}, {false, false, false, 3}, {true, false, false, 2}, {false, true, true, 1}};
  std::mt19937 rng(20261226);
  for (const Case& c : cases) {
    Reset();
    const std::string top = Random(rng, 3000);
    const std::string bottom = Random(rng, 3000);
    g.opt.Whitespace = c.whitespace;
    g.opt.IgnoreCase = c.ignoreCase;
    g.opt.SkipOn = c.skip;
    g.compare.SkipList[1].text = {"a", "b"};
    Files(top, bottom);
    Place(5, 7);
    const std::vector<std::array<int64_t, 2>> want = Stops(static_cast<size_t>(PageRows * (c.pages + 1)));
    ASSERT_EQ(want.size(), static_cast<size_t>(PageRows * (c.pages + 1)));
    OpenWith(std::vector<int>(static_cast<size_t>(c.pages), key::PgDn));
    // After n PgDn the highlight is on entry n * 17 + 1, at the page's last row.
    const size_t first = c.pages == 0 ? 0 : static_cast<size_t>(c.pages) * PageRows - (PageRows - 1);
    for (int r = 0; r < PageRows; ++r) {
      EXPECT_EQ(RowOffsets(FirstRow + r), want[first + static_cast<size_t>(r)]) << "row " << r << " pages " << c.pages;
    }
    const int highlighted = c.pages == 0 ? FirstRow : FirstRow + PageRows - 1;
    EXPECT_EQ(con.AttrAt(highlighted, 5), g.screen.CursorLineAttr);
    EXPECT_NE(con.AttrAt(highlighted == FirstRow ? FirstRow + 1 : FirstRow, 5), g.screen.CursorLineAttr);
    con.ResumeDrawing();
  }
}

// The line after the last difference tells how the text ended; the bytes
// of a difference show as their codes.
TEST_F(DiffListTest, TheEndLine) {
  struct Case {
    std::string top, bottom, end;
  } cases[] = {
      {"abcdef", "abXdef", "No more differences: both files end here."},
      {"abcdef", "abXdefgh", "EOF on TOP after byte 6"},
      {"abcdefgh", "abXdef", "EOF on BOTTOM after byte 6"},
  };
  for (const Case& c : cases) {
    Reset();
    Files(c.top, c.bottom);
    OpenWith({});
    EXPECT_EQ(RowOffsets(FirstRow), (std::array<int64_t, 2>{3, 3}));
    EXPECT_NE(con.RowText(FirstRow).find("099 c"), std::string::npos);
    EXPECT_NE(con.RowText(FirstRow).find("088 X"), std::string::npos);
    EXPECT_EQ(con.Text(FirstRow + 1, 4, static_cast<int>(c.end.size())), c.end);
    con.ResumeDrawing();
  }
}

// Enter (or a click on a line) puts both cursors on that difference as C
// does: recorded, so F7 comes back to it and F6 to the one before.
TEST_F(DiffListTest, EnterAndAClickGoThereAndRecordIt) {
  std::string top(4000, 'x'), bottom(4000, 'x');
  for (size_t k = 100; k < 4000; k += 100) bottom[k] = 'y';
  for (const bool fullView : {false, true}) {
    for (const bool click : {false, true}) {
      Reset();
      g.input.MousePresent = true;
      Files(top, bottom);
      if (fullView) ToggleView();
      PressC();
      ASSERT_EQ(Cursors(), (std::pair<int64_t, int64_t>{101, 101}));
      if (click) {
        con.Click(FirstRow + 2, 20);
      } else {
        con.Key(key::Down).Key(key::Down).Key(key::Enter);
      }
      SCOPED_TRACE(std::string(fullView ? "full view" : "split view") + (click ? ", click" : ", keys"));
      DifferenceList();
      EXPECT_EQ(Cursors(), (std::pair<int64_t, int64_t>{401, 401}));
      EXPECT_EQ(g.compare.History.LastDifference, (std::array<int64_t, 2>{401, 401}));
      EXPECT_FALSE(g.screen.FullView);
      PlaceCursors(1, 1);
      GotoLastDiff();
      EXPECT_EQ(Cursors(), (std::pair<int64_t, int64_t>{401, 401}));
      GotoPrevious();
      EXPECT_EQ(Cursors(), (std::pair<int64_t, int64_t>{101, 101}));
      EXPECT_TRUE(con.ScriptDone());
    }
  }
}

TEST_F(DiffListTest, EscClosesWithNothingMoved) {
  Files(std::string(500, 'a'), std::string(500, 'b'));
  Place(10, 20);
  const std::string before = con.RowText(FirstRow + 3);
  con.Key(key::PgDn).Key(key::Esc);
  DifferenceList();
  EXPECT_EQ(Cursors(), (std::pair<int64_t, int64_t>{10, 20}));
  EXPECT_EQ(g.compare.History.HistoryIndex, 0);
  EXPECT_EQ(con.RowText(FirstRow + 3), before);
}

} // namespace
} // namespace dv::test
