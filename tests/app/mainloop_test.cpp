// The main loop driven through the headless console: key bindings, Shift on
// both files, the boxes, the view, and the shell and delete commands.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/mainloop.h"
#include "files/delete.h"
#include "tools/shell.h"
#include "app/startup.h"
#include "base/layout.h"
#include "base/state.h"
#include "screen/screen.h"
#include "support/fixture.h"
#include "text/offsets.h"
#include "text/text_support.h"
#include "platform/files.h"

namespace dv {
namespace {

namespace fs = std::filesystem;

// Forty lines; the first byte of line 2 is changeable.
std::string Lines(char mark, int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text += (i == 2 ? std::string(1, mark) : "l") + "ine " + std::to_string(i) + " of the file\n";
  return text;
}

class MainLoopTest : public test::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    g = State{};
    top = dir.Write("top.txt", Lines('X', 40));
    bottom = dir.Write("bottom.txt", Lines('Y', 40));
  }
  // Starts the program on the two files (both cursors on the first byte of
  // line 2, where they differ), runs the keys, then Esc and Q.
  int RunKeys(const std::vector<int>& keys, int shift = 0) {
    for (int k : keys) con.WhenIdle().Key(k, shift);
    con.WhenIdle().Key(key::Esc).Key('q');
    return RunProgram({top, bottom});
  }
  // Runs until the program waits for input the script does not give.
  void RunUntilWaiting(const std::vector<std::string>& args) {
    EXPECT_THROW(RunProgram(args), plat::ScriptExhausted);
  }
  int LineOf(int slot) { return g.text.pane[slot].CursorLine; }
  test::TempDir dir;
  std::string top, bottom;
};

TEST_F(MainLoopTest, StartsOnTheFirstDifference) {
  EXPECT_EQ(RunKeys({}), 99);
  EXPECT_EQ(CursorOffset(0), 39);
  EXPECT_EQ(CursorOffset(1), 39);
  EXPECT_EQ(g.outcome.ExitCode, 1);
}

// Keys typed while a comparison runs are not lost: fifty C presses sent at
// once move the cursors fifty differences on.
TEST_F(MainLoopTest, KeysTypedDuringAComparisonRunAfterIt) {
  std::string a, b, line;
  std::vector<int64_t> starts;
  for (int i = 0; i < 80; ++i) {
    starts.push_back(static_cast<int64_t>(a.size()) + 1);
    line = "ine " + std::to_string(i) + " of the file\n";
    a += "X" + line;
    b += "Y" + line;
  }
  top = dir.Write("top.txt", a);
  bottom = dir.Write("bottom.txt", b);
  con.WhenIdle();
  for (int k = 0; k < 50; ++k) con.Key('C');
  con.WhenIdle().Key(key::Esc).Key('q');
  RunProgram({top, bottom});
  EXPECT_EQ(CursorOffset(0), starts[50]) << "the start stops on the first difference, each C on the next";
  EXPECT_EQ(CursorOffset(1), starts[50]);
}

TEST_F(MainLoopTest, CompareNeedsTwoFiles) {
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{{}, {top}}) {
    g = State{};
    con.WhenIdle().Key(args.empty() ? 'C' : ' ');
    RunUntilWaiting(args);
    EXPECT_EQ(con.Text(9, 25, 30), "You must open a TOP and BOTTOM");
    EXPECT_EQ(con.Text(10, 25, 29), "file to begin the comparison.");
    EXPECT_EQ(con.Text(11, 25, 31), "Press Alt-F, O  to Open a file.");
    EXPECT_EQ(con.Text(8, 22, 1), "\xDA");
  }
}

