// The file dialog through the headless console: its layout, the three areas,
// the keys and clicks of each, choosing, creating and refusing files, and the
// closing steps on every way out.
#include "files/filedialog.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/messages.h"
#include "base/state.h"
#include "files/dirlist.h"
#include "files/places.h"
#include "platform/dirs.h"
#include "platform/files.h"
#include "screen/screen.h"
#include "support/fixture.h"
#include "support/page_recorder.h"

namespace dv {
namespace {

namespace fs = std::filesystem;

// A recorder of the pages that can also change the disk just before a
// given key is taken, as another program might while the dialog is open.
class DiskChanger final : public test::ForwardingConsole {
 public:
  explicit DiskChanger(plat::HeadlessConsole& inner) : ForwardingConsole(inner), recorder_(inner) {}
  int ReadKey() override {
    const int k = recorder_.ReadKey();
    if (k != 0 && k == beforeKey && change) {
      change();
      change = nullptr;
    }
    return k;
  }
  plat::MouseState MouseGetState() override { return recorder_.MouseGetState(); }
  std::vector<test::Page>& pages() { return recorder_.pages; }
  int beforeKey = 0;
  std::function<void()> change;

 private:
  test::PageRecorder recorder_;
};

class FileDialogTest : public test::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    g.input.MousePresent = true;
    saved_ = fs::current_path();
    root_ = fs::canonical(tmp_.path()).string() + "/";
    fs::current_path(root_);
    g.start.StartupDir = root_;
    const char* home = std::getenv("HOME");
    savedHome_ = home ? home : "";
    fs::create_directory(root_ + "home");
    tmp_.Write("home/h.txt", "home");
    setenv("HOME", (root_ + "home").c_str(), 1);
    tmp_.Write("a.txt", "alpha\n");
    tmp_.Write("b.TXT", "bravo");
    tmp_.Write("notes.md", "n");
    tmp_.Write(".hid", "h");
    fs::create_directory(root_ + "sub");
    tmp_.Write("sub/inner.txt", "inner");
    // The main screen the dialog covers.
    for (int row = 1; row <= plat::ScreenRows; ++row) WriteAt(row, 1, std::string(80, 'm'), 0x17);
    paneText_ = g.screen.PaneTextAttr;
    cursorLine_ = g.screen.CursorLineAttr;
  }
  void TearDown() override {
    // Every way out leaves the start-up directory current.
    EXPECT_EQ(fs::current_path().string() + "/", root_);
    fs::current_path(saved_);
    setenv("HOME", savedHome_.c_str(), 1);
    ScreenTest::TearDown();
  }

  // Listed in this order: "..", home, sub, .hid, a.txt, b.TXT, notes.md.
  static constexpr int AtxtIndex = 4;
  static constexpr int SubIndex = 2;

  int activeAtOpening = -1; // ActiveFile when Run opened the dialog
  // Runs the dialog until it closes; pages are the screens the keys were taken on.
  void Run(DialogPurpose purpose) {
    DiskChanger watcher(con);
    watcher.beforeKey = changeBeforeKey;
    watcher.change = change;
    plat::SetConsole(&watcher);
    activeAtOpening = g.core.ActiveFile;
    FileDialog(purpose);
    plat::SetConsole(&con);
    pages = watcher.pages();
    EXPECT_TRUE(con.ScriptDone());
  }
  // Keys, each taken once the dialog waits idle.
  void Keys(const std::vector<int>& keys) {
    for (int k : keys) con.WhenIdle().Key(k);
  }
  void Type(const std::string& text) {
    for (unsigned char c : text) con.WhenIdle().Key(c);
  }
  // Clears the path text from the text area (the cursor at its end).
  void ClearPath(size_t length) {
    for (size_t i = 0; i < length; ++i) con.WhenIdle().Key(key::Backspace);
  }
  void Down(int n) {
    for (int i = 0; i < n; ++i) con.WhenIdle().Key(key::Down);
  }
  void Click(int row, int col) { con.WhenIdle().Press(row, col).WaitTicks(2).Release(row, col); }

  static std::string Bytes(const test::Page& p, int row, int col, int n) {
    return p.bytes[static_cast<size_t>(row)].substr(static_cast<size_t>(col - 1), static_cast<size_t>(n));
  }
  static int Attr(const test::Page& p, int row, int col) {
    return static_cast<unsigned char>(p.attrs[static_cast<size_t>(row)][static_cast<size_t>(col - 1)]);
  }
  // The path text as the line shows it, without the blanks after it.
  static std::string PathLine(const test::Page& p) {
    std::string s = Bytes(p, 16, 2, 77);
    return s.substr(0, s.find_last_not_of(' ') + 1);
  }
  // The closing steps were taken; slot is the receiving one (the ListSlot
  // purposes leave the ACTIVE file as it was).
  void ExpectClosed(int slot) {
    EXPECT_EQ(g.core.ActiveFile, slot == ListSlot ? activeAtOpening : slot);
    EXPECT_FALSE(g.error.ErrorFlag);
    EXPECT_TRUE(g.text.LineTable[ListSlot][0].empty());
    EXPECT_TRUE(g.text.ListNames.empty());
    EXPECT_EQ(g.screen.PaneTextAttr, paneText_);
    EXPECT_EQ(g.screen.CursorLineAttr, cursorLine_);
    EXPECT_EQ(con.RowText(1), std::string(80, 'm'));
    EXPECT_EQ(con.RowText(25), std::string(80, 'm'));
    EXPECT_EQ(con.AttrAt(16, 2), 0x17);
  }

