// Start-up, the option labels of row 1, the quit box and shut-down.
#pragma once

#include <string>
#include <vector>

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

// Runs the program on the installed console with the command-line
// arguments (the program name not included); returns the exit code.
int RunProgram(const std::vector<std::string>& args);
int ProgramMain(int argc, char** argv);

} // namespace dv
