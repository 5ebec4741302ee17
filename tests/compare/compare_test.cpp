// The comparison engine on the headless console: the edge cases of the
// walk and its options, the end box, the history ring, FastCompare with its
// box and Esc, and repeated C presses against a plain byte walk.
#include "compare/compare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "compare/blockcompare.h"
#include "compare/compare_files.h"
#include "base/state.h"
#include "text/pane.h"
#include "screen/screen.h"
#include "support/fixture.h"
#include "support/forwarding_console.h"
#include "text/offsets.h"
#include "text/slots.h"

namespace dv::test {
namespace {

const std::string Same = "Files are the same!";
const std::string NoMore = "There are no more differences!";
const std::string EndOfTop = "This is the end of TOP.TXT";
const std::string EndOfBottom = "This is the end of BOTTOM.TXT";

// Answers the end box with a blank and, when told to, the "Checking" box
// with Esc, so that no script has to know how many polls a run makes.
// Everything else goes to the headless console.
class Answering final : public test::ForwardingConsole {
 public:
  explicit Answering(plat::HeadlessConsole& c) : ForwardingConsole(c) {}

  std::vector<std::string> messages; // the texts of the end boxes answered
  std::vector<int> halves;           // their half widths h: corners at (9, 38 - h) and (12, 42 + h)
  std::vector<std::string> figures;  // the "Checking" figure at each poll inside that box
  std::vector<std::string> starts;   // the first figure of each "Checking" box: the TOP start
  int checkingShown = 0;             // times the "Checking" box was drawn
  int escInChecking = 0;             // Esc answers left for polls inside the box
  std::function<bool()> escWhen;     // a poll outside the box reads Esc once this holds

  int ReadKey() override {
    if (const int h = EndBoxHalf(); h >= 0) {
      std::string text = in_.Text(10, 40 - h, 2 * h + 1);
      text.erase(text.find_last_not_of(' ') + 1);
      messages.push_back(text);
      halves.push_back(h);
      return ' ';
    }
    if (CheckingShown()) {
      figures.push_back(Figure());
      if (escInChecking > 0) {
        --escInChecking;
        return 27;
      }
    } else if (escWhen && escWhen()) {
      escWhen = nullptr;
      return 27;
    }
    return in_.ReadKey();
  }

  // The comparison looks for Esc without reading other keys: the same answers.
  bool TakeEsc() override {
    if (CheckingShown()) {
      figures.push_back(Figure());
      if (escInChecking > 0) {
        --escInChecking;
        return true;
      }
    } else if (escWhen && escWhen()) {
      escWhen = nullptr;
      return true;
    }
    return in_.TakeEsc();
  }

  void WriteCells(int row, int col, const plat::Cell* cells, int n) override {
    const bool before = CheckingShown();
    in_.WriteCells(row, col, cells, n);
    if (!before && CheckingShown()) ++checkingShown;
    if (row == 10 && col == 40 && CheckingShown() && starts.size() < static_cast<size_t>(checkingShown)) {
      starts.push_back(Figure());
    }
  }
  std::string Figure() const {
    std::string s = in_.Text(10, 40, 18);
    return s.substr(0, s.find_first_not_of("0123456789"));
  }


 private:
  bool CheckingShown() const { return in_.Text(10, 30, 8) == "Checking" && in_.Text(11, 30, 20) == "Press Esc to cancel."; }
  // The half width h of the end box on screen (corners at (9, 38 - h) and
  // (12, 42 + h)), -1 when none is shown.
  int EndBoxHalf() const {
    if (in_.Text(11, 34, 13) != "Press any Key") return -1;
    for (int h = 0; h <= 37; ++h) {
      if (in_.ReadCell(9, 38 - h).ch == 0xDA && in_.ReadCell(12, 42 + h).ch == 0xD9 &&
          in_.ReadCell(10, 38 - h).ch == 0xB3 && in_.ReadCell(10, 42 + h).ch == 0xB3) {
        return h;
      }
    }
    return -1;
  }

};

class CompareTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    InstallSlotAccess();
    answer = std::make_unique<Answering>(con);
    plat::SetConsole(answer.get());
  }

