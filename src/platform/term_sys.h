// The operating-system side of the terminal console: terminal modes, reads
// and writes, window size, the clock and the signals. Only the terminal
// console uses it.
#pragma once

#include <cstdint>
#include <string>

namespace dv::plat::term {

// True when standard input and output are both terminals.
bool HaveTerminal();

// Saves the terminal's modes (first call only) and switches to raw mode.
bool EnterRawMode(std::string& error);
// Puts the saved modes back; does nothing when raw mode is not on.
void LeaveRawMode();

// The terminal's size in cells; false when it cannot be read.
bool WindowSize(int& cols, int& rows);

// Writes everything to standard output (the terminal).
void WriteAll(const std::string& bytes);
// Appends whatever input is waiting to buf, after waiting for some up to
// timeoutMs (0: no wait). Returns the number of bytes appended.
size_t ReadInput(std::string& buf, int timeoutMs);

int64_t MonotonicNs();
// Sleeps; returns early when a signal arrives.
void SleepNs(int64_t ns);

// The sequence written by the handlers of fatal signals before they restore
// the terminal's modes; empty when the terminal needs no restoring.
void SetRestoreSequence(const std::string& bytes);

// Signals the console acts on at its next poll.
enum Signal : int {
  SigWinch = 1 << 0,
  SigCont = 1 << 1,
  SigTstp = 1 << 2,
};
// Every signal whose default action ends the process is caught: the
// program's faults restore the terminal and die of their signal; the others
// (SIGTERM, SIGHUP, SIGINT, SIGUSR1, SIGALRM, SIGXCPU, ...) are requests to
// end, acted on at the next poll (a second one ends the process at once,
// with the terminal restored). SIGPIPE and SIGXFSZ are ignored: the write
// fails with an error instead. A terminal that is gone
// (a read or write fails) counts as SIGHUP.
void InstallSignalHandlers();
void RemoveSignalHandlers();
// The signals that arrived since the last call (Signal bits); clears them.
int TakeSignals();
// The request to end that arrived, as its signal number, or 0; clears it.
// Interrupt and quit are dropped (0) unless interruptsCount.
int TakeEndingSignal(bool interruptsCount);
// Stops the process as the terminal's suspend key does; returns once continued.
void StopProcess();

// True when the character set of the user's locale (LC_ALL, LC_CTYPE, LANG)
// is UTF-8. The program's own locale is left as it is.
bool LocaleIsUtf8();

// The Linux console's live shift state as PC bits, or -1 where it cannot be read.
int LinuxConsoleShiftState();

} // namespace dv::plat::term
