// How long the terminal console's idle poll may block for input. A pure
// function of what is pending, tested on its own.
#pragma once

#include <cstdint>

namespace dv::plat {

struct IdleWaitInputs {
  bool inputPending = false;    // keys or mouse reports wait that the program is reading
  bool sequencePending = false; // the start of an escape sequence waits for the rest
  int64_t escapeLeftNs = 0;     // until such a start counts as a lone Esc
  bool buttonHeld = false;      // a mouse button is down: a held button repeats once a tick
  bool timedWait = false;       // the program asked the clock lately: a box that times out, a repeat
  bool tickUnseen = false;      // the clock has moved on since the program last read it
  bool shiftPolled = false;     // the shift state is read from the Linux console, which sends no input
  int64_t toNextTickNs = 0;     // until the tick clock moves on
};

// The longest idle wait: nothing pending, the program waits at most this long
// between two looks, so it wakes up at most once a second.
constexpr int IdleWaitCapMs = 1000;

// Milliseconds to block for input (0: do not block). Input pending, or a
// timed wait whose program has not yet read the tick it waits for: 0. An
// unfinished sequence: until it times out. A held button, a timed wait or a
// polled shift state: until the next tick. Otherwise IdleWaitCapMs; input
// and signals end every wait early.
int IdleWaitMs(const IdleWaitInputs& in);

} // namespace dv::plat
