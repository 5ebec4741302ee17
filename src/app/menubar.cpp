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
MenuChoice OpenMenu(int kind) {
  const MenuChoice choice = RunMenu(kind);
  g.screen.PaneMode = -1;
  return choice;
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

// Waits on the bar for a title to open and returns the key that opens it or
// closes the bar; Left and Right move the selection. keyInHand, when not 0,
// is the key to act on first.
int WaitOnBar(int& selected, int keyInHand) {
  int k = 0;
  do {
    k = keyInHand != 0 ? keyInHand : plat::Con().ReadKey();
    keyInHand = 0;
    if (ButtonDownIn(layout::MenuBarRow, layout::FileTitleFirst, layout::MenuBarRow, layout::FileTitleLast)) {
      selected = k = menu::File;
    } else if (ButtonDownIn(layout::MenuBarRow, layout::OptionsTitleFirst, layout::MenuBarRow,
                        layout::OptionsTitleLast)) {
      selected = k = menu::Options;
    } else if (MouseGetCell().buttons != 0) {
      k = key::Esc;
    }
    if (k == key::Left || k == key::Right) {
      MouseHidePointer();
      selected = selected == menu::File ? menu::Options : menu::File;
      WriteBar(selected);
      k = 0;
      MouseShowPointer();
    }
    if (k == key::Down || k == key::Up) k = selected;
  } while (k == 0);
  return k;
}

} // namespace

Next MenuBarMode(int titleKey) {
  int& selected = g.loop.Selected;
  // A click on a title hands its letter over: the menu opens even when the
  // button is up again by now (a tap whose release came with the press).
  // Later, a menu closed with Left or Right hands its key back to the bar.
  int keyInHand = titleKey == menu::File || titleKey == menu::Options ? titleKey : 0;
  WriteBar(selected = titleKey == menu::Options ? menu::Options : menu::File);
  MouseShowPointer();
  for (;;) {
    const int opened = WaitOnBar(selected, keyInHand);
    WriteMenuBar();
    MouseHidePointer();
    int kind = 0;
    if (IsFileMenuKey(opened)) kind = menu::File;
    if (IsOptionsMenuKey(opened)) kind = menu::Options;
    // Any other key closes the bar and is discarded, and so is the Alt that
    // came with it: the bar opens again only after Alt was let go.
    if (kind == 0) g.loop.AltSpent = true;
    const MenuChoice choice = kind != 0 ? OpenMenu(opened) : MenuChoice{};
    if (choice.item == menu::OtherMenu) {
      MouseShowPointer();
      keyInHand = choice.key;
      continue;
    }
    Next next = Next::Continue;
    {
      const CommandFiles files;
      next = ChooseMenuItem(kind, choice.item);
    }
    MouseHidePointer();
    RepaintMenuBrackets();
    g.screen.PaneMode = -1;
    return next;
  }
}

Next RunSubmenu(int kind) {
  MouseHidePointer();
  const Next next = ChooseMenuItem(kind, OpenMenu(kind).item);
  MouseShowPointer();
  return next;
}

void ExitProgram() {
  MouseHidePointer();
  WriteMenuBar();
}

} // namespace dv
