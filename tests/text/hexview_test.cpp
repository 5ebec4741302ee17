// The hex view: the row layout as a table, the cursor keys and the clicks as
// tables on the headless console, the rows against the file's bytes while
// the window moves through a long file, the marks, C stopping where it stops
// in the text view, and X on and off again leaving the screen as it was.
#include "text/hexview.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "app/commands.h"
#include "compare/compare_files.h"
#include "screen/frame.h"
#include "text/diffmarks.h"
#include "text/mainclick.h"
#include "text/offsets.h"
#include "text/status.h"
#include "text/text_support.h"

namespace dv::test {
namespace {

using hexrow::BytesPerRow;

TEST(HexRowTest, RowCellsShowTheOffsetTheHexGroupsAndTheGlyphs) {
  const std::string sixteen = "DUOVIEW! demo fi";
  struct Case {
    int64_t fileLength;
    int paneWidth;
    int64_t offset;
    std::string bytes, cells;
  } cases[] = {
      {100, 79, 0, sixteen, "00000000  44 55 4F 56 49 45 57 21  20 64 65 6D 6F 20 66 69  DUOVIEW! demo fi"},
      // A short last row: the missing bytes' cells stay blank.
      {35, 79, 0x20, "ab\n", "00000020  61 62 0A" + std::string(42, ' ') + "ab\n" + std::string(13, ' ')},
      {0x10000000000, 79, 0xFFFFFFFFF0, std::string("\x00\xFF", 2) + std::string(14, 'A'),
       "FFFFFFFFF0  00 FF 41 41 41 41 41 41  41 41 41 41 41 41 41 41  " + std::string("\x00\xFF", 2) +
           std::string(14, 'A')},
      // Twelve offset digits leave no room for separate pairs in 79 columns.
      {0x1000000000000, 79, 0xABCDEF012340, "0123456789abcdef",
       "ABCDEF012340  3031 3233 3435 3637 3839 6162 6364 6566  0123456789abcdef"},
      {0x1000000000000, 120, 0xABCDEF012340, "0123456789abcdef",
       "ABCDEF012340  30 31 32 33 34 35 36 37  38 39 61 62 63 64 65 66  0123456789abcdef"},
      {std::numeric_limits<int64_t>::max(), 79, 0x7FFFFFFFFFFFFFF0, "x",
       "7FFFFFFFFFFFFFF0  78" + std::string(39, ' ') + "x" + std::string(15, ' ')},
  };
  for (const Case& c : cases) {
    const hexrow::Layout l = hexrow::RowLayout(c.fileLength, c.paneWidth);
    EXPECT_EQ(hexrow::RowCells(l, c.offset, c.bytes), c.cells) << std::hex << c.offset;
    EXPECT_LE(l.width, c.paneWidth);
  }
}

TEST(HexRowTest, CellsMapToTheirBytesAndClicksToTheNearest) {
  const hexrow::Layout wide = hexrow::RowLayout(100, 79);
  const hexrow::Layout compact = hexrow::RowLayout(0x1000000000000, 79);
  struct Case {
    const hexrow::Layout& l;
    int cell, byte, clicked;
  } cases[] = {
      {wide, 0, -1, 0},    {wide, 9, -1, 0},    {wide, 10, 0, 0},    {wide, 11, 0, 0},   {wide, 12, -1, 0},
      {wide, 13, 1, 1},    {wide, 32, 7, 7},    {wide, 33, -1, 7},   {wide, 34, -1, 7},  {wide, 35, 8, 8},
      {wide, 56, 15, 15},  {wide, 58, -1, 15},  {wide, 60, 0, 0},    {wide, 75, 15, 15}, {wide, 78, -1, 15},
      {compact, 14, 0, 0}, {compact, 16, 1, 1}, {compact, 18, -1, 1}, {compact, 19, 2, 2},
      {compact, 51, 15, 15}, {compact, 55, 0, 0}, {compact, 70, 15, 15},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(hexrow::ByteAtCell(c.l, c.cell), c.byte) << "cell " << c.cell;
    EXPECT_EQ(hexrow::ClickedByte(c.l, c.cell), c.clicked) << "cell " << c.cell;
  }
  for (int k = 0; k < BytesPerRow; ++k) {
    EXPECT_EQ(hexrow::ByteAtCell(wide, hexrow::HexCell(wide, k)), k);
    EXPECT_EQ(hexrow::ByteAtCell(compact, hexrow::GlyphCell(compact, k)), k);
  }
}

// Bytes of every value, a line end now and then.
std::string Pattern(size_t n) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 7 + i / 251) % 256);
  return s;
}

