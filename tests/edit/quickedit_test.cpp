// Quick edit on the headless console: the warning screen, typing, Enter,
// Del and Backspace on line ends, F10 and Esc, edits written back when the
// window moves, and random edit sessions against a model of the file.
#include "edit/quickedit.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "app/startup.h"
#include "base/layout.h"
#include "platform/headless_console.h"
#include "platform/term_sys.h"
#include "support/page_recorder.h"
#include "text/offsets.h"
#include "text/pane.h"
#include "text/text_support.h"
#include "tools/find.h"

namespace dv::test {
namespace {

std::string CrLfLines(int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text += "line " + std::to_string(i) + " of the file\r\n";
  return text;
}

class QuickEditTest : public TextTest {
 protected:
  // The screens of the keys taken while it lives.
  struct Recording {
    explicit Recording(plat::HeadlessConsole& con) : con_(con), recorder(con) { plat::SetConsole(&recorder); }
    ~Recording() { plat::SetConsole(&con_); }
    plat::HeadlessConsole& con_;
    PageRecorder recorder;
  };
  // Opens the file in the TOP slot and starts the edit past the warning.
  std::string Start(const std::string& bytes) {
    const std::string path = Open(0, "edit.txt", bytes);
    g.screen.PaneMode = pane::Normal;
    con.Key('x');
    QuickEditCommand();
    return path;
  }
  // One key as the main loop hands it on: the edit first, then the cursor
  // keys it lets through.
  void Press(int k) {
    g.error.ErrorFlag = false; // as each pass of the main loop starts
    g.core.KeyCode = k;
    QuickEditStep();
    const int left = g.core.KeyCode;
    if (left < 0 && left != key::MouseHandled) PaneStep(g.core.ActiveFile, -left);
  }
  void Type(const std::string& text) {
    for (char ch : text) Press(static_cast<unsigned char>(ch));
  }
};

TEST_F(QuickEditTest, EscOnTheWarningLeavesEverythingAsItWas) {
  const std::string file = CrLfLines(20);
  const std::string path = Open(0, "edit.txt", file);
  const std::string rowOne = con.RowText(1);
  con.Key(key::Esc);
  QuickEditCommand();
  EXPECT_FALSE(g.core.EditMode);
  EXPECT_EQ(con.RowText(1), rowOne);
  EXPECT_EQ(ReadFileBytes(path), file);
}

TEST_F(QuickEditTest, TheWarningNamesTheFileAndTheEditBarReplacesTheMenus) {
  const std::string path = Open(0, "edit.txt", CrLfLines(20));
  EXPECT_THROW(QuickEditCommand(), plat::ScriptExhausted); // the screen stays as the warning left it
  EXPECT_EQ(con.Text(1, 30, 20), " QUICK & DIRTY EDIT ");
  EXPECT_EQ(con.Text(2, 5, 19), "The ACTIVE file is:");
  EXPECT_EQ(con.Text(2, 25, static_cast<int>(path.size())), path);
  EXPECT_EQ(con.Text(4, 5, 59), "          IF THIS IS NOT CORRECT PRESS ESCAPE NOW TO ABORT!");
  EXPECT_FALSE(g.core.EditMode);
  con.ResumeDrawing();
  con.Key('x');
  QuickEditCommand();
  EXPECT_TRUE(g.core.EditMode);
  EXPECT_EQ(con.Text(1, 1, 30), "    <F10> - SAVE AND EXIT EDIT");
}

TEST_F(QuickEditTest, KeysChangeTheFileOnlyWhenWritten) {
  struct Case {
    const char* what;
    std::vector<int> keys; // with the cursor on byte 6 of line 0 ("0")
    std::string expected;  // the first line afterwards, on disk after F10
    int64_t lengthChange;
  } cases[] = {
      {"a typed character", {'Z'}, "line Z0 of the file\r\n", 1},
      {"Enter inserts one CR", {key::Enter}, "line \r0 of the file\r\n", 1},
      {"Del removes the character", {key::Del}, "line  of the file\r\n", -1},
      {"Backspace removes the one before", {key::Backspace}, "line0 of the file\r\n", -1},
      {"a code by number", {key::F2}, "line A0 of the file\r\n", 1}, // 65 typed in the code box
  };
  for (const Case& c : cases) {
    g = State{};
    g.screen.FrameAttr = 0x5B;
    const std::string file = CrLfLines(20);
    const std::string path = Start(file);
    ASSERT_TRUE(g.core.EditMode) << c.what;
    GoToOffset(g.core.ActiveFile, 6);
    if (c.keys[0] == key::F2) con.Keys("65").Key(key::Enter);
    for (int k : c.keys) Press(k);
    EXPECT_EQ(ReadFileBytes(path), file) << c.what << ": written before F10";
    EXPECT_EQ(g.text.slot[0].FileLength, static_cast<int64_t>(file.size()) + c.lengthChange) << c.what;
    Press(key::F10);
    EXPECT_FALSE(g.core.EditMode) << c.what;
    const std::string disk = ReadFileBytes(path);
    EXPECT_EQ(static_cast<int64_t>(disk.size()), static_cast<int64_t>(file.size()) + c.lengthChange) << c.what;
    EXPECT_EQ(disk.substr(0, c.expected.size()), c.expected) << c.what;
    EXPECT_EQ(con.Text(1, 1, 16), layout::MenuBarText) << c.what << ": the menu bar is back";
  }
}

TEST_F(QuickEditTest, LineEndsOfCrLfTakeTwoKeys) {
  const std::string file = CrLfLines(20);
  const std::string path = Start(file);
  GoToOffset(g.core.ActiveFile, 20); // the LF that ends line 0
  Press(key::Del);
  EXPECT_EQ(g.text.LineTable[0][0], "line 0 of the file\r"); // the CR still ends it
  EXPECT_EQ(g.text.LineTable[0][1].substr(0, 6), "line 1");
  GoToOffset(g.core.ActiveFile, 19); // the CR
  Press(key::Del);
  EXPECT_EQ(g.text.LineTable[0][0].substr(0, 24), "line 0 of the fileline 1");
  std::string expected = file;
  expected.erase(18, 2);
  const size_t line2 = expected.find("line 2");
  GoToOffset(g.core.ActiveFile, static_cast<int64_t>(line2) + 1);
  Press(key::Backspace); // the LF before it
  Press(key::Backspace); // and the CR: the lines join
  expected.erase(line2 - 2, 2);
  Press(key::F10);
  EXPECT_EQ(ReadFileBytes(path), expected);
}

TEST_F(QuickEditTest, EscDropsWhatNoWindowMoveWrote) {
  std::string file;
  for (int i = 0; i < 2000; ++i) file += "row " + std::to_string(i) + "\n";
  const std::string path = Start(file);
  Type("AB");
  EXPECT_TRUE(ReadFileBytes(path) == file);
  // Paging far down moves the window, which writes the edits so far.
  for (int i = 0; i < 200; ++i) Press(key::PgDn);
  EXPECT_TRUE(ReadFileBytes(path) == "AB" + file);
  Type("CD");
  const int64_t at = CursorOffset(g.core.ActiveFile);
  Press(key::Esc);
  EXPECT_FALSE(g.core.EditMode);
  EXPECT_TRUE(ReadFileBytes(path) == "AB" + file);
  EXPECT_EQ(g.text.slot[0].FileLength, static_cast<int64_t>(file.size()) + 2);
  EXPECT_EQ(CursorOffset(g.core.ActiveFile), at);
}

// Random sessions of typing, deleting and moving; after F10 the file must
// hold what a plain model of the same edits holds.
TEST_F(QuickEditTest, RandomSessionsMatchAModel) {
  std::mt19937 rng(77);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const int moves[] = {key::Up, key::Down, key::Left, key::Right, key::PgUp, key::PgDn, key::Home, key::End};
  for (int session = 0; session < 25; ++session) {
    g = State{};
    g.screen.FrameAttr = 0x5B;
    std::string model;
    const int lines = pick(5, 900);
    for (int i = 0; i < lines; ++i) {
      model += std::string(static_cast<size_t>(pick(0, 90)), static_cast<char>('a' + i % 26));
      model += pick(0, 3) == 0 ? "\r\n" : "\n";
    }
    const std::string path = Start(model);
    std::string log;
    bool pastEnd = false; // typing goes after the last byte (an empty file, Right on the last byte)
    for (int op = 0; op < 150; ++op) {
      const int64_t at = CursorOffset(g.core.ActiveFile); // 1-based, in the edited text
      const int64_t length = static_cast<int64_t>(model.size());
      if (pastEnd && at != length) pastEnd = false;
      const int kind = pick(0, 10);
      int64_t after = at; // where the cursor must stand afterwards
      if (kind <= 3) {
        const int k = moves[pick(0, 7)];
        log += " m" + std::to_string(k);
        Press(k);
        after = CursorOffset(g.core.ActiveFile);
        pastEnd = k == key::Right && length > 0 && at >= length;
      } else if (kind == 4) {
        after = pick(1, static_cast<int>(std::max<int64_t>(length, 1)));
        log += " go" + std::to_string(after);
        GoToOffset(g.core.ActiveFile, after);
      } else if (kind <= 7) {
        const char ch = "xyz \t\r"[pick(0, 5)];
        log += " i" + std::to_string(static_cast<int>(ch));
        Press(ch == '\r' ? key::Enter : ch);
        if (pastEnd || length == 0) {
          model.push_back(ch);
          after = length + 1;
          pastEnd = true;
        } else {
          model.insert(static_cast<size_t>(at - 1), 1, ch);
          after = at + 1;
        }
      } else if (kind == 8) {
        log += " del";
        Press(key::Del);
        if (!pastEnd && at <= length) {
          // The LF of a CR LF goes; the cursor stays on the CR that still ends the line.
          if (at >= 2 && model[static_cast<size_t>(at - 1)] == '\n' && model[static_cast<size_t>(at - 2)] == '\r') after = at - 1;
          model.erase(static_cast<size_t>(at - 1), 1);
        }
      } else {
        log += " bs";
        Press(key::Backspace);
        if (pastEnd) {
          model.pop_back();
          after = length - 1;
          pastEnd = length > 1;
        } else if (at > 1) {
          model.erase(static_cast<size_t>(at - 2), 1);
          after = at - 1;
        }
      }
      ASSERT_TRUE(g.core.EditMode) << "session " << session << log;
      ASSERT_EQ(g.edit.PastEnd, pastEnd) << "session " << session << log;
      after = std::min<int64_t>(after, std::max<int64_t>(static_cast<int64_t>(model.size()), 1));
      ASSERT_EQ(CursorOffset(g.core.ActiveFile), std::max<int64_t>(after, 1)) << "session " << session << log;
    }
    Press(key::F10);
    ASSERT_EQ(ReadFileBytes(path), model) << "session " << session << log;
  }
}

// From the File menu to F10 through the main loop: Tab is typed into the
// file rather than switching files, and C is a character, not a comparison.
TEST_F(QuickEditTest, TheMainLoopHandsEveryKeyToTheEdit) {
  const std::string top = dir.Write("top.txt", "same start X\n");
  const std::string bottom = dir.Write("bottom.txt", "same start Y\n");
  con.WhenIdle().Key(key::AltF, 0x08).Key('e').Key('x'); // past the warning
  for (int k : {key::Tab, int('C'), key::F10}) con.WhenIdle().Key(k);
  con.WhenIdle().Key(key::Esc).Key('q');
  EXPECT_EQ(RunProgram({top, bottom}), 99);
  EXPECT_EQ(ReadFileBytes(top), "same start \tCX\n"); // inserted at the first difference
  EXPECT_EQ(ReadFileBytes(bottom), "same start Y\n");
  EXPECT_FALSE(g.core.EditMode);
}

// Typing at the end of a file: into an empty file, and after Right on the
// last byte; Backspace there takes the last byte, Del takes nothing.
TEST_F(QuickEditTest, TypingAfterTheLastByte) {
  struct Case {
    const char* what;
    std::string file;
    std::vector<int> keys;
    std::string expected;
  } cases[] = {
      {"an empty file", "", {'a', 'b', 'c'}, "abc"},
      {"an empty file with Enter", "", {'a', 'b', 'c', key::Enter, 'd', 'e', 'f'}, "abc\rdef"},
      {"Right on the last byte", "xy", {key::End, key::Right, 'Z', 'W'}, "xyZW"},
      {"Backspace past the end", "xy", {key::End, key::Right, key::Backspace, 'Q'}, "xQ"},
      {"Del past the end", "xy", {key::End, key::Right, key::Del, 'Q'}, "xyQ"},
      {"a move ends it", "xy", {key::End, key::Right, key::Left, 'Q'}, "Qxy"},
  };
  for (const Case& c : cases) {
    g = State{};
    g.screen.FrameAttr = 0x5B;
    const std::string path = Start(c.file);
    ASSERT_TRUE(g.core.EditMode) << c.what;
    for (int k : c.keys) Press(k);
    Press(key::F10);
    EXPECT_EQ(ReadFileBytes(path), c.expected) << c.what;
  }
}

// Keys of the edit's own boxes are not commands: Esc in the code box does
// not reach the main loop (where it would ask to quit).
TEST_F(QuickEditTest, EscInTheCodeBoxStaysInTheEdit) {
  Start(CrLfLines(5));
  con.Key(key::Esc);
  Press(key::F2);
  EXPECT_TRUE(g.core.EditMode);
  EXPECT_EQ(g.core.KeyCode, key::MouseHandled);
}

// A write-back given up with Esc keeps the edits to be written and the
// window where it is; once the file can be written, the next move writes
// them where they belong.
TEST_F(QuickEditTest, AGivenUpWriteBackIsWrittenLater) {
  std::string file;
  for (int i = 0; i < 3000; ++i) file += "row " + std::to_string(100000 + i) + "\n";
  const std::string path = Start(file);
  const std::string second = dir.Path("second.txt");
  std::filesystem::create_hard_link(path, second); // a rewrite would cut it off: refused
  Type("AB");
  const int64_t before = g.text.slot[0].NextReadPos;
  for (int i = 0; i < 3; ++i) con.Key(key::Esc); // each refusal given up
  for (int i = 0; i < 200 && !con.ScriptDone(); ++i) Press(key::PgDn);
  ASSERT_TRUE(con.ScriptDone()) << "three refusals shown";
  EXPECT_TRUE(g.edit.Dirty);
  EXPECT_EQ(g.text.slot[0].NextReadPos, before) << "the window stays while the edits are not in the file";
  EXPECT_TRUE(ReadFileBytes(path) == file);
  std::filesystem::remove(second);
  for (int i = 0; i < 80; ++i) Press(key::PgDn);
  Type("Q");
  const int64_t at = CursorOffset(g.core.ActiveFile);
  Press(key::F10);
  std::string expected = "AB" + file;
  expected.insert(static_cast<size_t>(at - 2), "Q");
  const std::string disk = ReadFileBytes(path);
  size_t d = 0;
  while (d < disk.size() && d < expected.size() && disk[d] == expected[d]) ++d;
  EXPECT_EQ(d, expected.size()) << "first difference at " << d << " of " << disk.size() << "/" << expected.size()
                                << ": " << disk.substr(d > 20 ? d - 20 : 0, 40) << " | " << expected.substr(d > 20 ? d - 20 : 0, 40);
}

// Find during the edit searches the file with the edits in it.
TEST_F(QuickEditTest, FindSeesTheEdits) {
  std::string file;
  for (int i = 0; i < 12000; ++i) file += "line " + std::to_string(100000 + i) + "\n";
  Start(file);
  Type("ABC");
  con.Keys("line 111111").Key(key::Enter);
  g.core.KeyCode = key::F9;
  Find();
  const std::string edited = "ABC" + file;
  EXPECT_EQ(CursorOffset(g.core.ActiveFile), static_cast<int64_t>(edited.find("line 111111")) + 1);
}

// A click on the edit bar is the key it names, also when its press and
// release come in one burst; the rest of row 1 is no button while editing.
TEST_F(QuickEditTest, TheEditBarAndTheRestOfRowOne) {
  const std::string top = dir.Write("top.txt", "same start X\n");
  const std::string bottom = dir.Write("bottom.txt", "same start Y\n");
  con.WhenIdle().Key(key::AltF, 0x08).Key('e').Key('x');
  con.WhenIdle().Click(1, 20); // "<Compare>" outside the edit
  con.WhenIdle().Key('Q');
  con.WhenIdle().Click(1, 7);  // "<F10>"
  con.WhenIdle().Key(key::Esc).Key('q');
  EXPECT_EQ(RunProgram({top, bottom}), 99);
  EXPECT_EQ(ReadFileBytes(top), "same start QX\n");
  EXPECT_FALSE(g.core.EditMode);
}

// Another program changes the file during the edit: F10 writes nothing,
// a box says why, and the edit goes on with its edits in the pane.
TEST_F(QuickEditTest, AFileChangedByAnotherProgramIsNotWritten) {
  namespace fs = std::filesystem;
  struct Case {
    const char* what;
    void (*change)(const std::string& path, const std::string& other);
  } cases[] = {
      {"rewritten in place", [](const std::string& p, const std::string&) {
         std::ofstream(p, std::ios::binary) << CrLfLines(3000);
       }},
      {"replaced by a rename", [](const std::string& p, const std::string&) {
         std::ofstream(p + ".new", std::ios::binary) << "theirs\n";
         fs::rename(p + ".new", p);
       }},
      {"swapped for a link", [](const std::string& p, const std::string& other) {
         fs::remove(p);
         fs::create_symlink(other, p);
       }},
  };
  for (const Case& c : cases) {
    g = State{};
    g.screen.FrameAttr = 0x5B;
    const std::string file = CrLfLines(5000); // 116 KB
    const std::string path = Start(file);
    const std::string other = dir.Write("other.txt", "another file\n");
    Type("AB");
    c.change(path, other);
    const std::string after = fs::is_symlink(path) ? "" : ReadFileBytes(path);
    Recording r(con);
    con.Key('x'); // the box
    Press(key::F10);
    const auto& pages = r.recorder.pages;
    ASSERT_EQ(pages.size(), 1u) << c.what;
    EXPECT_EQ(pages[0].bytes[9].substr(15, 40), "The file was changed by another program:") << c.what;
    EXPECT_TRUE(g.core.EditMode) << c.what;
    EXPECT_TRUE(g.edit.Dirty) << c.what;
    EXPECT_EQ(g.text.LineTable[0][0].substr(0, 4), "ABli") << c.what << ": the edits stay in the pane";
    EXPECT_EQ(ReadFileBytes(other), "another file\n") << c.what;
    if (!fs::is_symlink(path)) {
      EXPECT_TRUE(ReadFileBytes(path) == after) << c.what;
    }
    Press(key::Esc);
    EXPECT_FALSE(g.core.EditMode) << c.what;
    fs::remove(path);
    fs::remove(other);
  }
}

// A file rewritten with the same length after it was shown and before the
// edit starts: the edit works on the file as it is, not on what was shown.
TEST_F(QuickEditTest, TheEditStartsFromTheFileAsItIsNow) {
  const std::string path = Open(0, "edit.txt", CrLfLines(300));
  std::string theirs = CrLfLines(300);
  std::replace(theirs.begin(), theirs.end(), 'l', 'L');
  std::ofstream(path, std::ios::binary) << theirs;
  g.screen.PaneMode = pane::Normal;
  con.Key('x');
  QuickEditCommand();
  ASSERT_TRUE(g.core.EditMode);
  Type("Q");
  Press(key::F10);
  EXPECT_TRUE(ReadFileBytes(path) == "Q" + theirs);
}

// A write-back that runs longer than half a second shows its progress; Esc
// gives it up, with the file whole and the edits kept.
TEST_F(QuickEditTest, ALongWriteBackShowsItsProgressAndEscGivesItUp) {
  const std::string file(6 << 20, 'p');
  const std::string path = Start(file);
  Type("AB");
  {
    Recording r(con);
    con.ticksPerClockRead = 4; // a slow disk: the clock moves on with every piece
    con.Key(key::Esc);
    Press(key::F10);
    const auto& pages = r.recorder.pages;
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].bytes[8].substr(26, 25), "Saving-Press Esc to abort");
    EXPECT_NE(pages[0].bytes[9].find('.'), std::string::npos);
  }
  EXPECT_TRUE(g.core.EditMode);
  EXPECT_TRUE(g.edit.Dirty);
  EXPECT_TRUE(ReadFileBytes(path) == file);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
  con.ticksPerClockRead = 0;
  Press(key::F10);
  EXPECT_FALSE(g.core.EditMode);
  EXPECT_TRUE(ReadFileBytes(path) == "AB" + file);
}