  test::TempDir tmp_;
  std::string root_;
  std::vector<test::Page> pages;
  int changeBeforeKey = 0;
  std::function<void()> change;
  int paneText_ = 0, cursorLine_ = 0;

 private:
  fs::path saved_;
  std::string savedHome_;
};

TEST_F(FileDialogTest, LayoutOnOpening) {
  Keys({key::Esc});
  Run(DialogPurpose::OpenTop);
  ASSERT_EQ(pages.size(), 1u);
  const test::Page& p = pages[0];
  const int frame = g.screen.FrameAttr;
  EXPECT_EQ(Bytes(p, 1, 30, 20), "Select the TOP file.");
  EXPECT_EQ(Bytes(p, 1, 1, 29), std::string(29, ' '));
  EXPECT_EQ(Bytes(p, 2, 21 - static_cast<int>(root_.size() / 2), static_cast<int>(root_.size())), root_);
  EXPECT_EQ(Bytes(p, 2, 1, 1), "\xDA");
  EXPECT_EQ(Bytes(p, 3, 2, 2), "..");
  EXPECT_EQ(Bytes(p, 4, 2, 4), "home");
  EXPECT_EQ(Bytes(p, 7, 2, 5), "a.txt");
  EXPECT_EQ(Bytes(p, 9, 2, 8), "notes.md");
  // The highlighted first entry, the others in the frame colour.
  EXPECT_EQ(Attr(p, 3, 2), paneText_);
  EXPECT_EQ(Attr(p, 4, 2), frame);
  // The scroll bar, its thumb on row 3.
  EXPECT_EQ(Bytes(p, 3, 41, 1), " ");
  for (int row = 4; row <= 13; ++row) EXPECT_EQ(Bytes(p, row, 41, 1), "\xB2") << row;
  EXPECT_EQ(Bytes(p, 2, 58, 8), " DRIVES ");
  EXPECT_EQ(Bytes(p, 4, 44, 12), "< / >  < ~ >");
  EXPECT_EQ(Attr(p, 4, 44), g.screen.HintAttr); // the current place, not active
  EXPECT_EQ(Attr(p, 4, 51), frame);
  for (int m = 74; m <= 76; ++m) {
    const std::string_view text = GetMessage(m);
    EXPECT_EQ(Bytes(p, 11 + m - 74, 43, static_cast<int>(text.size())), text) << m;
  }
  EXPECT_EQ(Attr(p, 11, 63), g.screen.HintAttr); // "<" of "<Ctrl-F>"
  EXPECT_EQ(Attr(p, 12, 45), g.screen.HintAttr); // "<" of "< Tab >"
  EXPECT_EQ(PathLine(p), root_ + "..");
  EXPECT_EQ(Attr(p, 16, 2), frame);
  EXPECT_EQ(g.core.KeyCode, key::Esc);
  ExpectClosed(0);
}

TEST_F(FileDialogTest, TitleAndCtrlFHintByPurpose) {
  struct Case {
    DialogPurpose purpose;
    const char* title;
    int slot;
  } cases[] = {
      {DialogPurpose::OpenTop, "Select the TOP file.", 0},
      {DialogPurpose::OpenBottom, "Select the BOTTOM file.", 1},
      {DialogPurpose::SaveSetup, "Select or create the SAVE file.", ListSlot},
      {DialogPurpose::RestoreSetup, "Select the RESTORE file.", ListSlot},
      {DialogPurpose::PrintToFile, "Select or create the PRINT file.", ListSlot},
      {DialogPurpose::AppendToFile, "Select the APPEND file.", ListSlot},
  };
  for (const Case& c : cases) {
    g.files = FileDialogState{};
    Keys({key::Ctrl('F'), key::Esc});
    Run(c.purpose);
    ASSERT_EQ(pages.size(), 2u);
    const int col = 33 - static_cast<int>(PurposeWord(c.purpose).size() / 2);
    EXPECT_EQ(Bytes(pages[0], 1, col, static_cast<int>(std::string_view(c.title).size())), c.title);
    const bool switches = c.slot < ListSlot;
    // Only the Ctrl-F hint is blanked where it does nothing; the scroll hint stays whole.
    const std::string_view hints = GetMessage(74);
    const std::string row11 = switches ? std::string(hints) : std::string(hints.substr(0, 20)) + std::string(15, ' ');
    EXPECT_EQ(Bytes(pages[0], 11, 43, 35), row11) << c.title;
    // Ctrl-F switches between TOP and BOTTOM only.
    const std::string switched = c.slot == 0 ? "Select BOTTOM file." : "Select TOP file.";
    if (switches) {
      EXPECT_EQ(Bytes(pages[1], 1, 34, static_cast<int>(switched.size())), switched);
    } else {
      EXPECT_EQ(pages[1].bytes[1], pages[0].bytes[1]) << c.title;
    }
    EXPECT_EQ(g.core.KeyCode, key::Esc);
    ExpectClosed(switches ? 1 - c.slot : c.slot);
  }
}