TEST_F(MainLoopTest, ShiftMovesBothFiles) {
  struct Case {
    std::vector<int> keys;
    int shift;
    int topLine, bottomLine;
  } cases[] = {
      {{key::Down, key::Down}, 0, 4, 2},               // only the ACTIVE file (TOP after the comparison)
      {{key::Down, key::Down}, plat::ShiftLeft, 4, 4},
      {{'2', '2', '2', '8'}, plat::ShiftRight, 4, 4},  // keypad digits with Shift are cursor keys
      {{'2'}, 0, 2, 2},                                // without Shift a digit is no key
      {{key::Up, key::Up}, plat::ShiftLeft, 0, 0},
  };
  for (const Case& c : cases) {
    g = State{};
    EXPECT_EQ(RunKeys(c.keys, c.shift), 99);
    EXPECT_EQ(LineOf(0), c.topLine) << c.keys.size() << " shift " << c.shift;
    EXPECT_EQ(LineOf(1), c.bottomLine) << c.keys.size() << " shift " << c.shift;
  }
}

// The second keys of the moves of both files, which terminals pass on where
// they keep the Shift ones: each moves both cursors as its Shift key does.
TEST_F(MainLoopTest, SecondKeysMoveBothFilesAsShiftDoes) {
  struct Case {
    int key, shift; // the second key, with the shift state it comes with
    int move;       // the key it stands for with Shift held
  } const cases[] = {
      {key::CtrlUp, plat::ShiftCtrl, key::Up},     {key::CtrlDown, plat::ShiftCtrl, key::Down},
      {key::CtrlLeft, plat::ShiftCtrl, key::Left}, {key::CtrlRight, plat::ShiftCtrl, key::Right},
      {key::CtrlPgUp, plat::ShiftCtrl, key::PgUp}, {key::CtrlPgDn, plat::ShiftCtrl, key::PgDn},
      {key::CtrlF11, plat::ShiftCtrl, key::Home},  {key::CtrlF12, plat::ShiftCtrl, key::End},
      {key::F11, 0, key::CtrlHome},                {key::F12, 0, key::CtrlEnd},
  };
  auto offsetsAfter = [&](int k, int shift) {
    g = State{};
    // Both cursors on the second byte of line 3 first, so that every move moves them.
    con.WhenIdle().Key(key::Down, plat::ShiftLeft).WhenIdle().Key(key::Right, plat::ShiftLeft);
    con.WhenIdle().Key(k, shift);
    EXPECT_EQ(RunKeys({}), 99);
    return std::pair{CursorOffset(0), CursorOffset(1)};
  };
  for (const Case& c : cases) {
    const auto want = offsetsAfter(c.move, plat::ShiftLeft);
    EXPECT_NE(want.second, 59) << c.move << ": the BOTTOM file moves with Shift";
    EXPECT_EQ(offsetsAfter(c.key, c.shift), want) << "key " << c.key;
  }
}

TEST_F(MainLoopTest, CtrlHomeAndCtrlEnd) {
  const int64_t length = static_cast<int64_t>(Lines('X', 40).size());
  EXPECT_EQ(RunKeys({key::CtrlEnd}), 99);
  EXPECT_EQ(CursorOffset(g.core.ActiveFile), length);
  EXPECT_EQ(CursorOffset(1 - g.core.ActiveFile), 39);
  g = State{};
  EXPECT_EQ(RunKeys({key::CtrlEnd}, plat::ShiftLeft), 99);
  EXPECT_EQ(CursorOffset(0), length);
  EXPECT_EQ(CursorOffset(1), length);
  g = State{};
  con.WhenIdle().Key(key::CtrlEnd, plat::ShiftLeft);
  EXPECT_EQ(RunKeys({key::CtrlHome}), 99);
  EXPECT_EQ(CursorOffset(g.core.ActiveFile), 1);
  EXPECT_EQ(CursorOffset(1 - g.core.ActiveFile), length);
}