class HexViewTest : public TextTest {
 protected:
  void Start(const std::string& top, const std::string& bottom, bool hex = true) {
    g = State{};
    g.input.MousePresent = true;
    LoadColourScheme(false);
    g.text.HexView = hex;
    file[0] = top;
    file[1] = bottom;
    Open(0, "top.bin", top);
    Open(1, "bottom.bin", bottom);
    g.core.ActiveFile = 0;
    DrawFrame();
  }
  // The ACTIVE pane shows the file: every text row starts at a multiple of
  // 16 and shows that offset and the file's bytes from there; the cursor's
  // byte is on its row, in the cursor colour in both columns, with the text
  // cursor on its hex digits where it is shown.
  ::testing::AssertionResult RowsMatch() {
    const int s = g.core.ActiveFile;
    const PaneState& p = g.text.pane[s];
    const hexrow::Layout l = HexLayoutOf(s);
    const std::string& bytes = file[s];
    const int64_t cursor = CursorOffset(g.core.ActiveFile) - 1;
    for (int row = p.PaneTop; row <= p.LastTextRow; ++row) {
      const int64_t at = std::stoll(con.Text(row, p.PaneLeft, l.offsetDigits), nullptr, 16);
      if (at % BytesPerRow != 0 || at >= static_cast<int64_t>(bytes.size())) {
        return ::testing::AssertionFailure() << "row " << row << " offset " << at;
      }
      const std::string want = hexrow::RowCells(l, at, std::string_view(bytes).substr(static_cast<size_t>(at), 16));
      if (con.Text(row, p.PaneLeft, l.width) != want) {
        return ::testing::AssertionFailure() << "row " << row << " shows [" << con.Text(row, 1, l.width)
                                             << "] for offset " << at;
      }
      const bool onRow = cursor >= at && cursor < at + BytesPerRow;
      if (onRow != (row == p.CursorRow)) return ::testing::AssertionFailure() << "cursor " << cursor << " row " << row;
      if (!onRow) continue;
      const int k = static_cast<int>(cursor - at);
      for (int cell : {hexrow::HexCell(l, k), hexrow::HexCell(l, k) + 1, hexrow::GlyphCell(l, k)}) {
        if ((con.AttrAt(row, p.PaneLeft + cell) & 0x7F) != g.screen.HexCursorAttr) {
          return ::testing::AssertionFailure() << "cursor byte " << k << " not highlighted at cell " << cell;
        }
      }
      const bool shown = con.CursorVisible();
      if (shown && (con.CursorRow() != row || con.CursorCol() != p.PaneLeft + hexrow::HexCell(l, k))) {
        return ::testing::AssertionFailure() << "text cursor at " << con.CursorRow() << "," << con.CursorCol();
      }
    }
    return ::testing::AssertionSuccess();
  }
  std::string file[2];
};

TEST_F(HexViewTest, KeysMoveByAByteARowAPageAndToTheRowsEnds) {
  using namespace pane;
  struct Case {
    int64_t from;
    std::vector<int> keys;
    int64_t offset;
  } cases[] = {
      {1, {}, 1},
      {1, {Right}, 2},
      {1, {Left}, 1},
      {16, {Right}, 17},
      {17, {Left}, 16},
      {1, {Down, Down, Down}, 49},
      {40, {Up}, 24},
      {1, {Up}, 1},
      {20, {End}, 32},
      {20, {Home}, 17},
      {1, {PgDn}, 161},
      {1, {PgDn, PgUp}, 1},
      {1, {Down, Down, Down, Down, Down, Down, Down, Down, Down, Down, Down, Down}, 193},
      // The last row holds bytes 993 to 1000: Down keeps to its last byte,
      // Up goes back to the wanted column.
      {990, {Down}, 1000},
      {990, {Down, Up}, 990},
      {1000, {Right}, 1000},
      {995, {End}, 1000},
      {995, {Home}, 993},
  };
  for (const Case& c : cases) {
    Start(Pattern(1000), Pattern(1000));
    GoToOffset(0, c.from);
    for (int k : c.keys) PaneStep(0, k, Normal);
    EXPECT_EQ(CursorOffset(g.core.ActiveFile), c.offset) << "from " << c.from;
    EXPECT_TRUE(RowsMatch()) << "from " << c.from;
  }
}

