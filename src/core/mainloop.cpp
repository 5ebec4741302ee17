// The main loop: the wait, the key bindings and the dispatch table. The
// commands of other subsystems are only called from here.
#include "core/mainloop.h"

#include <cstdlib>
#include <string>

#include "compare/compare.h"
#include "core/errorbox.h"
#include "core/menus.h"
#include "core/startup.h"
#include "core/state.h"
#include "platform/files.h"
#include "platform/system.h"
#include "print/printext.h"
#include "screen/mainclick.h"
#include "screen/mouser.h"
#include "screen/pane.h"
#include "screen/screen.h"
#include "screen/status.h"
#include "text/linetable.h"
#include "text/offsets.h"
#include "text/slots.h"

namespace dv {

namespace {

// Runs the interactive session: wait for a key, a click or Alt, then act on it, until a command
// answers Leave. Alt goes through the menu bar first; after that the key is looked up in a table
// of commands, and negative codes without a row there move the panes. The key travels in
// g.core.KeyCode, which menus and commands write as well, so whatever a step leaves there is what
// Dispatch acts on next. ActiveFile picks the slot and pane that most helpers work on.
enum class Next { Continue, Leave };

int& Key() { return g.core.KeyCode; }
int Active() { return g.core.ActiveFile; }
FileSlot& ActiveSlot() { return g.text.slot[Active()]; }

// Runs action on the ACTIVE file and, with Shift held, on the other file
// too; in the full view the second run moves nothing, only the marker shows.
template <typename Action>
void OnActiveAndWithShiftOnOther(Action action) {
  action();
  if (!g.loop.ShiftDown) return;
  ShowBothMarkers();
  if (g.screen.FullView) {
    PaneStep(0);
  } else {
    action();
  }
  ShowBothMarkers();
}

void RepaintMenuBrackets() { HILITER(1, 1, 1, 16, 0); }

// A small box of catalogue messages that waits for any key or click.
void MessageBox(int top, int left, int bottom, int right, int firstRow, int lastRow, int firstMessage) {
  SaveRows(top, bottom);
  BORDER(top, left, bottom, right, g.screen.FrameAttr);
  int number = firstMessage;
  PRINTEXT(firstRow, lastRow, 25, g.screen.FrameAttr, number);
  WaitKeyOrClick();
  RestoreRows(top, bottom);
}

void ShowBlockMessage(int message) {
  SaveRows(10, 13);
  BORDER(10, 23, 13, 57, g.screen.FrameAttr);
  int number = message;
  PRINTEXT(11, 11, 25, g.screen.FrameAttr, number);
  // Message 80 does not follow 77 or 78, so the number is set afresh for the second row.
  number = 80;
  PRINTEXT(12, 12, 25, g.screen.FrameAttr, number);
  WaitKeyOrClick();
  RestoreRows(10, 13);
  RepaintMenuBrackets();
}

Next MarkBlockBegin() {
  // The marks are kept per file, and only indexes 0 and 1 name one.
  if (Active() > 1) return Next::Continue;
  g.loop.BlockBegin[Active()] = CursorOffset();
  ShowBlockMessage(78);
  return Next::Continue;
}

Next MarkBlockEnd() {
  if (Active() > 1) return Next::Continue;
  g.loop.BlockEnd[Active()] = CursorOffset();
  ShowBlockMessage(77);
  return Next::Continue;
}

Next ShowFullNames() {
  if (g.screen.FullView) return Next::Continue;
  const int attr = g.screen.FrameAttr;
  // Slot 0 is written on row 13 and slot 1 on row 14, so exactly these two rows are saved and put
  // back.
  SaveRows(13, 14);
  for (int slot = 0; slot < 2; ++slot) {
    // A long path is cut at the end of its row.
    std::string text = g.text.slot[slot].FileName + "    ";
    if (text.size() > plat::ScreenCols) text.resize(plat::ScreenCols);
    SetCursor(13 + slot, 1, false);
    PutText(text, attr);
  }
  WaitKeyOrClick();
  RestoreRows(13, 14);
  return Next::Continue;
}

Next ToggleView() {
  g.screen.FullView = !g.screen.FullView;
  SwitchView();
  return Next::Continue;
}

Next ToggleWhitespace() {
  g.opt.Whitespace = !g.opt.Whitespace;
  ShowOnOff(g.opt.Whitespace, WhitespaceColumn);
  return Next::Continue;
}

Next ToggleStripHigh() {
  // Unlike the toggles around it, this one neither flips its option nor shows On or Off itself;
  // the whole change is left to ReloadForStripHigh.
  ReloadForStripHigh();
  return Next::Continue;
}

Next ToggleIgnoreCase() {
  g.opt.IgnoreCase = !g.opt.IgnoreCase;
  ShowOnOff(g.opt.IgnoreCase, IgnoreCaseColumn);
  return Next::Continue;
}

Next GoToFirstByte() {
  OnActiveAndWithShiftOnOther([] { GoToOffset(1); });
  return Next::Continue;
}

Next GoToLastByte() {
  // Offsets count from 1, so the length is also the last byte's offset. ActiveSlot is called
  // inside the lambda, which gives the Shift run the length of the file active by then.
  OnActiveAndWithShiftOnOther([] { GoToOffset(ActiveSlot().FileLength); });
  return Next::Continue;
}

Next SwitchActiveFile() {
  if (!g.screen.FullView) {
    ShowBothMarkers();
    return Next::Continue;
  }
  g.core.ActiveFile = 1 - Active();
  // PaneMode has to be Redraw before RebuildAtCursor runs, since the full view must now show the
  // other file.
  g.screen.PaneMode = pane::Redraw;
  RebuildAtCursor();
  ShowBothMarkers();
  return Next::Continue;
}

Next Compare() {
  if (g.text.slot[0].FileName.empty() || g.text.slot[1].FileName.empty()) {
    MessageBox(8, 22, 13, 58, 9, 12, 81);
    return Next::Continue;
  }
  if (g.screen.FullView) {
    g.screen.FullView = false;
    SwitchView();
  }
  // PaneStep takes no slot, so ActiveFile is set before each call to get first the TOP and then
  // the BOTTOM position. It stands at 1 when RunComparison begins.
  g.core.ActiveFile = 0;
  int top = PaneStep(Key());
  g.core.ActiveFile = 1;
  int bottom = PaneStep(Key());
  RunComparison(top, bottom);
  return Next::Continue;
}

Next Leave() { return Next::Leave; }

Next ToggleColours() {
  ToggleColourScheme();
  return Next::Continue;
}

Next ToggleSound() {
  g.core.SoundOn = g.core.SoundOn != 0 ? 0 : 1;
  return Next::Continue;
}

// Opens a menu of kind; PaneMode is Normal again afterwards.
int OpenMenu(int kind) {
  Key() = kind;
  const int result = RunMenu();
  g.screen.PaneMode = -1;
  return result;
}

// The Print menu: its block items hand Ctrl-B or Ctrl-E on to the dispatch.
void PrintMenu() {
  MouseHidePointer();
  const int item = OpenMenu(menu::Print);
  if (item == menu::BeginBlock) Key() = 2;
  else if (item == menu::EndBlock) Key() = 5;
}

// Declared ahead because Dispatch reads the Bindings table, which itself holds PrintMenuKey.
Next Dispatch();

Next PrintMenuKey() {
  PrintMenu();
  // Opened by F10, the menu is already inside Dispatch, so a block key needs a second call. It
  // ends there, as 2 and 5 are bound to the block marks and not to this command.
  if (Key() == 2 || Key() == 5) return Dispatch();
  return Next::Continue;
}

Next ChooseFileItem(int item) {
  switch (item) {
    case menu::PrintFile:
      PrintMenu();
      return Next::Continue;
    case menu::DosShell:
      DosShell();
      return Next::Continue;
    case menu::DeleteFile:
      DeleteActiveFile();
      return Next::Continue;
    // The only File item that answers Leave; MenuBarMode passes it up and MainLoop returns.
    case menu::ExitProgram:
      MouseHidePointer();
      SetCursor(1, 1, false);
      PutText(" <File><Options>", g.screen.FrameAttr);
      return Next::Leave;
    default: // opening files, setups and quick edit come with their dialogs
      return Next::Continue;
  }
}

Next ChooseOptionsItem(int item) {
  switch (item) {
    case menu::Whitespace: return ToggleWhitespace();
    case menu::StripHigh: return ToggleStripHigh();
    case menu::IgnoreCase: return ToggleIgnoreCase();
    case menu::ColourItem: return ToggleColours();
    case menu::SoundItem: return ToggleSound();
    case menu::ViewItem: return ToggleView();
    default: // Goto, Find and Skip come with their dialogs
      return Next::Continue;
  }
}

struct Binding {
  int key;
  Next (*command)();
};

// The same numbers that PrintMenu writes into KeyCode; change them together.
constexpr int CtrlB = 2, CtrlE = 5;

// Dispatch runs the first row whose key matches exactly, so a letter needs a row for each case.
constexpr Binding Bindings[] = {
    {CtrlB, MarkBlockBegin},     {CtrlE, MarkBlockEnd},     {'F', ShowFullNames},
    {'f', ShowFullNames},        {'V', ToggleView},         {'v', ToggleView},
    {key::F2, ToggleWhitespace}, {key::F3, ToggleStripHigh}, {key::F4, ToggleIgnoreCase},
    {key::CtrlHome, GoToFirstByte}, {key::CtrlEnd, GoToLastByte}, {key::F10, PrintMenuKey},
    {key::Enter, SwitchActiveFile}, {key::Tab, SwitchActiveFile},
    {'C', Compare},              {'c', Compare},            {' ', Compare},
    {key::Esc, Leave},
};

// The function keys whose commands have their own rows in the key table.
bool IsCommandFunctionKey(int k) { return k <= key::F1 && k >= key::F10; }

Next Dispatch() {
  const int k = Key();
  for (const Binding& b : Bindings) {
    if (b.key == k) return b.command();
  }
  // A KeyCode of 0, as the menu bar mostly leaves it, fails the first test and nothing happens.
  if (k < 0 && !IsCommandFunctionKey(k) && k != key::MouseHandled) {
    const int scan = -k;
    Key() = scan;
    // The code goes on without its sign, -80 as 80. The lambda holds its own copy, so the Shift
    // run gets the same code even if KeyCode has changed meanwhile.
    OnActiveAndWithShiftOnOther([scan] { PaneStep(scan); });
  }
  return Next::Continue;
}

// Shift with a keypad digit: NumLock gave a digit, the user meant the cursor key.
int TranslateShiftedDigit(int k) {
  switch (k) {
    case '1': return key::End;
    case '2': return key::Down;
    case '3': return key::PgDn;
    case '4': return key::Left;
    case '6': return key::Right;
    case '7': return key::Home;
    case '8': return key::Up;
    case '9': return key::PgUp;
    // '0' and '5' stand for no cursor key here and pass through unchanged.
    default: return k;
  }
}

void WaitForCommand() {
  auto& c = g.core;
  c.KeyCode = 0;
  while (c.KeyCode == 0 && c.AltDown != 1) {
    MouseShowPointer();
    const ShiftFlags flags = SHIFTSTA();
    // Sampled on every pass just before the key is read, so the value left at the end belongs to
    // the key that ended the wait.
    g.loop.ShiftDown = flags.shift != 0;
    c.AltDown = flags.alt;
    c.KeyCode = plat::Con().ReadKey();
    MainScreenClick();
    // The status is refreshed only on a pass that found no key, and once per command, as MainLoop
    // sets StatusPending again. Keys arriving quickly are thus not held up by it.
    if (c.KeyCode == 0 && g.loop.StatusPending && ActiveSlot().FileLength != 0) {
      g.loop.StatusPending = false;
      StatusRefresh();
    }
  }
  MouseHidePointer();
}

// The menu bar on row 1, selected with Alt or a click on a title.
void WriteBar(int selected) {
  const int title = g.screen.MenuTitleAttr;
  SetCursor(1, 1, false);
  // Writing the plain bar first wipes the previous highlight. In this text "File" starts at column
  // 3 and "Options" at column 9, which the positions below rely on; the selected title is lit
  // whole, the other by its first letter.
  PutText(" <File><Options>", g.screen.FrameAttr);
  SetCursor(1, 3);
  PutText(selected == menu::File ? "File" : "F", title);
  SetCursor(1, 9);
  PutText(selected == menu::File ? "O" : "Options", title);
}

bool IsFileMenuKey(int k) { return k == 'F' || k == 'f' || k == key::AltF; }
bool IsOptionsMenuKey(int k) { return k == 'O' || k == 'o' || k == key::AltO; }

Next MenuBarMode() {
  auto& c = g.core;
  int& selected = g.loop.Selected;
  WriteBar(selected = menu::File);
  MouseShowPointer();
  bool keyInHand = false; // a menu closed with Left or Right hands its key back to the bar
  for (;;) {
    do {
      if (!keyInHand) c.KeyCode = plat::Con().ReadKey();
      keyInHand = false;
      // The click areas take in the brackets: columns 2 to 7 hold "<File>" and 8 to 16
      // "<Options>". The menu's number doubles as its key code, so it must be one that
      // IsFileMenuKey or IsOptionsMenuKey accepts.
      if (MSBUTTON(1, 2, 1, 7)) {
        selected = c.KeyCode = menu::File;
      } else if (MSBUTTON(1, 8, 1, 16)) {
        selected = c.KeyCode = menu::Options;
      } else if (MouseGetCell().buttons != 0) {
        // A click elsewhere acts as Esc: no menu matches it, and the bar is left with result still
        // Cancelled.
        c.KeyCode = key::Esc;
      }
      if (c.KeyCode == key::Left || c.KeyCode == key::Right) {
        MouseHidePointer();
        selected = selected == menu::File ? menu::Options : menu::File;
        WriteBar(selected);
        // Zero keeps the inner loop waiting, so Left and Right only move the highlight; Down or Up
        // then opens the selected menu.
        c.KeyCode = 0;
        MouseShowPointer();
      }
      if (c.KeyCode == key::Down || c.KeyCode == key::Up) c.KeyCode = selected;
    } while (c.KeyCode == 0);
    SetCursor(1, 1, false);
    PutText(" <File><Options>", g.screen.FrameAttr);
    MouseHidePointer();
    Next next = Next::Continue;
    int result = menu::Cancelled;
    // Copied because the menu and the chosen item overwrite KeyCode, while the Print test below
    // still needs to know which menu was opened.
    const int opened = c.KeyCode;
    if (IsFileMenuKey(opened)) {
      result = OpenMenu(opened);
      if (result >= 0) next = ChooseFileItem(result);
    } else if (IsOptionsMenuKey(opened)) {
      result = OpenMenu(opened);
      if (result >= 0) next = ChooseOptionsItem(result);
    }
    if (result == menu::OtherMenu) {
      MouseShowPointer();
      keyInHand = true;
      continue;
    }
    // MainLoop calls Dispatch right after this, so the key is cleared lest it run as a command
    // too. Print is the exception: its Begin item leaves 2 in KeyCode, and Dispatch then calls
    // MarkBlockBegin.
    const bool printChoice = IsFileMenuKey(opened) && result == menu::PrintFile;
    if (!printChoice) c.KeyCode = 0;
    MouseHidePointer();
    RepaintMenuBrackets();
    g.screen.PaneMode = -1;
    return next;
  }
}

} // namespace

void MainLoop() {
  // Starts from a fresh LoopState, so block marks from an earlier run are dropped.
  g.loop = LoopState{};
  for (;;) {
    g.core.ErrorFlag = false;
    g.loop.StatusPending = true;
    WaitForCommand();
    // Comes before Dispatch so that Shift with '7' is handled as Home, on both files.
    if (g.loop.ShiftDown) Key() = TranslateShiftedDigit(Key());
    if (g.core.AltDown != 0) {
      g.core.AltDown = 0;
      if (MenuBarMode() == Next::Leave) return;
    } else {
      // MenuBarMode sets this itself on its way out, so Dispatch starts with PaneMode at -1 on
      // either path.
      g.screen.PaneMode = -1;
    }
    if (Dispatch() == Next::Leave) return;
  }
}

void DosShell() {
  SetCursor(CursorRow(), CursorCol(), true, 7, 8);
  MouseHidePointer();
  // All 25 rows are saved before the clearing and put back when RunShell returns; no slot is
  // reloaded here.
  SaveRows(1, 25);
  ClearScreen(g.screen.PaneTextAttr);
  plat::RunShell("echo Type EXIT to retuurn to DUOVIEW!");
  RestoreRows(1, 25);
  MouseShowPointer();
}

void DeleteActiveFile() {
  const int attr = g.screen.FrameAttr;
  SaveRows(6, 15);
  MouseHidePointer();
  BORDER(6, 11, 13, 70, attr);
  FileSlot& slot = ActiveSlot();
  const std::string lines[] = {"Delete the file:", slot.FileName + " ?", "Y/N", "Esc to Abort"};
  for (int i = 0; i < 4; ++i) {
    std::string text = lines[i];
    // Centres the text around column 40: "Esc to Abort" has 12 characters and starts at 40 - 6 =
    // 34, where "Esc" is written again below in the hint colour. Rewording that line means moving
    // the 34 as well.
    int col = 40 - static_cast<int>(text.size() / 2);
    if (col < 1) {
      // A name too long for the row is cut at its end.
      col = 1;
      text.resize(plat::ScreenCols);
    }
    SetCursor(8 + i, col, false);
    PutText(text, attr);
  }
  HILITER(10, 38, 10, 48, -1);
  SetCursor(11, 34, false);
  PutText("Esc", g.screen.HintAttr);
  Key() = 0;
  // Both ways out of the loop are breaks, so the handler is removed again whichever answer is
  // given.
  InstallCriticalErrorHandler();
  for (;;) {
    // Clearing bit 5 turns 'y' (0x79) into 'Y' (0x59). The answer stays in k and not in KeyCode,
    // so it is not dispatched as a command afterwards.
    const int k = plat::Con().ReadKey() & 0xDF;
    if (k == 'Y') {
      RestoreRows(6, 15);
      g.core.ErrorNumber = plat::DeleteFile(slot.FileName);
      if (g.core.ErrorNumber >= 5) ErrorBox(slot.FileName);
      // Comes last, since the deletion and the error box still need the slot's name.
      ClearSlot();
      break;
    }
    if (k == 'N' || k == key::Esc) {
      RestoreRows(6, 15);
      break;
    }
  }
  RemoveCriticalErrorHandler();
}

} // namespace dv
