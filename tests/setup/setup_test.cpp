// Setup files: the 207 lines written byte for byte, read back into the state,
// files that are not setup files or are damaged, and the restore at start.
#include "setup/setup.h"
#include "setup/setupfile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "app/startup.h"
#include "platform/keycodes.h"
#include "platform/rewrite.h"
#include "screen/screen.h"
#include "text/text_support.h"

namespace dv::test {
namespace {

// Checks that a state written as a setup file comes back the same, and what is left after damaged
// or foreign files, failed writes and missing compared files. FillState fills g, WriteSetupFile
// turns it into bytes to compare with ExpectedLines, ParseSetup reads bytes into a record, and
// RestoreSetupFile puts a file back into g and waits at a box. The later fixtures reach the same
// work through RunProgram and through the file dialog of SaveSetup and RestoreSetup. Keys are
// queued on con before a call; one that runs out of them throws ScriptExhausted, leaving its box
// on the screen to be read.
constexpr int64_t Beyond2GiB = int64_t{3'000'000'000};

std::string Join(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\r\n";
  return out;
}

class SetupTest : public TextTest {
 protected:
  void SetUp() override {
    TextTest::SetUp();
    top = Open(0, "top.txt", "first line of top\r\nsecond line of top\r\n");
    bottom = Open(1, "bottom.txt", "first line of bottom\nsecond\n");
    // Display names are 14 characters wide and the padding is part of the saved line: here 7
    // characters and 7 blanks.
    g.text.slot[0].DisplayName = "TOP.TXT       ";
    g.text.slot[1].DisplayName = "BOTTOM.TXT    ";
  }
  // A state with every kind of item set.
  void FillState() {
    g.opt.Whitespace = g.opt.IgnoreCase = g.opt.SkipOn = true;
    g.opt.StripHigh = false;
    g.screen.BlackAndWhite = true;
    DiffHistory& h = g.compare.History;
    // 2147483648 is one more than a signed 32-bit number can hold and 3000000000 is well past it,
    // so an offset cut to 32 bits on the way would show.
    h.Entries[1] = {int64_t{2147483648}, 5};
    h.Entries[2] = {Beyond2GiB, 17};
    h.HistoryIndex = 2;
    h.LastDifference = {Beyond2GiB, 17};
    // The comma, the leading blanks and the quotes test that a text, which has a line to itself,
    // is written and read back without quoting, splitting or trimming.
    g.compare.SkipList[1].text = {"A,B", "C"};
    g.compare.SkipList[2].text = {"  lead", ""};
    g.compare.SkipList[3].text = {"\"quoted\", x", "'q'"};
  }
  // The file FillState's state gives, line by line.
  std::vector<std::string> ExpectedLines() const {
    // The 207 lines are the marker, 4 names, the last difference, the settings, 50 top offsets, 50
    // bottom offsets, 50 top skip texts and 50 bottom skip texts: 1 + 4 + 1 + 1 + 100 + 100. Entry
    // e therefore has its offsets in l[6 + e] and l[56 + e] and its skip texts in l[106 + e] and
    // l[156 + e]; for entry 2 these are l[8], l[58], l[108] and l[158].
    std::vector<std::string> l(207);
    l[0] = "This is a DUOVIEW! setup file.";
    l[1] = top;
    l[2] = "TOP.TXT       ";
    l[3] = bottom;
    l[4] = "BOTTOM.TXT    ";
    l[5] = "3000000000 ,17 ";
    // True is written as -1 and false as 0. The first field is StripHigh, the one option that
    // FillState turns off, and the fifth is the history index.
    l[6] = "0 ,-1 ,-1 ,-1 ,2 ,-1 ";
    for (int i = 7; i < 107; ++i) l[i] = "0 ";
    l[7] = "2147483648 ";
    l[8] = "3000000000 ";
    l[57] = "5 ";
    l[58] = "17 ";
    l[107] = "A,B";
    l[108] = "  lead";
    l[109] = "\"quoted\", x";
    l[157] = "C";
    l[159] = "'q'";
    return l;
  }
  std::string top, bottom;
};

TEST_F(SetupTest, SavedFileHoldsThe207LinesExactly) {
  FillState();
  const std::string path = dir.Path("work.set");
  ASSERT_EQ(WriteSetupFile(path), 0);
  EXPECT_EQ(ReadFileBytes(path), Join(ExpectedLines()));
}

TEST_F(SetupTest, NothingSavedYetWritesZerosAndEmptyLines) {
  g = State{};
  const std::string path = dir.Path("empty.set");
  ASSERT_EQ(WriteSetupFile(path), 0);
  std::vector<std::string> l(207);
  l[0] = "This is a DUOVIEW! setup file.";
  // A slot without a file still has a display name of 14 blanks, although its file name line is
  // empty.
  l[2] = l[4] = std::string(14, ' ');
  l[5] = "0 ,0 ";
  l[6] = "0 ,0 ,0 ,0 ,0 ,0 ";
  for (int i = 7; i < 107; ++i) l[i] = "0 ";
  EXPECT_EQ(ReadFileBytes(path), Join(l));
}

TEST_F(SetupTest, RestoreBringsBackEveryItemInTheSplitViewFromTheFirstByte) {
  FillState();
  const std::string path = dir.Path("work.set");
  ASSERT_EQ(WriteSetupFile(path), 0);
  const State saved = g;

  // Another working state: full view, other options, other files, colour.
  g.opt = CompareOptions{.StripHigh = true};
  // The old history, skip texts, first file and colours are replaced before the restore, so a
  // value it failed to set could not pass as a leftover from FillState.
  g.compare = CompareState{};
  Open(0, "other.txt", "other\n");
  g.screen.FullView = true;
  g.screen.KeepLines = 23;
  LoadColourScheme(false);
  g.core.ActiveFile = 1;

  // The restore ends at a box that waits for a key; without this one the call would throw instead
  // of returning its outcome.
  con.Key(' ');
  EXPECT_EQ(RestoreSetupFile(path, false), RestoreOutcome::Restored);
  EXPECT_EQ(g.core.ActiveFile, 0);
  for (int f = 0; f < 2; ++f) {
    EXPECT_EQ(g.text.slot[f].FileName, saved.text.slot[f].FileName);
    EXPECT_EQ(g.text.slot[f].DisplayName, saved.text.slot[f].DisplayName);
    EXPECT_EQ(g.text.pane[f].CursorLine, 0);
    EXPECT_EQ(g.text.pane[f].CursorColumn, 1);
  }
  EXPECT_EQ(g.compare.History.Entries, saved.compare.History.Entries);
  EXPECT_EQ(g.compare.History.HistoryIndex, 2);
  EXPECT_EQ(g.compare.History.LastDifference, saved.compare.History.LastDifference);
  for (int e = 1; e <= SkipListSize; ++e) EXPECT_EQ(g.compare.SkipList[e].text, saved.compare.SkipList[e].text) << e;
  EXPECT_TRUE(g.opt.Whitespace && g.opt.IgnoreCase && g.opt.SkipOn);
  EXPECT_FALSE(g.opt.StripHigh);
  EXPECT_FALSE(g.screen.FullView);
  EXPECT_EQ(g.screen.KeepLines, 10);
  EXPECT_TRUE(g.screen.BlackAndWhite);
  // Kept in a variable because the next call overwrites FrameAttr with the value it is compared
  // to.
  const int restoredFrame = g.screen.FrameAttr;
  LoadColourScheme(true);
  EXPECT_EQ(restoredFrame, g.screen.FrameAttr); // the black-and-white scheme is in force
  EXPECT_EQ(con.Text(2, 1, 17), "first line of top");
  EXPECT_EQ(con.Text(15, 1, 20), "first line of bottom");
  EXPECT_EQ(con.Text(13, 2, 14), "TOP.TXT       ");
  EXPECT_EQ(con.Text(1, 35, 3), "ON ");
}

TEST_F(SetupTest, RestoreShowsItsBoxAndSavingTwiceGivesTheSameFile) {
  FillState();
  const std::string first = dir.Path("first.set"), second = dir.Path("second.set");
  ASSERT_EQ(WriteSetupFile(first), 0);
  con.idleLimit = 50;
  EXPECT_THROW(RestoreSetupFile(first, false), plat::ScriptExhausted);
  EXPECT_EQ(con.Text(9, 32, 17), "SETUP IS RESTORED");
  EXPECT_EQ(con.Text(10, 31, 19), "Any key to continue");
  EXPECT_EQ(con.Text(8, 30, 1), "\xDA"); // 38 - 17 / 2
  ASSERT_EQ(WriteSetupFile(second), 0);
  EXPECT_EQ(ReadFileBytes(second), ReadFileBytes(first));
}

TEST_F(SetupTest, NotASetupFileChangesNothing) {
  const std::string marker = "This is a DUOVIEW! setup file.";
  // With these 206 lines the cases that are not empty have the full length, so the first line
  // alone is what gets them refused.
  const std::string rest = Join(std::vector<std::string>(206, "0 "));
  const std::string cases[] = {
      marker + " \r\n" + rest,                       // a blank added
      "this is a duoview! setup file.\r\n" + rest,   // other letter case
      "THIS IS A DUOVIEW! SETUP FILE.\r\n" + rest,
      marker + "\n" + rest,                          // not ended by CR LF
      "",
  };
  FillState();
  const State before = g;
  for (const std::string& bytes : cases) {
    SetupRecord r;
    EXPECT_FALSE(ParseSetup(bytes, r)) << bytes.substr(0, 40);
    const std::string path = dir.Write("not.set", bytes);
    // Each file is restored twice: first without a key, to read the message, and then with one, to
    // get the outcome.
    con.idleLimit = 50;
    EXPECT_THROW(RestoreSetupFile(path, false), plat::ScriptExhausted);
    EXPECT_EQ(con.Text(9, 24, 33), "THIS IS NOT A DUOVIEW! SETUP FILE");
    con.ResumeDrawing();
    con.Key(' ');
    EXPECT_EQ(RestoreSetupFile(path, false), RestoreOutcome::Unchanged);
    EXPECT_EQ(g.text.slot[0].FileName, before.text.slot[0].FileName);
    EXPECT_EQ(g.compare.History.Entries, before.compare.History.Entries);
    EXPECT_EQ(g.compare.SkipList[1].text, before.compare.SkipList[1].text);
    EXPECT_EQ(g.opt.SkipOn, before.opt.SkipOn);
  }
}

TEST_F(SetupTest, DamagedFilesGiveEmptyOrZeroItems) {
  const std::string marker = "This is a DUOVIEW! setup file.\r\n";
  // Fields are cut at commas and blanks around a number are ignored. In the third case "7x" gives
  // 0 and "  12  " gives 12, while "ON,-1,,z,3,0" still yields Whitespace from its second field
  // and index 3 from its fifth. An index from 0 to 50 is kept, but 51 or -1 becomes 0. Negative
  // offsets become 0 too, as does 99999999999999999999, which exceeds the 64-bit limit of
  // 9223372036854775807.
  struct Case {
    const char* what;
    std::string bytes;
    int historyIndex;
    int64_t lastTop, lastBottom, entry1Top;
    bool whitespace;
    const char* skip1Top;
  } cases[] = {
      {"ends after the marker", marker, 0, 0, 0, 0, false, ""},
      {"ends inside the history", marker + "a\r\nA.TXT\r\nb\r\nB.TXT\r\n7 ,9 \r\n0 ,-1 ,0 ,0 ,1 ,0 \r\n44 \r\n", 1, 7, 9, 44,
       true, ""},
      {"numbers that do not parse", marker + "\r\n\r\n\r\n\r\n7x ,  12  \r\nON,-1,,z,3,0\r\n1e3 \r\n", 3, 0, 12, 0, true, ""},
      {"index beyond 50", marker + "\r\n\r\n\r\n\r\n1 ,2 \r\n0 ,0 ,0 ,0 ,51 ,0 \r\n", 0, 1, 2, 0, false, ""},
      {"index 50, the last one", marker + "\r\n\r\n\r\n\r\n1 ,2 \r\n0 ,0 ,0 ,0 ,50 ,0 \r\n", 50, 1, 2, 0, false, ""},
      {"index 0, the first one", marker + "\r\n\r\n\r\n\r\n1 ,2 \r\n0 ,0 ,0 ,0 ,0 ,0 \r\n", 0, 1, 2, 0, false, ""},
      {"index below 0, offsets below 0", marker + "\r\n\r\n\r\n\r\n-5 ,-6 \r\n0 ,0 ,0 ,0 ,-1 ,0 \r\n-44 \r\n", 0, 0, 0,
       0, false, ""},
      {"a number too long for 64 bits", marker + "\r\n\r\n\r\n\r\n99999999999999999999 ,1 \r\n", 0, 0, 1, 0, false, ""},
      {"a last line without its CR LF",
       marker + Join(std::vector<std::string>(106, "0 ")) + " x,y", 0, 0, 0,
       0, false, " x,y"},
  };
  for (const Case& c : cases) {
    SetupRecord r;
    // This stale index shows that ParseSetup itself puts 0 where the file has no usable value.
    r.HistoryIndex = 9;
    ASSERT_TRUE(ParseSetup(c.bytes, r)) << c.what;
    EXPECT_EQ(r.HistoryIndex, c.historyIndex) << c.what;
    EXPECT_EQ(r.LastDifference[0], c.lastTop) << c.what;
    EXPECT_EQ(r.LastDifference[1], c.lastBottom) << c.what;
    EXPECT_EQ(r.History[1][0], c.entry1Top) << c.what;
    EXPECT_EQ(r.Whitespace, c.whitespace) << c.what;
    EXPECT_EQ(r.SkipText[1][0], c.skip1Top) << c.what;
    EXPECT_EQ(r.DisplayName[0].size(), 14u) << c.what;
    EXPECT_EQ(r.SkipText[50][1], "") << c.what;
  }
}

TEST_F(SetupTest, RestoringADamagedFileUsesOnlyCheckedValues) {
  // The index 77 is above the limit of 50 and the file ends before the history, so the index 2 and
  // the entries that FillState sets must be replaced by 0, not kept.
  const std::string bytes = "This is a DUOVIEW! setup file.\r\n\r\n\r\n\r\n\r\n9 ,9 \r\n0 ,0 ,0 ,0 ,77 ,0 \r\n";
  const std::string path = dir.Write("short.set", bytes);
  FillState();
  con.Key(' ');
  EXPECT_EQ(RestoreSetupFile(path, false), RestoreOutcome::Restored);
  EXPECT_EQ(g.compare.History.HistoryIndex, 0);
  EXPECT_EQ(g.compare.History.Entries[2][0], 0);
  EXPECT_EQ(g.compare.SkipList[1].text[0], "");
  EXPECT_TRUE(g.text.slot[0].FileName.empty());
  EXPECT_TRUE(g.text.slot[1].FileName.empty());
  EXPECT_FALSE(g.screen.BlackAndWhite);
}

TEST_F(SetupTest, NamesThatCannotBeStoredAreRefusedAndNothingIsWritten) {
  const std::string path = dir.Write("keep.set", "old contents");
  struct Case {
    int slot;
    std::string name;
    std::string skip;
  } cases[] = {{0, "/tmp/a\nb", ""}, {1, "/tmp/a\rb", ""}, {0, top, "x\r\ny"}};
  for (const Case& c : cases) {
    const std::string oldName = g.text.slot[c.slot].FileName;
    g.text.slot[c.slot].FileName = c.name;
    // A file name is refused for a single CR or LF, a skip text only for the two together, since
    // that pair ends a line. The third case keeps a good name, so its text alone is at fault.
    g.compare.SkipList[4].text[0] = c.skip;
    EXPECT_EQ(WriteSetupFile(path), 64) << c.name;
    EXPECT_EQ(ReadFileBytes(path), "old contents");
    g.text.slot[c.slot].FileName = oldName;
  }
  g.compare.SkipList[4].text[0] = "lone \r and \n survive";
  ASSERT_EQ(WriteSetupFile(path), 0);
  SetupRecord r;
  ASSERT_TRUE(ParseSetup(ReadFileBytes(path), r));
  EXPECT_EQ(r.SkipText[4][0], "lone \r and \n survive");
  // The empty next entry shows that the lone CR and LF did not split the line and shift those
  // after it.
  EXPECT_EQ(r.SkipText[5][0], "");
}

TEST_F(SetupTest, AFileThatCannotBeReadIsAnErrorBoxAndChangesNothing) {
  FillState();
  con.idleLimit = 50;
  EXPECT_THROW(RestoreSetupFile(dir.Path("missing.set"), false), plat::ScriptExhausted);
  EXPECT_EQ(con.Text(11, 22, 21), "Cannot find the File:");
  con.ResumeDrawing();
  con.Key(key::Esc);
  EXPECT_EQ(RestoreSetupFile(dir.Path("missing.set"), false), RestoreOutcome::Abandoned);
  EXPECT_EQ(g.text.slot[0].FileName, top);
  EXPECT_EQ(g.compare.History.HistoryIndex, 2);
}

TEST_F(SetupTest, AComparedFileThatIsGoneIsDroppedInteractivelyButEndsARestoreAtStart) {
  FillState();
  const std::string path = dir.Path("work.set");
  ASSERT_EQ(WriteSetupFile(path), 0);
  std::filesystem::remove(bottom);

  g = State{};
  LoadColourScheme(false);
  con.Key(key::Esc).Key(' '); // the error box for BOTTOM, then the restored box
  EXPECT_EQ(RestoreSetupFile(path, false), RestoreOutcome::Restored);
  EXPECT_EQ(g.text.slot[0].FileName, top);
  EXPECT_TRUE(g.text.slot[1].FileName.empty());
  EXPECT_EQ(g.text.slot[1].DisplayName, std::string(14, ' '));
  EXPECT_EQ(g.compare.History.HistoryIndex, 2);

  g = State{};
  LoadColourScheme(false);
  // Only the error box gets a key: with the second argument true the restore must stop there,
  // without loading the other file or showing the restored box.
  con.Key(key::Esc);
  EXPECT_EQ(RestoreSetupFile(path, true), RestoreOutcome::Abandoned);
  EXPECT_TRUE(g.text.slot[0].FileName.empty());
  EXPECT_EQ(g.compare.History.HistoryIndex, 0);
  EXPECT_TRUE(con.ScriptDone());
}

class SetupStartTest : public SetupTest {
 protected:
  void SetUp() override {
    SetupTest::SetUp();
    // The setup is written while g is filled and g is wiped afterwards, so the values a test finds
    // in it after RunProgram came from the file.
    FillState();
    path = dir.Path("start.set");
    ASSERT_EQ(WriteSetupFile(path), 0);
    g = State{};
    con.startAttribute = 0x07;
  }
  std::string path;
};

TEST_F(SetupStartTest, AtNameRestoresTheSetupAtStart) {
  con.Key(' ').Key(key::Esc).Key('q'); // the restored box, then quit
  EXPECT_EQ(RunProgram({"@" + path, "ignored", "/E"}), 99);
  EXPECT_EQ(g.text.slot[0].FileName, top);
  EXPECT_EQ(g.text.slot[1].FileName, bottom);
  EXPECT_EQ(g.compare.History.LastDifference[0], Beyond2GiB);
  EXPECT_TRUE(g.screen.BlackAndWhite);
  EXPECT_TRUE(g.opt.SkipOn);
  EXPECT_FALSE(g.outcome.BatchExitAlways); // the switches after "@name" are not used
}

TEST_F(SetupStartTest, AtAMissingNameShowsTheErrorAndStartsWithNothing) {
  con.idleLimit = 50;
  EXPECT_THROW(RunProgram({"@" + dir.Path("nowhere.set")}), plat::ScriptExhausted);
  EXPECT_EQ(con.Text(11, 22, 21), "Cannot find the File:");
  g = State{};
  con.ResumeDrawing();
  con.Key(key::Enter).Key(key::Esc).Key('q');
  EXPECT_EQ(RunProgram({"@" + dir.Path("nowhere.set")}), 99);
  EXPECT_TRUE(g.text.slot[0].FileName.empty());
  EXPECT_TRUE(g.text.slot[1].FileName.empty());
  EXPECT_EQ(g.compare.History.HistoryIndex, 0);
  EXPECT_TRUE(con.ScriptDone());
}

} // namespace
} // namespace dv::test

namespace dv::test {
namespace {

// The file dialog's path typed in its text area and chosen.
void ChooseInDialog(plat::HeadlessConsole& con, const std::string& path) {
  // Two tabs lead to the text area. Home and 120 deletes then empty it of a name of up to 120
  // characters, so the typed path is not joined to old text.
  con.WhenIdle().Key(key::Tab).Key(key::Tab).Key(key::Home);
  for (int i = 0; i < 120; ++i) con.Key(key::Del);
  con.Keys(path).Key(key::Enter);
}

class SetupCommandTest : public SetupTest {
 protected:
  void SetUp() override {
    SetupTest::SetUp();
    g.files.DialogDir = dir.path().string() + "/";
  }
};

TEST_F(SetupCommandTest, SaveToANewNameThenRestoreIt) {
  FillState();
  const State saved = g;
  const std::string path = dir.Path("new.set");
  ChooseInDialog(con, path);
  con.Key('y');
  con.idleLimit = 50;
  // ActiveFile is not among the saved lines. It is 1 before both commands, and RestoreSetup must
  // end with 1 although RestoreSetupFile by itself ends with 0.
  g.core.ActiveFile = 1;
  EXPECT_THROW(SaveSetup(), plat::ScriptExhausted);
  EXPECT_EQ(con.Text(9, 34, 14), "SETUP IS SAVED");
  EXPECT_EQ(con.Text(10, 31, 19), "Any key to continue");
  EXPECT_EQ(ReadFileBytes(path), Join(ExpectedLines()));

  g = State{};
  g.files.DialogDir = dir.path().string() + "/";
  LoadColourScheme(false);
  g.core.ActiveFile = 1;
  con.ResumeDrawing();
  ChooseInDialog(con, path);
  con.Key(' ');
  RestoreSetup();
  EXPECT_EQ(g.core.ActiveFile, 1);
  EXPECT_EQ(g.text.slot[0].FileName, top);
  EXPECT_EQ(g.compare.History.Entries, saved.compare.History.Entries);
  EXPECT_EQ(g.compare.SkipList[3].text, saved.compare.SkipList[3].text);
  EXPECT_TRUE(con.ScriptDone());
}

TEST_F(SetupCommandTest, EscInTheDialogChangesNothing) {
  FillState();
  con.WhenIdle().Key(key::Esc);
  SaveSetup();
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2); // the compared files alone
  con.WhenIdle().Key(key::Esc);
  RestoreSetup();
  EXPECT_EQ(g.compare.History.HistoryIndex, 2);
  EXPECT_EQ(g.text.slot[0].FileName, top);
  EXPECT_TRUE(con.ScriptDone());
}

TEST_F(SetupCommandTest, NotASetupFileBringsTheDialogBack) {
  const std::string other = dir.Write("other.txt", "just text\r\n");
  FillState();
  ChooseInDialog(con, other);
  con.Key(' ');                  // the "not a setup file" box
  con.WhenIdle().Key(key::Esc);  // the dialog again
  RestoreSetup();
  EXPECT_TRUE(con.ScriptDone());
  EXPECT_EQ(g.compare.History.HistoryIndex, 2);
}

// Overwriting a setup file that cannot be written whole (the disk fills
// at once, or half-way) leaves the old setup as it was, and nothing beside it.
TEST_F(SetupCommandTest, AFailedSaveLeavesTheOldSetupWhole) {
  const std::string path = dir.Write("old.set", "the old setup\r\n");
  FillState();
  for (const int64_t after : {int64_t{0}, int64_t{300}}) {
    ChooseInDialog(con, path);
    con.Key('y');
    con.Key(key::Esc); // the error box
    // Both limits fall short of a setup file, whose 100 history lines alone take more than 400
    // bytes, so 0 fails before anything is written and 300 fails part of the way through.
    plat::InjectRewriteFault(after, ENOSPC);
    SaveSetup();
    EXPECT_TRUE(con.ScriptDone()) << after;
    EXPECT_EQ(ReadFileBytes(path), "the old setup\r\n") << after;
    // The three files are top.txt, bottom.txt and old.set; a temporary file left behind would make
    // four.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 3) << after;
  }
}

TEST_F(SetupCommandTest, SaveRefusesAnUnstorableNameBeforeTheDialog) {
  g.text.slot[1].FileName = dir.Path("two\nlines");
  con.idleLimit = 50;
  EXPECT_THROW(SaveSetup(), plat::ScriptExhausted);
  EXPECT_EQ(con.Text(11, 22, 36), "delete invalid characters from name.");
  EXPECT_EQ(con.Text(15, 42, 16), "Error number: 64");
  con.ResumeDrawing();
  // This key answers the error box; a dialog after it would find no key left and SaveSetup would
  // throw.
  con.Key(key::Esc);
  SaveSetup();
  EXPECT_TRUE(con.ScriptDone()); // no dialog followed
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
}

} // namespace
} // namespace dv::test
