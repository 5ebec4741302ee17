// Terminal modes, terminal I/O, the clock and the signal handlers of the
// terminal console. Handlers only set flags, except for the fatal signals,
// which restore the terminal with a prebuilt sequence and die.
#include "platform/term_sys.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <cstdlib>
#include <ctime>
#include <string_view>

#include <langinfo.h>
#include <locale.h>

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "platform/console.h"

namespace dv::plat::term {

namespace {

struct termios savedModes {};
bool modesSaved = false;
volatile sig_atomic_t rawOn = 0;

// The restore sequence for the fatal-signal handlers, a plain buffer so that
// they can write it with write() alone.
char restoreBytes[512];
volatile sig_atomic_t restoreLength = 0;

volatile sig_atomic_t pendingSignals = 0;

// One read takes at most this much; the rest waits in the terminal for the next poll.
constexpr size_t MaxReadBytes = 64 * 1024;

// Faults of the program itself: the terminal is restored and the signal
// ends the process as it would have.
constexpr int FatalSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGSYS, SIGTRAP};

// Signals that ask the process to end (their default action ends it): noted,
// and acted on at the next poll; a second one before that ends it at once.
constexpr int EndingSignals[] = {SIGINT,  SIGQUIT,   SIGTERM, SIGHUP,  SIGUSR1, SIGUSR2, SIGALRM,   SIGVTALRM,
                                 SIGPROF, SIGXCPU,   SIGIO,   SIGPWR,  SIGSTKFLT};

struct FlagSignal {
  int number;
  int bit;
};
constexpr FlagSignal FlagSignals[] = {{SIGWINCH, SigWinch}, {SIGCONT, SigCont}, {SIGTSTP, SigTstp}};

volatile sig_atomic_t endingSignal = 0; // the first request to end not yet acted on

template <typename F>
void ForEachEndingSignal(F f) {
  for (int sig : EndingSignals) f(sig);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) f(sig);
}

void RestoreFromHandler() {
  if (restoreLength > 0) {
    ssize_t ignored = ::write(STDOUT_FILENO, restoreBytes, static_cast<size_t>(restoreLength));
    (void)ignored;
  }
  if (rawOn) ::tcsetattr(STDIN_FILENO, TCSANOW, &savedModes);
}

void OnFatalSignal(int sig) {
  RestoreFromHandler();
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

void OnEndingSignal(int sig) {
  // A second request to end while the first is not yet acted on (the
  // program is busy and not polling) ends the process at once.
  if (endingSignal != 0) {
    RestoreFromHandler();
    ::_exit(128 + sig);
  }
  endingSignal = sig;
}

void OnFlagSignal(int sig) {
  for (const FlagSignal& s : FlagSignals) {
    if (s.number == sig) pendingSignals = pendingSignals | s.bit;
  }
}

void SetHandler(int sig, void (*handler)(int), int flags) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = flags;
  ::sigaction(sig, &sa, nullptr);
}

} // namespace

bool HaveTerminal() { return ::isatty(STDIN_FILENO) == 1 && ::isatty(STDOUT_FILENO) == 1; }

bool EnterRawMode(std::string& error) {
  if (!modesSaved) {
    if (::tcgetattr(STDIN_FILENO, &savedModes) != 0) {
      error = std::strerror(errno);
      return false;
    }
    modesSaved = true;
  }
  struct termios raw = savedModes;
  raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  if (::tcsetattr(STDIN_FILENO, TCSANOW, &raw) != 0) {
    error = std::strerror(errno);
    return false;
  }
  rawOn = 1;
  return true;
}

void LeaveRawMode() {
  if (!rawOn) return;
  ::tcsetattr(STDIN_FILENO, TCSANOW, &savedModes);
  rawOn = 0;
}

bool WindowSize(int& cols, int& rows) {
  struct winsize ws {};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0) return false;
  cols = ws.ws_col;
  rows = ws.ws_row;
  return true;
}

void WriteAll(const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (endingSignal == 0) endingSignal = SIGHUP; // the terminal is gone: as if it hung up
      return;
    }
    done += static_cast<size_t>(n);
  }
}

// Blocks until input, the timeout or a signal. The signals are blocked while
// the flags are looked at and let through only inside ppoll, so that one
// that comes just before the wait ends it too instead of waiting behind it.
int WaitForInput(struct pollfd& pfd, int timeoutMs) {
  if (timeoutMs <= 0) return ::poll(&pfd, 1, 0);
  sigset_t all, old;
  sigfillset(&all);
  ::sigprocmask(SIG_BLOCK, &all, &old);
  int ready = -1;
  if (pendingSignals == 0 && endingSignal == 0) {
    const struct timespec timeout {timeoutMs / 1000, (timeoutMs % 1000) * 1'000'000L};
    ready = ::ppoll(&pfd, 1, &timeout, &old);
  }
  ::sigprocmask(SIG_SETMASK, &old, nullptr);
  return ready;
}