TEST_F(HexViewTest, RowsStayAlignedWhileTheWindowMovesThroughALongFile) {
  // 60 000 bytes, with a stretch of 12 000 without a line end.
  std::string bytes = Pattern(60000);
  for (size_t i = 20000; i < 32000; ++i) bytes[i] = static_cast<char>('a' + i % 26);
  for (const bool full : {false, true}) {
    Start(bytes, Pattern(100));
    if (full) ToggleView();
    const int64_t last = static_cast<int64_t>(bytes.size());
    int steps = 0;
    while (CursorOffset(g.core.ActiveFile) < last - 200 && steps++ < 1000) {
      PaneStep(0, pane::PgDn, pane::Normal);
      ASSERT_TRUE(RowsMatch()) << "PgDn to " << CursorOffset(g.core.ActiveFile);
    }
    while (CursorOffset(g.core.ActiveFile) > 1 && steps++ < 2000) {
      PaneStep(0, pane::Up, pane::Normal);
      ASSERT_TRUE(RowsMatch()) << "Up to " << CursorOffset(g.core.ActiveFile);
      ASSERT_TRUE(WindowMatches(0, bytes));
    }
    for (const int64_t target : {int64_t{45017}, int64_t{5003}, int64_t{25000}, last, int64_t{1}, int64_t{30001}}) {
      GoToOffset(0, target);
      EXPECT_EQ(CursorOffset(g.core.ActiveFile), target);
      ASSERT_TRUE(RowsMatch()) << "Goto " << target;
      EXPECT_EQ((WindowStart(0) - 1) % BytesPerRow, 0) << "Goto " << target;
    }
  }
}

TEST_F(HexViewTest, OffsetsBeyondFourGibibytesTakeMoreDigits) {
  // A sparse file of 5 GiB and 5 bytes whose last row holds "tail!".
  const std::string path = dir.Write("big.bin", "");
  const int64_t length = int64_t{5} << 30 | 5;
  std::filesystem::resize_file(path, static_cast<uintmax_t>(length - 5));
  {
    std::ofstream out(path, std::ios::binary | std::ios::app);
    out << "tail!";
  }
  g = State{};
  LoadColourScheme(false);
  g.text.HexView = true;
  OpenInSlot(0, path, length);
  GoToLastByte(0);
  EXPECT_EQ(CursorOffset(0), length);
  const PaneState& p = g.text.pane[0];
  const hexrow::Layout l = HexLayoutOf(0);
  EXPECT_EQ(l.offsetDigits, 9);
  EXPECT_EQ(con.Text(p.CursorRow, 1, l.width), hexrow::RowCells(l, 0x140000000, "tail!"));
  EXPECT_EQ(con.Text(p.CursorRow - 1, 1, 11), "13FFFFFF0  ");
  EXPECT_EQ(con.AttrAt(p.CursorRow, 1 + hexrow::GlyphCell(l, 4)) & 0x7F, g.screen.HexCursorAttr);
}

TEST_F(HexViewTest, AClickOnAByteInEitherColumnPutsTheCursorThere) {
  struct Case {
    int row, col, active;
    int64_t offset;
  } cases[] = {
      {2, 11, 0, 1},   // byte 0's hex digits
      {2, 12, 0, 1},
      {3, 36, 0, 25},  // row 16, byte 8
      {3, 61, 0, 17},  // row 16, the glyph of byte 0
      {4, 76, 0, 48},  // the glyph of byte 15
      {2, 1, 0, 1},    // the offset column: byte 0
      {2, 13, 0, 1},   // the blank after byte 0
      {2, 34, 0, 8},   // the gap between the groups: byte 7
      {2, 79, 0, 16},  // past the glyphs: byte 15
      {16, 12, 1, 17}, // BOTTOM's second row
      {17, 70, 1, 40}, // its short last row ends on byte 40
  };
  for (const Case& c : cases) {
    Start(Pattern(300), Pattern(40));
    con.Click(c.row, c.col);
    while (!con.ScriptDone()) MainScreenClick();
    MainScreenClick();
    EXPECT_EQ(g.core.ActiveFile, c.active) << c.row << "," << c.col;
    EXPECT_EQ(CursorOffset(g.core.ActiveFile), c.offset) << c.row << "," << c.col;
    PaneStep(g.core.ActiveFile, 0, pane::Normal);
    EXPECT_TRUE(RowsMatch()) << c.row << "," << c.col;
  }
}