  // Puts a file into a slot the way the file dialog does.
  void Load(int slot, const std::string& name, const std::string& bytes) { LoadLikeTheDialog(dir, slot, name, bytes); }
  void Files(const std::string& top, const std::string& bottom) {
    Load(0, "TOP.TXT", top);
    Load(1, "BOTTOM.TXT", bottom);
    g.core.ActiveFile = 0;
  }
  void Place(int64_t top, int64_t bottom) { PlaceCursors(top, bottom); }
  // C in the main screen: the two cursor lines, then the comparison.
  void PressC() {
    g.core.ActiveFile = 0;
    int top = PaneStep(g.core.ActiveFile, 0, pane::Normal);
    g.core.ActiveFile = 1;
    int bottom = PaneStep(g.core.ActiveFile, 0, pane::Normal);
    g.core.KeyCode = 'C';
    RunComparison(top, bottom);
    EXPECT_EQ(top, g.text.pane[0].CursorLine);
    EXPECT_EQ(bottom, g.text.pane[1].CursorLine);
  }
  static int64_t Offset(int f) {
    const int keep = g.core.ActiveFile;
    g.core.ActiveFile = f;
    const int64_t offset = CursorOffset(g.core.ActiveFile);
    g.core.ActiveFile = keep;
    return offset;
  }
  std::string LastMessage() const { return answer->messages.empty() ? "" : answer->messages.back(); }

  TempDir dir;
  std::unique_ptr<Answering> answer;
};

// One C press on a pair: either a difference under the two cursors or an end box.
struct EdgeCase {
  const char* what;
  std::string top, bottom;
  int64_t topAt = 1, bottomAt = 1; // cursors before C
  bool whitespace = false, ignoreCase = false;
  int64_t diffTop = 0, diffBottom = 0; // the difference found, 0 when the text runs out
  std::string message;                  // the end box, "" for none
};

TEST_F(CompareTest, OnePressOnEdgeCases) {
  const std::vector<EdgeCase> cases = {
      {"identical files", "one\ntwo lines\nthree\n", "one\ntwo lines\nthree\n", 1, 1, false, false, 0, 0, Same},
      {"the cursor bytes are not compared", "Xbc\nend\n", "Ybc\nend\n", 1, 1, false, false, 0, 0, Same},
      {"cursors on different bytes mid-line", "ab1de\nend\n", "ab2de\nend\n", 3, 3, false, false, 0, 0, Same},
      {"equal rests go on at column 1", "abc\nXyz\n", "abc\nYyz\n", 1, 1, false, false, 5, 5, ""},
      {"equal rests from mid-line", "qabc\nabc\nXy\n", "rabc\nabc\nYy\n", 2, 2, false, false, 10, 10, ""},
      {"a difference after the cursors", "abcd\nend\n", "abxd\nend\n", 1, 1, false, false, 3, 3, ""},
      {"a one-line TOP a prefix of BOTTOM", "one\n", "one\ntwo\n", 1, 1, false, false, 0, 0, EndOfTop},
      {"a one-line BOTTOM a prefix of TOP", "one\ntwo\n", "one\n", 1, 1, false, false, 0, 0, EndOfBottom},
      {"a blank skipped", "xa b\nend\n", "xab\nend\n", 1, 1, true, false, 0, 0, NoMore},
      {"a blank without Whitespace", "xa b\nend\n", "xab\nend\n", 1, 1, false, false, 3, 3, ""},
      {"a tab against two blanks", "xa\tb\nend\n", "xa  b\nend\n", 1, 1, true, false, 0, 0, NoMore},
      {"a tab without Whitespace", "xa\tb\nend\n", "xa  b\nend\n", 1, 1, false, false, 3, 3, ""},
      {"CR LF against LF", "x1\r\nend\n", "x1\nend\n", 1, 1, true, false, 0, 0, NoMore},
      {"CR LF against LF at the end", "x1\r\nx2\r\n", "x1\nx2\n", 1, 1, true, false, 0, 0, NoMore},
      {"CR LF without Whitespace", "x1\r\nend\n", "x1\nend\n", 1, 1, false, false, 3, 3, ""},
      {"capitals against small letters", "xHELLO world\nend\n", "xhello WORLD\nend\n", 1, 1, false, true, 0, 0, Same},
      {"0x5B against 0x7B", "x[a]\nend\n", "x{a}\nend\n", 1, 1, false, true, 0, 0, Same},
      {"capitals without Ignore Case", "xHELLO\nend\n", "xhello\nend\n", 1, 1, false, false, 2, 2, ""},
      {"Ignore Case keeps other bits", "xa\nend\n", "xb\nend\n", 1, 1, false, true, 2, 2, ""},
  };
  for (const EdgeCase& c : cases) {
    SCOPED_TRACE(c.what);
    g = State{};
    LoadColourScheme(false);
    answer->messages.clear();
    con.tones.clear();
    Files(c.top, c.bottom);
    Place(c.topAt, c.bottomAt);
    g.opt.Whitespace = c.whitespace;
    g.opt.IgnoreCase = c.ignoreCase;
    PressC();
    EXPECT_EQ(LastMessage(), c.message);
    if (c.diffTop != 0) {
      EXPECT_EQ(Offset(0), c.diffTop);
      EXPECT_EQ(Offset(1), c.diffBottom);
      EXPECT_EQ(g.compare.History.LastDifference, (std::array<int64_t, 2>{c.diffTop, c.diffBottom}));
      EXPECT_EQ(g.outcome.ExitCode, 1);
      EXPECT_TRUE(g.compare.DifferenceFound);
      EXPECT_EQ(con.tones, (std::vector<std::pair<int, int>>{{2000, 3}}));
    } else {
      EXPECT_EQ(g.compare.History.HistoryIndex, 0) << "no difference recorded";
      EXPECT_EQ(g.outcome.ExitCode, 0);
      EXPECT_TRUE(con.tones.empty());
      // The text ran out: the cursors stand at the ends of their lines.
      const FileSlot& top = g.text.slot[0];
      if (c.message != EndOfBottom) {
        EXPECT_EQ(Offset(0), top.FileLength);
      }
      if (c.message != EndOfTop) {
        EXPECT_EQ(Offset(1), g.text.slot[1].FileLength);
      }
    }
  }
}