size_t ReadInput(std::string& buf, int timeoutMs) {
  size_t total = 0;
  for (;;) {
    struct pollfd pfd {STDIN_FILENO, POLLIN, 0};
    const int ready = WaitForInput(pfd, total == 0 ? timeoutMs : 0);
    if (ready <= 0 || !(pfd.revents & (POLLIN | POLLHUP | POLLERR))) return total;
    char chunk[4096];
    const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
    if (n <= 0) {
      // The terminal is gone: as if it hung up.
      if ((n == 0 || (errno != EINTR && errno != EAGAIN)) && endingSignal == 0) endingSignal = SIGHUP;
      return total;
    }
    buf.append(chunk, static_cast<size_t>(n));
    total += static_cast<size_t>(n);
    if (static_cast<size_t>(n) < sizeof chunk || total >= MaxReadBytes) return total;
  }
}

int64_t MonotonicNs() {
  struct timespec ts {};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

void SleepNs(int64_t ns) {
  if (ns <= 0) return;
  struct timespec ts {};
  ts.tv_sec = static_cast<time_t>(ns / 1'000'000'000);
  ts.tv_nsec = static_cast<long>(ns % 1'000'000'000);
  ::nanosleep(&ts, nullptr);
}

void SetRestoreSequence(const std::string& bytes) {
  restoreLength = 0;
  const size_t n = bytes.size() < sizeof restoreBytes ? bytes.size() : sizeof restoreBytes;
  std::memcpy(restoreBytes, bytes.data(), n);
  restoreLength = static_cast<sig_atomic_t>(n);
}

void InstallSignalHandlers() {
  for (const FlagSignal& s : FlagSignals) SetHandler(s.number, OnFlagSignal, s.number == SIGWINCH ? SA_RESTART : 0);
  ForEachEndingSignal([](int sig) { SetHandler(sig, OnEndingSignal, 0); });
  for (int sig : FatalSignals) SetHandler(sig, OnFatalSignal, SA_RESETHAND | SA_NODEFER);
  // A write to a closed pipe, or past the file size limit, fails with an
  // error like any other.
  SetHandler(SIGPIPE, SIG_IGN, 0);
  SetHandler(SIGXFSZ, SIG_IGN, 0);
}

void RemoveSignalHandlers() {
  for (const FlagSignal& s : FlagSignals) SetHandler(s.number, SIG_DFL, 0);
  ForEachEndingSignal([](int sig) { SetHandler(sig, SIG_DFL, 0); });
  for (int sig : FatalSignals) SetHandler(sig, SIG_DFL, 0);
  SetHandler(SIGPIPE, SIG_DFL, 0);
  SetHandler(SIGXFSZ, SIG_DFL, 0);
}

int TakeEndingSignal(bool interruptsCount) {
  const int sig = endingSignal;
  if (sig == 0) return 0;
  endingSignal = 0;
  if (!interruptsCount && (sig == SIGINT || sig == SIGQUIT)) return 0;
  return sig;
}

int TakeSignals() {
  if (pendingSignals == 0) return 0;
  // Blocked while read and cleared, so that no flag set in between is lost.
  sigset_t all, old;
  sigfillset(&all);
  ::sigprocmask(SIG_BLOCK, &all, &old);
  const int bits = pendingSignals;
  pendingSignals = 0;
  ::sigprocmask(SIG_SETMASK, &old, nullptr);
  return bits;
}

void StopProcess() {
  SetHandler(SIGTSTP, SIG_DFL, 0);
  sigset_t tstp;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  ::sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
  ::raise(SIGTSTP);
  SetHandler(SIGTSTP, OnFlagSignal, 0);
}

namespace {

bool NamesUtf8(std::string_view set) {
  std::string folded;
  for (char c : set) {
    if (c != '-' && c != '_') folded += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  return folded.find("utf8") != std::string::npos;
}

} // namespace

bool LocaleIsUtf8() {
  const locale_t user = ::newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
  if (user != static_cast<locale_t>(0)) {
    const bool utf8 = NamesUtf8(::nl_langinfo_l(CODESET, user));
    ::freelocale(user);
    return utf8;
  }
  // The locale named is not installed: its name tells its character set.
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return NamesUtf8(value);
  }
  return false;
}

int LinuxConsoleShiftState() {
  char arg = 6; // TIOCL_GETSHIFTSTATE
  if (::ioctl(STDIN_FILENO, TIOCLINUX, &arg) != 0) return -1;
  int mods = 0;
  if (arg & 0x01) mods |= ShiftLeft;
  if (arg & 0x04) mods |= ShiftCtrl;
  if (arg & 0x08) mods |= ShiftAlt;
  return mods;
}

} // namespace dv::plat::term