// A paste is text: on the main screen it is dropped, not run as commands;
// a text field (Find) and quick edit take it as typing.
TEST_F(MainLoopTest, APasteIsTextNotCommands) {
  con.WhenIdle().Paste("c c c\t\r");
  EXPECT_EQ(RunKeys({key::Down}), 99); // the key after the paste still acts
  EXPECT_EQ(CursorOffset(0), 39 + 19); // one line on
  EXPECT_EQ(CursorOffset(1), 39);
  EXPECT_EQ(g.core.ActiveFile, 0) << "the pasted Tab switched files";

  g = State{};
  con.WhenIdle().Key(key::F9).WhenIdle().Paste("line 3").WhenIdle().Key(key::Enter);
  EXPECT_EQ(RunKeys({}), 99);
  EXPECT_EQ(CursorOffset(g.core.ActiveFile), Lines('X', 40).find("line 3") + 1);

  g = State{};
  con.WhenIdle().Key(key::AltF, 0x08).Key('e').Key('x'); // quick edit, past the warning
  con.WhenIdle().Paste("AB").WhenIdle().Key(key::F10);
  EXPECT_EQ(RunKeys({}), 99);
  EXPECT_EQ(test::ReadFileBytes(top).substr(0, 49), Lines('X', 40).substr(0, 38) + "ABXine 2 of");
}

TEST_F(MainLoopTest, TabAndEnterSwitchTheActiveFile) {
  EXPECT_EQ(RunKeys({}), 99);
  const int first = g.core.ActiveFile;
  g = State{};
  EXPECT_EQ(RunKeys({key::Tab}), 99);
  EXPECT_EQ(g.core.ActiveFile, 1 - first);
  g = State{};
  EXPECT_EQ(RunKeys({key::Tab, key::Enter}), 99);
  EXPECT_EQ(g.core.ActiveFile, first);
}

TEST_F(MainLoopTest, TheRightButtonMovesTheNameHighlightAtOnce) {
  g.input.MousePresent = true;
  con.WhenIdle().Press(20, 5, plat::MouseRight).WaitTicks(2).Release(20, 5, plat::MouseRight);
  RunUntilWaiting({top, bottom});
  EXPECT_EQ(g.core.ActiveFile, 1);
  const int col = layout::StatusNameColumn;
  // The ACTIVE file's name is the highlighted one.
  EXPECT_EQ(con.AttrAt(layout::StatusRow(1), col), g.screen.HintAttr);
  EXPECT_EQ(con.AttrAt(layout::StatusRow(0), col), g.screen.FrameAttr);
}

TEST_F(MainLoopTest, FullViewShowsOneFileAndTabShowsTheOtherAtItsCursor) {
  EXPECT_EQ(RunKeys({key::Down, 'V', key::Tab, key::Down, key::Down}), 99);
  EXPECT_TRUE(g.screen.FullView);
  EXPECT_EQ(g.screen.KeepLines, 23);
  const int active = g.core.ActiveFile;
  EXPECT_EQ(LineOf(active) - LineOf(1 - active), 1);
  g = State{};
  con.WhenIdle().Key('V');
  RunUntilWaiting({top, bottom});
  EXPECT_NE(con.Text(13, 40, 1), "\xB3"); // no status rows in the full view
  EXPECT_EQ(con.Text(14, 1, 4), "line");
  g = State{};
  con.WhenIdle().Key('v').WhenIdle().Key('v');
  RunUntilWaiting({top, bottom});
  EXPECT_FALSE(g.screen.FullView);
  EXPECT_EQ(con.Text(14, 40, 10), "\xB3SCROLL UP");
}

TEST_F(MainLoopTest, StripHighInTheFullViewReloadsTheHiddenFileToo) {
  std::string high;
  for (int i = 0; i < 400; ++i) high += "caf\xE9 line " + std::to_string(i) + "\n";
  top = dir.Write("top.txt", high);
  bottom = dir.Write("bottom.txt", high + "\xC1");
  std::string stripped = high;
  for (char& ch : stripped) ch = static_cast<char>(ch & 0x7F);
  EXPECT_EQ(RunKeys({key::PgDn, 'V', key::F3}), 99);
  ASSERT_TRUE(g.opt.StripHigh);
  EXPECT_TRUE(test::WindowMatches(0, stripped));
  EXPECT_TRUE(test::WindowMatches(1, stripped + "A"));
}

TEST_F(MainLoopTest, FShowsTheFullNamesInTheSplitViewOnly) {
  con.WhenIdle().Key('F');
  RunUntilWaiting({top, bottom});
  EXPECT_EQ(con.Text(13, 1, static_cast<int>(top.size()) + 4), fs::canonical(top).string() + "    ");
  g = State{};
  con.WhenIdle().Key('V').WhenIdle().Key('f');
  RunUntilWaiting({top, bottom});
  EXPECT_EQ(con.Text(13, 1, 4), "line"); // nothing drawn over the pane
}

