// The menu bar: its selection on row 1, the menus it opens and the
// submenus reached from them. What an item does is its command's row.
#include "app/menubar.h"

#include "app/menus.h"
#include "base/layout.h"
#include "base/state.h"
#include "platform/console.h"
#include "screen/frame.h"
#include "screen/mouse.h"
#include "screen/screen.h"
#include "text/slots.h"

namespace dv {

namespace {

constexpr int FileTitleColumn = 3, OptionsTitleColumn = 9;

// Opens a menu of kind; PaneMode is Normal again afterwards.
int OpenMenu(int kind) {
  g.core.KeyCode = kind;
  const int result = RunMenu();
  g.screen.PaneMode = -1;
  return result;
}

// Opens a submenu and carries out the item chosen in it.
void RunSubmenu(int kind) {
  MouseHidePointer();
  const int item = OpenMenu(kind);
  ChooseMenuItem(kind, item);
  MouseShowPointer();
}

// Row 1 with the selected title highlighted.
void WriteBar(int selected) {
  const int title = g.screen.MenuTitleAttr;
  WriteMenuBar();
  SetCursor(1, FileTitleColumn);
  PutText(selected == menu::File ? "File" : "F", title);
  SetCursor(1, OptionsTitleColumn);
  PutText(selected == menu::File ? "O" : "Options", title);
}

bool IsFileMenuKey(int k) { return k == 'F' || k == 'f' || k == key::AltF; }
bool IsOptionsMenuKey(int k) { return k == 'O' || k == 'o' || k == key::AltO; }

// Waits on the bar for a title to open; Left and Right move the selection.
// keyInHand: KeyCode already holds the key to act on first.
void WaitOnBar(int& selected, bool keyInHand) {
  auto& c = g.core;
  do {
    if (!keyInHand) c.KeyCode = plat::Con().ReadKey();
    keyInHand = false;
    if (ButtonDownIn(layout::MenuBarRow, layout::FileTitleFirst, layout::MenuBarRow, layout::FileTitleLast)) {
      selected = c.KeyCode = menu::File;
    } else if (ButtonDownIn(layout::MenuBarRow, layout::OptionsTitleFirst, layout::MenuBarRow,
                        layout::OptionsTitleLast)) {
      selected = c.KeyCode = menu::Options;
    } else if (MouseGetCell().buttons != 0) {
      c.KeyCode = key::Esc;
    }
    if (c.KeyCode == key::Left || c.KeyCode == key::Right) {
      MouseHidePointer();
      selected = selected == menu::File ? menu::Options : menu::File;
      WriteBar(selected);
      c.KeyCode = 0;
      MouseShowPointer();
    }
    if (c.KeyCode == key::Down || c.KeyCode == key::Up) c.KeyCode = selected;
  } while (c.KeyCode == 0);
}

} // namespace

Next MenuBarMode() {
  auto& c = g.core;
  int& selected = g.loop.Selected;
  // A click on a title leaves its letter: the menu opens even when the
  // button is up again by now (a tap whose release came with the press).
  bool keyInHand = c.KeyCode == menu::File || c.KeyCode == menu::Options;
  WriteBar(selected = c.KeyCode == menu::Options ? menu::Options : menu::File);
  MouseShowPointer();
  // Later, a menu closed with Left or Right hands its key back to the bar.
  for (;;) {
    WaitOnBar(selected, keyInHand);
    WriteMenuBar();
    MouseHidePointer();
    const int opened = c.KeyCode;
    int kind = 0;
    if (IsFileMenuKey(opened)) kind = menu::File;
    if (IsOptionsMenuKey(opened)) kind = menu::Options;
    // Any other key closes the bar and is discarded, and so is the Alt that
    // came with it: the bar opens again only after Alt was let go.
    if (kind == 0) g.loop.AltSpent = true;
    const int result = kind != 0 ? OpenMenu(opened) : menu::Cancelled;
    if (result == menu::OtherMenu) {
      MouseShowPointer();
      keyInHand = true;
      continue;
    }
    Next next = Next::Continue;
    {
      const CommandFiles files;
      next = ChooseMenuItem(kind, result);
    }
    c.KeyCode = 0;
    MouseHidePointer();
    RepaintMenuBrackets();
    g.screen.PaneMode = -1;
    return next;
  }
}

void PrintMenu() { RunSubmenu(menu::Print); }

void GotoMenu() { RunSubmenu(menu::Goto); }

void ExitProgram() {
  MouseHidePointer();
  WriteMenuBar();
}

} // namespace dv