TEST_F(FileDialogTest, EnterOnAFileFillsTheSlot) {
  g.outcome.ExitCode = 1;
  Down(AtxtIndex);
  Keys({key::Enter});
  Run(DialogPurpose::OpenTop);
  const FileSlot& s = g.text.slot[0];
  EXPECT_EQ(s.FileName, root_ + "a.txt");
  EXPECT_EQ(s.DisplayName, "a.txt         ");
  EXPECT_EQ(s.FileLength, 6);
  EXPECT_EQ(s.NextReadPos, 1);
  EXPECT_EQ(g.core.KeyCode, key::Enter);
  EXPECT_EQ(g.outcome.ExitCode, 0);
  EXPECT_EQ(g.files.DialogDir, root_);
  // The path text followed the highlight.
  EXPECT_EQ(PathLine(pages.back()), root_ + "a.txt");
  ExpectClosed(0);
}

TEST_F(FileDialogTest, CtrlFSendsTheFileToTheOtherSlot) {
  g.text.slot[0].FileName = "/kept";
  Keys({key::Ctrl('F')});
  Down(AtxtIndex);
  Keys({key::Enter});
  Run(DialogPurpose::OpenTop);
  EXPECT_EQ(g.text.slot[0].FileName, "/kept");
  EXPECT_EQ(g.text.slot[1].FileName, root_ + "a.txt");
  ExpectClosed(1);
}

TEST_F(FileDialogTest, TabCyclesTheAreas) {
  Keys({key::Tab, key::Tab, key::Tab, key::Esc});
  Run(DialogPurpose::OpenTop);
  ASSERT_EQ(pages.size(), 4u);
  const int highlight = paneText_, frame = g.screen.FrameAttr, hint = g.screen.HintAttr;
  struct Expected {
    const char* area;
    int entry, place, text;
  } expected[] = {
      {"file area", highlight, hint, frame},
      {"place area", frame, highlight, frame},
      {"text area", frame, hint, highlight},
      {"file area again", highlight, hint, frame},
  };
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(Attr(pages[i], 3, 2), expected[i].entry) << expected[i].area;
    EXPECT_EQ(Attr(pages[i], 4, 44), expected[i].place) << expected[i].area;
    EXPECT_EQ(Attr(pages[i], 16, 2), expected[i].text) << expected[i].area;
  }
  EXPECT_EQ(g.core.KeyCode, key::Esc);
  ExpectClosed(0);
}

TEST_F(FileDialogTest, EscLeavesTheSlotAsItWas) {
  for (int purpose = 0; purpose <= 5; ++purpose) {
    FileSlot& s = g.text.slot[purpose < 2 ? purpose : ListSlot];
    s.FileName = "/before";
    s.DisplayName = "before        ";
    s.FileLength = 77;
    Down(AtxtIndex);
    Keys({key::Esc});
    Run(static_cast<DialogPurpose>(purpose));
    EXPECT_EQ(s.FileName, "/before") << purpose;
    EXPECT_EQ(s.DisplayName, "before        ") << purpose;
    EXPECT_EQ(s.FileLength, 77) << purpose;
    EXPECT_EQ(g.core.KeyCode, key::Esc) << purpose;
    ExpectClosed(purpose < 2 ? purpose : ListSlot);
    EXPECT_EQ(fs::file_size(root_ + "a.txt"), 6u);
  }
}

