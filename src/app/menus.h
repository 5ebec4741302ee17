// The four pull-down menus: File, Options, Goto and Print.
#pragma once

#include <string>
#include <vector>

namespace dv {

namespace menu {
// Menu kinds: the key that opens a menu, & 0xDF.
constexpr int File = 70, FileByAlt = 223, Options = 79, OptionsByAlt = 200, Goto = 71, Print = 80;
// Results that are no item.
constexpr int Cancelled = -1; // Esc, or a click outside the menu
constexpr int OtherMenu = -2; // Left or Right: the caller moves to the other title

// Item indexes, in the order the menus show them.
enum FileItem { OpenFile, PrintFile, RestoreSetup, SaveSetup, DosShell, DeleteFile, EditFile, ExitProgram };
enum OptionsItem { Whitespace, StripHigh, GotoMenu, Find, IgnoreCase, Skip, ColourItem, SoundItem, ViewItem };
enum GotoItem { Previous, Last, GotoByte };
enum PrintItem { BeginBlock, EndBlock, ToPrinter, ToDisk, Append };
} // namespace menu

// The item texts of a menu kind as they stand now (the Options menu names the
// colour scheme, sound and view it switches to); empty for an unknown kind.
std::vector<std::string> MenuItems(int kind);

// How a menu ended: the chosen item's index, menu::Cancelled or
// menu::OtherMenu, and the key that ended it (13 for Enter, a click or a
// release; the hot letter; 27; -75 or -77).
struct MenuChoice {
  int item = menu::Cancelled;
  int key = 0;
};

// Shows the menu that kindKey names and returns how it ended. The screen
// and the colour scheme are as before on return; ActiveFile is not touched.
MenuChoice RunMenu(int kindKey);

} // namespace dv
