// Start-up, the quit box and shut-down.
#pragma once

namespace dv {

// Runs the program; returns the process exit code.
int ProgramMain(int argc, char** argv);

} // namespace dv