TEST_F(FileDialogTest, APatternLimitsTheListAndStaysForTheNextOpening) {
  Keys({key::Tab, key::Tab});
  ClearPath(2); // ".."
  Type("*.txt");
  Keys({key::Enter, key::Down, key::Esc});
  Run(DialogPurpose::OpenTop);
  EXPECT_EQ(g.files.ListPattern, "*.txt");
  ASSERT_GE(pages.size(), 2u);
  const test::Page& listed = pages[pages.size() - 2]; // the Down after Enter
  EXPECT_EQ(PathLine(listed), root_ + "*.txt");
  const std::vector<std::string> shown = {"..", "home", "sub", "a.txt", "b.TXT"};
  for (size_t i = 0; i < shown.size(); ++i) {
    EXPECT_EQ(Bytes(listed, 3 + static_cast<int>(i), 2, static_cast<int>(shown[i].size())), shown[i]) << i;
  }
  EXPECT_EQ(Bytes(listed, 8, 2, 10), std::string(10, ' '));
  EXPECT_EQ(g.core.KeyCode, key::Esc);
  ExpectClosed(0);

  // The next opening lists under the same pattern, in the directory shown last.
  Keys({key::Esc});
  Run(DialogPurpose::OpenBottom);
  EXPECT_EQ(PathLine(pages[0]), root_ + "*.txt");
  EXPECT_EQ(Bytes(pages[0], 6, 2, 5), "a.txt");
  EXPECT_EQ(Bytes(pages[0], 8, 2, 8), std::string(8, ' '));
}

TEST_F(FileDialogTest, ARelativeNameInTheSaveDialogIsCreatedInTheDirectoryShown) {
  g.core.ActiveFile = 0;
  Keys({key::Tab, key::Tab});
  ClearPath(root_.size() + 2);
  Type("NEW.SET");
  Keys({key::Enter, 'y'});
  Run(DialogPurpose::SaveSetup);
  ASSERT_EQ(pages.size() > 0, true);
  const test::Page& box = pages.back(); // the y
  EXPECT_EQ(Bytes(box, 8, 32, 16), "Create the file:");
  EXPECT_EQ(Bytes(box, 9, 36, 9), "NEW.SET ?");
  EXPECT_EQ(Bytes(box, 10, 39, 3), "Y/N");
  EXPECT_EQ(Bytes(box, 11, 34, 12), "Esc to Abort");
  EXPECT_EQ(Bytes(box, 7, 30, 12), " SAVE SETUP ");
  EXPECT_EQ(Attr(box, 10, 39), g.screen.HintAttr);
  EXPECT_EQ(Attr(box, 11, 34), g.screen.HintAttr);
  EXPECT_EQ(g.core.KeyCode, 'y');
  EXPECT_EQ(g.text.slot[ListSlot].FileName, root_ + "NEW.SET");
  EXPECT_EQ(g.text.slot[ListSlot].DisplayName, "NEW.SET       ");
  EXPECT_TRUE(fs::exists(root_ + "NEW.SET"));
  EXPECT_EQ(fs::file_size(root_ + "NEW.SET"), 0u);
  ExpectClosed(ListSlot);
}

TEST_F(FileDialogTest, OverwriteAnswers) {
  struct Case {
    std::vector<int> answers;
    int key;
    bool emptied;
  } cases[] = {
      {{'Y'}, 'Y', true},
      {{'x', 'n', key::Esc}, key::Esc, false}, // N goes back to the list
      {{key::Esc}, key::Esc, false},
  };
  for (const Case& c : cases) {
    tmp_.Write("a.txt", "alpha\n");
    g.text.slot[ListSlot].FileName.clear();
    g.files = FileDialogState{};
    Down(AtxtIndex);
    Keys({key::Enter});
    Keys(c.answers);
    Run(DialogPurpose::PrintToFile);
    const test::Page& box = pages[static_cast<size_t>(AtxtIndex) + 1];
    const std::string first = "File: " + root_ + "a.txt";
    EXPECT_EQ(Bytes(box, 8, 40 - static_cast<int>(first.size() / 2), static_cast<int>(first.size())), first);
    EXPECT_EQ(Bytes(box, 9, 32, 16), " already exists.");
    EXPECT_EQ(Bytes(box, 10, 33, 14), "Overwrite: Y/N");
    EXPECT_EQ(Bytes(box, 7, 30, 15), " PRINT TO FILE ");
    EXPECT_EQ(g.core.KeyCode, c.key);
    EXPECT_EQ(fs::file_size(root_ + "a.txt"), c.emptied ? 0u : 6u);
    EXPECT_EQ(g.text.slot[ListSlot].FileName, c.emptied ? root_ + "a.txt" : "");
    if (c.answers.size() > 1) {
      // Back in the list after N: the confirmation rows are restored.
      EXPECT_EQ(Bytes(pages.back(), 3, 2, 2), "..");
      EXPECT_EQ(Bytes(pages.back(), 8, 2, 5), "b.TXT");
    }
    ExpectClosed(ListSlot);
  }
}

TEST_F(FileDialogTest, PrintingToTheFileBeingPrintedCreatesNothing) {
  g.text.slot[0].FileName = root_ + "a.txt";
  g.core.ActiveFile = 0;
  Down(AtxtIndex);
  Keys({key::Enter});
  Run(DialogPurpose::PrintToFile);
  EXPECT_EQ(fs::file_size(root_ + "a.txt"), 6u);
  EXPECT_EQ(g.core.KeyCode, key::Enter);
  EXPECT_EQ(g.text.slot[ListSlot].FileName, root_ + "a.txt");
  ExpectClosed(ListSlot);
}

