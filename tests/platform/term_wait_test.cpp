// The terminal console's idle wait: it blocks when nothing is pending and
// wakes no sooner than the next thing the program waits for.
#include "platform/term_wait.h"

#include <gtest/gtest.h>

namespace dv::plat {
namespace {

// Inputs are in nanoseconds and results in milliseconds, so 12 * Ms going in is expected to come
// back as 12.
constexpr int64_t Ms = 1'000'000;

// The rows fix rounding and precedence: 40 ms plus 1 ns rounds up to 41, since 40 would wake
// before the tick, and pending input gives 0 despite a held button with 30 ms left. An unseen tick
// ends a timed wait at once, but leaves a held button's 30 ms alone.
TEST(IdleWait, BlocksUntilInputOrTheNextMomentThatMatters) {
  struct Case {
    const char* what;
    // Designated initialisers must follow the member order of IdleWaitInputs; members a row omits
    // keep their defaults.
    IdleWaitInputs in;
    int ms;
  } cases[] = {
      {"nothing pending: one wake-up a second at most", {}, IdleWaitCapMs},
      {"input to read", {.inputPending = true, .buttonHeld = true, .toNextTickNs = 30 * Ms}, 0},
      {"an escape sequence's start", {.sequencePending = true, .escapeLeftNs = 12 * Ms}, 12},
      {"an escape sequence's start, timed out", {.sequencePending = true, .escapeLeftNs = -5 * Ms}, 0},
      {"a held button", {.buttonHeld = true, .toNextTickNs = 40 * Ms + 1}, 41},
      {"a timed wait", {.timedWait = true, .toNextTickNs = 54 * Ms}, 54},
      {"a timed wait at the tick itself", {.timedWait = true, .toNextTickNs = 0}, 1},
      {"a timed wait whose tick has come", {.timedWait = true, .tickUnseen = true, .toNextTickNs = 30 * Ms}, 0},
      {"a held button whose program reads no clock", {.buttonHeld = true, .tickUnseen = true,
                                                       .toNextTickNs = 30 * Ms}, 30},
      {"the Linux console's shift state", {.shiftPolled = true, .toNextTickNs = 20 * Ms}, 20},
      {"the sooner of two", {.sequencePending = true, .escapeLeftNs = 25 * Ms, .timedWait = true,
                             .toNextTickNs = 10 * Ms}, 10},
  };
  // EXPECT_EQ carries on after a mismatch, so one run reports every failing row by its text.
  for (const Case& c : cases) EXPECT_EQ(IdleWaitMs(c.in), c.ms) << c.what;
}

} // namespace
} // namespace dv::plat
