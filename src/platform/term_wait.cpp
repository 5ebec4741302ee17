// The terminal console's idle wait.
#include "platform/term_wait.h"

#include <algorithm>

namespace dv::plat {

namespace {
constexpr int64_t NsPerMs = 1'000'000;

// Rounded up, so that the wait ends after the moment, not just before it.
int CeilMs(int64_t ns) { return static_cast<int>(std::clamp<int64_t>((ns + NsPerMs - 1) / NsPerMs, 0, IdleWaitCapMs)); }
} // namespace

int IdleWaitMs(const IdleWaitInputs& in) {
  if (in.inputPending || (in.timedWait && in.tickUnseen)) return 0;
  int ms = IdleWaitCapMs;
  if (in.sequencePending) ms = std::min(ms, CeilMs(in.escapeLeftNs));
  if (in.buttonHeld || in.timedWait || in.shiftPolled) ms = std::min(ms, std::max(CeilMs(in.toNextTickNs), 1));
  return ms;
}

} // namespace dv::plat
