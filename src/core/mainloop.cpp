// The main loop: the wait, the key bindings and the dispatch table.
#include "core/mainloop.h"

#include "core/startup.h"
#include "core/state.h"
#include "screen/mouser.h"
#include "screen/screen.h"

namespace dv {

namespace {

enum class Next { Continue, Leave };

struct Binding {
  int key;
  Next (*command)();
};

Next ToggleWhitespace() {
  g.opt.Whitespace = !g.opt.Whitespace;
  ShowOnOff(g.opt.Whitespace, WhitespaceColumn);
  return Next::Continue;
}

Next ToggleIgnoreCase() {
  g.opt.IgnoreCase = !g.opt.IgnoreCase;
  ShowOnOff(g.opt.IgnoreCase, IgnoreCaseColumn);
  return Next::Continue;
}

Next Leave() { return Next::Leave; }

constexpr Binding Bindings[] = {
    {key::F2, ToggleWhitespace},
    {key::F4, ToggleIgnoreCase},
    {key::Esc, Leave},
};

void WaitForCommand() {
  auto& c = g.core;
  c.KeyCode = 0;
  while (c.KeyCode == 0 && c.AltDown != 1) {
    MouseShowPointer();
    const int shift = plat::Con().ShiftState();
    c.AltDown = (shift & plat::ShiftAlt) ? 1 : 0;
    c.KeyCode = plat::Con().ReadKey();
  }
  MouseHidePointer();
}

} // namespace

void MainLoop() {
  for (;;) {
    g.core.ErrorFlag = false;
    WaitForCommand();
    g.core.AltDown = 0;
    for (const Binding& b : Bindings) {
      if (b.key == g.core.KeyCode) {
        if (b.command() == Next::Leave) return;
        break;
      }
    }
  }
}

} // namespace dv
