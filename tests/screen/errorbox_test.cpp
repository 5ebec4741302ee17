// The error box: its layouts, its answers, the rows it restores, the files it
// closes and the vanished files it drops; ErrorText; the critical-error handler.
#include "screen/errorbox.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "base/messages.h"
#include "base/state.h"
#include "platform/files.h"
#include "screen/screen.h"
#include "support/fixture.h"
#include "support/forwarding_console.h"

namespace dv {
namespace {

// The screen as the user sees it while the box waits for a key.
struct Snapshot {
  // Latches on the first key read, so later reads in the same box cannot overwrite the picture;
  // Run also checks it to prove that the box waited at all.
  bool taken = false;
  // Sized one larger than the screen so that screen row numbers index it directly; entry 0 stays
  // empty.
  std::array<std::string, plat::ScreenRows + 1> rows;  // [1..25]: the 80 characters
  std::array<std::string, plat::ScreenRows + 1> attrs; // [1..25]: the 80 attributes
  bool cursorVisible = true;
};

// Passes everything on to the headless console and takes the snapshot when
// the program first reads the keyboard.
class SnapshotConsole final : public test::ForwardingConsole {
 public:
  SnapshotConsole(plat::HeadlessConsole& inner, Snapshot& shot) : ForwardingConsole(inner), shot_(shot) {}

