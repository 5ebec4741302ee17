// A console that passes every call on to a headless console, for tests that
// watch or answer some calls themselves (override those; in_ reads back).
#pragma once

#include "platform/console_relay.h"
#include "platform/headless_console.h"

namespace dv::test {

class ForwardingConsole : public plat::ConsoleRelay {
 public:
  explicit ForwardingConsole(plat::HeadlessConsole& inner) : ConsoleRelay(inner), in_(inner) {}

 protected:
  plat::HeadlessConsole& in_;
};

} // namespace dv::test
