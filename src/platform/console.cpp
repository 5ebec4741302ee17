// The console in use and the device-activity counter the consoles share.
#include "platform/console.h"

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
  interactive = false;
}

bool EnsureInteractive(std::string& error) {
  if (interactive || starter == nullptr) return true;
  if (!starter(error)) return false;
  interactive = true;
  return true;
}

void NoteActivity() { ++activity; }

uint64_t ActivityCount() { return activity; }

} // namespace dv::plat