TEST_F(MainLoopTest, OptionKeysShowTheirStates) {
  EXPECT_EQ(RunKeys({key::F2, key::F3, key::F4, key::F4}), 99);
  EXPECT_TRUE(g.opt.Whitespace);
  EXPECT_TRUE(g.opt.StripHigh);
  EXPECT_FALSE(g.opt.IgnoreCase);
}

TEST_F(MainLoopTest, BlockMarksAndTheirBoxes) {
  con.WhenIdle().Key(key::Down).WhenIdle().Key(2);
  RunUntilWaiting({top, bottom});
  EXPECT_EQ(con.Text(11, 25, 30), "The block BEGINNING is marked.");
  EXPECT_EQ(con.Text(12, 25, 24), "     Any key to continue");
  const int active = g.core.ActiveFile;
  EXPECT_EQ(g.loop.BlockBegin[active], CursorOffset(active));
  EXPECT_EQ(g.loop.BlockEnd[active], 0);

  g = State{};
  con.WhenIdle().Key(5);
  RunUntilWaiting({top, bottom});
  EXPECT_EQ(con.Text(11, 25, 27), "   The block END is marked.");
}

TEST_F(MainLoopTest, ContinueInTheQuitBoxKeepsFilesAndOptionsAndForgetsTheBlock) {
  con.WhenIdle().Key(2).Key(' ').WhenIdle().Key(key::F2).WhenIdle().Key(key::Esc).Key('c');
  RunUntilWaiting({top, bottom});
  EXPECT_TRUE(g.opt.Whitespace);
  EXPECT_FALSE(g.text.slot[0].FileName.empty());
  EXPECT_EQ(g.loop.BlockBegin[0], 0);
  EXPECT_EQ(g.loop.BlockBegin[1], 0);
  EXPECT_EQ(con.Text(1, 35, 3), "ON ");
}

// The Print menu reached from the File menu hands on only its block
// results: the Esc that closes it is not the main screen's Esc (the quit box).
TEST_F(MainLoopTest, PrintFromTheFileMenuKeepsItsClosingKey) {
  con.WhenIdle().Key(key::AltF, 0x08).Key('p').Key(key::Esc);
  con.WhenIdle().Key(key::Tab); // still the main screen: Tab switches files
  RunUntilWaiting({top, bottom});
  EXPECT_EQ(g.core.ActiveFile, 1) << "Tab reached the main screen, not a quit box";
}

// Help, the Print menu and the chart, each left again, move no cursor.
TEST_F(MainLoopTest, WindowsLeftAgainMoveNoCursor) {
  EXPECT_EQ(RunKeys({key::F1, '?', key::F10, key::Esc, 22, 'x'}), 99);
  EXPECT_EQ(LineOf(0), 2);
  EXPECT_EQ(LineOf(1), 2);
  EXPECT_EQ(CursorOffset(0), 39);
}

class FileCommandTest : public test::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    setenv("SHELL", "true", 1);
  }
  void TearDown() override {
    unsetenv("SHELL");
    ScreenTest::TearDown();
  }
  test::TempDir dir;
};

TEST_F(FileCommandTest, DosShellGivesTheTerminalAwayAndRestoresTheScreen) {
  SetCursor(1, 1);
  PutText("before the shell", 0x1F);
  DosShell();
  EXPECT_EQ(con.suspends, 1);
  EXPECT_EQ(con.resumes, 1);
  EXPECT_EQ(con.Text(1, 1, 16), "before the shell");
  EXPECT_EQ(con.AttrAt(1, 1), 0x1F);
}

