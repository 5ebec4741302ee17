// Process services: standard output, batch signals, the printer pipe and the
// command interpreter, with real child processes.
#include "platform/system.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>

#include "platform/files.h"
#include "platform/headless_console.h"
#include "support/fixture.h"

namespace dv::plat {
namespace {

using test::ReadFileBytes;
using test::TempDir;

// Sets an environment variable for one test and puts the old value back.
class EnvVar {
 public:
  // Keeps the pointer it is given, not a copy of the name, so the name must outlive the object;
  // the tests pass string literals. The old text is copied before setenv, which may invalidate
  // what getenv returned.
  EnvVar(const char* name, const std::string& value) : name_(name) {
    const char* old = std::getenv(name);
    had_ = old != nullptr;
    if (had_) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~EnvVar() {
    if (had_)
      setenv(name_, old_.c_str(), 1);
    else
      unsetenv(name_);
  }
  EnvVar(const EnvVar&) = delete;
  EnvVar& operator=(const EnvVar&) = delete;

 private:
  const char* name_;
  // Tells an unset variable from one set to an empty string: the first is unset again afterwards,
  // the second is set back to empty.
  bool had_ = false;
  std::string old_;
};

std::string AllByteValues() {
  std::string bytes;
  for (int round = 0; round < 300; ++round)
    for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
  return bytes; // 76,800 bytes: more than a pipe holds at once
}

TEST(Process, WriteStdoutAndGetEnv) {
  testing::internal::CaptureStdout();
  // The length is given because a plain C string would end at the NUL: 9 bytes up to the line end,
  // the NUL, and 4 of "tail" make 14.
  WriteStdout(std::string("line one\n\0tail", 14));
  WriteStdout("");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string("line one\n\0tail", 14));

  EnvVar v("DUOVIEW_TEST_VALUE", "x y");
  EXPECT_EQ(GetEnv("DUOVIEW_TEST_VALUE"), "x y");
  EXPECT_EQ(GetEnv("DUOVIEW_TEST_SURELY_UNSET"), "");
}

TEST(Process, BatchSignalsSetAFlagThatReadingClears) {
  CatchBatchSignals();
  EXPECT_FALSE(BatchInterrupted());
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    // raise returns only after the handler has run, so the flag can be read at once, without
    // waiting.
    std::raise(sig);
    EXPECT_TRUE(BatchInterrupted()) << sig;
    EXPECT_FALSE(BatchInterrupted()) << sig;
  }
  // A child run in between leaves the handler in place.
  EXPECT_EQ(RunCommand("true"), 0);
  // With the default action back in place, this signal would end the whole test program instead of
  // failing one check.
  std::raise(SIGINT);
  EXPECT_TRUE(BatchInterrupted());
}

TEST(Process, RunCommandGivesTheExitStatus) {
  struct Case {
    const char* command;
    int status;
  } cases[] = {
      {"true", 0},
      {"exit 7", 7},
      {"false", 1},
      {"/nonexistent/duoview-command", 127},
      {"kill -TERM $$", 128 + SIGTERM},
  };
  // The shell gives 127 for a command it cannot find. A shell that dies of a signal is reported as
  // 128 plus the signal's number, so SIGTERM, 15, gives 143.
  for (const auto& c : cases) EXPECT_EQ(RunCommand(c.command), c.status) << c.command;
}

TEST(Printer, BytesReachTheCommandUnchanged) {
  TempDir dir;
  const std::string out = dir.Path("printed.bin");
  // Declared after dir, so the variable is put back before the directory goes. The quotes keep a
  // path with blanks one word for the shell.
  EnvVar v("DUOVIEW_PRINTER", "cat > '" + out + "'");
  const std::string bytes = AllByteValues();
  ASSERT_EQ(PrinterOpen(), 0);
  ASSERT_EQ(PrinterWrite(bytes.substr(0, 1000)), 0);
  // These 75,800 bytes exceed a default Linux pipe of 64 KiB, so the write has to go on while cat
  // drains it. The close must then wait for cat to end, or the file read below could be short.
  ASSERT_EQ(PrinterWrite(bytes.substr(1000)), 0);
  ASSERT_EQ(PrinterClose(), 0);
  EXPECT_EQ(ReadFileBytes(out), bytes);
}

TEST(Printer, CommandOutputNeverReachesTheScreen) {
  TempDir dir;
  EnvVar v("DUOVIEW_PRINTER", "echo noise; echo more noise >&2; cat > /dev/null");
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  // The results are kept and checked only after both captures end, since a failure message printed
  // earlier would land in the captured text.
  const int opened = PrinterOpen();
  const int wrote = PrinterWrite("text\r\n");
  const int closed = PrinterClose();
  const std::string out = testing::internal::GetCapturedStdout();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(opened, 0);
  EXPECT_EQ(wrote, 0);
  EXPECT_EQ(closed, 0);
  EXPECT_EQ(out, "");
  EXPECT_EQ(err, "");
}

TEST(Printer, FailingCommandsArePrinterErrors) {
  struct Case {
    const char* command;
    int close;
  } cases[] = {
      {"exit 3", ErrPrinter},
      {"/nonexistent/duoview-printer", ErrPrinter},
      {"cat > /dev/null; exit 1", ErrPrinter},
      {"cat > /dev/null", ErrNone},
  };
  for (const auto& c : cases) {
    EnvVar v("DUOVIEW_PRINTER", c.command);
    // Opening succeeds even for a command that does not exist; the failure shows only in the exit
    // status that the close collects.
    ASSERT_EQ(PrinterOpen(), 0) << c.command;
    PrinterWrite("a line\r\n"); // may or may not arrive before the command ends
    EXPECT_EQ(PrinterClose(), c.close) << c.command;
  }
}

TEST(Printer, WritingToACommandThatEndedIsAnErrorNotACrash) {
  // The shell may still be alive when the write starts, but 1 MiB does not fit in a default pipe,
  // so the write cannot finish unread. SIGPIPE's default action would kill the test program here.
  EnvVar v("DUOVIEW_PRINTER", "exit 0");
  ASSERT_EQ(PrinterOpen(), 0);
  // Nobody reads: once the command has ended the pipe is broken.
  EXPECT_EQ(PrinterWrite(std::string(1 << 20, 'x')), ErrPrinter);
  EXPECT_EQ(PrinterWrite("more"), ErrPrinter);
  // The close reports the command's exit status alone, so a caller learns of lost output only from
  // PrinterWrite's result.
  EXPECT_EQ(PrinterClose(), ErrNone); // it did exit with 0
  EXPECT_EQ(PrinterWrite("after close"), ErrPrinter);
  EXPECT_EQ(PrinterClose(), ErrNone); // closing nothing
}

TEST(CommandShell, GreetingThenShellBetweenSuspendAndResume) {
  TempDir dir;
  const std::string log = dir.Path("log.txt");
  HeadlessConsole con;
  SetConsole(&con);
  // Stands in for an interactive shell, which would wait for input; this one ends at once with
  // status 0.
  EnvVar shell("SHELL", "true");
  // An EXPECT, not an ASSERT: a failure must still reach the SetConsole(nullptr) below, or the
  // pointer would outlive con.
  EXPECT_EQ(RunShell("echo greeting > '" + log + "'"), 0);
  SetConsole(nullptr);
  EXPECT_EQ(con.suspends, 1);
  EXPECT_EQ(con.resumes, 1);
  EXPECT_EQ(ReadFileBytes(log), "greeting\n");
}

} // namespace
} // namespace dv::plat
