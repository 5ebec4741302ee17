// Find: the stream search and the case fold as tables; the window, its
// control keys and hot spots, and searches through real files.
#include "tools/find.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "base/state.h"
#include "support/page_recorder.h"
#include "text/offsets.h"
#include "text/text_support.h"

namespace dv {
namespace {

// The parts are fed in order as one stream, and match counts from the first byte of the first
// part, not from the part the match lies in.
struct StreamCase {
  const char* name;
  std::string text;
  std::vector<std::string> parts;
  int64_t match; // 1-based, 0 none
};

// googletest finds this by argument-dependent lookup and prints the case's name instead of the
// bytes of the struct.
void PrintTo(const StreamCase& c, std::ostream* os) { *os << c.name; }

class StreamSearchTest : public ::testing::TestWithParam<StreamCase> {};

TEST_P(StreamSearchTest, FindsTheFirstMatch) {
  const StreamCase& c = GetParam();
  StreamSearch search(c.text);
  bool found = false;
  // Each Feed overwrites found, so the check below sees the last answer: a match made in an early
  // part has to be reported again by the later calls.
  for (const std::string& part : c.parts) found = search.Feed(part);
  EXPECT_EQ(found, c.match != 0);
  EXPECT_EQ(search.Match(), c.match);
}

// In InALaterPart the stream is abcxyzdeefg, where "ef" starts at byte 9. The binary case gives
// its lengths because a string built from a plain literal would stop at the zero byte. An empty
// text matches at byte 1, but not before some byte has come.
INSTANTIATE_TEST_SUITE_P(
    Table, StreamSearchTest,
    ::testing::Values(StreamCase{"InTheFirstPart", "cd", {"abcdef"}, 3},
                      StreamCase{"InALaterPart", "ef", {"abc", "xyz", "deefg"}, 9},
                      StreamCase{"StraddlingTwoParts", "needle", {"xxxnee", "dleyy"}, 4},
                      StreamCase{"StraddlingManySmallParts", "needle", {"xn", "e", "e", "d", "lex"}, 2},
                      StreamCase{"TheLeftmostWins", "aa", {"xa", "aaa"}, 2},
                      StreamCase{"OnlyTheLastByteOfAPart", "ab", {"zzz", "a", "b"}, 4},
                      StreamCase{"NotThere", "abc", {"ab", "xa", "bd"}, 0},
                      StreamCase{"LongerThanTheStream", "abcdef", {"abc", "de"}, 0},
                      StreamCase{"ABinaryText", std::string("\r\n\0", 3), {std::string("a\r\n\0b", 5)}, 2},
                      StreamCase{"TheEmptyTextIsTheFirstByte", "", {"", "xy"}, 1},
                      StreamCase{"TheEmptyTextAfterEmptyParts", "", {"", ""}, 0},
                      StreamCase{"LaterPartsChangeNothing", "b", {"ab", "bb"}, 2}),
    [](const ::testing::TestParamInfo<StreamCase>& p) { return std::string(p.param.name); });

// The fold goes to upper case, so 'a' (97) becomes 65. Bytes from 128 up must stay as they are, or
// UTF-8 sequences would be damaged.
TEST(FoldCaseTest, OnlyAToZChange) {
  std::string all;
  for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
  all += all.substr(0, 13); // a length that leaves a tail after the eight-byte steps
  std::string folded = all;
  FoldCase(folded);
  for (size_t i = 0; i < all.size(); ++i) {
    const auto c = static_cast<unsigned char>(all[i]);
    const int want = (c >= 'a' && c <= 'z') ? c - 32 : c;
    EXPECT_EQ(static_cast<unsigned char>(folded[i]), want) << "code " << int(c);
  }
}

// A file of short lines with marks placed where a test wants them.
std::string Filler(size_t length) {
  std::string s;
  for (int i = 0; s.size() < length; ++i) s += "line " + std::to_string(i) + " of plain text\n";
  // Cuts to the exact length, so the last line may end in the middle and without a newline.
  s.resize(length);
  return s;
}

// The offset is 1-based, like CursorOffset. As many bytes are replaced as are put in, so the
// file's length and the other offsets hold, provided the text fits before the end; an offset of 0
// wraps round and replace throws.
void Place(std::string& file, size_t offset, const std::string& text) { file.replace(offset - 1, text.size(), text); }

class FindTest : public test::TextTest {
 protected:
  // Slot 0 is opened last because OpenInSlot makes its slot the active one, and the tests start in
  // the TOP file. The names are set after that, since OpenInSlot writes its own. The recorder goes
  // in once both panes are drawn; it works on con, so tests still script and read con directly.
  void Load(const std::string& top, const std::string& bottom = "the other file\n") {
    topFile = top;
    Open(1, "b.txt", bottom);
    Open(0, "t.txt", top);
    g.text.slot[0].DisplayName = "T.TXT         ";
    g.text.slot[1].DisplayName = "B.TXT         ";
    plat::SetConsole(&recorder);
  }
  void Ctrl(char letter) { con.Key(key::Ctrl(letter), plat::ShiftCtrl); }
  void Click(int row, int col) { con.WhenIdle().Press(row, col).WaitTicks(2).Release(row, col); }
  // Opens Find from the main view with the key the user pressed.
  void RunFind(int keyCode = key::F9) {
    if (keyCode == key::Ctrl('L')) FindAgain();
    else Find();
    // A key left over would be taken by the next RunFind of the same test, and a window that
    // closed too early would go unnoticed.
    EXPECT_TRUE(con.ScriptDone()) << "every scripted key was taken";
  }
  // Pages count from 0, one for each key or click taken, and show the screen before that input
  // acts. Rows index from 1 as on the screen; at() throws if fewer pages were recorded.
  std::string PageRow(size_t page, int row) const { return recorder.pages.at(page).bytes[static_cast<size_t>(row)]; }
  std::string PageText(size_t page, int row, int col, int n) const {
    return PageRow(page, row).substr(static_cast<size_t>(col - 1), static_cast<size_t>(n));
  }
  // The page a key was taken on while "STRING NOT FOUND" was up, or -1.
  int NotFoundPage() const {
    // The message is seen only if some input is taken while it is up, which is why the tests
    // script a space for it. The first such page is returned.
    for (size_t i = 0; i < recorder.pages.size(); ++i) {
      for (int r = 1; r <= plat::ScreenRows; ++r) {
        if (PageRow(i, r).find("STRING NOT FOUND") != std::string::npos) return static_cast<int>(i);
      }
    }
    return -1;
  }
  std::string topFile;
  test::PageRecorder recorder{con};
};

TEST_F(FindTest, TheWindow) {
  Load(Filler(3000));
  con.Keys("Ab");
  con.Key(key::Left).Key(key::Esc);
  RunFind();
  // An assertion that ends the test, since the checks below index these pages: one each for A, b,
  // Left and Esc.
  ASSERT_EQ(recorder.pages.size(), 4u);
  const size_t p = 3; // the window as Esc found it
  EXPECT_EQ(PageText(p, 16, 37, 6), " FIND ");
  EXPECT_EQ(PageText(p, 16, 1, 1), "\xDA");
  EXPECT_EQ(PageText(p, 24, 80, 1), "\xD9");
  EXPECT_EQ(PageText(p, 17, 5, 53), "Enter the text you want to find up to 78 characters. ");
  EXPECT_EQ(PageText(p, 19, 5, 71), "the number for the ASCII character desired. ACTIVE FILE: T.TXT         ");
  EXPECT_EQ(PageText(p, 20, 52, 26), "<Ctrl-I> - Ignore Case-ON ");
  EXPECT_EQ(PageText(p, 22, 5, 30), "<Ctrl-A> - Enter ASCII Number ");
  EXPECT_EQ(PageText(p, 23, 2, 3), "Ab ");
  // The literal is split because a hex escape takes in every hex digit that follows, and 98 would
  // become part of it. 98 is the code of 'b', which Left put the cursor on.
  EXPECT_EQ(PageText(p, 24, 35, 7), "\xC4" "98\xC4\xC4\xC4\xC4") << "b is under the cursor";
  EXPECT_EQ(PageText(0, 24, 35, 7), std::string(7, '\xC4')) << "an empty text";
  // The attributes are indexed by row from 1 but by column from 0: index 4 is column 5, where
  // <Esc> starts, and index 10 is column 11, just past it.
  EXPECT_EQ(static_cast<uint8_t>(recorder.pages[p].attrs[20][4]), g.screen.HintAttr) << "<Esc>";
  EXPECT_EQ(static_cast<uint8_t>(recorder.pages[p].attrs[20][10]), g.screen.FrameAttr);
  EXPECT_TRUE(test::ViewMatches(1, con)) << "the BOTTOM pane is back";
  EXPECT_EQ(CursorOffset(g.core.ActiveFile), 1);
  EXPECT_EQ(g.find.LastFindText, "") << "Esc searched nothing";
}

TEST_F(FindTest, AMatchIsShownAndTheTextKept) {
  std::string file = Filler(20000);
  Place(file, 12345, "needle");
  Load(file);
  con.Keys("needle");
  con.Key(key::Enter);
  RunFind();
  EXPECT_EQ(CursorOffset(g.core.ActiveFile), 12345);
  EXPECT_TRUE(test::ViewMatches(0, con));
  EXPECT_TRUE(test::ViewMatches(1, con)) << "the window is gone";
  EXPECT_EQ(g.find.LastFindText, "needle");
}

TEST_F(FindTest, AMatchStraddlingTwoPiecesOfTheFile) {
  std::string file = Filler(3 * static_cast<size_t>(FindPieceSize));
  Load(file);
  // The first piece begins right after the held text.
  const int64_t second = g.text.slot[0].NextReadPos + FindPieceSize;
  // second is the first byte of the second piece, so "nee" ends the first piece and "dle" begins
  // the next. The search has to carry those three bytes over.
  Place(file, static_cast<size_t>(second - 3), "needle");
  // The first Load was needed only to learn NextReadPos. The file has kept its length, and this
  // writes it again with the text in place.
  Load(file);
  con.Keys("needle");
  con.Key(key::Enter);
  RunFind();
  EXPECT_EQ(CursorOffset(g.core.ActiveFile), second - 3);
  EXPECT_TRUE(test::WindowMatches(0, file));
}

TEST_F(FindTest, IgnoreCaseFoldsOnlyLettersAToZ) {
  std::string file = Filler(9000);
  Place(file, 2, "aBc");       // on the cursor's line, after the cursor
  Place(file, 4000, "abc");
  Place(file, 5000, "\xC3\xA9t\xC3\xA9"); // "été" in UTF-8
  Place(file, 6000, "\xC3\x89T\xC3\x89"); // "ÉTÉ"
  Load(file);
  struct Case {
    bool ignoreCase;
    std::string text;
    int64_t at;
  } cases[] = {{true, "ABC", 2}, {false, "abc", 4000}, {false, "ABC", 0},
               {true, "\xC3\x89T\xC3\x89", 6000}, {true, "\xC3\xA9t\xC3\xA9", 5000}};
  // The first case stops at "aBc" at 2, while the exact "abc" passes it and reaches 4000. With
  // case ignored, "ÉTÉ" still passes 5000: the t folds there, but the bytes of é and É remain
  // different.
  for (const Case& c : cases) {
    // The last case left the cursor on its match, and the search starts after the cursor, so
    // without this the later cases would miss earlier matches.
    GoToOffset(g.core.ActiveFile, 1);
    recorder.pages.clear();
    g.find.FindIgnoreCase = c.ignoreCase;
    con.Keys(c.text);
    con.Key(key::Enter);
    // A miss needs two more keys: the space answers the message and Esc closes the window that
    // comes back. After a match they would be left in the script.
    if (c.at == 0) con.WhenIdle().Key(' ').Key(key::Esc);
    RunFind();
    EXPECT_EQ(CursorOffset(g.core.ActiveFile), c.at == 0 ? 1 : c.at) << c.text;
    EXPECT_EQ(NotFoundPage() >= 0, c.at == 0) << c.text;
  }
}

TEST_F(FindTest, CrLfEnteredByNumber) {
  Load("first line\r\nsecond\r\n");
  Ctrl('A');
  con.Keys("13");
  con.Key(key::Enter);
  Ctrl('A');
  con.Keys("10");
  // The first Enter ends the number entry, the second starts the search. "first line" is 10 bytes,
  // so the CR is byte 11.
  con.Key(key::Enter).Key(key::Enter);
  RunFind();
  EXPECT_EQ(CursorOffset(g.core.ActiveFile), 11);
  EXPECT_EQ(g.find.LastFindText, "\r\n");
}

// 12 is also the ASCII code of Ctrl-L, the key that repeats a search. Entered as a number it has
// to go into the text instead. Page 4 is the window as the last Enter is taken, after Ctrl-A, 1, 2
// and Enter.
TEST_F(FindTest, CodeTwelveByNumberIsACharacterNotASearch) {
  Load("abc\x0c" "def\n");
  Ctrl('A');
  con.Keys("12");
  con.Key(key::Enter).Key(key::Enter);
  RunFind();
  EXPECT_EQ(PageText(4, 23, 2, 2), "\x0c ") << "the window again, with the character";
  EXPECT_EQ(PageText(4, 24, 36, 5), "12\xC4\xC4\xC4");
  EXPECT_EQ(CursorOffset(g.core.ActiveFile), 4);
}

// From byte 1 of "abc" the empty text goes to 2. From byte 3 no byte follows, so the search fails
// instead of staying where it is or wrapping to the start.
TEST_F(FindTest, TheEmptyTextIsTheNextCharacterUntilTheEnd) {
  Load("abc");
  con.Key(key::Enter);
  RunFind();
  EXPECT_EQ(CursorOffset(g.core.ActiveFile), 2);
  GoToOffset(g.core.ActiveFile, 3);
  recorder.pages.clear();
  con.Key(key::Enter).Key(' ').Key(key::Esc);
  RunFind();
  EXPECT_EQ(NotFoundPage(), 1);
  EXPECT_EQ(PageText(1, 20, 32, 16), "STRING NOT FOUND");
  EXPECT_EQ(PageText(2, 16, 37, 6), " FIND ") << "the window again";
  EXPECT_EQ(CursorOffset(g.core.ActiveFile), 3);
}

// Each search starts after the cursor and does not wrap: from 100 it reaches 25000, and from there
// the "foo" at 100 is not found.
TEST_F(FindTest, CtrlLRepeatsFromTheMainViewAndInTheWindow) {
  std::string file = Filler(30000);
  Place(file, 100, "foo");
  Place(file, 25000, "foo");
  Load(file);
  con.Keys("foo");
  con.Key(key::Enter);
  RunFind();
  EXPECT_EQ(CursorOffset(g.core.ActiveFile), 100);
  RunFind(key::Ctrl('L')); // searches at once: no key is read
  EXPECT_EQ(CursorOffset(g.core.ActiveFile), 25000);
  EXPECT_TRUE(test::ViewMatches(0, con));
  // Only at the cursor now: not found again, and the window opens with the text.
  recorder.pages.clear();
  con.WhenIdle().Key(' ').Key(key::Esc);
  RunFind(key::Ctrl('L'));
  EXPECT_EQ(NotFoundPage(), 0);
  EXPECT_EQ(PageText(1, 23, 2, 4), "foo ");
  EXPECT_EQ(CursorOffset(g.core.ActiveFile), 25000);
  // Ctrl-L inside the window searches LastFindText, whatever is typed.
  GoToOffset(g.core.ActiveFile, 1);
  con.Keys("zzz");
  Ctrl('L');
  RunFind();
  EXPECT_EQ(CursorOffset(g.core.ActiveFile), 100);
}

TEST_F(FindTest, EscDuringTheSearchStopsItAndPutsTheReadPlaceBack) {
  std::string file = Filler(4 * static_cast<size_t>(FindPieceSize));
  Place(file, file.size() - 10, "needle");
  Load(file);
  GoToOffset(g.core.ActiveFile, 1500);
  // A copy, not a reference, because the search moves the slot's read place and the checks below
  // need the values from before.
  const FileSlot before = g.text.slot[0];
  const std::string pane = con.Text(2, 1, 80) + con.Text(12, 1, 80);
  con.Keys("needle");
  con.Key(key::Enter).Key(key::Esc).Key(' ').Key(key::Esc);
  RunFind();
  EXPECT_GE(NotFoundPage(), 0) << "the text is in the file, but the search was stopped";
  // The Esc was taken after the first piece: the box shows where the search had got to.
  const size_t looking = 7;
  EXPECT_EQ(PageText(looking, 18, 29, 1), "\xDA");
  EXPECT_EQ(PageText(looking, 19, 32, 8), "Looking:");
  EXPECT_EQ(PageText(looking, 20, 32, 18), "Press Esc to abort");
  // The held text ends at NextReadPos - 1, and its last five bytes, one fewer than "needle" has,
  // could still begin a match. A NextReadPos of 2001 would show 1995. The space after the figure
  // rules out further digits.
  const std::string figure = std::to_string(before.NextReadPos - 6) + " ";
  EXPECT_EQ(PageText(looking, 19, 40, static_cast<int>(figure.size())), figure)
      << "the held bytes after the cursor were passed, but for the last five";
  const FileSlot& after = g.text.slot[0];
  EXPECT_EQ(after.NextReadPos, before.NextReadPos);
  EXPECT_EQ(after.AtEndOfFile, before.AtEndOfFile);
  EXPECT_EQ(CursorOffset(g.core.ActiveFile), 1500);
  EXPECT_EQ(con.Text(2, 1, 80) + con.Text(12, 1, 80), pane);
  EXPECT_TRUE(test::WindowMatches(0, file));
}

// Esc stops further reading but does not throw away a match in the piece already in hand. The
// script has no keys for a not-found message, as none may come up.
TEST_F(FindTest, AMatchInThePieceWhoseWaitTookEscIsStillGoneTo) {
  std::string file = Filler(4 * static_cast<size_t>(FindPieceSize));
  const size_t at = static_cast<size_t>(FindPieceSize) / 2; // 1-based, as Place takes it
  Place(file, at, "needle");
  Load(file);
  con.Keys("needle");
  con.Key(key::Enter).Key(key::Esc); // the Esc is read once the first piece has been searched
  RunFind();
  EXPECT_EQ(CursorOffset(g.core.ActiveFile), static_cast<int64_t>(at));
}

TEST_F(FindTest, NotFoundLeavesTheViewAsItWas) {
  // One and a half pieces, so the file's length is not a whole number of them.
  const std::string file = Filler(3 * static_cast<size_t>(FindPieceSize) / 2);
  Load(file);
  GoToOffset(g.core.ActiveFile, 777);
  const FileSlot before = g.text.slot[0];
  const PaneState pane = g.text.pane[0];
  con.Keys("absent");
  // A key typed while the search runs is read and dropped: these come after it.
  con.Key(key::Enter).WhenIdle().Key(' ').Key(key::Esc);
  RunFind();
  const FileSlot& after = g.text.slot[0];
  EXPECT_EQ(after.NextReadPos, before.NextReadPos);
  EXPECT_EQ(after.AtEndOfFile, before.AtEndOfFile);
  EXPECT_EQ(g.text.pane[0].CursorLine, pane.CursorLine);
  EXPECT_EQ(g.text.pane[0].ViewTopLine, pane.ViewTopLine);
  EXPECT_EQ(CursorOffset(g.core.ActiveFile), 777);
  EXPECT_TRUE(test::ViewMatches(0, con));
  EXPECT_TRUE(test::ViewMatches(1, con));
  EXPECT_GE(NotFoundPage(), 0);
}

TEST_F(FindTest, CtrlRMovesTheWindowAndCtrlIChangesTheRule) {
  Load(Filler(3000));
  Ctrl('R');
  Ctrl('I');
  con.Key(key::Esc);
  RunFind();
  EXPECT_EQ(PageText(1, 3, 37, 6), " FIND ") << "on rows 3-11 after Ctrl-R";
  // By now con shows the plain view again, so rows equal to it on page 1 prove that the window's
  // old place was restored as it moved, not just when Find closed.
  for (int row : {16, 20, 24}) EXPECT_EQ(PageRow(1, row), con.RowText(row)) << "row " << row << " put back";
  // The window moved up 13 rows, so the hint from row 20 is on row 7.
  EXPECT_EQ(PageText(2, 7, 52, 26), "<Ctrl-I> - Ignore Case-OFF");
  EXPECT_FALSE(g.find.FindIgnoreCase);
  EXPECT_TRUE(test::ViewMatches(0, con));
  EXPECT_TRUE(test::ViewMatches(1, con));
}

TEST_F(FindTest, CtrlFSwitchesFilesInTheSplitViewOnly) {
  Load("top text\n", "bottom text\n");
  Ctrl('F');
  con.Keys("text");
  con.Key(key::Enter);
  RunFind();
  EXPECT_EQ(PageText(1, 19, 62, 14), "B.TXT         ");
  EXPECT_EQ(PageText(1, 16, 37, 6), " FIND ") << "the window stays where it was";
  EXPECT_EQ(g.core.ActiveFile, 1);
  // "text" is at 8 in the BOTTOM file but at 5 in the TOP one, so the offset also shows which file
  // was searched.
  EXPECT_EQ(CursorOffset(g.core.ActiveFile), 8);

  // The first half left BOTTOM active. In the full view Ctrl-F must leave both the name in the
  // window and ActiveFile alone.
  g.core.ActiveFile = 0;
  g.screen.FullView = true;
  recorder.pages.clear();
  Ctrl('F');
  con.Key(key::Esc);
  RunFind();
  EXPECT_EQ(PageText(1, 19, 62, 14), "T.TXT         ");
  EXPECT_EQ(g.core.ActiveFile, 0);
}

TEST_F(FindTest, HotSpotsAndTheTextLine) {
  Load(Filler(3000));
  g.input.MousePresent = true;
  con.Keys("abcd");
  // The text starts at column 2, so column 3 is the "b" and the X typed next makes "aXbcd".
  Click(23, 3);  // the text line: the cursor goes before "b"
  con.Key('X');
  Click(21, 55); // <Ctrl-R>
  Click(8, 40);  // nothing there
  Click(7, 7);   // <Esc>, on the moved window
  RunFind();
  // Clicks are recorded as well as keys: a to d are pages 0 to 3, the text click 4, X 5 and
  // <Ctrl-R> 6. Page 7 is the first with the window moved, its text line on row 10 instead of 23.
  EXPECT_EQ(PageText(6, 16, 37, 6), " FIND ") << "the click on <Ctrl-R>";
  EXPECT_EQ(PageText(7, 3, 37, 6), " FIND ");
  EXPECT_EQ(PageText(7, 10, 2, 6), "aXbcd ");
  EXPECT_EQ(CursorOffset(g.core.ActiveFile), 1);
}

TEST_F(FindTest, CtrlVShowsTheChartAndComesBack) {
  Load(Filler(3000));
  Ctrl('V');
  con.Key(' ').Key(key::Esc);
  RunFind();
  // Page 1 is the chart as the space is taken, and page 2 the window as Esc is taken.
  EXPECT_NE(PageRow(1, 1).find("Regular ASCII Chart"), std::string::npos);
  EXPECT_EQ(PageText(2, 16, 37, 6), " FIND ");
  EXPECT_TRUE(test::ViewMatches(0, con));
}

TEST_F(FindTest, UnicodeTypedAsUtf8FindsItInAUtf8File) {
  std::string file = Filler(8000);
  Place(file, 6000, "na\xC3\xAFve caf\xC3\xA9");
  Load(file);
  con.Keys("caf\xC3\xA9"); // the bytes the keyboard gives for "café"
  con.Key(key::Enter);
  RunFind();
  // Offsets count bytes, not characters: "naïve " takes 7 bytes because ï has two, so "café"
  // starts at 6000 + 7.
  EXPECT_EQ(CursorOffset(g.core.ActiveFile), 6007);
}

} // namespace
} // namespace dv
