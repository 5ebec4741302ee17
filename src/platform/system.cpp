// Process services on POSIX: standard output, exit, batch signals, the
// printer pipe and the command interpreter. Child processes start through
// posix_spawn with default signal handling and an empty signal mask.
#include "platform/system.h"

#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "platform/console.h"
#include "platform/files.h"
#include "platform/term_sys.h"

extern char** environ;

namespace dv::plat {

namespace {

constexpr const char* Shell = "/bin/sh";
constexpr const char* DefaultPrinter = "lpr";

volatile sig_atomic_t interrupted = 0; // set by the batch signal handler

struct Printer {
  pid_t pid = -1; // the printer command, -1 when none runs
  int fd = -1;    // the write end of the pipe to its standard input
};
Printer printer;

extern "C" void OnBatchSignal(int) { interrupted = 1; }

// Spawn attributes shared by every child: default dispositions for the
// signals the parent may ignore or catch, and nothing blocked.
class SpawnAttr {
 public:
  SpawnAttr() {
    posix_spawnattr_init(&attr_);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int sig : {SIGINT, SIGQUIT, SIGPIPE, SIGTERM, SIGHUP}) sigaddset(&defaults, sig);
    posix_spawnattr_setsigdefault(&attr_, &defaults);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attr_, &none);
    posix_spawnattr_setflags(&attr_, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  }
  ~SpawnAttr() { posix_spawnattr_destroy(&attr_); }
  SpawnAttr(const SpawnAttr&) = delete;
  SpawnAttr& operator=(const SpawnAttr&) = delete;
  const posix_spawnattr_t* get() const { return &attr_; }

 private:
  posix_spawnattr_t attr_;
};

class FileActions {
 public:
  FileActions() { posix_spawn_file_actions_init(&actions_); }
  ~FileActions() { posix_spawn_file_actions_destroy(&actions_); }
  FileActions(const FileActions&) = delete;
  FileActions& operator=(const FileActions&) = delete;
  posix_spawn_file_actions_t* get() { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
};

// While a child runs in the foreground, Ctrl-C and Ctrl-\ are its business.
class IgnoreInterrupts {
 public:
  IgnoreInterrupts() {
    struct sigaction ign {};
    ign.sa_handler = SIG_IGN;
    sigemptyset(&ign.sa_mask);
    sigaction(SIGINT, &ign, &oldInt_);
    sigaction(SIGQUIT, &ign, &oldQuit_);
  }
  ~IgnoreInterrupts() {
    sigaction(SIGINT, &oldInt_, nullptr);
    sigaction(SIGQUIT, &oldQuit_, nullptr);
  }
  IgnoreInterrupts(const IgnoreInterrupts&) = delete;
  IgnoreInterrupts& operator=(const IgnoreInterrupts&) = delete;

 private:
  struct sigaction oldInt_ {};
  struct sigaction oldQuit_ {};
};

// A write to a pipe whose reader is gone must give EPIPE, not end the program.
class IgnoreSigpipe {
 public:
  IgnoreSigpipe() {
    struct sigaction ign {};
    ign.sa_handler = SIG_IGN;
    sigemptyset(&ign.sa_mask);
    sigaction(SIGPIPE, &ign, &old_);
  }
  ~IgnoreSigpipe() { sigaction(SIGPIPE, &old_, nullptr); }
  IgnoreSigpipe(const IgnoreSigpipe&) = delete;
  IgnoreSigpipe& operator=(const IgnoreSigpipe&) = delete;

 private:
  struct sigaction old_ {};
};

// Waits for the child; its exit status, 128 + the signal that ended it, or
// -1 when it cannot be waited for.
int WaitFor(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

// Starts program with argv (the standard streams inherited) and waits for it,
// the parent ignoring interrupts meanwhile; -1 when it cannot be started.
int RunAndWait(const char* program, char* const argv[], bool searchPath) {
  SpawnAttr attr;
  IgnoreInterrupts quiet;
  pid_t pid = -1;
  const int rc = searchPath ? posix_spawnp(&pid, program, nullptr, attr.get(), argv, environ)
                            : posix_spawn(&pid, program, nullptr, attr.get(), argv, environ);
  if (rc != 0) return -1;
  return WaitFor(pid);
}

int RunWithShell(const std::string& commandLine) {
  char arg0[] = "sh";
  char arg1[] = "-c";
  std::string cmd = commandLine;
  char* argv[] = {arg0, arg1, cmd.data(), nullptr};
  return RunAndWait(Shell, argv, false);
}

} // namespace

// --- process ---

namespace {
bool WriteAllTo(int fd, std::string_view text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false; // the output is gone; nothing more can be reported there
    }
    done += static_cast<size_t>(n);
  }
  return true;
}
} // namespace