TEST_F(HexViewTest, MarksColourBothColumnsOfADifferingByte) {
  std::string top = Pattern(100), bottom = top;
  bottom[4] = 'x';
  for (const bool bw : {false, true}) {
    Start(top, bottom);
    LoadColourScheme(bw);
    for (int s : {1, 0}) PaneStep(s, 0, pane::Redraw);
    g.marks.On = true;
    const hexrow::Layout l = HexLayoutOf(0);
    for (const int64_t at : {int64_t{1}, int64_t{5}}) {
      PlaceCursors(at, at);
      PaneStep(0, 0, pane::Normal);
      ShowDifferenceMarks();
      for (int row : {2, 15}) {
        for (int k = 0; k < BytesPerRow; ++k) {
          const bool cursor = k == at - 1, marked = k == 4;
          const int want = cursor ? (marked ? g.screen.HexCursorDiffAttr : g.screen.HexCursorAttr)
                                  : (marked ? g.screen.DiffAttr : g.screen.CursorLineAttr);
          for (int cell : {hexrow::HexCell(l, k), hexrow::HexCell(l, k) + 1, hexrow::GlyphCell(l, k)}) {
            EXPECT_EQ(con.AttrAt(row, 1 + cell) & 0x7F, want & 0x7F)
                << (bw ? "b/w" : "colour") << " cursor " << at << " row " << row << " byte " << k << " cell " << cell;
          }
        }
        EXPECT_NE(con.AttrAt(row, 1) & 0x7F, g.screen.DiffAttr) << "the offset column is never marked";
      }
    }
  }
}

TEST_F(HexViewTest, XOnAndOffAgainLeavesTheScreenAndTheCursorsAsTheyWere) {
  std::string bytes(20000, ' ');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>('a' + i % 26);
  Start(bytes, bytes, false);
  PlaceCursors(12345, 817);
  // BOTTOM's cursor stands beyond a hex row's 16 bytes of its text line:
  // neither file may be drawn as hex rows before it is cut into them.
  ASSERT_GT(g.text.pane[1].CursorColumn, BytesPerRow);
  // What a rebuild of both windows at their cursors shows in the text view.
  RebuildBothAtCursors();
  StatusRefresh();
  const auto screen = [this] {
    std::vector<std::pair<std::string, std::vector<int>>> rows;
    for (int row = 1; row <= plat::ScreenRows; ++row) {
      std::vector<int> attrs;
      for (int col = 1; col <= plat::ScreenCols; ++col) attrs.push_back(con.AttrAt(row, col));
      rows.emplace_back(con.RowText(row), attrs);
    }
    return rows;
  };
  const auto before = screen();
  ToggleHexView();
  EXPECT_TRUE(g.text.HexView);
  EXPECT_EQ(CursorOffset(0), 12345);
  EXPECT_EQ(CursorOffset(1), 817);
  StatusRefresh();
  EXPECT_TRUE(RowsMatch());
  ToggleHexView();
  StatusRefresh();
  EXPECT_EQ(CursorOffset(0), 12345);
  EXPECT_EQ(CursorOffset(1), 817);
  const auto after = screen();
  for (size_t row = 0; row < after.size(); ++row) EXPECT_EQ(after[row], before[row]) << "row " << row + 1;
}

class HexCompareTest : public TwoFilesTest {};

TEST_F(HexCompareTest, CStopsAtTheSameOffsetsAsInTheTextView) {
  std::string top = Pattern(40000);
  for (size_t i = 0; i < top.size(); i += 61) top[i] = '\n';
  std::string bottom = top;
  for (const size_t at : {size_t{3}, size_t{17}, size_t{18}, size_t{900}, size_t{7000}, size_t{7001}, size_t{25000},
                          size_t{39990}}) {
    bottom[at] = static_cast<char>(~bottom[at]);
  }
  bottom.insert(12000, "inserted");
  std::vector<std::pair<int64_t, int64_t>> stops[2];
  for (const bool hex : {false, true}) {
    Reset();
    g.text.HexView = hex;
    Files(top, bottom);
    Place(1, 1);
    for (int n = 0; n < 14; ++n) {
      PressC();
      stops[hex].push_back(Cursors());
    }
  }
  EXPECT_EQ(stops[1], stops[0]);
  EXPECT_GT(stops[0][3].first, 900) << "the comparison went on past the first differences";
}

} // namespace
} // namespace dv::test
