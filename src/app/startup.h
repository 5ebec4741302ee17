// Start-up, the option labels of row 1, the quit box and shut-down.
#pragma once

#include <string>
#include <vector>

namespace dv {

// Runs the program on the installed console with the command-line
// arguments (the program name not included); returns the exit code.
int RunProgram(const std::vector<std::string>& args);
// The program's entry: RunProgram on argv, with the difference marks on.
int ProgramMain(int argc, char** argv);

} // namespace dv