TEST_F(FileDialogTest, DoubleClickChoosesTheEntry) {
  const int row = 3 + AtxtIndex;
  con.WhenIdle().MoveTo(row, 5).WaitTicks(3);
  con.Press(row, 5).WaitTicks(3).Release(row, 5).WaitTicks(1).Press(row, 5).WaitTicks(3).Release(row, 5);
  Run(DialogPurpose::OpenBottom);
  EXPECT_EQ(g.text.slot[1].FileName, root_ + "a.txt");
  EXPECT_EQ(g.core.KeyCode, key::DoubleClick);
  ExpectClosed(1);
}

// As in a terminal: no movement reported, the first click of the double
// click is the first on that entry.
TEST_F(FileDialogTest, DoubleClickChoosesAFreshEntry) {
  const int row = 3 + AtxtIndex;
  Click(row + 1, 5); // b.TXT, first
  con.WhenIdle().Press(row, 5).WaitTicks(3).Release(row, 5).WaitTicks(1).Press(row, 5).WaitTicks(3).Release(row, 5);
  Run(DialogPurpose::OpenBottom);
  EXPECT_EQ(g.text.slot[1].FileName, root_ + "a.txt");
  EXPECT_EQ(g.core.KeyCode, key::DoubleClick);
  ExpectClosed(1);
}

TEST_F(FileDialogTest, ClickingEntersDirectoriesAndPlaces) {
  // A click on "sub", then a double click on it; a click on the "~" place
  // and Enter; a double click on the "/" place.
  Click(3 + SubIndex, 5);
  con.WhenIdle().Press(3 + SubIndex, 5).WaitTicks(2).Release(3 + SubIndex, 5).WaitTicks(1);
  con.Press(3 + SubIndex, 5).WaitTicks(2).Release(3 + SubIndex, 5);
  Click(4, 52);
  Keys({key::Enter});
  con.WhenIdle().MoveTo(4, 45).WaitTicks(3).Press(4, 45).WaitTicks(2).Release(4, 45).WaitTicks(1);
  con.Press(4, 45).WaitTicks(2).Release(4, 45);
  Keys({key::Esc});
  Run(DialogPurpose::OpenTop);
  std::vector<std::string> titles;
  for (const test::Page& p : pages) {
    const std::string row = p.bytes[2].substr(1, 39);
    std::string t = row.substr(row.find_first_not_of("\xC4"));
    titles.push_back(t.substr(0, t.find('\xC4')));
  }
  EXPECT_NE(std::find(titles.begin(), titles.end(), root_ + "sub/"), titles.end());
  EXPECT_NE(std::find(titles.begin(), titles.end(), root_ + "home/"), titles.end());
  EXPECT_EQ(titles.back(), "/");
  EXPECT_EQ(g.files.DialogDir, "/");
  EXPECT_EQ(g.core.KeyCode, key::Esc);
  ExpectClosed(0);
}

TEST_F(FileDialogTest, PlaceKeys) {
  // Left and Right wrap round the places; ~ selects the home place.
  Keys({key::Tab, key::Left, key::Right, '~', key::Enter, key::Down, key::Esc});
  Run(DialogPurpose::OpenTop);
  ASSERT_EQ(pages.size(), 7u);
  const int highlight = paneText_, frame = g.screen.FrameAttr;
  EXPECT_EQ(Attr(pages[2], 4, 51), highlight); // Left from the first place: the last, "~"
  EXPECT_EQ(Attr(pages[3], 4, 44), highlight); // Right from the last: the first, "/"
  EXPECT_EQ(Attr(pages[3], 4, 51), frame);
  EXPECT_EQ(Attr(pages[4], 4, 51), highlight); // after "~"
  const test::Page& home = pages[6];
  EXPECT_EQ(Bytes(home, 3, 2, 2), "..");
  EXPECT_EQ(Bytes(home, 4, 2, 5), "h.txt");
  EXPECT_EQ(PathLine(home), root_ + "home/..");
  EXPECT_EQ(g.files.DialogDir, root_ + "home/");
}

TEST_F(FileDialogTest, HintClicksActAsTheirKeys) {
  // Enter on a.txt; Tab then Esc; Ctrl-F; F1 and a key; Esc.
  Down(AtxtIndex);
  Click(12, 65);
  Run(DialogPurpose::OpenTop);
  EXPECT_EQ(g.text.slot[0].FileName, root_ + "a.txt");
  EXPECT_EQ(g.core.KeyCode, key::Enter);

  Click(12, 47);
  Keys({key::Esc});
  Run(DialogPurpose::OpenTop);
  EXPECT_EQ(Attr(pages.back(), 4, 44), paneText_); // the places active
  EXPECT_EQ(g.core.KeyCode, key::Esc);

  Click(11, 65);
  Click(13, 47);
  Keys({'x', 'x'});
  Click(13, 65);
  Run(DialogPurpose::OpenTop);
  ASSERT_EQ(pages.size(), 5u); // three presses and two keys
  EXPECT_EQ(Bytes(pages[1], 1, 34, 19), "Select BOTTOM file.");
  EXPECT_EQ(Bytes(pages[2], 7, 15, 11), " FILE AREA ");
  EXPECT_EQ(g.core.KeyCode, key::Esc);
  ExpectClosed(1);

  // Without TOP and BOTTOM the Ctrl-F hint is blank and does nothing.
  Click(11, 65);
  Keys({key::Esc});
  Run(DialogPurpose::RestoreSetup);
  EXPECT_EQ(pages.back().bytes[1], pages[0].bytes[1]);
  ExpectClosed(ListSlot);
}

