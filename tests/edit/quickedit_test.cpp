// Quick edit on the headless console: the warning screen, typing, Enter,
// Del and Backspace on line ends, F10 and Esc, edits written back when the
// window moves, and random edit sessions against a model of the file.
#include "edit/quickedit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "app/startup.h"
#include "base/layout.h"
#include "platform/headless_console.h"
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
    g.core.ErrorFlag = false; // as each pass of the main loop starts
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
        if (!pastEnd && at <= length) model.erase(static_cast<size_t>(at - 1), 1);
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
      ASSERT_EQ(g.text.EditPastEnd, pastEnd) << "session " << session << log;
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
  EXPECT_TRUE(g.text.EditDirty);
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

} // namespace
} // namespace dv::test
