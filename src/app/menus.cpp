// Menus: the File, Options, Goto and Print pull-downs, drawn as lines of the
// ListSlot by PaneStep. What a chosen item does is the main loop's business.
#include "app/menus.h"

#include <iterator>

#include "base/state.h"
#include "platform/console.h"
#include "screen/dialog.h"
#include "screen/mouse.h"
#include "text/pane.h"
#include "screen/screen.h"

namespace dv {

namespace {

constexpr int KindMask = 0xDF;      // folds lower case onto upper case, Alt-F onto 223, Alt-O onto 200
constexpr int FirstItemRow = 3;     // every menu starts here
constexpr int MenuTopRow = FirstItemRow - 1; // the menu's top edge
constexpr int LastTitleRow = 2;     // a held click on a title may still be on rows 1 to 2
constexpr int HintColumns = 8;      // the last columns of an item, where key hints stand
constexpr int HintCharacters = 4;   // item characters the hot-letter search leaves out

const char* const FileTexts[] = {" Open file     ", " Print     F10 ", " Restore setup ", " Save setup    ",
                                 " Dos shell     ", " deLete file   ", " Edit          ", " eXit          "};
const char* const GotoTexts[] = {" Previous  F6 ", " Last      F7 ", " Gotobyte  F8 "};
const char* const PrintTexts[] = {" Begin block ctrl-B ", " End block   ctrl-E ", " to Printer         ",
                                  " to Disk            ", " Append             "};

std::vector<std::string> OptionsTexts() {
  const auto& s = g.screen;
  return {" Whitespace   F2 ",
          " strip High   F3 ",
          " Goto            ",
          " Find         F9 ",
          " Ignore case  F4 ",
          " Skip         F5 ",
          s.BlackAndWhite ? " Color           " : " Black/white     ",
          g.screen.SoundOn != 0 ? " sound Off       " : " sound On        ",
          s.FullView ? " View split   V  " : " View all     V  "};
}

// The first column of a menu's pane; the last follows from its item width.
int LeftColumn(int kind) { return (kind == menu::Options || kind == menu::Goto) ? 9 : 2; }

PaneState& MenuPane() { return g.text.pane[ListSlot]; }

// Items as lines 0 onwards of the ListSlot, an empty line after them, and
// the pane set to the menu's rectangle.
void LoadItems(int kind, const std::vector<std::string>& items) {
  LineRow& lines = g.text.LineTable[ListSlot];
  const int n = static_cast<int>(items.size());
  for (int i = 0; i < n; ++i) lines[static_cast<size_t>(i)] = items[static_cast<size_t>(i)];
  lines[static_cast<size_t>(n)].clear();
  PaneState& p = MenuPane();
  p.PaneTop = FirstItemRow;
  p.PaneBottom = FirstItemRow + n - 1;
  p.PaneLeft = LeftColumn(kind);
  p.PaneRight = p.PaneLeft + static_cast<int>(items.front().size()) - 1;
  p.CursorColumn = p.WantedColumn = p.PaneLeft;
}

void HotLetters(int firstRow, int lastRow) {
  const PaneState& p = MenuPane();
  HighlightCells(firstRow, p.PaneLeft, lastRow, p.PaneRight - HintColumns, -1);
}

void DrawItem(int item, int attr) {
  const PaneState& p = MenuPane();
  const int row = FirstItemRow + item;
  PutRun(row, p.PaneLeft, ' ', p.PaneRight - p.PaneLeft + 1, g.screen.PaneTextAttr);
  SetCursor(row, p.PaneLeft, false);
  PutText(g.text.LineTable[ListSlot][static_cast<size_t>(item)], attr);
}

void Unmark(int item) {
  DrawItem(item, g.screen.PaneTextAttr);
  HotLetters(FirstItemRow + item, FirstItemRow + item);
}

void Mark(int item) { DrawItem(item, g.screen.CursorLineAttr); }

void MoveHighlight(int& current, int item) {
  Unmark(current);
  current = item;
  Mark(current);
}


bool InsidePane(int row, int col) {
  const PaneState& p = MenuPane();
  return row >= p.PaneTop && row <= p.PaneBottom && col >= p.PaneLeft && col <= p.PaneRight;
}

bool ButtonDownInPane() {
  const PaneState& p = MenuPane();
  return ButtonDownIn(p.PaneTop, p.PaneLeft, p.PaneBottom, p.PaneRight);
}

// A release ends the menu by where it happened: on an item it chooses that
// item, elsewhere it cancels, however short the click was.
int ReleaseKey(const plat::MouseCount& r, int& current) {
  const int row = r.y / 8 + 1;
  if (!InsidePane(row, r.x / 8 + 1)) return key::Esc;
  if (row != FirstItemRow + current) MoveHighlight(current, row - FirstItemRow);
  return key::Enter;
}

// The first item whose text, key hint left out, holds the character exactly.
int HotLetterItem(const std::vector<std::string>& items, int key) {
  const char wanted = static_cast<char>(key & KindMask);
  for (size_t i = 0; i < items.size(); ++i) {
    const std::string& text = items[i];
    if (text.substr(0, text.size() - HintCharacters).find(wanted) != std::string::npos) return static_cast<int>(i);
  }
  return -1;
}

// Lets the click that opened the menu end without choosing anything. A key
// ends the wait too: a release that never comes does not lock the menu.
void SwallowOpeningClick() {
  const PaneState& p = MenuPane();
  while (ButtonDownIn(1, p.PaneLeft, LastTitleRow, p.PaneRight) && !plat::Con().KeyWaiting()) {
  }
  MouseReleases();
  MouseReleases();
}

// The wheel over the open menu moves the highlight one item a notch, round
// the ends as Up and Down do; turned anywhere else it does nothing.
bool WheelMoved(int& current, int count) {
  const plat::WheelReport w = MouseWheel();
  if (w.notches == 0 || !InsidePane(w.y / 8 + 1, w.x / 8 + 1)) return false;
  const int to = ((current + w.notches) % count + count) % count;
  if (to != current) MoveHighlight(current, to);
  return true;
}

// Waits for a key, a press inside the menu, a release or the wheel over
// the menu. Returns the key to act on (0 for a press inside or the wheel).
int WaitForInput(int& current, int count) {
  int key = 0;
  plat::MouseCount r;
  do {
    key = plat::Con().ReadKey();
    MouseShowPointer();
    r = MouseReleases();
  } while (key == 0 && r.count == 0 && !ButtonDownInPane() && !WheelMoved(current, count));
  MouseHidePointer();
  Mark(current);
  if (r.count > 0) return ReleaseKey(r, current);
  return key;
}

// One pass of the menu's loop: the key or mouse input to act on, with the
// highlight already following a button held inside the menu.
int NextInput(int& current, int count) {
  int key = plat::Con().ReadKey();
  MouseShowPointer();
  const plat::MouseCount r = MouseReleases();
  if (r.count > 0) key = ReleaseKey(r, current);
  const MouseCell m = MouseGetCell();
  if (m.buttons != 0 && InsidePane(m.row, m.col)) {
    if (m.row != FirstItemRow + current) MoveHighlight(current, m.row - FirstItemRow);
    return key;
  }
  if (key != 0) return key; // a key read here is acted on, never dropped
  if (WheelMoved(current, count)) return 0;
  return WaitForInput(current, count);
}

// Acts on one key; returns true with the result when the menu ends.
bool ActOn(int key, int& current, const std::vector<std::string>& items, int& result) {
  const int last = static_cast<int>(items.size()) - 1;
  switch (key) {
    case 0: return false;
    case key::Up: MoveHighlight(current, current == 0 ? last : current - 1); return false;
    case key::Down: MoveHighlight(current, current == last ? 0 : current + 1); return false;
    case key::Left:
    case key::Right: result = menu::OtherMenu; return true;
    case key::Esc:
      MouseReleases();
      result = menu::Cancelled;
      return true;
    case key::Enter: result = current; return true;
    default: break;
  }
  const int hot = HotLetterItem(items, key);
  if (hot < 0) return false;
  current = result = hot;
  return true;
}

} // namespace

std::vector<std::string> MenuItems(int kind) {
  switch (kind) {
    case menu::File:
    case menu::FileByAlt: return {std::begin(FileTexts), std::end(FileTexts)};
    case menu::Options:
    case menu::OptionsByAlt: return OptionsTexts();
    case menu::Goto: return {std::begin(GotoTexts), std::end(GotoTexts)};
    case menu::Print: return {std::begin(PrintTexts), std::end(PrintTexts)};
    default: return {};
  }
}

MenuChoice RunMenu(int kindKey) {
  int kind = kindKey & KindMask;
  if (kind == menu::FileByAlt) kind = menu::File;
  if (kind == menu::OptionsByAlt) kind = menu::Options;
  const std::vector<std::string> items = MenuItems(kind);
  if (items.empty()) return {};

  auto& screen = g.screen;
  LoadItems(kind, items);
  const PaneState& p = MenuPane();
  DialogScope scope(MenuTopRow, p.PaneBottom + 1, DialogScope::KeepPointer, DialogScope::OnScreen);
  const int cursorLineAttr = screen.CursorLineAttr;
  screen.CursorLineAttr = screen.PaneTextAttr;
  screen.PaneTextAttr = screen.FrameAttr;
  DrawBox({p.PaneTop - 1, p.PaneLeft - 1, p.PaneBottom + 1, p.PaneRight + 1}, {}, screen.FrameAttr);
  screen.PaneMode = pane::Redraw;
  PaneStep(ListSlot, 0, pane::Redraw);
  int current = 0;
  MouseShowPointer();
  HideTextCursor();
  HotLetters(p.PaneTop, p.PaneBottom);
  SwallowOpeningClick();

  MenuChoice choice;
  for (;;) {
    choice.key = NextInput(current, static_cast<int>(items.size()));
    if (ActOn(choice.key, current, items, choice.item)) break;
    HideTextCursor();
  }

  scope.Restore();
  screen.PaneTextAttr = screen.CursorLineAttr;
  screen.CursorLineAttr = cursorLineAttr;
  return choice;
}

} // namespace dv
