// The display class the program chooses its first scheme from is the
// terminal's own, also while the command-line stage still runs off-screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/offscreen_console.h"
#include "platform/terminal_console.h"

namespace dv::plat {
namespace {

// Holds one environment variable for a scope and restores its former state, set or unset. The name
// is kept as a pointer, so it must outlive the object; the literals used here do.
class Env {
 public:
  explicit Env(const char* name) : name_(name) {
    if (const char* v = std::getenv(name)) saved_ = v;
  }
  ~Env() {
    if (saved_) ::setenv(name_, saved_->c_str(), 1);
    else ::unsetenv(name_);
  }
  void Set(const char* value) {
    if (value != nullptr) ::setenv(name_, value, 1);
    else ::unsetenv(name_);
  }
  // A copy would restore the variable a second time, at the end of its own life.
  Env(const Env&) = delete;
  Env& operator=(const Env&) = delete;

 private:
  const char* name_;
  std::optional<std::string> saved_;
};

TEST(DisplayClass, TheOffscreenStageReportsTheTerminalsClass) {
  Env noColor("NO_COLOR"), term("TERM");
  struct Case {
    const char* noColor;
    const char* term;
    int displayClass;
  } cases[] = {
      {nullptr, "xterm-256color", 9}, {"1", "xterm-256color", 1}, {nullptr, "vt100", 1},
      {nullptr, "xterm-mono", 1},     {"", "screen", 9},
  };
  // Created once, before the variables change, so DisplayClass must read them at each call. An
  // empty NO_COLOR counts as unset, as the "screen" case shows.
  OffscreenConsole offscreen;
  for (const Case& c : cases) {
    noColor.Set(c.noColor);
    term.Set(c.term);
    EXPECT_EQ(offscreen.DisplayClass(), c.displayClass) << c.term;
    EXPECT_EQ(TerminalDisplayClass(), c.displayClass) << c.term;
  }
}

} // namespace
} // namespace dv::plat