TEST_F(FileDialogTest, AClickOnTheTextLinePutsTheCursorThere) {
  Click(16, 10);
  Type("Z");
  Keys({key::Esc});
  Run(DialogPurpose::OpenTop);
  std::string expected = root_ + "..";
  expected.insert(8, "Z");
  EXPECT_EQ(PathLine(pages.back()), expected);
  EXPECT_EQ(Attr(pages.back(), 16, 2), paneText_);
  EXPECT_EQ(Attr(pages.back(), 3, 2), g.screen.FrameAttr);
  ExpectClosed(0);
}

class ManyFilesTest : public FileDialogTest {
 protected:
  void SetUp() override {
    FileDialogTest::SetUp();
    fs::create_directory(root_ + "many");
    for (int i = 0; i < 30; ++i) tmp_.Write("many/f" + std::string(i < 10 ? "0" : "") + std::to_string(i), "x");
    g.files.DialogDir = root_ + "many/"; // listed: "..", f00 ... f29
  }
  // The list's first row and the thumb's row on a page.
  static std::string TopEntry(const test::Page& p) {
    std::string s = Bytes(p, 3, 2, 3);
    return s.substr(0, s.find('\0'));
  }
  static int Thumb(const test::Page& p) {
    for (int row = 3; row <= 13; ++row) {
      if (Bytes(p, row, 41, 1) == " ") return row;
    }
    return 0;
  }
};

TEST_F(ManyFilesTest, ThumbAndPageClicks) {
  // PgDn, then Up to an entry whose thumb sits on row 3 while the list is
  // scrolled; a click on that thumb pages up. A long press below the thumb
  // pages down once.
  Keys({key::PgDn});
  for (int i = 0; i < 8; ++i) Keys({key::Up});
  con.WhenIdle().Press(3, 41).WaitTicks(3).Release(3, 41);
  con.WhenIdle().Press(10, 41).WaitTicks(40).Release(10, 41);
  Keys({key::End, key::Home, key::Esc});
  Run(DialogPurpose::OpenTop);
  ASSERT_EQ(pages.size(), 14u);
  EXPECT_EQ(TopEntry(pages[1]), "f09"); // after PgDn: the view starts at entry 10
  EXPECT_EQ(Thumb(pages[1]), 6);
  const test::Page& beforeThumbClick = pages[9];
  EXPECT_EQ(TopEntry(beforeThumbClick), "f01");
  EXPECT_EQ(Thumb(beforeThumbClick), 3);
  const test::Page& afterThumbClick = pages[10];
  EXPECT_EQ(TopEntry(afterThumbClick), "..");
  const test::Page& afterLongPress = pages[11];
  EXPECT_EQ(TopEntry(afterLongPress), "f09");
  EXPECT_EQ(PathLine(pages[11]), root_ + "many/f09");
  // End highlights the last entry, Home the first.
  EXPECT_EQ(PathLine(pages[12]), root_ + "many/f29");
  EXPECT_EQ(Thumb(pages[12]), 12);
  EXPECT_EQ(TopEntry(pages[13]), "..");
  EXPECT_EQ(g.core.KeyCode, key::Esc);
  ExpectClosed(0);
}

TEST_F(ManyFilesTest, AClickMovesTheHighlight) {
  Click(7, 20);
  Keys({key::Enter});
  Run(DialogPurpose::AppendToFile);
  EXPECT_EQ(g.text.slot[ListSlot].FileName, root_ + "many/f03");
  EXPECT_EQ(g.text.slot[ListSlot].FileLength, 1);
  EXPECT_EQ(g.core.KeyCode, key::Enter);
  ExpectClosed(ListSlot);
}

