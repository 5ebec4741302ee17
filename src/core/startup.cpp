// Start-up, the quit box and shut-down.
#include "core/startup.h"

#include <string>
#include <string_view>
#include <vector>

#include "core/state.h"
#include "platform/system.h"
#include "screen/screen.h"

namespace dv {

namespace {

// Prints the command-line help and repaints the option states on row 1. ProgramMain joins the
// usage lines into one string and hands it to standard output in a single write, while
// ShowAllOnOff passes each flag in g.opt, with its fixed column, to ShowOnOff.
constexpr std::string_view UsageLines[] = {
    "DUOVIEW! File comparison utility - command line syntax  ( [] = optional )",
    "DUOVIEW! [drive:][path]fname1 [drive:][path]fname2 [/E][/C][/NP][/D1][/D2]",
    "/E Exits and returns DOS error code.",
    "/C Exits and returns error code UNLESS the files are different.",
    "Error code 0 - Files are the same",
    "Error code 1 - Files are different",
    "Error code 2 - File not found/Bad path/Drive not ready",
    "Error code 3 - Other DOS error/Esc Key pressed",
    "Use with /E and /C:",
    "/NP Turns off printing.",
    "/D1 Deletes the FIRST file if both files are the same.",
    "/D2 Deletes the SECOND file if both files are the same.",
};

} // namespace

void ShowOnOff(bool flag, int column) {
  SetCursor(1, column);
  // Both words fill three cells: the blank in "ON " wipes the last F of an earlier "OFF".
  PutText(flag ? "ON " : "OFF", g.screen.FrameAttr);
}

void ShowAllOnOff() {
  ShowOnOff(g.opt.Whitespace, WhitespaceColumn);
  ShowOnOff(g.opt.StripHigh, StripHighColumn);
  ShowOnOff(g.opt.IgnoreCase, IgnoreCaseColumn);
  ShowOnOff(g.opt.SkipOn, SkipOnColumn);
}

int ProgramMain(int /*argc*/, char** /*argv*/) {
  std::string text = "\n";
  for (std::string_view line : UsageLines) {
    // The table's entries carry no line ends, so each gets its own here.
    text += line;
    text += '\n';
  }
  plat::WriteStdout(text);
  return 0;
}

} // namespace dv
