// The command table: every command of the main screen is one row, found by
// its key or by its menu item, with the conditions it runs under.
#pragma once

#include <array>
#include <string_view>

namespace dv {

// What the main loop does after a command.
enum class Next { Continue, Leave };

namespace cmd {
constexpr unsigned SplitViewOnly = 1u << 0; // does nothing in the full view
constexpr unsigned BothWithShift = 1u << 1; // with Shift held, acts on the other file too
constexpr unsigned NotInEdit = 1u << 2;     // not available while quick edit runs
constexpr unsigned Leaves = 1u << 3;        // the main loop returns after it
} // namespace cmd

struct Command {
  std::string_view name;
  std::array<int, 3> keys{}; // the key codes that run it; 0 is no key
  int menu = 0;              // the menu kind that lists it (menu::File ...), 0 for none
  int item = -1;             // its index in that menu
  void (*run)() = nullptr;   // nullptr: a command still to come, which does nothing
  void (*runOn)(int slot) = nullptr; // a command on one file: run on the ACTIVE one (BothWithShift rows)
  unsigned when = 0;         // cmd:: conditions
  std::string_view then;     // the row that runs after this one (Align's "Compare"); empty for none
  int opens = 0;             // the submenu it shows (menu::Print ...); the item chosen there runs next
};

// The row a key or a menu item runs, or nullptr.
const Command* CommandForKey(int key);
const Command* CommandForItem(int menuKind, int item);
const Command* CommandNamed(std::string_view name);

// Runs a row under its conditions, then what the row says follows it.
Next RunCommand(const Command& command);
// Runs the command of a key; an extended key no row claims moves the ACTIVE
// pane (with Shift both panes).
Next Dispatch(int key);
// Runs the command of a menu's item; nothing for a result that is no item.
Next ChooseMenuItem(int menuKind, int item);

} // namespace dv
