// A console that notes the error boxes the program shows, for tests that
// check what the user was told after the box is gone.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "support/forwarding_console.h"

namespace dv::test {

// Notes every error box the program shows ("Disk not ready, Error number:
// 71") and plans the faults once the key that starts the command is read.
class BoxWatcher final : public ForwardingConsole {
 public:
  using ForwardingConsole::ForwardingConsole;
  int ReadKey() override {
    if (in_.Text(9, 22, 28) == "           There is an error") {
      const std::string box = Trimmed(in_.Text(10, 22, 39)) + ", " + Trimmed(in_.Text(15, 22, 39));
      if (boxes.empty() || boxes.back() != box) boxes.push_back(box);
    }
    const int k = in_.ReadKey();
    if (k == trigger && arm) {
      arm();
      arm = nullptr;
    }
    return k;
  }
  std::vector<std::string> boxes;
  int trigger = 0;
  std::function<void()> arm;

 private:
  static std::string Trimmed(std::string s) {
    s.erase(0, s.find_first_not_of(' '));
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
  }
};

} // namespace dv::test
