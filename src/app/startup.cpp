// Start-up, the option labels of row 1, the quit box and shut-down.
#include "app/startup.h"

#include <string>
#include <vector>

#include "app/cmdline.h"
#include "screen/errorbox.h"
#include "app/mainloop.h"
#include "base/state.h"
#include "files/places.h"
#include "platform/dirs.h"
#include "platform/system.h"
#include "screen/mouse.h"
#include "text/pane.h"
#include "screen/dialog.h"
#include "screen/screen.h"
#include "text/status.h"
#include "text/slots.h"

namespace dv {

namespace {

constexpr int LetterMask = 0xDF; // folds lower case onto upper case
constexpr int QuitKey = 'Q';
constexpr int ContinueKey = 'C';
constexpr int MouseNoticeTicks = 36;

bool IsColourClass(int displayClass) {
  switch (displayClass) {
    case 3: case 5: case 7: case 9: case 10: case 11: return true;
    default: return false;
  }
}

void SetUpMouse() {
  auto& con = plat::Con();
  if (con.MouseInstalled()) {
    g.input.MousePresent = true;
    con.MouseReset();
    con.MouseSetRatio(4, 8);
    con.MouseSetTextPointer(0x0FFF, 0x7700);
    con.MouseSetPosition(304, 96);
    con.MouseShow();
    return;
  }
  PutText("Mouse driver not found", con.StartAttribute());
  con.Pause(MouseNoticeTicks);
}

bool IsQuitOrContinue(int k) { return k != 0; }

// The quit confirmation: true when the user chose Quit.
bool QuitBox() {
  const int attr = g.screen.FrameAttr;
  DialogScope scope(8, 11);
  const BoxLine lines[] = {{9, 25, "Are you sure you want to quit?"}, {10, 29, "<Quit>      <Continue>"}};
  DrawBox({8, 21, 11, 58}, lines, attr);
  HighlightCells(10, 21, 10, 59, -1);
  MouseShowPointer();
  MouseShowPointer();
  const ClickRegion buttons[] = {{{10, 29, 10, 34}, QuitKey}, {{10, 41, 10, 50}, ContinueKey}};
  const int key = WaitForAnswer(buttons, IsQuitOrContinue, LetterMask);
  WaitMouseUp();
  return key == QuitKey;
}

int ShutDown() {
  MouseHidePointer();
  ClearScreen(g.start.StartAttr);
  SetCursor(g.start.StartCursorRow, g.start.StartCursorCol, true, g.start.StartCursorFirst, g.start.StartCursorLast);
  return 99;
}

} // namespace

int RunProgram(const std::vector<std::string>& args) {
  // Every relative name means the user's directory, so without it nothing starts.
  if (!plat::CurrentDirectoryKept()) return 3;
  auto& con = plat::Con();
  InstallSlotAccess();
  SetUpMouse();

  RemoveCriticalErrorHandler();
  g.start.StartupDir = GetCurrentDir();
  InstallCriticalErrorHandler();

  g.start.StartAttr = con.StartAttribute();
  g.start.StartCursorRow = con.CursorRow();
  g.start.StartCursorCol = con.CursorCol();
  MouseHidePointer();
  // A box the command-line stage shows (a file that cannot be opened) is
  // drawn in the scheme the program will start in, so that it is readable;
  // the first toggle then inverts BlackAndWhite back to that scheme.
  const bool colour = IsColourClass(con.DisplayClass());
  LoadColourScheme(!colour);
  g.screen.BlackAndWhite = colour;

  int exitCode = 0;
  if (CommandLineStage(args, exitCode)) return exitCode;

  std::string error;
  if (!plat::EnsureInteractive(error)) {
    plat::WriteStderr(error + "\n");
    return 3;
  }
  ApplyScreenSize();
  if (!g.start.ScreenReady) {
    ClearScreen(g.screen.PaneTextAttr);
    ToggleColourScheme();
    // The toggle leaves TOP active; when only BOTTOM could be loaded, the
    // program starts on BOTTOM as the command-line stage left it.
    if (g.text.slot[0].FileName.empty() && !g.text.slot[1].FileName.empty()) ShowBothMarkers();
  }
  for (;;) {
    MainLoop();
    if (QuitBox()) return ShutDown();
  }
}

int ProgramMain(int argc, char** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  // The program starts with the difference marks shown; a fresh State{}
  // (every test of the screens) starts without them.
  g.marks.On = true;
  // The panes show UTF-8 text as its characters where the user's locale is UTF-8.
  g.screen.Utf8View = plat::LocaleIsUtf8();
  return RunProgram(args);
}

} // namespace dv