TEST_F(FileDialogTest, HelpPages) {
  Keys({key::F1, 'x', 'x', key::Tab, key::Tab, key::End, '?', 'x', 'x', key::Esc});
  Run(DialogPurpose::OpenTop);
  ASSERT_EQ(pages.size(), 10u);
  const int highlight = paneText_;
  EXPECT_EQ(Bytes(pages[1], 7, 15, 11), " FILE AREA ");
  EXPECT_EQ(Bytes(pages[1], 7, 55, 12), " DRIVE AREA ");
  EXPECT_EQ(Bytes(pages[1], 11, 21, 41), GetMessage(203));
  EXPECT_EQ(Bytes(pages[1], 16, 33, 17), " TEXT ENTRY AREA ");
  EXPECT_EQ(Attr(pages[1], 7, 15), highlight);
  EXPECT_EQ(Bytes(pages[2], 6, 3, 35), GetMessage(208));
  EXPECT_EQ(Bytes(pages[2], 6, 48, 27), GetMessage(213));
  EXPECT_EQ(Bytes(pages[2], 12, 21, 43), GetMessage(217));
  EXPECT_EQ(Bytes(pages[2], 17, 22, 40), GetMessage(221));
  // Back in the dialog with its rows as they were.
  EXPECT_EQ(pages[3].bytes, pages[0].bytes);
  // "?" in the text area shows the pages, then goes into the path text.
  EXPECT_EQ(Bytes(pages[7], 7, 15, 11), " FILE AREA ");
  EXPECT_EQ(PathLine(pages[9]), root_ + "..?");
  EXPECT_EQ(g.files.ListPattern, "..?");
  ExpectClosed(0);
}

TEST_F(FileDialogTest, ADirectoryThatCannotBeEnteredGivesTheErrorBox) {
  struct Case {
    int answer;
    int key;
  } cases[] = {{key::Enter, key::Esc}, {key::Esc, key::Esc}};
  for (const Case& c : cases) {
    fs::create_directory(root_ + "sub");
    g.files = FileDialogState{};
    Down(SubIndex);
    Keys({key::Enter, c.answer});
    if (c.answer == key::Enter) Keys({key::Esc});
    changeBeforeKey = key::Enter;
    change = [this] { fs::remove_all(root_ + "sub"); };
    Run(DialogPurpose::OpenTop);
    const test::Page& box = pages[static_cast<size_t>(SubIndex) + 1];
    EXPECT_EQ(Bytes(box, 10, 22, 14), "Path not found");
    EXPECT_EQ(g.core.KeyCode, c.key);
    EXPECT_TRUE(g.text.slot[0].FileName.empty());
    if (c.answer == key::Enter) {
      // A fresh list, without the directory.
      EXPECT_EQ(Bytes(pages.back(), 5, 2, 4), ".hid");
    }
    EXPECT_EQ(g.files.DialogDir, root_);
    ExpectClosed(0);
  }
}

TEST_F(FileDialogTest, ADirectoryThatCannotBeReadIsNotEntered) {
  fs::create_directory(root_ + "locked");
  fs::permissions(root_ + "locked", fs::perms::owner_exec);
  plat::DirectoryReader probe;
  if (probe.Open(root_ + "locked") == plat::ErrNone) {
    fs::permissions(root_ + "locked", fs::perms::owner_all);
    GTEST_SKIP() << "permission bits do not apply to this user";
  }
  Down(2); // "..", home, locked
  Keys({key::Enter, key::Enter, key::Esc});
  Run(DialogPurpose::OpenTop);
  fs::permissions(root_ + "locked", fs::perms::owner_all);
  EXPECT_EQ(Bytes(pages[3], 10, 22, 13), "Access denied");
  EXPECT_EQ(g.files.DialogDir, root_);
  ExpectClosed(0);
}

TEST_F(FileDialogTest, NamesThatCannotBeOpened) {
  ASSERT_EQ(::mkfifo((root_ + "pipe").c_str(), 0600), 0);
  fs::create_symlink(root_ + "nowhere", root_ + "dangling");
  struct Case {
    const char* typed; // in the text area
    const char* error;
    int answer;
  } cases[] = {
      {"pipe", "Access denied", key::Enter},
      {"dangling", "File not found", key::Esc},
      {"a.txt/x", "Path not found", key::Enter},
      {"/no/such/dir/x.txt", "Path not found", key::Esc},
  };
  for (const Case& c : cases) {
    g.files = FileDialogState{};
    Keys({key::Tab, key::Tab});
    ClearPath(root_.size() + 2);
    Type(c.typed);
    Keys({key::Enter, c.answer});
    if (c.answer == key::Enter) Keys({key::Esc});
    Run(DialogPurpose::RestoreSetup);
    const size_t boxPage = 2 + root_.size() + 2 + std::string_view(c.typed).size() + 1;
    ASSERT_GT(pages.size(), boxPage) << c.typed;
    EXPECT_EQ(Bytes(pages[boxPage], 10, 22, static_cast<int>(std::string_view(c.error).size())), c.error)
        << c.typed;
    EXPECT_EQ(g.core.KeyCode, key::Esc) << c.typed;
    EXPECT_TRUE(g.text.slot[ListSlot].FileName.empty()) << c.typed;
    if (c.answer == key::Enter) {
      // Enter returned to a fresh list; the text area is still the active one.
      EXPECT_EQ(Bytes(pages.back(), 3, 2, 2), "..") << c.typed;
      EXPECT_EQ(PathLine(pages.back()), root_ + "..") << c.typed;
      EXPECT_EQ(Attr(pages.back(), 16, 2), paneText_) << c.typed;
    }
    ExpectClosed(ListSlot);
  }
}