  // The picture is taken before the read is passed on, while the box is still up and no answer has
  // been given. Later reads go straight through.
  int ReadKey() override {
    if (!shot_.taken) {
      for (int r = 1; r <= plat::ScreenRows; ++r) {
        shot_.rows[r] = in_.RowText(r);
        shot_.attrs[r].clear();
        // Attributes are packed into chars, which may be signed. The tests cast them back to
        // uint8_t before comparing, or a value from 0x80 up would come out negative.
        for (int c = 1; c <= plat::ScreenCols; ++c) shot_.attrs[r] += static_cast<char>(in_.AttrAt(r, c));
      }
      shot_.cursorVisible = in_.CursorVisible();
      shot_.taken = true;
    }
    return in_.ReadKey();
  }
 private:
  Snapshot& shot_;
};

// Fake file slots 0 and 1, reached through the error box's slot access.
std::string fakeSlot[2];
// Keeps the order of the calls as well as the slots, so a test can require 0 before 1. SetUp
// empties it, and so must a test that loops over cases.
std::vector<int> cleared; // the slot of each ClearSlot

std::string FakeFileName(int slot) { return fakeSlot[slot]; }
// Empties the slot after logging it, so a later FakeFileName for that slot returns an empty name,
// as it would for a slot with no file.
void FakeClearSlot(int slot) {
  cleared.push_back(slot);
  fakeSlot[slot].clear();
}

class ErrorBoxTest : public test::ScreenTest {
 protected:
  // The fakes are global and outlive each test, so they are emptied here before the box is given
  // access to them. The base set-up goes first, because FillScreen needs a console to draw on.
  void SetUp() override {
    ScreenTest::SetUp();
    fakeSlot[0].clear();
    fakeSlot[1].clear();
    cleared.clear();
    SetSlotAccess({FakeFileName, FakeClearSlot});
    FillScreen();
  }
  void TearDown() override {
    // Takes the fakes out again, so that tests running later in the same program do not reach
    // these slots.
    SetSlotAccess({});
    ScreenTest::TearDown();
  }
  // A screen of distinct rows, so a row put back wrongly shows.
  void FillScreen() {
    for (int r = 1; r <= plat::ScreenRows; ++r) {
      for (int c = 1; c <= plat::ScreenCols; ++c) {
        // The letters shift by one from row to row and repeat only after 26 rows, so no two of the
        // 25 rows are alike. Attributes alone would not do: they repeat every 8 rows. Cell (1, 1)
        // gets 'C' and attribute 17.
        PutCell(r, c, static_cast<unsigned char>('A' + (r + c) % 26), (r * 16 + c) % 0x80);
      }
    }
  }
  // One entry per row, the 80 characters first and the 80 attributes after them. Entry 0 is screen
  // row 1, so before[16].substr(0, 80) is the text of row 17.
  std::vector<std::string> Grid() const {
    std::vector<std::string> grid;
    for (int r = 1; r <= plat::ScreenRows; ++r) {
      std::string attrs;
      for (int c = 1; c <= plat::ScreenCols; ++c) attrs += static_cast<char>(con.AttrAt(r, c));
      grid.push_back(con.RowText(r) + attrs);
    }
    return grid;
  }
  // Runs the box with the snapshot console in place.
  void Run(std::string& name) {
    shot = Snapshot{};
    SnapshotConsole snap(con, shot);
    // ErrorBox reaches the console through this global pointer. It must point back to con before
    // snap goes out of scope, or later screen calls would use a dead object.
    plat::SetConsole(&snap);
    ErrorBox(name);
    plat::SetConsole(&con);
    // A failed ASSERT returns from Run only, not from the test that called it, so the checks after
    // Run still execute, on an empty snapshot.
    ASSERT_TRUE(shot.taken);
  }
  Snapshot shot;
};

// One row of the box between its side edges, text from column 22.
std::string BoxRow(const std::string& text) {
  // Builds 42 characters: an edge, a blank, the text padded to fill 40 cells, and an edge. With
  // the left edge in column 20, the right one falls in column 61. A text of more than 39
  // characters would be cut here.
  std::string inner = " " + text;
  inner.resize(40, ' ');
  return "\xB3" + inner + "\xB3";
}
const std::string BoxTopRow = "\xDA" + std::string(40, '\xC4') + "\xBF";
const std::string BoxBottomRow = "\xC0" + std::string(40, '\xC4') + "\xD9";
// The leading blanks are part of the expected text, as BoxRow adds only a single one.
const std::string Title = "           There is an error";
const std::string NumberLabel = "                    Error number: ";

struct LayoutCase {
  const char* label;
  int errorNumber;
  std::string name;
  std::vector<std::string> inner; // rows 9 to 15 between the edges
  // Chooses the attribute expected at the first cell of the name: the cursor line's when the name
  // stands on row 12, the frame's when that row holds other text or none.
  bool nameShown;
};

TEST_F(ErrorBoxTest, LayoutForEachKindOfError) {
  // Taken from the program itself, so a new support line does not break the layouts that show it.
  const std::string support(SupportContactLine());
  // The number picks the layout except in the printer case: there the name Printererr decides, and
  // the box shows 99 although 53 went in.
  const LayoutCase cases[] = {
      {"not found", 53, "X",
       {Title, "File not found", "Cannot find the File:", "X", "", "Press Enter to continue, Esc to Abort",
        NumberLabel + "53"},
       true},
      {"disk not ready", 71, "X",
       {Title, "Disk not ready", "Drive door probably open.", "", "", "Fix and Press Enter, Esc to abort.",
        NumberLabel + "71"},
       false},
      {"bad name", 64, "X",
       {Title, "Undefined error or name. Close files/", "delete invalid characters from name.", "", "",
        "             Press Esc.", NumberLabel + "64"},
       false},
      {"unanticipated", 68, "X",
       {Title, "Device unavailable", "Unanticipated error. Please report the", "error number and circumstances to",
        support, "             Press Esc.", NumberLabel + "68"},
       false},
      {"too many lines", 98, "X",
       {Title, " File has too many Carriage Returns", " and/or Line Feeds. Cannot display",
        " all the file! Cannot Edit file!", " See manual.", "             Press Esc.", NumberLabel + "98"},
       false},
      {"access denied", 75, "/tmp/ro",
       {Title, "Access denied", "File:", "/tmp/ro", "is marked read only", "Press Enter to continue, Esc to Abort",
        NumberLabel + "75"},
       true},
      {"a directory", 77, "/tmp/dir",
       {Title, "Is a directory", "File:", "/tmp/dir", "is a directory, not a file",
        "Press Enter to continue, Esc to Abort", NumberLabel + "77"},
       true},
      {"hard links", 78, "/tmp/linked",
       {Title, "File has other names", "File:", "/tmp/linked", "has other names (hard links)",
        "Press Enter to continue, Esc to Abort", NumberLabel + "78"},
       true},
      {"cut by another program", 79, "/tmp/cut",
       {Title, "File was changed", "File:", "/tmp/cut", "was changed by another program",
        "Press Enter to continue, Esc to Abort", NumberLabel + "79"},
       true},
      {"read-only directory", 80, "/tmp/ro/f",
       {Title, "Directory is read only", "File:", "/tmp/ro/f", "is in a directory that is read only",
        "Press Enter to continue, Esc to Abort", NumberLabel + "80"},
       true},
      {"printer", 53, "Printererr",
       {Title, "The Printer is not responding. Be sure", "the printer is on, paper is loaded,",
        "and it is set up as LPT1.", "", "             Press Esc", NumberLabel + "99"},
       false},
      {"negative number", -3, "X",
       {Title, "Undefined error", "Unanticipated error. Please report the", "error number and circumstances to",
        support, "             Press Esc.", NumberLabel + "-3"},
       false},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.label);
    FillScreen();
    // Has to be set for each case, because the box leaves 4 behind when it returns.
    g.error.ErrorNumber = c.errorNumber;
    con.Key(key::Enter);
    std::string name = c.name;
    Run(name);
    // Nine entries in all, a border, seven inner rows and a border, for screen rows 8 to 16. That
    // is why row r is compared with expected[r - 8].
    std::vector<std::string> expected = {BoxTopRow};
    for (const std::string& text : c.inner) expected.push_back(BoxRow(text));
    expected.push_back(BoxBottomRow);
    for (int r = 8; r <= 16; ++r) EXPECT_EQ(shot.rows[r].substr(19, 42), expected[r - 8]) << "row " << r;
    const uint8_t frame = static_cast<uint8_t>(g.screen.FrameAttr);
    const uint8_t nameAttr = static_cast<uint8_t>(c.nameShown ? g.screen.CursorLineAttr : g.screen.FrameAttr);
    // Strings count from 0, so index 21 is column 22, where the text starts.
    EXPECT_EQ(static_cast<uint8_t>(shot.attrs[12][21]), nameAttr);
    // The first cell after the name must be back in the frame's attribute. For /tmp/ro, 7
    // characters long, that is index 28, or column 29.
    EXPECT_EQ(static_cast<uint8_t>(shot.attrs[12][21 + c.name.size()]), frame);
    EXPECT_EQ(static_cast<uint8_t>(shot.attrs[9][19]), frame);
    EXPECT_FALSE(shot.cursorVisible);
    EXPECT_EQ(g.error.ErrorNumber, 4);
  }
}

TEST_F(ErrorBoxTest, ALongNameRunsOnOverTheRightEdge) {
  const std::string name45 = "/some/directory/that/is/deep/enough/file.txt.";
  ASSERT_EQ(name45.size(), 45u);
  g.error.ErrorNumber = 76;
  con.Key(key::Enter);
  // Read before the box is drawn, to show that the cells right of the name keep their old
  // contents.
  const std::string rowBefore = con.RowText(12);
  std::string name = name45;
  Run(name);
  // 45 characters from column 22 end in column 66, five past the right edge in column 61, which
  // they overwrite. The 47 cells compared are the left edge, a blank and the name.
  EXPECT_EQ(shot.rows[12].substr(19, 47), "\xB3 " + name45);
  EXPECT_EQ(shot.rows[12].substr(66), rowBefore.substr(66));
  EXPECT_EQ(shot.rows[11].substr(21, 15), "Path/Directory:");
  EXPECT_EQ(shot.rows[13].substr(21, 15), "is not correct.");
}

TEST_F(ErrorBoxTest, ALongNameIsCutAtTheEndOfItsRow) {
  const auto before = Grid();
  g.error.ErrorNumber = 53;
  con.Key(key::Enter);
  std::string name(500, 'n');
  Run(name);
  // Columns 22 to 80 leave room for 59 of the 500 characters.
  EXPECT_EQ(shot.rows[12].substr(21), std::string(59, 'n'));
  EXPECT_EQ(shot.rows[13].substr(19, 42), "\xB3" + std::string(40, ' ') + "\xB3"); // not wrapped
  EXPECT_EQ(shot.rows[17], before[16].substr(0, 80));
  // The name ran past the box to column 80, so this holds only if the rows are restored over their
  // full width, not just between the edges.
  EXPECT_EQ(Grid(), before);
}

TEST_F(ErrorBoxTest, OnlyEnterAndEscAnswerAndTheScreenComesBack) {
  const struct {
    const char* label;
    std::vector<int> keys;
    // Expected both as the return value and in g.core.KeyCode.
    int keyCode;
    bool flag;
  } cases[] = {
      {"Enter", {key::Enter}, key::Enter, false},
      {"Esc", {key::Esc}, key::Esc, true},
      {"others ignored, then Enter", {'x', key::Up, key::F1, ' ', key::Enter}, key::Enter, false},
      {"others ignored, then Esc", {'q', key::Down, key::Esc}, key::Esc, true},
      {"click ignored", {0, key::Enter}, key::Enter, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Clears the flag and key code of the previous case. It resets the screen attributes too, so
    // the colour scheme has to be loaded again before anything is drawn.
    g = State{};
    LoadColourScheme(false);
    FillScreen();
    const auto before = Grid();
    g.error.ErrorNumber = 53;
    for (int k : c.keys) {
      // A 0 in the key list stands for a mouse click. Row 12, column 30 lies inside the box, so
      // even a click on the box itself must not answer it.
      if (k == 0) con.Click(12, 30);
      else con.Key(k);
    }
    std::string name = "X";
    EXPECT_EQ(ErrorBox(name), c.keyCode);
    // Shows that the ignored input was read and thrown away by the box, not left for whoever reads
    // next.
    EXPECT_TRUE(con.ScriptDone());
    EXPECT_EQ(g.core.KeyCode, c.keyCode);
    EXPECT_EQ(g.error.ErrorFlag, c.flag);
    EXPECT_EQ(g.error.ErrorNumber, 4);
    EXPECT_EQ(name, "X");
    EXPECT_EQ(Grid(), before);
    EXPECT_FALSE(g.screen.SaveSelector);
  }
}

TEST_F(ErrorBoxTest, ClosesEveryOpenFile) {
  test::TempDir dir;
  const std::string path = dir.Write("a.txt", "abc");
  plat::FileHandle h = -1;
  ASSERT_EQ(plat::OpenRead(path, h), 0);
  // Makes sure that one file really is open, so the 0 after the box can only come from the box
  // closing it. The test never closes the handle itself.
  ASSERT_EQ(plat::OpenFileCount(), 1);
  g.error.ErrorNumber = 62;
  con.Key(key::Enter);
  std::string name = path;
  ErrorBox(name);
  EXPECT_EQ(plat::OpenFileCount(), 0);
  EXPECT_EQ(g.error.ErrorNumber, 4);
}

TEST_F(ErrorBoxTest, NestsInsideAnotherSavedBox) {
  const auto original = Grid();
  // The outer save covers rows 5 to 20 and the box uses 8 to 16 within them. The two saves must
  // nest: the box gives back the outer box, and only then does RestoreRows give back the original
  // screen.
  ASSERT_TRUE(SaveRows(5, 20));
  DrawBorder(5, 10, 20, 70, g.screen.FrameAttr);
  const auto outerBox = Grid();
  g.error.ErrorNumber = 71;
  con.Key(key::Esc);
  std::string name = "X";
  Run(name);
  EXPECT_EQ(shot.rows[9].substr(21, Title.size()), Title);
  EXPECT_EQ(Grid(), outerBox);
  RestoreRows(5, 20);
  EXPECT_EQ(Grid(), original);
  // Esc was the answer, and restoring the outer rows must not wipe out that result.
  EXPECT_TRUE(g.error.ErrorFlag);
}

TEST_F(ErrorBoxTest, DropsAVanishedFileFromEverySlotThatShowsIt) {
  test::TempDir dir;
  const std::string kept = dir.Write("kept.txt", "abc");
  // Only a path: the test writes no file there, so to the box this is a file that has vanished.
  const std::string gone = dir.Path("gone.txt");
  const struct {
    const char* label;
    std::string slot0, slot1, name;
    int answer;
    std::vector<int> cleared; // slots dropped, in order
    // Dropping a slot raises the flag even when the answer is Enter, which otherwise leaves it
    // false.
    bool flag;
    // The name is emptied only when a slot was dropped. A vanished file that no slot shows keeps
    // its name.
    std::string nameAfter;
  } cases[] = {
      {"file still there", kept, kept, kept, key::Enter, {}, false, kept},
      {"vanished from BOTTOM, Enter", kept, gone, gone, key::Enter, {1}, true, ""},
      {"vanished from TOP, Esc", gone, kept, gone, key::Esc, {0}, true, ""},
      {"vanished from both", gone, gone, gone, key::Enter, {0, 1}, true, ""},
      {"vanished, in no slot", kept, kept, gone, key::Enter, {}, false, gone},
      {"no name, empty slot", "", kept, "", key::Enter, {}, false, ""},
      {"printer", "", "", "Printererr", key::Enter, {}, false, "Printererr"},
  };
  // An empty name equals an empty slot, yet that must not count as a match: the case with no name
  // expects no ClearSlot call.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Only these two parts are reset, so the colours in g.screen stay loaded, unlike after a full
    // State{}.
    g.core = CoreState{};
    g.error = ErrorState{};
    g.core.ActiveFile = 1;
    g.error.ErrorNumber = 53;
    fakeSlot[0] = c.slot0;
    fakeSlot[1] = c.slot1;
    cleared.clear();
    con.Key(c.answer);
    std::string name = c.name;
    ErrorBox(name);
    EXPECT_EQ(cleared, c.cleared);
    EXPECT_EQ(g.error.ErrorFlag, c.flag);
    EXPECT_EQ(name, c.nameAfter);
    // Dropping a file, even from both slots, must leave the active file as it was.
    EXPECT_EQ(g.core.ActiveFile, 1);
    EXPECT_EQ(g.core.KeyCode, c.answer);
  }
}

// Numbers without a text of their own, including negative ones and 255, must give the fallback.
// For 64 and 98 that differs from the box, which has its own wording for them.
TEST(ErrorText, StandardTexts) {
  const struct {
    int e;
    const char* text;
  } cases[] = {
      {52, "Bad file number"},  {53, "File not found"},    {54, "Bad file mode"},     {55, "File already open"},
      {61, "Disk is full"},     {62, "Input past end"},    {67, "Directory is full"}, {68, "Device unavailable"},
      {71, "Disk not ready"},   {75, "Access denied"},     {76, "Path not found"},    {64, "Undefined error"},
      {77, "Is a directory"},   {78, "File has other names"}, {79, "File was changed"},
      {80, "Directory is read only"},
      {98, "Undefined error"},  {99, "Undefined error"},   {0, "Undefined error"},    {4, "Undefined error"},
      {-1, "Undefined error"},  {255, "Undefined error"},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorText(c.e), c.text) << "error " << c.e;
}

// The handler is either on or off, not counted: after two installs a single remove takes it out.
// Removing it when it is not installed does nothing.
TEST(CriticalErrorHandler, InstallAndRemoveAreIdempotent) {
  g = State{};
  EXPECT_FALSE(CriticalErrorHandlerInstalled());
  RemoveCriticalErrorHandler();
  EXPECT_FALSE(CriticalErrorHandlerInstalled());
  InstallCriticalErrorHandler();
  EXPECT_TRUE(CriticalErrorHandlerInstalled());
  InstallCriticalErrorHandler();
  EXPECT_TRUE(CriticalErrorHandlerInstalled());
  RemoveCriticalErrorHandler();
  EXPECT_FALSE(CriticalErrorHandlerInstalled());
  RemoveCriticalErrorHandler();
  EXPECT_FALSE(CriticalErrorHandlerInstalled());
}

} // namespace
} // namespace dv