// When the skip of equal lines passes the last line of the shorter file, its
// cursor stays on that line, which is then compared again with the longer
// file's next line: that difference is recorded, the shorter file's cursor
// goes to its line end and the end box names it.
TEST_F(CompareTest, APrefixEndsAfterComparingItsLastLineAgain) {
  struct Case {
    std::string top, bottom, message;
    std::array<int64_t, 2> recorded, cursors;
  };
  const std::vector<Case> cases = {
      {"one\ntwo\n", "one\ntwo\nthree\n", EndOfTop, {6, 10}, {8, 10}},
      {"one\ntwo\nthree\n", "one\ntwo\n", EndOfBottom, {10, 6}, {10, 8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    g = State{};
    LoadColourScheme(false);
    answer->messages.clear();
    Files(c.top, c.bottom);
    PressC();
    EXPECT_EQ(answer->messages, std::vector<std::string>{c.message});
    EXPECT_EQ(g.compare.History.LastDifference, c.recorded);
    EXPECT_EQ((std::array<int64_t, 2>{Offset(0), Offset(1)}), c.cursors);
    EXPECT_EQ(g.outcome.ExitCode, 1);
  }
}

// A cursor on its file's last byte has nothing after it: the run ends with
// the end check at once, and neither cursor moves backwards.
TEST_F(CompareTest, ACursorOnTheLastByteEndsTheRun) {
  std::string top;
  for (int i = 0; i < 3000; ++i) top += "line " + std::to_string(i) + "\n";
  std::string bottom = top;
  bottom[10000] = '#';
  const int64_t last = static_cast<int64_t>(top.size());
  struct Case {
    int64_t topAt, bottomAt;
    std::string message;
    int64_t topAfter, bottomAfter;
  } cases[] = {
      {1, last, EndOfBottom, 7, last},
      {last, 1, EndOfTop, last, 7},
      {last, last, NoMore, last, last},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    g = State{};
    LoadColourScheme(false);
    answer->messages.clear();
    Files(top, bottom);
    Place(c.topAt, c.bottomAt);
    g.outcome.ExitCode = 1; // the start found the difference at byte 10001
    PressC();
    EXPECT_EQ(answer->messages, std::vector<std::string>{c.message});
    EXPECT_EQ(Offset(0), c.topAfter);
    EXPECT_EQ(Offset(1), c.bottomAfter);
    EXPECT_EQ(g.compare.History.HistoryIndex, 0) << "no pair recorded";
  }
}

TEST_F(CompareTest, EndBoxIsCentredAndShownOncePerEnd) {
  Files("one\ntwo\n", "one\ntwo\nthree\n");
  std::vector<std::string> before;
  for (int row = 9; row <= 12; ++row) before.push_back(con.RowText(row));
  PressC();
  ASSERT_EQ(answer->messages, std::vector<std::string>{EndOfTop});
  EXPECT_EQ(answer->halves, std::vector<int>{33 / 2}) << "the text with the 14-character name is 33 long";
  for (int row = 9; row <= 12; ++row) EXPECT_EQ(con.RowText(row), before[static_cast<size_t>(row - 9)]);
  EXPECT_FALSE(g.text.EndSeen);
  PressC();
  EXPECT_EQ(answer->messages.size(), 1u) << "no second box until another chunk reaches an end";
  EXPECT_EQ(Offset(0), 8);
}

TEST_F(CompareTest, CAgainContinuesAfterTheDifferingBytes) {
  Files("a1b2c\nend\n", "a9b8c\nend\n");
  PressC();
  EXPECT_EQ(Offset(0), 2);
  EXPECT_EQ(Offset(1), 2);
  PressC();
  EXPECT_EQ(Offset(0), 4);
  EXPECT_EQ(Offset(1), 4);
  EXPECT_TRUE(answer->messages.empty());
  PressC();
  EXPECT_EQ(LastMessage(), NoMore) << "same length, but differences were found";
  const DiffHistory& h = g.compare.History;
  EXPECT_EQ(h.HistoryIndex, 2);
  EXPECT_EQ(h.Entries[1], (std::array<int64_t, 2>{2, 2}));
  EXPECT_EQ(h.Entries[2], (std::array<int64_t, 2>{4, 4}));
  EXPECT_EQ(h.Entries[3], (std::array<int64_t, 2>{0, 0}));
  EXPECT_EQ(con.tones.size(), 2u);
}

TEST_F(CompareTest, SoundOffRecordsWithoutATone) {
  Files("abc\n", "abd\n");
  g.screen.SoundOn = 0;
  PressC();
  EXPECT_EQ(Offset(0), 3);
  EXPECT_EQ(g.compare.History.HistoryIndex, 1);
  EXPECT_EQ(g.outcome.ExitCode, 1);
  EXPECT_TRUE(con.tones.empty());
}

TEST_F(CompareTest, TheHistoryRingWrapsAfterFifty) {
  const int n = HistorySize + 1;
  Files("x" + std::string(n, 'a') + "\nend\n", "x" + std::string(n, 'b') + "\nend\n");
  for (int k = 1; k <= n; ++k) PressC();
  const DiffHistory& h = g.compare.History;
  EXPECT_EQ(h.HistoryIndex, 1);
  EXPECT_EQ(h.Entries[1], (std::array<int64_t, 2>{n + 1, n + 1})) << "the 51st difference overwrote the first";
  EXPECT_EQ(h.Entries[2], (std::array<int64_t, 2>{3, 3}));
  EXPECT_EQ(h.Entries[50], (std::array<int64_t, 2>{51, 51}));
  EXPECT_EQ(h.LastDifference, (std::array<int64_t, 2>{n + 1, n + 1}));
  EXPECT_TRUE(answer->messages.empty());
}

TEST(DiffHistoryTest, RecordAdvancesAndWraps) {
  DiffHistory h;
  RecordDifference(h, 7, 9);
  EXPECT_EQ(h.HistoryIndex, 1);
  EXPECT_EQ(h.Entries[1], (std::array<int64_t, 2>{7, 9}));
  h.HistoryIndex = HistorySize;
  RecordDifference(h, 11, 12);
  EXPECT_EQ(h.HistoryIndex, 1);
  EXPECT_EQ(h.Entries[1], (std::array<int64_t, 2>{11, 12}));
  EXPECT_EQ(h.LastDifference, (std::array<int64_t, 2>{11, 12}));
}

// Text of numbered lines, the same in both files unless changed.
std::string Lines(int count) {
  std::string s;
  for (int i = 0; i < count; ++i) s += "line " + std::to_string(i) + " of the text to compare\n";
  return s;
}

TEST_F(CompareTest, FastCompareFindsTheDifferenceBehindLongEqualText) {
  std::string top = Lines(1500); // about 48 KB
  std::string bottom = top;
  const size_t at = 31234;
  bottom[at] = '#';
  Files(top, bottom);
  PressC();
  EXPECT_GE(answer->checkingShown, 1);
  EXPECT_EQ(Offset(0), static_cast<int64_t>(at + 1));
  EXPECT_EQ(Offset(1), static_cast<int64_t>(at + 1));
  EXPECT_EQ(g.outcome.ExitCode, 1);
  EXPECT_NE(con.Text(10, 30, 8), "Checking") << "the box is gone";
  PressC();
  EXPECT_EQ(LastMessage(), NoMore);
}

TEST_F(CompareTest, FastCompareOnEqualFilesEndsWithSame) {
  const std::string text = Lines(1500);
  Files(text, text);
  PressC();
  EXPECT_GE(answer->checkingShown, 1);
  EXPECT_EQ(LastMessage(), Same);
  EXPECT_EQ(Offset(0), static_cast<int64_t>(text.size()));
  EXPECT_EQ(Offset(1), static_cast<int64_t>(text.size()));
  EXPECT_EQ(g.outcome.ExitCode, 0);
}

TEST_F(CompareTest, EscInTheCheckingBoxEndsOnlyTheBlockComparison) {
  // More than one piece of equal text, so that the block comparison polls.
  const std::string text = Lines(80000);
  const int64_t piece = DefaultPieceBlocks * CompareBlockSize;
  ASSERT_GT(static_cast<int64_t>(text.size()), 2 * piece);
  Files(text, text);
  answer->escInChecking = 1;
  PressC();
  ASSERT_EQ(answer->checkingShown, 2) << "the walk went on and took up the blocks again";
  ASSERT_EQ(answer->starts.size(), 2u);
  const int64_t start = std::stoll(answer->starts[0]);
  EXPECT_GT(start, 10000);
  EXPECT_EQ(answer->figures.front(), std::to_string(start + piece)) << "the figure after the first piece";
  // The second box starts a little over a block after the last block found equal.
  const int64_t resumedAt = start + piece - CompareBlockSize;
  EXPECT_GT(std::stoll(answer->starts[1]), resumedAt + CompareBlockSize);
  EXPECT_LT(std::stoll(answer->starts[1]), resumedAt + 3 * CompareBlockSize);
  EXPECT_EQ(LastMessage(), Same);
}

TEST_F(CompareTest, EscInTheCheckingBoxThenEscStopsTheRun) {
  const std::string text = Lines(80000);
  Files(text, text);
  answer->escInChecking = 1;
  int64_t landing = 0; // where the cursors go after the Esc in the box
  answer->escWhen = [&] {
    if (answer->figures.empty()) return false;
    landing = std::stoll(answer->figures.front()) - CompareBlockSize;
    return Offset(0) == landing && Offset(1) == landing;
  };
  PressC();
  EXPECT_EQ(answer->checkingShown, 1);
  EXPECT_EQ(answer->escWhen, nullptr) << "the second Esc was read";
  EXPECT_EQ(Offset(0), landing);
  EXPECT_EQ(Offset(1), landing);
  EXPECT_TRUE(answer->messages.empty());
  EXPECT_EQ(g.compare.History.HistoryIndex, 0);
  EXPECT_EQ(g.outcome.ExitCode, 0);
  EXPECT_NE(con.Text(10, 30, 8), "Checking");
}

class BatchBlocks : public CompareTest {
 protected:
  FastCompareOutcome Run(const std::string& top, const std::string& bottom) {
    g.outcome.BatchExitAlways = true;
    Files(top, bottom);
    return FastCompare();
  }
};

TEST_F(BatchBlocks, ReturnsWithoutRepositioning) {
  const std::string text = Lines(700);
  std::string other = text;
  other[12345] = '#';
  const FastCompareOutcome same = Run(text, text);
  EXPECT_FALSE(same.Repositioned);
  EXPECT_FALSE(same.Unequal);
  EXPECT_EQ(same.Noted[0], static_cast<int64_t>(text.size()) + 1);
  EXPECT_EQ(g.outcome.ExitCode, 0);
  EXPECT_EQ(g.error.ErrorNumber, 0);
  EXPECT_TRUE(g.text.LineTable[0][0].empty()) << "the line tables were emptied";

  const FastCompareOutcome differ = Run(text, other);
  EXPECT_TRUE(differ.Unequal);
  EXPECT_EQ(differ.Noted, (std::array<int64_t, 2>{10001, 10001}));
  EXPECT_EQ(g.outcome.ExitCode, 1);

  g.outcome.ExitCode = 0;
  const FastCompareOutcome prefix = Run(text, text + "more\n");
  EXPECT_TRUE(prefix.Unequal) << "a longer BOTTOM differs";
  EXPECT_EQ(g.outcome.ExitCode, 1);
}

TEST_F(BatchBlocks, AnOpenFailureIsLeftInErrorNumber) {
  g.outcome.BatchExitAlways = true;
  Files("abc\n", "abc\n");
  std::filesystem::remove(g.text.slot[1].FileName);
  const FastCompareOutcome out = FastCompare();
  EXPECT_FALSE(out.Repositioned);
  EXPECT_EQ(g.error.ErrorNumber, 53);
  EXPECT_EQ(g.outcome.ExitCode, 0);
}

// ---- the model: repeated C presses against a plain byte walk ----

struct WalkResult {
  std::vector<std::pair<int64_t, int64_t>> stops; // the differences, 1-based offsets
  std::string message;                            // the end box, "" when the stops ran to the limit
  int64_t endTop = 0, endBottom = 0;              // the cursors when the text ran out
};

// With the options off, each comparison starts after the two cursor bytes
// and stops at the first unequal pair. (When the rests of both cursor lines
// are equal from the cursors on, the design goes on at column 1 of the next
// lines; the cursor bytes are then equal, so the walk finds the same.) Where
// one file's text ends while the other goes on, the design ends at the line
// end of the longer file; the pairs generated below make that line end fall
// exactly where the shorter file ends.
WalkResult ByteWalk(const std::string& t, const std::string& b, size_t maxStops) {
  WalkResult w;
  const int64_t nt = static_cast<int64_t>(t.size()), nb = static_cast<int64_t>(b.size());
  int64_t a = 1, c = 1;
  while (w.stops.size() < maxStops) {
    int64_t i = a + 1, j = c + 1;
    while (i <= nt && j <= nb && t[static_cast<size_t>(i - 1)] == b[static_cast<size_t>(j - 1)]) ++i, ++j;
    if (i <= nt && j <= nb) {
      w.stops.emplace_back(i, j);
      a = i;
      c = j;
      continue;
    }
    if (i > nt && j > nb) {
      w.message = (nt == nb && w.stops.empty()) ? Same : NoMore;
      w.endTop = std::max<int64_t>(nt, 1); // the cursor in an empty file is on offset 1
      w.endBottom = std::max<int64_t>(nb, 1);
    } else if (i > nt) {
      w.message = EndOfTop;
      w.endTop = nt;
      w.endBottom = j - 1;
    } else {
      w.message = EndOfBottom;
      w.endTop = i - 1;
      w.endBottom = nb;
    }
    break;
  }
  return w;
}

char Letter(std::mt19937& rng) { return static_cast<char>('a' + rng() % 26); }

// Lines of many lengths (some longer than a display line, with and without
// blanks) ending in LF, CR LF, CR or LF CR, and now and then other bytes.
std::string RandomText(std::mt19937& rng, size_t size) {
  std::string s;
  static constexpr const char* Ends[] = {"\n", "\n", "\r\n", "\r\n", "\r", "\n\r"};
  while (s.size() < size) {
    const int kind = static_cast<int>(rng() % 10);
    const size_t len = kind < 6 ? rng() % 60 : kind < 8 ? 70 + rng() % 20 : 80 + rng() % 200;
    const bool blanks = rng() % 3 != 0;
    for (size_t k = 0; k < len; ++k) {
      if (blanks && rng() % 6 == 0) {
        s += ' ';
      } else if (rng() % 50 == 0) {
        s += static_cast<char>(rng() % 256);
      } else {
        s += Letter(rng);
      }
    }
    s += Ends[rng() % 6];
  }
  s += '\n';
  return s;
}

// An edit that leaves the text after it where it was: one byte changed, or
// bytes inserted at one place and as many removed a few bytes later.
void Edit(std::mt19937& rng, std::string& s) {
  if (s.size() < 12) return;
  const size_t limit = s.size() - 1; // the last line end stays
  const size_t p = rng() % (limit - 10);
  const size_t k = 1 + rng() % 3, m = 1 + rng() % 6;
  std::string bytes;
  for (size_t n = 0; n < k; ++n) bytes += static_cast<char>(rng() % 4 == 0 ? "\r\n \t"[rng() % 4] : Letter(rng));
  switch (rng() % 3) {
    case 0: s[p] = static_cast<char>(s[p] == 'q' ? 'Q' : 'q'); break;
    case 1: s = s.substr(0, p) + bytes + s.substr(p, m) + s.substr(p + m + k); break;
    default: s = s.substr(0, p) + s.substr(p + k, m) + bytes + s.substr(p + k + m); break;
  }
}

TEST_F(CompareTest, RepeatedPressesStopWhereAByteWalkDoes) {
  constexpr size_t MaxStops = 40;
  std::mt19937 rng(20240611);
  size_t stops = 0;
  int boxes = 0;
  for (int pair = 0; pair < 36; ++pair) {
    const int band = pair % 6;
    const size_t size = band == 0 ? (pair == 0 ? 0 : rng() % 40)
                        : band <= 2 ? rng() % 600
                        : band <= 4 ? 600 + rng() % 9000
                                    : 10000 + rng() % 50000;
    std::string base = size == 0 && pair == 0 ? std::string() : RandomText(rng, size);
    std::string top = base, bottom = base;
    const int edits = static_cast<int>(rng() % 7);
    for (int e = 0; e < edits; ++e) {
      std::string& edited = rng() % 2 ? top : bottom;
      Edit(rng, edited);
    }
    if (!base.empty()) {
      // A short last line, the same in both, so that both walks reach it together.
      std::string last;
      for (size_t n = 1 + rng() % 30; n > 0; --n) last += Letter(rng);
      top += last + "\n";
      bottom += last + "\n";
    }
    SCOPED_TRACE("pair " + std::to_string(pair) + ", sizes " + std::to_string(top.size()) + " and " +
                 std::to_string(bottom.size()));
    g = State{};
    LoadColourScheme(false);
    answer->messages.clear();
    Files(top, bottom);
    const WalkResult want = ByteWalk(top, bottom, MaxStops);
    stops += want.stops.size();
    answer->checkingShown = 0;
    for (size_t k = 0; k < want.stops.size(); ++k) {
      PressC();
      ASSERT_EQ(std::make_pair(Offset(0), Offset(1)), want.stops[k]) << "stop " << k;
      ASSERT_TRUE(answer->messages.empty()) << "stop " << k << ": " << LastMessage();
    }
    if (want.message.empty()) continue;
    PressC();
    EXPECT_EQ(LastMessage(), want.message);
    EXPECT_EQ(std::make_pair(Offset(0), Offset(1)), std::make_pair(want.endTop, want.endBottom));
    const int n = static_cast<int>(want.stops.size());
    EXPECT_EQ(g.compare.History.HistoryIndex, n == 0 ? 0 : (n - 1) % HistorySize + 1);
    boxes += answer->checkingShown;
  }
  // The pairs reach the block comparison and have differences to find.
  EXPECT_GT(boxes, 0);
  EXPECT_GT(stops, 36u);
}

} // namespace
} // namespace dv::test