TEST_F(FileCommandTest, DeleteAsksAndDeletesOnlyOnYes) {
  struct Case {
    std::vector<int> keys;
    bool deleted;
  } cases[] = {{{'x', key::Enter, 'y'}, true}, {{'Y'}, true}, {{'n'}, false}, {{key::Esc}, false}};
  for (const Case& c : cases) {
    const std::string path = dir.Write("victim.txt", "bytes\n");
    g.text.slot[0].FileName = path;
    g.text.slot[0].DisplayName = "victim.txt    ";
    g.text.slot[0].FileLength = 6;
    g.core.ActiveFile = 0;
    for (int k : c.keys) con.Key(k);
    DeleteActiveFile();
    EXPECT_EQ(!fs::exists(path), c.deleted) << c.keys.front();
    EXPECT_EQ(g.text.slot[0].FileName.empty(), c.deleted);
    EXPECT_TRUE(con.ScriptDone());
  }
}

TEST_F(MainLoopTest, DeleteTouchesOnlyALoadedFile) {
  // One name on the command line is recorded, not loaded: nothing to delete.
  con.WhenIdle().Key(key::AltF, plat::ShiftAlt).WhenIdle().Key('L');
  RunUntilWaiting({top});
  EXPECT_TRUE(fs::exists(top));
  EXPECT_EQ(con.Text(8, 32, 16), "                ") << "no box asked";

}

// An empty TOP file beside a loaded BOTTOM: BOTTOM's status and both
// cursors show as always.
TEST_F(MainLoopTest, AnEmptyFileHidesNothingOfTheOther) {
  const std::string empty = dir.Write("empty.txt", "");
  RunUntilWaiting({empty, bottom});
  EXPECT_EQ(con.Text(13, 17, 23), std::string(23, ' '));
  EXPECT_EQ(con.Text(14, 17, 1), "1");
  EXPECT_EQ(con.Text(14, 28, 6), "ASCII ");
  EXPECT_TRUE(con.CursorVisible());
}

// A loaded file deleted from outside: the error box drops it, its status
// row keeps only the frame and the other file takes the keys.
TEST_F(MainLoopTest, AFileDeletedFromOutsideLeavesNoStaleFields) {
  fs::remove(bottom);
  con.WhenIdle().Key(key::Tab).WhenIdle().Key(key::CtrlEnd).WhenIdle().Key(key::Enter);
  RunUntilWaiting({top, bottom});
  EXPECT_TRUE(g.text.slot[1].FileName.empty());
  EXPECT_EQ(con.Text(14, 1, 39), std::string(39, ' '));
  EXPECT_EQ(con.ReadCell(15, 80).ch, ' ') << "the thumb back on top";
  for (int row = 16; row <= 24; ++row) EXPECT_EQ(con.ReadCell(row, 80).ch, 0xB2) << row;
  EXPECT_EQ(g.core.ActiveFile, 0);
  EXPECT_TRUE(con.CursorVisible());
}

// A file changed while it is loaded: the next command measures it again,
// keeps the cursor inside it and shows only bytes it holds.
TEST_F(MainLoopTest, AFileChangedWhileLoadedIsFollowed) {
  std::string longer;
  for (int i = 0; longer.size() < 20000; ++i) longer += "row " + std::to_string(i) + " of a longer file\n";
  const std::string shorter = longer.substr(0, longer.find('\n', 7000) + 1);
  const int64_t shorterEnd = static_cast<int64_t>(shorter.size());
  struct Case {
    const char* what;
    std::string before, after; // TOP's bytes at the start and when the key comes
    std::vector<int> first;    // keys before the change
    int key;                   // the key after it
    int64_t cursor;            // TOP's cursor afterwards
  } cases[] = {
      {"grown", Lines('X', 40), Lines('X', 40) + Lines('Z', 300), {}, key::CtrlEnd,
       static_cast<int64_t>(Lines('X', 40).size() + Lines('Z', 300).size())},
      {"shorter, Ctrl-End", longer, shorter, {key::CtrlEnd}, key::CtrlEnd, shorterEnd},
      {"shorter, cursor past the end", longer, shorter, {key::CtrlEnd}, key::Right, shorterEnd},
      {"shorter, cursor before the end", Lines('X', 40), Lines('X', 40).substr(0, 100), {}, key::Right, 40},
      {"emptied", longer, "", {key::CtrlEnd}, key::CtrlEnd, 1},
      {"empty, then grown", "", Lines('X', 40), {}, key::Right, 1}, // the start leaves BOTTOM ACTIVE
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g = State{};
    top = dir.Write("top.txt", c.before);
    for (int k : c.first) con.WhenIdle().Key(k);
    RunUntilWaiting({top, bottom});
    dir.Write("top.txt", c.after);
    con.WhenIdle().Key(c.key);
    EXPECT_THROW(MainLoop(), plat::ScriptExhausted);
    const FileSlot& slot = g.text.slot[0];
    EXPECT_EQ(slot.FileLength, static_cast<int64_t>(c.after.size()));
    EXPECT_EQ(CursorOffset(0), c.cursor);
    EXPECT_TRUE(test::WindowMatches(0, c.after));
    EXPECT_TRUE(test::ViewMatches(0, con));
    if (c.after.empty()) {
      EXPECT_EQ(con.Text(13, 17, 23), std::string(23, ' '));
    } else {
      EXPECT_EQ(con.Text(13, 17, std::to_string(c.cursor).size()), std::to_string(c.cursor));
    }
    EXPECT_EQ(plat::OpenFileCount(), 0) << "no file stays open between commands";
  }
}