bool WriteStdout(std::string_view text) { return WriteAllTo(STDOUT_FILENO, text); }

void WriteStderr(std::string_view text) { WriteAllTo(STDERR_FILENO, text); }

void ExitProcess(int code) {
  std::fflush(nullptr);
  std::exit(code);
}

bool HaveTerminal() { return ::isatty(STDIN_FILENO) == 1 && ::isatty(STDOUT_FILENO) == 1; }

bool StdoutIsTerminal() { return ::isatty(STDOUT_FILENO) == 1; }

bool StderrIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

void CatchBatchSignals() {
  struct sigaction sa {};
  sa.sa_handler = OnBatchSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sigset_t caught;
  sigemptyset(&caught);
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    sigaction(sig, &sa, nullptr);
    sigaddset(&caught, sig);
  }
  // A run started with them blocked must still be stoppable; one already
  // pending arrives now and stops the comparison at its first poll.
  sigprocmask(SIG_UNBLOCK, &caught, nullptr);
  // A report written to a closed pipe fails as a write, not as a signal.
  sa.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &sa, nullptr);
}

bool BatchInterrupted() {
  const bool was = interrupted != 0;
  interrupted = 0;
  return was;
}

bool LocaleIsUtf8() { return term::LocaleIsUtf8(); }

std::string GetEnv(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// --- threads ---

int ProcessorCount() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
  const long online = sysconf(_SC_NPROCESSORS_ONLN);
  return online > 0 ? static_cast<int>(online) : 1;
}

bool StartThread(std::thread& thread, std::function<void()> body) {
  // The new thread inherits the mask in force while it is created.
  sigset_t all, before;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &before);
  bool started = true;
  try {
    thread = std::thread(std::move(body));
  } catch (const std::system_error&) {
    started = false;
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return started;
}

// --- printer ---

int PrinterOpen() {
  NoteActivity();
  if (printer.pid != -1) PrinterClose();
  std::string command = GetEnv("DUOVIEW_PRINTER");
  if (command.empty()) command = DefaultPrinter;

  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return ErrPrinter;
  FileActions actions;
  posix_spawn_file_actions_adddup2(actions.get(), fds[0], STDIN_FILENO);
  posix_spawn_file_actions_addopen(actions.get(), STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(actions.get(), STDOUT_FILENO, STDERR_FILENO);
  SpawnAttr attr;
  char arg0[] = "sh";
  char arg1[] = "-c";
  char* argv[] = {arg0, arg1, command.data(), nullptr};
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, Shell, actions.get(), attr.get(), argv, environ);
  ::close(fds[0]);
  if (rc != 0) {
    ::close(fds[1]);
    return ErrPrinter;
  }
  printer.pid = pid;
  printer.fd = fds[1];
  return ErrNone;
}

int PrinterWrite(std::string_view bytes) {
  NoteActivity();
  if (printer.fd < 0) return ErrPrinter;
  IgnoreSigpipe guard;
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(printer.fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return ErrPrinter; // EPIPE: the command has stopped reading
    }
    done += static_cast<size_t>(n);
  }
  return ErrNone;
}

int PrinterClose() {
  NoteActivity();
  if (printer.pid == -1) return ErrNone;
  if (printer.fd >= 0) ::close(printer.fd);
  const int status = WaitFor(printer.pid);
  printer = Printer{};
  // 127 is sh's "cannot run the command", any other non-zero a failure too.
  return status == 0 ? ErrNone : ErrPrinter;
}

// --- command interpreter ---

int RunCommand(const std::string& commandLine) { return RunWithShell(commandLine); }

int RunShell(const std::string& greeting) {
  Con().Suspend();
  if (!greeting.empty()) RunWithShell(greeting);
  std::string shell = GetEnv("SHELL");
  int status = -1;
  if (!shell.empty()) {
    char* argv[] = {shell.data(), nullptr};
    status = RunAndWait(shell.c_str(), argv, true);
  }
  if (status == -1) {
    char arg0[] = "sh";
    char* argv[] = {arg0, nullptr};
    status = RunAndWait(Shell, argv, false);
  }
  Con().Resume();
  return status;
}

} // namespace dv::plat
