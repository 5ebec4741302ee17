// The console in use and the device-activity counter the consoles share.
#include "platform/console.h"

#include <cstdlib>
#include <cstdio>

namespace dv::plat {

namespace {
Console* current = nullptr;
uint64_t activity = 0;
} // namespace

Console& Con() {
  if (current == nullptr) {
    std::fputs("duoview: no console installed\n", stderr);
    std::abort();
  }
  return *current;
}

void SetConsole(Console* console) { current = console; }

void NoteActivity() { ++activity; }

uint64_t ActivityCount() { return activity; }

} // namespace dv::plat
