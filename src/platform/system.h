// Process, printer and command-interpreter services.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace dv::plat {

// --- process ---
void WriteStdout(std::string_view text);
[[noreturn]] void ExitProcess(int code);
// True when standard input and output are both terminals.
bool HaveTerminal();
// Ctrl-C and the like: while batch signals are caught, an interrupt sets a
// flag that BatchInterrupted reports (and clears) instead of ending the process.
void CatchBatchSignals();
bool BatchInterrupted();
std::string GetEnv(const char* name); // "" when not set

// --- printer: the command in $DUOVIEW_PRINTER (run by /bin/sh -c), lpr by default ---
int PrinterOpen();
int PrinterWrite(std::string_view bytes);
// Closes the stream and waits for the command: 99 when it could not be
// started or exited with a non-zero status.
int PrinterClose();

// --- command interpreter ---
// Runs a command line with /bin/sh -c and waits; returns its exit status or
// -1 when it could not be started.
int RunCommand(const std::string& commandLine);
// The console is given back to the user: greeting run with /bin/sh -c,
// then $SHELL (or /bin/sh) interactively; the console is taken back after.
int RunShell(const std::string& greeting);

} // namespace dv::plat
