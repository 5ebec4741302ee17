// Process, printer and command-interpreter services.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace dv::plat {

// --- process ---
// False when the text could not all be written (a closed pipe, a full disk).
bool WriteStdout(std::string_view text);
void WriteStderr(std::string_view text);
[[noreturn]] void ExitProcess(int code);
// True when standard input and output are both terminals.
bool HaveTerminal();
// True when standard output alone is a terminal.
bool StdoutIsTerminal();
// True when standard error is a terminal.
bool StderrIsTerminal();
// Ctrl-C and the like: while batch signals are caught, an interrupt sets a
// flag that BatchInterrupted reports (and clears) instead of ending the process.
void CatchBatchSignals();
bool BatchInterrupted();
std::string GetEnv(const char* name); // "" when not set
// True when the user's locale (LC_ALL, LC_CTYPE, LANG) has UTF-8 as its character set.
bool LocaleIsUtf8();

// --- threads, for work inside one operation ---
// The processors this process may run on (its CPU affinity), at least 1.
int ProcessorCount();
// Starts body on a new thread that receives no signals, so that they keep
// reaching the program's own thread. False when no thread could be started.
bool StartThread(std::thread& thread, std::function<void()> body);

// --- printer: the command in $DUOVIEW_PRINTER (run by /bin/sh -c), lpr by default ---
// Starts the command with a pipe to its standard input; its own output goes
// to /dev/null so it never disturbs the screen.
int PrinterOpen();
// Sends the bytes unchanged; 99 when the command no longer reads them.
int PrinterWrite(std::string_view bytes);
// Closes the stream and waits for the command: 99 when it could not be
// started or exited with a non-zero status.
int PrinterClose();

// --- command interpreter ---
// Runs a command line with /bin/sh -c and waits; returns its exit status
// (128 + the signal when a signal ended it) or -1 when it could not be
// started. The program ignores Ctrl-C and Ctrl-\ while the command runs.
int RunCommand(const std::string& commandLine);
// The console is given back to the user: greeting run with /bin/sh -c,
// then $SHELL (or /bin/sh) interactively; the console is taken back after.
int RunShell(const std::string& greeting);

} // namespace dv::plat
