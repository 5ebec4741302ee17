// The off-screen console of the command-line stage.
#include "platform/offscreen_console.h"

#include <chrono>

#include "platform/system.h"
#include "platform/terminal_console.h"

namespace dv::plat {

int OffscreenConsole::DisplayClass() const { return TerminalDisplayClass(); }

// TakeEsc compares this result with 27, so both must keep the same code.
int OffscreenConsole::ReadKey() { return BatchInterrupted() ? 27 : 0; }

int64_t OffscreenConsole::Ticks() {
  using namespace std::chrono;
  const auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
  // Multiplying before dividing keeps 18.2 ticks a second in integers: 55 ms gives 10010 / 10000 =
  // 1, 54 ms gives 0.
  return ms * 182 / 10000;
}

} // namespace dv::plat