TEST_F(FileDialogTest, LongNamesBlanksAndUtf8) {
  const std::string deep = root_ + "a directory with a rather long name, for the path line/";
  fs::create_directory(deep);
  const std::string longName = "a long file name with blanks and more.txt";
  const std::string utf8 = "caf\xc3\xa9.txt";
  tmp_.Write(deep.substr(root_.size()) + longName, "long");
  tmp_.Write(deep.substr(root_.size()) + utf8, "utf");
  ASSERT_GT(deep.size() + longName.size(), 77u);
  g.files.DialogDir = deep;
  // ".." , the long name, the UTF-8 name.
  Keys({key::Down, key::Down, key::Tab, key::Tab, key::Home, key::Esc});
  Run(DialogPurpose::OpenTop);
  ASSERT_EQ(pages.size(), 6u);
  EXPECT_EQ(Bytes(pages[1], 4, 2, 12), "a long file~");
  EXPECT_EQ(Bytes(pages[1], 5, 2, 9), utf8);
  // The path line shows the end of a path longer than itself.
  const std::string longPath = deep + longName;
  EXPECT_EQ(Bytes(pages[1], 16, 2, 77), longPath.substr(longPath.size() - 77));
  // The directory title is shortened.
  const std::string title = deep.substr(0, 3) + "..";
  EXPECT_NE(pages[1].bytes[2].find(title + "/"), std::string::npos);
  // In the text area the cursor follows: Home shows the start.
  EXPECT_EQ(Bytes(pages[5], 16, 2, 77), (deep + utf8).substr(0, 77));
  ExpectClosed(0);

  g.files.DialogDir = deep;
  Keys({key::Down, key::Enter});
  Run(DialogPurpose::OpenTop);
  EXPECT_EQ(g.text.slot[0].FileName, longPath);
  EXPECT_EQ(g.text.slot[0].DisplayName, DisplayName(longName));
  EXPECT_EQ(g.text.slot[0].FileLength, 4);

  g.files.DialogDir = deep;
  Keys({key::Down, key::Down, key::Enter});
  Run(DialogPurpose::OpenBottom);
  EXPECT_EQ(g.text.slot[1].FileName, deep + utf8);
  EXPECT_EQ(g.text.slot[1].FileLength, 3);
}

// A typed path that names no file is rebuilt as the directory and "..":
// the line then shows the new text's end, not the old view.
TEST_F(FileDialogTest, ARebuiltLongPathShowsItsEnd) {
  const std::string deep = root_ + "a directory with a rather long name, for the path line, and longer still/";
  fs::create_directory(deep);
  ASSERT_GT(deep.size(), 77u + 12u);
  g.files.DialogDir = deep;
  Keys({key::Tab, key::Tab});
  ClearPath(12); // deep + ".." loses its last 12 characters: no such file
  Keys({key::Enter, key::Enter, key::Esc});
  Run(DialogPurpose::OpenTop);
  ASSERT_GE(pages.size(), 3u);
  EXPECT_TRUE(std::any_of(pages.begin(), pages.end(),
                          [](const test::Page& p) { return Bytes(p, 10, 22, 14) == "File not found"; }));
  const std::string rebuilt = deep + "..";
  EXPECT_EQ(Bytes(pages.back(), 16, 2, 77), rebuilt.substr(rebuilt.size() - 77));
  ExpectClosed(0);
}

TEST_F(FileDialogTest, TypedNameWithABlankAndHome) {
  Keys({key::Tab, key::Tab});
  ClearPath(root_.size() + 2);
  Type("~/my file.txt");
  Keys({key::Enter, 'Y'});
  Run(DialogPurpose::SaveSetup);
  EXPECT_EQ(g.core.KeyCode, 'Y');
  EXPECT_EQ(g.text.slot[ListSlot].FileName, root_ + "home/my file.txt");
  EXPECT_TRUE(fs::exists(root_ + "home/my file.txt"));
  ExpectClosed(ListSlot);
}

TEST_F(FileDialogTest, ADialogDirThatIsGoneFallsBackToTheStartUpDirectory) {
  g.files.DialogDir = root_ + "gone/";
  Keys({key::Enter, key::Esc});
  Run(DialogPurpose::OpenTop);
  ASSERT_EQ(pages.size(), 2u);
  // Taken for a file name, which cannot be opened either.
  EXPECT_EQ(Bytes(pages[0], 10, 22, 14), "File not found");
  EXPECT_EQ(Bytes(pages[1], 3, 2, 2), "..");
  EXPECT_EQ(g.files.DialogDir, root_);
  ExpectClosed(0);
}

} // namespace
} // namespace dv
