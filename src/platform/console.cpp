// The console in use and the device-activity counter the consoles share.
#include "platform/console.h"

#include <algorithm>
#include <cstdlib>
#include <cstdio>

namespace dv::plat {

namespace {
Console* current = nullptr;
uint64_t activity = 0;
InteractiveStarter starter = nullptr;
bool interactive = false;
} // namespace

Console& Con() {
  if (current == nullptr) {
    std::fputs("duoview: no console installed\n", stderr);
    std::abort();
  }
  return *current;
}

void SetConsole(Console* console) { current = console; }

void SetInteractiveStarter(InteractiveStarter s) {
  starter = s;
  // A newly set starter has not run yet, so the next EnsureInteractive calls it.
  interactive = false;
}

bool EnsureInteractive(std::string& error) {
  if (interactive || starter == nullptr) return true;
  // A failed start leaves interactive false, so a later call tries again.
  if (!starter(error)) return false;
  interactive = true;
  return true;
}

void WheelTally::Add(int notches, int x, int y, bool shift) {
  // Opposite turns cancel out: 3 notches and then -3 leave nothing pending.
  pending_.notches = std::clamp(pending_.notches + notches, -MaxNotches, MaxNotches);
  pending_.x = x;
  pending_.y = y;
  pending_.shift = shift;
  keyReads_ = 0;
}

void WheelTally::KeyRead() {
  // Reads count only while notches wait: four reads after the last Add keep them, the fifth drops
  // them. Add starts the count again at 0.
  if (pending_.notches != 0 && ++keyReads_ > KeyReadsKept) pending_ = WheelReport{};
}

WheelReport WheelTally::Take() {
  const WheelReport r = pending_;
  pending_ = WheelReport{};
  return r;
}

void NoteActivity() { ++activity; }

uint64_t ActivityCount() { return activity; }

} // namespace dv::plat
