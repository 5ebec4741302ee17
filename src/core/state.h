// The program-wide state record. Each subsystem owns one sub-record; a fresh
// State{} is the state in force when the command line is examined.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "compare/compare.h"
#include "core/errorbox.h"
#include "core/mainloop.h"
#include "platform/console.h"
#include "screen/mouser.h"
#include "text/text_state.h"

namespace dv {

// The program's key codes: characters 1-255, extended keys negated scan codes.
namespace key {
constexpr int Enter = 13, Esc = 27, Tab = 9, Backspace = 8, Space = 32;
constexpr int F1 = -59, F2 = -60, F3 = -61, F4 = -62, F5 = -63, F6 = -64, F7 = -65,
              F8 = -66, F9 = -67, F10 = -68;
constexpr int Up = -72, Down = -80, Left = -75, Right = -77, PgUp = -73, PgDn = -81,
              Home = -71, End = -79, Ins = -82, Del = -83;
constexpr int CtrlHome = -119, CtrlEnd = -117, CtrlLeft = -115, CtrlRight = -116,
              CtrlPgUp = -132, CtrlPgDn = -118;
constexpr int ShiftTab = -15;
constexpr int AltF = -33, AltO = -24;
constexpr int DoubleClick = -13;   // a mouse double click (file dialog)
constexpr int MouseHandled = -499; // a mouse action already carried out
} // namespace key

struct CoreState {
  int KeyCode = 0;          // the key last read, or one a command stores for the next handler
  int ActiveFile = 0;       // 0 TOP, 1 BOTTOM, 2 while a menu or the file dialog uses slot 2
  int ExitCode = 0;         // 0 same, 1 different, or an error number before the report
  int SoundOn = 1;          // 1 on, 0 off; the difference beep lasts 3 * SoundOn ticks
  uint8_t StartAttr = 0x07; // attribute on the screen at start, restored at exit
  bool MousePresent = false;
  std::string StartupDir;   // the current directory at start, with a trailing "/"
  bool ScreenReady = false; // the command-line stage already drew the screen
  bool BatchExitAlways = false; // /E
  bool BatchExitIfSame = false; // /C
  bool ErrorFlag = false;   // an error box was answered with Esc or dropped its file
  bool EditMode = false;    // quick edit is in progress
  int AltDown = 0;          // 1 while Alt is held or a menu title was clicked
  int ErrorNumber = 0;      // outcome of the last file or device operation; 4 and below is success
  int StartCursorRow = 1, StartCursorCol = 1; // text cursor saved at start
  int StartCursorFirst = 6, StartCursorLast = 7;
};

struct CompareOptions {
  bool Whitespace = false;  // blanks, tabs, CR and LF are passed over
  bool StripHigh = false;   // every byte loses its high bit
  bool IgnoreCase = false;
  bool SkipOn = false;      // apply the skip list
};

// One pop-up's saved rows.
struct SavedRows {
  int first = 0, last = -1;               // rows saved; last < first when empty
  std::vector<plat::Cell> cells;          // 80 cells per row
};

struct ScreenState {
  int FrameAttr = 0;        // row 1, status rows, scroll bars, boxes and messages
  int PaneTextAttr = 0;     // file text in the panes
  int CursorLineAttr = 0;   // the line that holds a file's cursor (| 0x80 for the marker)
  int MenuTitleAttr = 0;    // menu-bar titles selected from the keyboard
  int HintAttr = 0;         // characters repainted by HILITER
  bool BlackAndWhite = false;
  SavedRows SaveArea[2];    // the two-deep save stack: A, then B
  bool SaveSelector = false; // clear: the next save uses A
  bool FullView = false;    // one pane fills the screen
  int KeepLines = 10;       // page step of a pane, lines kept when the window moves forward
  int PaneMode = 0;         // how much PaneStep redraws
};

struct State {
  CoreState core;
  CompareOptions opt;
  ScreenState screen;
  CriticalErrorState critical; // the critical-error handler
  InputState input;            // mouse hold counter and double-click state
  LoopState loop;              // one run of the main loop
  TextState text;              // file slots, line tables, panes, chunk buffer
  CompareState compare;        // difference history, DifferenceFound
};

// The one program state.
extern State g;

} // namespace dv
