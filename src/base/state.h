// The program-wide state record. Each subsystem owns one sub-record; a fresh
// State{} is the state in force when the command line is examined.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/marks_state.h"
#include "base/edit_state.h"
#include "base/text_state.h"
#include "platform/console.h"
#include "platform/keycodes.h"

namespace dv {

// The input the main loop works with and the file the user made ACTIVE.
struct CoreState {
  int KeyCode = 0;          // the key just read (Esc also when a read was abandoned after an error box)
  int ActiveFile = 0;       // the user's choice of the ACTIVE file: 0 TOP, 1 BOTTOM
  bool EditMode = false;    // quick edit is in progress
  int AltDown = 0;          // 1 while Alt is held or a menu title was clicked
};

// How the run ends: the exit code and the batch switches that decide when.
struct OutcomeState {
  int ExitCode = 0;             // 0 same, 1 different, or an error number before the report
  bool BatchExitAlways = false; // /E
  bool BatchExitIfSame = false; // /C
};

// The outcome of file and device operations, as the error box reports it.
struct ErrorState {
  int ErrorNumber = 0;    // outcome of the last file or device operation; 4 and below is success
  bool ErrorFlag = false; // an error box was answered with Esc or dropped its file
};

// What start-up found and gives back at exit.
struct StartState {
  uint8_t StartAttr = 0x07; // attribute on the screen at start, restored at exit
  std::string StartupDir;   // the current directory at start, with a trailing "/"
  bool ScreenReady = false; // the command-line stage already drew the screen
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
  std::vector<plat::Cell> cells;          // width cells per row
  int width = 0;
};

struct ScreenState {
  int FrameAttr = 0;        // row 1, status rows, scroll bars, boxes and messages
  int PaneTextAttr = 0;     // file text in the panes
  int CursorLineAttr = 0;   // the line that holds a file's cursor (| 0x80 for the marker)
  int MenuTitleAttr = 0;    // menu-bar titles selected from the keyboard
  int HintAttr = 0;         // characters repainted by HighlightCells
  int DiffAttr = 0;         // pane bytes that differ from the other file's (the difference marks)
  int HexCursorAttr = 0;    // the hex view's cursor byte, in both its columns
  int HexCursorDiffAttr = 0; // the same when the difference marks mark it
  bool BlackAndWhite = false;
  int SoundOn = 1;          // 1 on, 0 off; the difference beep lasts 3 * SoundOn ticks
  SavedRows SaveArea[2];    // the two-deep save stack: A, then B
  bool SaveSelector = false; // clear: the next save uses A
  bool FullView = false;    // one pane fills the screen
  bool Utf8View = false;    // U: pane text shows its UTF-8 characters; the program sets it at start
  int KeepLines = 10;       // lines kept when the window moves forward: the larger pane's page step
  int Rows = 25, Cols = 80; // the main screen's size, the console's at the last ApplyScreenSize
  bool PlaneOn = false;     // a box or window is drawn on the 80 x 25 plane
  int PlaneRow = 0, PlaneCol = 0; // the plane's offset on the screen: plane row r is screen row r + PlaneRow
  int PlaneFold = 0;        // the plane row left out on a screen one row shorter than the plane, 0 none
  int PaneMode = 0;         // how much PaneStep redraws
};

// Whether the critical-error handler is in place.
struct CriticalErrorState {
  bool Installed = false; // set between InstallCriticalErrorHandler and RemoveCriticalErrorHandler
};

// Mouse bookkeeping that lives for the whole run.
struct InputState {
  bool MousePresent = false;    // a pointer device was found at start
  int HoldCount = 0;            // consecutive main-screen polls with a button down
  int64_t RepeatTick = 0;       // the tick of the last repeat of a held button
  int64_t ClickDeadline = 0;    // tick until which releases count towards a double click
  int ReleaseCount = 0;         // left-button releases seen before the deadline
  int LastReleaseX = -1, LastReleaseY = -1; // position of the last release seen
  int LastPollX = -1, LastPollY = -1;       // position seen by the last ordinary poll
};

// State of one run of the main loop; a new run starts from LoopState{}.
struct LoopState {
  int64_t BlockBegin[2] = {0, 0}; // first byte of the print block per file, 0 when not marked
  int64_t BlockEnd[2] = {0, 0};   // last byte of the print block per file, 0 when not marked
  bool ShiftDown = false;         // a Shift key was down at the last poll
  bool StatusPending = false;     // the status rows still have to be refreshed in this wait
  int Selected = 70;              // the menu-bar title Up or Down would open: 70 File, 79 Options
  bool AltSpent = false;          // a key closed the menu bar: Alt opens it again only once released
};

constexpr int HistorySize = 50; // entries in the ring, numbered 1 to HistorySize

struct DiffHistory {
  std::array<std::array<int64_t, 2>, HistorySize + 1> Entries{}; // [entry 1-50][0 TOP, 1 BOTTOM]: 1-based offsets, 0 empty; [0] unused
  int HistoryIndex = 0;                      // the entry written (or shown) last, 1 to 50; 0 before the first
  std::array<int64_t, 2> LastDifference{};   // [0 TOP, 1 BOTTOM]: offsets of the latest difference, 0 until one
};

constexpr int SkipListSize = 50; // entries of the skip list, numbered 1 to SkipListSize

// One expected difference: a TOP text and a BOTTOM text (either may be
// empty; both empty is an unused entry).
struct SkipRule {
  std::array<std::string, 2> text; // [0 TOP, 1 BOTTOM]
};

// The comparison engine's record.
struct CompareState {
  DiffHistory History;          // the differences recorded so far
  bool DifferenceFound = false; // the current run recorded a difference; cleared at every pass
  std::array<SkipRule, SkipListSize + 1> SkipList{}; // [entry 1-50]; [0] unused
};

// What the file dialog keeps from one opening to the next.
struct FileDialogState {
  std::string DialogDir;   // the directory it showed last, with a trailing "/"; empty before the first opening
  std::string ListPattern; // the "*" / "?" pattern that limits its list; empty lists everything
};

// Find's own settings, kept for the whole run.
struct FindState {
  std::string LastFindText;   // the text searched for last, which Ctrl-L searches again; empty at start
  bool FindIgnoreCase = true; // Find folds a-z onto A-Z, whatever the comparison's Ignore Case
};

struct State {
  CoreState core;              // the key just read, the ACTIVE file, quick edit's and Alt's flags
  OutcomeState outcome;        // the exit code and the batch switches
  ErrorState error;            // ErrorNumber, ErrorFlag
  StartState start;            // the terminal and directory as found at start
  CompareOptions opt;
  ScreenState screen;
  CriticalErrorState critical; // the critical-error handler
  InputState input;            // mouse hold counter and double-click state
  LoopState loop;              // one run of the main loop
  TextState text;              // file slots, line tables, panes, chunk buffer
  CompareState compare;        // difference history, DifferenceFound
  FileDialogState files;       // DialogDir, ListPattern
  FindState find;              // the last Find text and Find's letter-case rule
  DiffMarksState marks;        // the difference marks: wanted, shown
  EditState edit;              // quick edit's slot, file and what is still to be written
};

// The one program state.
extern State g;

} // namespace dv
