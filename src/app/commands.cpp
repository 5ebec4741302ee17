// The command table and the dispatch that every key and menu item goes through.
#include "app/commands.h"

#include <algorithm>

#include "app/menubar.h"
#include "app/menus.h"
#include "base/state.h"
#include "compare/align.h"
#include "compare/backinstep.h"
#include "compare/compare.h"
#include "compare/difflist.h"
#include "compare/history.h"
#include "compare/options.h"
#include "edit/quickedit.h"
#include "files/delete.h"
#include "files/openfile.h"
#include "print/blocks.h"
#include "print/print.h"
#include "screen/help.h"
#include "screen/ascii_chart.h"
#include "screen/screen.h"
#include "setup/setup.h"
#include "text/diffmarks.h"
#include "text/hexview.h"
#include "text/linetable.h"
#include "text/offsets.h"
#include "text/pane.h"
#include "text/status.h"
#include "text/utf8view.h"
#include "tools/shell.h"
#include "tools/find.h"
#include "tools/goto.h"
#include "tools/skip.h"

namespace dv {

namespace {

using namespace cmd;

// One row per command; a row without a body or a submenu does nothing for its
// keys and item.
constexpr Command Table[] = {
    {.name = "Begin block", .keys = {key::Ctrl('B')}, .menu = menu::Print, .item = menu::BeginBlock, .run = MarkBlockBegin},
    {.name = "End block", .keys = {key::Ctrl('E')}, .menu = menu::Print, .item = menu::EndBlock, .run = MarkBlockEnd},
    {.name = "Print to printer", .menu = menu::Print, .item = menu::ToPrinter, .run = PrintToPrinter},
    {.name = "Print to disk", .menu = menu::Print, .item = menu::ToDisk, .run = PrintToDisk},
    {.name = "Print append", .menu = menu::Print, .item = menu::Append, .run = PrintAppend},
    {.name = "Print menu", .keys = {key::F10}, .menu = menu::File, .item = menu::PrintFile, .when = NotInEdit,
     .opens = menu::Print},
    {.name = "Open file", .menu = menu::File, .item = menu::OpenFile, .run = OpenFileCommand, .when = NotInEdit},
    {.name = "Restore setup", .menu = menu::File, .item = menu::RestoreSetup, .run = RestoreSetup,
     .when = NotInEdit},
    {.name = "Save setup", .menu = menu::File, .item = menu::SaveSetup, .run = SaveSetup, .when = NotInEdit},
    {.name = "Dos shell", .menu = menu::File, .item = menu::DosShell, .run = DosShell, .when = NotInEdit},
    {.name = "deLete file", .menu = menu::File, .item = menu::DeleteFile, .run = DeleteActiveFile,
     .when = NotInEdit},
    {.name = "Edit", .menu = menu::File, .item = menu::EditFile, .run = QuickEditCommand, .when = NotInEdit},
    {.name = "eXit", .menu = menu::File, .item = menu::ExitProgram, .run = ExitProgram, .when = Leaves},
    {.name = "Whitespace", .keys = {key::F2}, .menu = menu::Options, .item = menu::Whitespace,
     .run = ToggleWhitespace},
    {.name = "strip High", .keys = {key::F3}, .menu = menu::Options, .item = menu::StripHigh,
     .run = ReloadForStripHigh},
    {.name = "Goto menu", .menu = menu::Options, .item = menu::GotoMenu, .when = NotInEdit, .opens = menu::Goto},
    {.name = "Find", .keys = {key::F9}, .menu = menu::Options, .item = menu::Find, .run = Find},
    {.name = "Find again", .keys = {key::Ctrl('L')}, .run = FindAgain, .when = NotInEdit},
    {.name = "Ignore case", .keys = {key::F4}, .menu = menu::Options, .item = menu::IgnoreCase,
     .run = ToggleIgnoreCase},
    {.name = "Skip list", .keys = {key::F5}, .menu = menu::Options, .item = menu::Skip, .run = SkipListDialog,
     .when = NotInEdit},
    {.name = "Colour scheme", .menu = menu::Options, .item = menu::ColourItem, .run = ToggleColourScheme},
    {.name = "Sound", .menu = menu::Options, .item = menu::SoundItem, .run = ToggleSound},
    {.name = "View", .keys = {'V', 'v'}, .menu = menu::Options, .item = menu::ViewItem, .run = ToggleView},
    {.name = "Goto previous", .keys = {key::F6}, .menu = menu::Goto, .item = menu::Previous, .run = GotoPrevious,
     .when = NotInEdit},
    {.name = "Goto last", .keys = {key::F7}, .menu = menu::Goto, .item = menu::Last, .run = GotoLastDiff,
     .when = NotInEdit},
    {.name = "Goto byte", .keys = {key::F8}, .menu = menu::Goto, .item = menu::GotoByte, .run = GotoByte,
     .when = NotInEdit},
    {.name = "Help", .keys = {key::F1, '?'}, .run = HelpCommand},
    {.name = "ASCII chart", .keys = {key::Ctrl('V')}, .run = AsciiChartCommand},
    {.name = "Full names", .keys = {'F', 'f'}, .run = ShowFullNames, .when = SplitViewOnly},
    {.name = "Align", .keys = {'A', 'a'}, .run = AlignCommand, .when = NotInEdit,
     .then = "Compare"},
    {.name = "First byte", .keys = {key::CtrlHome}, .runOn = GoToFirstByte, .when = BothWithShift},
    {.name = "Last byte", .keys = {key::CtrlEnd}, .runOn = GoToLastByte, .when = BothWithShift},
    {.name = "Switch file", .keys = {key::Enter, key::Tab}, .run = SwitchActiveFile, .when = NotInEdit},
    {.name = "Compare", .keys = {'C', 'c', key::Space}, .run = CompareCommand, .when = NotInEdit},
    {.name = "Difference marks", .keys = {'D', 'd'}, .run = ToggleDifferenceMarks, .when = NotInEdit},
    {.name = "Back in step", .keys = {'R', 'r'}, .run = BackInStep, .when = NotInEdit},
    {.name = "Difference list", .keys = {'L', 'l'}, .run = DifferenceList, .when = NotInEdit},
    {.name = "UTF-8 view", .keys = {'U', 'u'}, .run = ToggleUtf8View, .when = NotInEdit},
    {.name = "Hex view", .keys = {'X', 'x'}, .run = ToggleHexView, .when = NotInEdit},
    {.name = "Quit", .keys = {key::Esc}, .when = Leaves | NotInEdit},
};

// Every key runs one row, and the row a row names to follow it is another row.
constexpr bool KeysRunOneRow() {
  for (const Command& a : Table) {
    for (int k : a.keys) {
      // Rows with fewer than three keys fill the rest of the array with 0. Without this skip two
      // such rows would appear to share key 0 and the build would stop.
      if (k == 0) continue;
      for (const Command& b : Table) {
        // Rows are told apart by address, so a row does not clash with itself. Giving 'C' to a
        // second row besides Compare would return false here.
        if (&a != &b && std::find(b.keys.begin(), b.keys.end(), k) != b.keys.end()) return false;
      }
    }
  }
  return true;
}
// A follower is named by its text, so a misspelled one would compile and RunCommand would quietly
// end after the first row. This check turns that into a build error. A row cannot count as its own
// follower, which would have RunCommand call itself without end.
constexpr bool FollowersAreRows() {
  for (const Command& a : Table) {
    if (a.then.empty()) continue;
    const auto followsA = [&a](const Command& b) { return &a != &b && b.name == a.then; };
    if (std::none_of(std::begin(Table), std::end(Table), followsA)) return false;
  }
  return true;
}
// Since no key is in two rows, the first match CommandForKey finds is the only one, and the order
// of the rows does not matter to keys.
static_assert(KeysRunOneRow(), "two rows claim one key");
static_assert(FollowersAreRows(), "a row's then names no other row");

// Runs action on the ACTIVE file and, with Shift held, on the other file
// too; in the full view the second run moves nothing, only the marker shows.
// Both markers show afterwards; the ACTIVE file stays the same.
template <typename Action>
void OnActiveAndWithShiftOnOther(Action action) {
  // The slot is read once, so every step below keeps to the same file even if the action changes
  // ActiveFile.
  const int active = g.core.ActiveFile;
  action(active);
  // ShiftDown comes from the main loop: either Shift was held, or a second key such as Ctrl-Up was
  // translated to Up with the flag set.
  if (!g.loop.ShiftDown) return;
  const bool split = !g.screen.FullView;
  // The two files are slots 0 and 1, so 1 - active is the other one. In the full view other equals
  // active, and the marker calls below all fall on the same file.
  const int other = split ? 1 - active : active;
  ShowMarker(active);
  if (split) ShowMarker(other);
  if (split) {
    action(other);
  } else {
    PaneStep(active, 0);
  }
  ShowMarker(other);
  // In the split view the active file's marker is drawn last, after the other file has moved.
  if (split) ShowMarker(active);
}

} // namespace

const Command* CommandForKey(int key) {
  // 0 also stands in the unused key places, so without this test it would match Begin block, the
  // first row with a free place. The main loop does dispatch 0 after the menu bar has closed.
  if (key == 0) return nullptr;
  const auto* it = std::find_if(std::begin(Table), std::end(Table), [key](const Command& c) {
    return std::find(c.keys.begin(), c.keys.end(), key) != c.keys.end();
  });
  return it == std::end(Table) ? nullptr : it;
}

const Command* CommandForItem(int menuKind, int item) {
  // Rows without a menu hold menu 0 and item -1, which this keeps from matching. It also stops
  // menu::Cancelled (-1) and menu::OtherMenu (-2).
  if (menuKind == 0 || item < 0) return nullptr;
  const auto* it = std::find_if(std::begin(Table), std::end(Table),
                                [&](const Command& c) { return c.menu == menuKind && c.item == item; });
  return it == std::end(Table) ? nullptr : it;
}

const Command* CommandNamed(std::string_view name) {
  const auto* it =
      std::find_if(std::begin(Table), std::end(Table), [name](const Command& c) { return c.name == name; });
  return it == std::end(Table) ? nullptr : it;
}

Next RunCommand(const Command& c) {
  // A refused row stops here entirely: neither its submenu nor its follower runs, and Quit does
  // not leave while quick edit is on.
  if ((c.when & NotInEdit) && g.core.EditMode) return Next::Continue;
  if ((c.when & SplitViewOnly) && g.screen.FullView) return Next::Continue;
  // runOn takes precedence, so a row that set both functions would have only this one called.
  if (c.runOn != nullptr) {
    if (c.when & BothWithShift) {
      OnActiveAndWithShiftOnOther(c.runOn);
    } else {
      c.runOn(g.core.ActiveFile);
    }
  } else if (c.run != nullptr) {
    c.run();
  }
  // The submenu's result is passed on as it is, so Leaves and then have no effect on a row that
  // opens one. F10 goes through RunSubmenu and ChooseMenuItem back into RunCommand for the chosen
  // item.
  if (c.opens != 0) return RunSubmenu(c.opens);
  // Tested after the body, so eXit writes row 1 plain before the loop ends; Quit has no body and
  // just leaves.
  if (c.when & Leaves) return Next::Leave;
  // The follower goes through RunCommand too, so its own conditions are tested afresh. Align runs
  // AlignCommand, then the Compare row.
  if (const Command* next = c.then.empty() ? nullptr : CommandNamed(c.then)) return RunCommand(*next);
  return Next::Continue;
}

Next Dispatch(int k) {
  if (const Command* c = CommandForKey(k)) return RunCommand(*c);
  // Extended keys are negative and PaneStep takes them positive: Left arrives as -75 and is passed
  // as 75. The table is asked first, so a key with a row never gets here as a plain move.
  if (k < 0 && k != key::MouseHandled) {
    const int scan = -k;
    OnActiveAndWithShiftOnOther([scan](int s) { PaneStep(s, scan); });
  }
  return Next::Continue;
}

Next ChooseMenuItem(int menuKind, int item) {
  const Command* c = CommandForItem(menuKind, item);
  // A cancelled menu finds no row and simply continues. A chosen item runs under the same
  // conditions as its key.
  return c == nullptr ? Next::Continue : RunCommand(*c);
}

} // namespace dv
