// The whole program under random keys and clicks: it never crashes, never
// spins, and afterwards each file's window still holds the file's own bytes
// with the cursor on one of them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "app/startup.h"
#include "base/state.h"
#include "support/fixture.h"
#include "text/offsets.h"
#include "text/text_support.h"

namespace dv {
namespace {

std::string Stripped(std::string bytes) {
  for (char& c : bytes) c = static_cast<char>(static_cast<unsigned char>(c) & 0x7F);
  return bytes;
}

TEST(RandomUse, KeysAndClicksKeepTheWindowsTrue) {
  // A click may choose Dos shell: it must come straight back.
  setenv("SHELL", "true", 1);
  // A click may print: never to a real printer.
  setenv("DUOVIEW_PRINTER", "cat > /dev/null", 1);
  test::TempDir dir;
  // The file dialog may open other files: only those of the test's own directory.
  const std::filesystem::path cwd = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  std::mt19937 rng(20261222);
  const int keys[] = {'c', ' ', key::Up, key::Down, key::Left, key::Right, key::PgUp, key::PgDn, key::Home,
                      key::End, key::CtrlHome, key::CtrlEnd, key::Tab, key::Enter, 'V', 'F', key::F2, key::F3,
                      key::F4, key::F10, 2, 5, key::AltF, key::AltO, key::Esc, 'x', '2', '8'};
  for (int round = 0; round < 16; ++round) {
    std::string a, b;
    const int n = 2000 + static_cast<int>(rng() % 30000);
    for (int i = 0; i < n; ++i) {
      const char c = "ab \n\r\t\x00\xff"[rng() % 8];
      a += c;
      if (rng() % 60 != 0) b += c;
      if (rng() % 60 == 0) b += 'z';
    }
    const std::string pa = dir.Write("a", a), pb = dir.Write("b", b);
    plat::HeadlessConsole con;
    plat::SetConsole(&con);
    g = State{};
    for (int i = 0; i < 200; ++i) {
      if (rng() % 10 < 7) {
        const int k = keys[rng() % std::size(keys)];
        const int shift = (k == key::AltF || k == key::AltO) ? plat::ShiftAlt : (rng() % 4 == 0 ? plat::ShiftLeft : 0);
        con.WhenIdle().Key(k, shift);
      } else {
        const int row = 1 + static_cast<int>(rng() % 25), col = 1 + static_cast<int>(rng() % 80);
        con.WhenIdle().Press(row, col).WaitTicks(1 + static_cast<int>(rng() % 8));
        con.MoveTo(1 + static_cast<int>(rng() % 25), col).Release(row, col);
      }
    }
    con.WhenIdle().Key(key::Esc).Key(key::Esc).Key('q').Key('q');
    try {
      EXPECT_EQ(RunProgram({pa, pb}), 99) << "round " << round;
    } catch (const plat::ScriptExhausted& e) {
      // A box or menu still waits for a key: fine, as long as it waits idle.
      EXPECT_EQ(std::string(e.what()).find("busy"), std::string::npos) << e.what();
    }
    for (int slot : {0, 1}) {
      if (g.text.slot[slot].FileName.empty()) continue;
      const std::string file = test::ReadFileBytes(g.text.slot[slot].FileName);
      const std::string bytes = g.opt.StripHigh ? Stripped(file) : file;
      EXPECT_TRUE(test::WindowMatches(slot, bytes)) << "round " << round << " slot " << slot;
      const int64_t at = CursorOffset(slot);
      EXPECT_GE(at, 1) << "round " << round;
      EXPECT_LE(at, std::max<int64_t>(static_cast<int64_t>(bytes.size()), 1)) << "round " << round;
    }
    plat::SetConsole(nullptr);
  }
  unsetenv("SHELL");
  unsetenv("DUOVIEW_PRINTER");
  std::filesystem::current_path(cwd);
}

} // namespace
} // namespace dv