// In the full view the file not shown follows its change when Tab shows it.
TEST_F(MainLoopTest, TheFileTheFullViewHidesFollowsWhenShown) {
  for (const std::string& after : {std::string(), Lines('Y', 40).substr(0, 60)}) {
    SCOPED_TRACE(after.size());
    g = State{};
    bottom = dir.Write("bottom.txt", Lines('Y', 40));
    con.WhenIdle().Key('v');
    RunUntilWaiting({top, bottom});
    ASSERT_TRUE(g.screen.FullView);
    dir.Write("bottom.txt", after);
    con.WhenIdle().Key(key::Tab);
    EXPECT_THROW(MainLoop(), plat::ScriptExhausted);
    EXPECT_EQ(g.core.ActiveFile, 1);
    EXPECT_EQ(g.text.slot[1].FileLength, static_cast<int64_t>(after.size()));
    EXPECT_TRUE(test::WindowMatches(1, after));
    EXPECT_LE(CursorOffset(1), std::max<int64_t>(static_cast<int64_t>(after.size()), 1));
    if (after.empty()) {
      EXPECT_EQ(con.Text(2, 1, 79), std::string(79, ' '));
    }
  }
}

TEST_F(FileCommandTest, AnEmptiedSlotAsksNothing) {
  test::OpenInSlot(1, dir.Write("gone.txt", "x\n"), 2);
  g.text.slot[1].DisplayName = "gone.txt      ";
  ClearSlot(g.core.ActiveFile);
  g.core.ActiveFile = 1;
  DeleteActiveFile(); // a box would wait for a key the script does not give
  EXPECT_EQ(con.Text(8, 32, 16), "                ");
  EXPECT_TRUE(fs::exists(dir.Path("gone.txt")));
}

TEST_F(FileCommandTest, DeleteBoxText) {
  g.text.slot[1].FileName = dir.Write("doomed", "x");
  g.text.slot[1].DisplayName = "doomed        ";
  g.core.ActiveFile = 1;
  EXPECT_THROW(DeleteActiveFile(), plat::ScriptExhausted);
  EXPECT_EQ(con.Text(8, 32, 16), "Delete the file:");
  const std::string line = g.text.slot[1].FileName + " ?";
  EXPECT_EQ(con.Text(9, 40 - static_cast<int>(line.size() / 2), static_cast<int>(line.size())), line);
  EXPECT_EQ(con.Text(10, 39, 3), "Y/N");
  EXPECT_EQ(con.AttrAt(10, 39), g.screen.HintAttr);
  EXPECT_EQ(con.Text(11, 34, 12), "Esc to Abort");
  EXPECT_EQ(con.AttrAt(11, 34), g.screen.HintAttr);
}

} // namespace
} // namespace dv

