// The pull-down menus through the headless console: what they show, keys,
// hot letters, the mouse, and the screen, ACTIVE file and colours restored.
#include "app/menus.h"
#include "screen/frame.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/startup.h"
#include "screen/mouse.h"
#include "screen/screen.h"
#include "text/status.h"
#include "text/text_support.h"

namespace dv::test {
namespace {

// Checks pull-down menus by queueing keys and mouse events on a headless console, running a menu
// over two open files and comparing the result with what was there before. The fixture draws the
// screen once per test and keeps its colours in this struct as the reference. Tests of a choice go
// through Run, which also proves that cells, active file and colours came back. Tests of a menu's
// looks go through OpenAndStop, which leaves the menu on the screen. Input must be queued before
// either call, because the menu loop runs inside it.
struct Scheme {
  int frame, paneText, cursorLine, menuTitle, hint;
  bool operator==(const Scheme&) const = default;
};

// Reads the attributes live from the global screen state, so a call after a menu shows whether the
// menu left one of them changed.
Scheme CurrentScheme() {
  const auto& s = g.screen;
  return {s.FrameAttr, s.PaneTextAttr, s.CursorLineAttr, s.MenuTitleAttr, s.HintAttr};
}

class MenuTest : public TextTest {
 protected:
  // The table test on drawing also calls this directly to start again from a screen without a
  // menu.
  void SetUp() override {
    TextTest::SetUp();
    g.input.MousePresent = true;
    std::string text;
    for (int i = 0; i < 30; ++i) text += "line " + std::to_string(i) + " of the file under the menus\n";
    Open(0, "top.txt", text);
    Open(1, "bottom.txt", text);
    DrawFrame();
    ShowAllOnOff();
    StatusRefresh(); // BOTTOM ACTIVE, both markers blinking
    // Taken last, once the screen is complete; later checks compare cell attributes and the
    // restored state with this copy.
    scheme = CurrentScheme();
  }
  // Copies the screen row by row, with rows and columns counted from 1, so two results can be
  // compared cell for cell.
  std::vector<plat::Cell> Grid() const {
    std::vector<plat::Cell> cells;
    for (int row = 1; row <= plat::ScreenRows; ++row) {
      for (int col = 1; col <= plat::ScreenCols; ++col) cells.push_back(con.ReadCell(row, col));
    }
    return cells;
  }
  // Runs the menu kindKey names with the script already queued and checks
  // that it leaves everything as it found it.
  int Run(int kindKey) {
    const std::vector<plat::Cell> before = Grid();
    const MenuChoice choice = RunMenu(kindKey);
    EXPECT_TRUE(Grid() == before) << "the screen is not as before";
    EXPECT_EQ(g.core.ActiveFile, 1);
    EXPECT_TRUE(CurrentScheme() == scheme) << "the colours are not as before";
    // The item is the return value, so the key goes into the fixture for tests that also check how
    // the menu was left.
    endKey = choice.key;
    return choice.item;
  }
  // Opens the menu and lets the script run out while it waits, so that the
  // open menu can be looked at.
  void OpenAndStop(int kindKey) {
    // A menu with no input left would wait for ever; the limit makes the console throw instead.
    // The exception leaves RunMenu before it can put the screen back, which is why the menu can
    // still be read afterwards.
    con.idleLimit = 50;
    EXPECT_THROW(RunMenu(kindKey), plat::ScriptExhausted);
  }
  Scheme scheme;
  int endKey = 0; // the key that ended the last menu Run showed
};

TEST_F(MenuTest, EachMenuIsDrawnInItsBoxWithTheFirstItemHighlighted) {
  struct Case {
    // First and last column of the item text, borders not included: 2 to 16 is 15 cells, the
    // length of each File item with its padding.
    int kindKey, left, right;
    std::vector<std::string> items;
  } cases[] = {
      {'f', 2, 16, {" Open file     ", " Print     F10 ", " Restore setup ", " Save setup    ", " Dos shell     ",
                    " deLete file   ", " Edit          ", " eXit          "}},
      {'o', 9, 25, {" Whitespace   F2 ", " strip High   F3 ", " Goto            ", " Find         F9 ",
                    " Ignore case  F4 ", " Skip         F5 ", " Black/white     ", " sound Off       ",
                    " View all     V  "}},
      {'g', 9, 22, {" Previous  F6 ", " Last      F7 ", " Gotobyte  F8 "}},
      {'p', 2, 21, {" Begin block ctrl-B ", " End block   ctrl-E ", " to Printer         ",
                    " to Disk            ", " Append             "}},
  };
  for (const Case& c : cases) {
    // The menu of the case before is still on the screen after its exception, so each case needs a
    // fresh one.
    SetUp();
    OpenAndStop(c.kindKey);
    // Items start in row 3, under the top border in row 2. The File menu's 8 items end in row 10,
    // which puts its lower corners in row 11.
    const int bottom = 3 + static_cast<int>(c.items.size()) - 1;
    EXPECT_EQ(con.ReadCell(2, c.left - 1).ch, 0xDA) << c.kindKey;
    EXPECT_EQ(con.ReadCell(2, c.right + 1).ch, 0xBF) << c.kindKey;
    EXPECT_EQ(con.ReadCell(bottom + 1, c.left - 1).ch, 0xC0) << c.kindKey;
    EXPECT_EQ(con.ReadCell(bottom + 1, c.right + 1).ch, 0xD9) << c.kindKey;
    for (size_t i = 0; i < c.items.size(); ++i) {
      const int row = 3 + static_cast<int>(i);
      EXPECT_EQ(con.Text(row, c.left, c.right - c.left + 1), c.items[i]) << c.kindKey << " item " << i;
      EXPECT_EQ(con.ReadCell(row, c.left - 1).ch, 0xB3);
      // Only the first item has the highlight's colours when a menu opens; the first cell is a
      // blank, so no hot letter disturbs the check.
      EXPECT_EQ(con.AttrAt(row, c.left), i == 0 ? scheme.paneText : scheme.frame) << c.kindKey << " item " << i;
    }
    EXPECT_EQ(g.core.ActiveFile, 1); // the menu shows its items in the ListSlot without making it ACTIVE
    EXPECT_FALSE(con.CursorVisible());
  }
}

TEST_F(MenuTest, HotLettersAreHighlightedButNotTheKeyHints) {
  con.Key(key::Down);
  OpenAndStop('f');
  // Item 0, no longer current: its capital in HintAttr, the rest in the frame colours.
  EXPECT_EQ(con.AttrAt(3, 3), scheme.hint);   // O
  EXPECT_EQ(con.AttrAt(3, 4), scheme.frame);  // p
  // Item 1 is current: plain file-text colours, no hot letter.
  EXPECT_EQ(con.AttrAt(4, 3), scheme.paneText); // P
  // Column 13 is the F of F10: the highlight covers the key hint as well.
  EXPECT_EQ(con.AttrAt(4, 13), scheme.paneText);
  // Item 2: R highlighted, but not the capitals of a key hint.
  EXPECT_EQ(con.AttrAt(5, 3), scheme.hint);
  EXPECT_EQ(con.AttrAt(8, 5), scheme.hint);   // the L of deLete
  EXPECT_EQ(con.AttrAt(8, 3), scheme.frame);  // d
}

// The Options items start in column 9, so the H of strip High is in column 16 and its F3 in column
// 23.
TEST_F(MenuTest, KeyHintCapitalsStayInFrameColours) {
  OpenAndStop('o');
  EXPECT_EQ(con.ReadCell(4, 23).ch, 'F');     // F3 of strip High
  EXPECT_EQ(con.AttrAt(4, 23), scheme.frame);
  EXPECT_EQ(con.AttrAt(4, 16), scheme.hint);  // its H
  EXPECT_EQ(con.ReadCell(11, 23).ch, 'V');
  EXPECT_EQ(con.AttrAt(11, 23), scheme.frame);
  // View all has a V twice in this row: the one in the name is hot, the one in the hint is not.
  EXPECT_EQ(con.AttrAt(11, 10), scheme.hint);
}

TEST_F(MenuTest, TheOptionsMenuNamesTheStateItSwitchesTo) {
  struct Case {
    bool blackAndWhite;
    int sound;
    bool fullView;
    const char *colour, *sound_, *view;
  } cases[] = {{false, 1, false, " Black/white     ", " sound Off       ", " View all     V  "},
               {true, 0, true, " Color           ", " sound On        ", " View split   V  "}};
  for (const Case& c : cases) {
    g.screen.BlackAndWhite = c.blackAndWhite;
    g.screen.SoundOn = c.sound;
    g.screen.FullView = c.fullView;
    const std::vector<std::string> items = MenuItems(menu::Options);
    // Must stop the test on failure, since the lines below index the list.
    ASSERT_EQ(items.size(), 9u);
    EXPECT_EQ(items[menu::ColourItem], c.colour);
    EXPECT_EQ(items[menu::SoundItem], c.sound_);
    EXPECT_EQ(items[menu::ViewItem], c.view);
  }
  // A key that names no menu gives an empty list.
  EXPECT_TRUE(MenuItems('x').empty());
}

TEST_F(MenuTest, KeysChooseMoveWrapAndLeave) {
  struct Case {
    int kindKey;
    std::vector<int> keys;
    // Left and Right both give OtherMenu, so only the key tells the caller which way to go. A hot
    // letter comes back as it was typed, in either case.
    int result, endKey;
  } cases[] = {
      {'f', {key::Up, key::Enter}, menu::ExitProgram, key::Enter},
      {'F', {key::Down, key::Down, key::Enter}, menu::RestoreSetup, key::Enter},
      {'f', {key::Down, key::Down, key::Down, key::Down, key::Down, key::Down, key::Down, key::Down, key::Enter},
       menu::OpenFile, key::Enter},
      {key::AltF, {'x'}, menu::ExitProgram, 'x'},
      {'f', {'L'}, menu::DeleteFile, 'L'},
      {'f', {'z', '1', 'e'}, menu::EditFile, 'e'},
      {'f', {'z', '1', key::F3, key::Enter}, menu::OpenFile, key::Enter},
      {'f', {key::Left}, menu::OtherMenu, key::Left},
      {'F', {key::Right}, menu::OtherMenu, key::Right},
      {'f', {key::Down, key::Esc}, menu::Cancelled, key::Esc},
      {'o', {'s'}, menu::Skip, 's'},
      {'o', {'o'}, menu::SoundItem, 'o'},
      {'O', {'F'}, menu::Find, 'F'},
      {key::AltO, {'f'}, menu::Find, 'f'},
      {'o', {'h'}, menu::StripHigh, 'h'},
      {'o', {'b'}, menu::ColourItem, 'b'},
      {'o', {'v'}, menu::ViewItem, 'v'},
      {'o', {key::Up, key::Enter}, menu::ViewItem, key::Enter},
      {'g', {'l'}, menu::Last, 'l'},
      {'G', {'f', key::Up, key::Enter}, menu::GotoByte, key::Enter},
      {'p', {'e'}, menu::EndBlock, 'e'},
      {'P', {'a'}, menu::Append, 'a'},
      {'p', {'c', 'b'}, menu::BeginBlock, 'b'},
      {'p', {'d'}, menu::ToDisk, 'd'},
  };
  // Cases share one screen without a new SetUp, as Run has checked that the menu before left
  // nothing behind.
  for (const Case& c : cases) {
    for (int k : c.keys) con.Key(k);
    EXPECT_EQ(Run(c.kindKey), c.result) << "menu " << c.kindKey << ", first key " << c.keys.front();
    EXPECT_EQ(endKey, c.endKey) << "menu " << c.kindKey << ", first key " << c.keys.front();
    // Proves that ignored keys were taken too: in z, 1, e the first two do nothing and e chooses
    // Edit.
    EXPECT_TRUE(con.ScriptDone());
  }
}

// The place of the release decides, not that of the press. Item i is in row 3 + i, so a release in
// row 6 of the File menu takes item 3, Save setup; in the three-item Goto menu row 6 is the border
// and cancels.
TEST_F(MenuTest, TheMouseChoosesByReleaseAndCancelsOutside) {
  using Script = std::function<void(plat::HeadlessConsole&)>;
  struct Case {
    const char* what;
    int kindKey;
    Script script;
    // A mouse choice is reported with Enter and a cancel with Esc, as if done by key.
    int result, endKey;
  } cases[] = {
      {"drag and release", 'f',
       [](auto& c) { c.Press(3, 5).WaitTicks(2).MoveTo(4, 5).WaitTicks(2).MoveTo(6, 5).WaitTicks(2).Release(6, 5); },
       menu::SaveSetup, key::Enter},
      {"click on an item", 'f', [](auto& c) { c.Press(7, 12).WaitTicks(3).Release(7, 12); }, menu::DosShell,
       key::Enter},
      {"quick click on an item", 'o', [](auto& c) { c.WaitTicks(3).Press(11, 20).Release(11, 20); }, menu::ViewItem, key::Enter},
      {"drag out and release", 'f',
       [](auto& c) { c.Press(4, 5).WaitTicks(2).MoveTo(6, 5).WaitTicks(2).MoveTo(20, 40).WaitTicks(2).Release(20, 40); },
       menu::Cancelled, key::Esc},
      {"click outside", 'p', [](auto& c) { c.Press(20, 40).WaitTicks(3).Release(20, 40); }, menu::Cancelled, key::Esc},
      {"quick click outside", 'p', [](auto& c) { c.WaitTicks(3).Press(20, 40).Release(20, 40); }, menu::Cancelled, key::Esc},
      {"click on the border", 'g', [](auto& c) { c.Press(6, 12).WaitTicks(3).Release(6, 12); }, menu::Cancelled,
       key::Esc},
      {"drag from outside into the menu", 'o',
       [](auto& c) { c.Press(20, 40).WaitTicks(2).MoveTo(5, 12).WaitTicks(2).Release(5, 12); }, menu::GotoMenu,
       key::Enter},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.script(con);
    EXPECT_EQ(Run(c.kindKey), c.result) << c.what;
    EXPECT_EQ(endKey, c.endKey) << c.what;
    EXPECT_TRUE(con.ScriptDone()) << c.what;
  }
}

TEST_F(MenuTest, TheWheelOverTheMenuMovesTheHighlight) {
  struct Case {
    // Positive notches move down. Two from item 0 reach item 2, Restore setup; the pointer resting
    // on item 1 does not count.
    int row, col, notches, result;
  } cases[] = {
      {4, 8, 2, menu::RestoreSetup},
      {4, 8, -1, menu::ExitProgram}, // round the top end as Up does
      {20, 40, 3, menu::OpenFile},   // not over the menu: nothing
  };
  for (const Case& c : cases) {
    // Enter turns the highlight, which cannot be read from the result, into a chosen item.
    con.WaitTicks(2).Wheel(c.row, c.col, c.notches).WaitTicks(5).Key(key::Enter);
    EXPECT_EQ(Run('f'), c.result) << c.row << "/" << c.notches;
  }
}

TEST_F(MenuTest, TheClickThatOpenedTheMenuChoosesNothing) {
  // Pressed on "File", released there: the menu stays open for the keys.
  con.Press(1, 4);
  // Takes the press before the menu starts, so the menu opens with the button already down.
  MouseGetCell();
  con.WaitTicks(3).Release(1, 4).WaitTicks(2).Key(key::Down).Key(key::Enter);
  EXPECT_EQ(Run('F'), menu::PrintFile);

  // Pressed on "Options", dragged down into the menu and released on an item.
  con.Press(1, 10);
  MouseGetCell();
  // Row 6 is item 3 of Options, Find. The button may have gone down before the menu opened; the
  // release on an item still chooses it.
  con.MoveTo(2, 10).WaitTicks(2).MoveTo(6, 10).WaitTicks(3).Release(6, 10);
  EXPECT_EQ(Run('O'), menu::Find);
  EXPECT_EQ(endKey, key::Enter);

  // Pressed on "File" and never released: the keys still work.
  con.Press(1, 4);
  MouseGetCell();
  con.WaitTicks(3).Key(key::Down).Key(key::Enter);
  EXPECT_EQ(Run('F'), menu::PrintFile);
}

TEST_F(MenuTest, WithoutAMouseOnlyKeysWork) {
  g.input.MousePresent = false;
  // With a mouse, this click in row 5 would choose Restore setup. Getting Dos shell shows that it
  // was passed over and d was read.
  con.Press(5, 5).Release(5, 5).Key('d');
  EXPECT_EQ(Run('f'), menu::DosShell);
}

} // namespace
} // namespace dv::test
