// Start-up, the option labels of row 1, the quit box and shut-down.
#pragma once

namespace dv {

// Columns of the four option labels on row 1.
constexpr int WhitespaceColumn = 35;
constexpr int StripHighColumn = 47;
constexpr int IgnoreCaseColumn = 56;
constexpr int SkipOnColumn = 65;

// Writes "ON " or "OFF" on row 1 at column in FrameAttr.
void ShowOnOff(bool flag, int column);
// Rewrites the four option labels with the options' states.
void ShowAllOnOff();

// Runs the program; returns the process exit code.
int ProgramMain(int argc, char** argv);

} // namespace dv