namespace dv {
namespace {

class MenuBarTest : public MainLoopTest {};

TEST_F(MenuBarTest, AltAloneSelectsFileAndTheArrowsMoveAndOpen) {
  con.WhenIdle().SetShift(plat::ShiftAlt).WhenIdle().SetShift(0);
  RunUntilWaiting({top, bottom});
  EXPECT_EQ(con.AttrAt(1, 3), g.screen.MenuTitleAttr); // "File"
  EXPECT_EQ(con.AttrAt(1, 6), g.screen.MenuTitleAttr);
  EXPECT_EQ(con.AttrAt(1, 9), g.screen.MenuTitleAttr); // the O of Options
  EXPECT_EQ(con.AttrAt(1, 10), g.screen.FrameAttr);

  g = State{};
  con.WhenIdle().SetShift(plat::ShiftAlt).WhenIdle().SetShift(0).Key(key::Right);
  RunUntilWaiting({top, bottom});
  EXPECT_EQ(con.AttrAt(1, 3), g.screen.MenuTitleAttr); // the F
  EXPECT_EQ(con.AttrAt(1, 4), g.screen.FrameAttr);
  EXPECT_EQ(con.AttrAt(1, 15), g.screen.MenuTitleAttr); // all of "Options"

  g = State{};
  con.WhenIdle().SetShift(plat::ShiftAlt).WhenIdle().SetShift(0).Key(key::Right).WhenIdle().Key(key::Down);
  RunUntilWaiting({top, bottom});
  EXPECT_EQ(con.Text(3, 9, 17), " Whitespace   F2 "); // the Options menu is open
}

TEST_F(MenuBarTest, AnyOtherKeyLeavesTheBar) {
  con.WhenIdle().SetShift(plat::ShiftAlt).WhenIdle().SetShift(0).Key(key::Enter).WhenIdle().Key(key::F2);
  con.WhenIdle().Key(key::Esc).Key('q');
  EXPECT_EQ(RunProgram({top, bottom}), 99);
  EXPECT_TRUE(g.opt.Whitespace); // F2 reached the main loop
}

TEST_F(MenuBarTest, AltWithAnotherLetterClosesTheBarAndIsDiscardedOnce) {
  constexpr int AltX = -45;
  con.WhenIdle().Key(AltX, plat::ShiftAlt).WhenIdle().SetShift(0);
  RunUntilWaiting({top, bottom});
  for (int col : {3, 6, 9}) EXPECT_EQ(con.AttrAt(1, col), g.screen.FrameAttr) << col;
  EXPECT_TRUE(con.CursorVisible());

  g = State{};
  con.WhenIdle().Key(AltX, plat::ShiftAlt).WhenIdle().Key(key::F2);
  con.WhenIdle().Key(key::Esc).Key('q');
  EXPECT_EQ(RunProgram({top, bottom}), 99);
  EXPECT_TRUE(g.opt.Whitespace); // the key after Alt-X reached the main loop
}

TEST_F(MenuBarTest, LeftInAMenuSelectsTheOtherTitleWithoutOpeningIt) {
  con.WhenIdle().Key(key::AltF, plat::ShiftAlt).WhenIdle().Key(key::Left);
  RunUntilWaiting({top, bottom});
  EXPECT_EQ(con.AttrAt(1, 15), g.screen.MenuTitleAttr);
  EXPECT_NE(con.Text(3, 2, 15), " Open file     ");
}

TEST_F(MenuBarTest, MenuChoicesCarryOutTheirCommands) {
  struct Case {
    int menuKey;
    int item;  // the hot letter
    bool (*check)();
    const char* what;
  } cases[] = {
      {key::AltO, 'W', [] { return g.opt.Whitespace; }, "Whitespace"},
      {key::AltO, 'H', [] { return g.opt.StripHigh; }, "strip High"},
      {key::AltO, 'I', [] { return g.opt.IgnoreCase; }, "Ignore case"},
      {key::AltO, 'B', [] { return g.screen.BlackAndWhite; }, "Black/white"},
      {key::AltO, 'O', [] { return g.screen.SoundOn == 0; }, "sound Off"},
      {key::AltO, 'V', [] { return g.screen.FullView; }, "View all"},
  };
  for (const Case& c : cases) {
    g = State{};
    con.WhenIdle().Key(c.menuKey, plat::ShiftAlt).WhenIdle().Key(c.item);
    con.WhenIdle().Key(key::Esc).Key('q');
    EXPECT_EQ(RunProgram({top, bottom}), 99) << c.what;
    EXPECT_TRUE(c.check()) << c.what;
  }
}

TEST_F(MenuBarTest, GotoByteAndFindFromTheirKeysAndMenuItems) {
  const std::string text = test::ReadFileBytes(top);
  // The first occurrence of s after the TOP cursor's first byte, 1-based.
  auto after = [&](const std::string& s, int64_t from) {
    return static_cast<int64_t>(text.find(s, static_cast<size_t>(from))) + 1;
  };
  const int alt = plat::ShiftAlt;
  struct Case {
    std::vector<std::pair<int, int>> keys; // key and the shift state it comes with
    int64_t offset;
    const char* what;
  } cases[] = {
      {{{key::F8, 0}, {'1', 0}, {'2', 0}, {'0', 0}, {key::Enter, 0}}, 120, "F8"},
      {{{key::AltO, alt}, {'G', 0}, {'G', 0}, {'5', 0}, {key::Enter, 0}}, 5, "Options, Goto, Gotobyte"},
      {{{key::F9, 0}, {'L', 0}, {'i', 0}, {'n', 0}, {'e', 0}, {' ', 0}, {'3', 0}, {key::Enter, 0}},
       after("line 3", 39), "F9"},
      {{{key::AltO, alt}, {'F', 0}, {'f', 0}, {' ', 0}, {'t', 0}, {key::Enter, 0}}, after("f t", 39), "Options, Find"},
      {{{key::F9, 0}, {'o', 0}, {'f', 0}, {key::Enter, 0}, {key::Ctrl('L'), plat::ShiftCtrl}},
       after("of", after("of", 39)), "Ctrl-L"},
  };
  for (const Case& c : cases) {
    g = State{};
    for (const auto& [k, shift] : c.keys) con.WhenIdle().Key(k, shift);
    con.WhenIdle().Key(key::Esc).Key('q');
    EXPECT_EQ(RunProgram({top, bottom}), 99) << c.what;
    EXPECT_EQ(CursorOffset(0), c.offset) << c.what;
  }
}

TEST_F(MenuBarTest, ExitInTheFileMenuEndsTheLoop) {
  con.WhenIdle().Key(key::AltF, plat::ShiftAlt).WhenIdle().Key('X').WhenIdle().Key('q');
  EXPECT_EQ(RunProgram({top, bottom}), 99);
}

TEST_F(MenuBarTest, ThePrintMenuMarksTheBlock) {
  con.WhenIdle().Key(key::F10).WhenIdle().Key('B');
  RunUntilWaiting({top, bottom});
  EXPECT_EQ(con.Text(11, 25, 30), "The block BEGINNING is marked.");
  g = State{};
  con.WhenIdle().Key(key::AltF, plat::ShiftAlt).WhenIdle().Key('P').WhenIdle().Key('E');
  RunUntilWaiting({top, bottom});
  EXPECT_EQ(con.Text(11, 25, 27), "   The block END is marked.");
}

// A held click and a quick one (a tap whose release comes with the press)
// open the menu alike.
TEST_F(MenuBarTest, ClickingATitleOpensItsMenu) {
  for (const int held : {6, 0}) {
    g = State{};
    con.WhenIdle().Press(1, 4).WaitTicks(held).Release(1, 4);
    RunUntilWaiting({top, bottom});
    EXPECT_EQ(con.Text(3, 2, 15), " Open file     ") << "held " << held;
    g = State{};
    con.WhenIdle().Press(1, 12).WaitTicks(held).Release(1, 12);
    RunUntilWaiting({top, bottom});
    EXPECT_EQ(con.Text(4, 9, 17), " strip High   F3 ") << "held " << held;
  }
}

} // namespace
} // namespace dv