// A key typed while a long write-back runs waits for after it: only Esc is
// taken from the queue.
TEST_F(QuickEditTest, KeysTypedDuringALongWriteBackWaitForIt) {
  const std::string file(6 << 20, 'p');
  const std::string path = Start(file);
  Type("AB");
  con.ticksPerClockRead = 4; // a slow disk: the progress box shows
  con.Key('V');
  Press(key::F10);
  con.ticksPerClockRead = 0;
  EXPECT_FALSE(g.core.EditMode);
  EXPECT_TRUE(ReadFileBytes(path) == "AB" + file);
  ASSERT_TRUE(con.KeyWaiting());
  EXPECT_EQ(con.ReadKey(), 'V');
}

// With a file size limit (ulimit -f) F10 fails like a full disk: the error
// box tells it, the file stays whole, the edit goes on and the program does
// not end. Run in a child process, which takes the limit and the signals.
TEST_F(QuickEditTest, AFileSizeLimitIsAnErrorLikeAFullDisk) {
  const std::string file = CrLfLines(2000);
  const std::string path = Start(file);
  Type("AB");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    plat::term::InstallSignalHandlers();
    struct rlimit limit {};
    limit.rlim_cur = limit.rlim_max = 4096;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    Recording r(con);
    con.Key(key::Esc); // the error box
    Press(key::F10);
    const bool told = r.recorder.pages.size() == 1 && r.recorder.pages[0].bytes[10].substr(21, 12) == "Disk is full";
    const bool kept = g.core.EditMode && g.edit.Dirty && ReadFileBytes(path) == file;
    ::_exit(told && kept && plat::term::TakeEndingSignal(true) == 0 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  EXPECT_TRUE(ReadFileBytes(path) == file);
}

// Del, Del at the end of a CR LF line joins it with the next one: the first
// takes the LF and leaves the cursor on the CR, the second takes the CR.
TEST_F(QuickEditTest, DelDelOnACrLfJoinsTheLines) {
  const std::string path = Start("alpha beta\r\ngamma delta\r\nepsilon\r\n");
  for (int k : {int(key::End), int(key::Del), int(key::Del), int(key::F10)}) Press(k);
  EXPECT_EQ(ReadFileBytes(path), "alpha betagamma delta\r\nepsilon\r\n");
}

// Right on the last byte: once the main loop has refreshed the status rows,
// the text cursor still stands one column on, where typing goes.
TEST_F(QuickEditTest, PastTheLastByteTheTextCursorStandsOneColumnOn) {
  const std::string top = dir.Write("top.txt", "same start X\n");
  const std::string bottom = dir.Write("bottom.txt", "same start Y\n");
  con.WhenIdle().Key(key::AltF, 0x08).Key('e').Key('x');
  con.WhenIdle().Key(key::End);
  con.WhenIdle().Key(key::Right);
  EXPECT_THROW(RunProgram({top, bottom}), plat::ScriptExhausted);
  EXPECT_TRUE(g.edit.PastEnd);
  EXPECT_EQ(con.CursorRow(), g.text.pane[0].CursorRow);
  EXPECT_EQ(con.CursorCol(), 14);
}

} // namespace
} // namespace dv::test
