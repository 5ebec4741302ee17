// The whole program meeting planned faults of its files: a read that fails
// while it pages, compares, finds or goes to a byte, and files cut, grown,
// replaced or deleted by another program just before a read. Each time the
// error box names the cause (or the program follows the file), the file
// keeps its bytes, and the next key works.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/startup.h"
#include "base/state.h"
#include "platform/faults.h"
#include "support/fixture.h"
#include "support/box_watcher.h"
#include "text/offsets.h"
#include "text/text_support.h"

namespace dv::test {
namespace {

namespace fs = std::filesystem;

std::string Lines(char mark, int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text += (i == 2 ? std::string(1, mark) : "l") + "ine " + std::to_string(i) + " of the file\n";
  return text;
}

class FaultsInUse : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    plat::SetConsole(&watcher);
  }
  void TearDown() override {
    plat::ClearFaults();
    ScreenTest::TearDown();
  }
  TempDir dir;
  BoxWatcher watcher{con};
};

void Replace(const std::string& path, const std::string& bytes) {
  const std::string fresh = path + ".new";
  std::ofstream(fresh, std::ios::binary) << bytes;
  fs::rename(fresh, path);
}

TEST_F(FaultsInUse, EachFaultIsToldAndTheProgramGoesOn) {
  const std::string topBytes = Lines('X', 2000), bottomBytes = Lines('Y', 2000); // about 50 000 bytes each
  std::string path; // TOP's, for the actions
  struct Case {
    const char* what;
    std::vector<int> keys;    // the first starts the command; Esc answers a box
    plat::PlannedFault fault; // on TOP
    std::vector<std::string> boxes;
    std::function<std::string()> after; // TOP's bytes afterwards (unchanged when empty)
  };
  const std::vector<Case> cases = {
      {"paging: a read fails", {key::CtrlEnd, key::Esc}, {plat::FileOp::Read, "top.txt", 1, 1, EIO},
       {"Disk not ready, Error number: 71"}},
      {"paging: a read fails, Enter tries again", {key::CtrlEnd, key::Enter}, {plat::FileOp::Read, "top.txt", 1, 1, EIO},
       {"Disk not ready, Error number: 71"}},
      {"paging: a read fails after some bytes", {key::CtrlEnd, key::Esc}, {plat::FileOp::Read, "top.txt", 1, 1, EIO, 700},
       {"Disk not ready, Error number: 71"}},
      // The walk reads a byte a failed read did not give once more.
      {"C: a read of the walk fails twice", {'C', key::Esc}, {plat::FileOp::Read, "top.txt", 1, 2, EIO},
       {"Disk not ready, Error number: 71"}},
      {"Find: a read fails", {key::F9, 'z', 'q', 'z', key::Enter, key::Esc},
       {plat::FileOp::Read, "top.txt", 1, 1, EIO}, {"Disk not ready, Error number: 71"}},
      {"Goto: a read fails", {key::F8, '4', '0', '0', '0', '0', key::Enter, key::Esc},
       {plat::FileOp::Read, "top.txt", 1, 1, EIO}, {"Disk not ready, Error number: 71"}},
      {"paging: the file cut before a read", {key::CtrlEnd}, {plat::FileOp::Read, "top.txt", 1, 1, 0, -1},
       {}, [&] { fs::resize_file(path, 20000); return topBytes.substr(0, 20000); }},
      {"paging: the file grown before a read", {key::CtrlEnd}, {plat::FileOp::Read, "top.txt", 1, 1, 0, -1},
       {}, [&] { std::ofstream(path, std::ios::app) << "grown\n"; return topBytes + "grown\n"; }},
      {"paging: the file replaced before a read", {key::CtrlEnd}, {plat::FileOp::Read, "top.txt", 1, 1, 0, -1},
       {}, [&] { Replace(path, Lines('Z', 900)); return Lines('Z', 900); }},
      {"paging: the file deleted before its open", {key::CtrlEnd, key::Esc}, {plat::FileOp::Open, "top.txt", 1, 1, 0, -1},
       {"File not found, Error number: 53"}, [&] { fs::remove(path); return std::string(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g = State{};
    watcher.boxes.clear();
    path = dir.Write("top.txt", topBytes);
    const std::string bottom = dir.Write("bottom.txt", bottomBytes);
    std::string want = topBytes;
    plat::PlannedFault fault = c.fault;
    if (c.after) fault.before = [&] { want = c.after(); };
    watcher.trigger = c.keys.front();
    watcher.arm = [&] { plat::PlanFault(fault); };
    for (int k : c.keys) con.WhenIdle().Key(k);
    // The next key works: the active file's cursor to its first byte.
    con.WhenIdle().Key(key::CtrlHome).WhenIdle().Key(key::Esc).Key('q');
    try {
      EXPECT_EQ(RunProgram({path, bottom}), 99);
    } catch (const plat::ScriptExhausted& e) {
      ADD_FAILURE() << e.what() << "\n" << [&] { std::string s; for (int r = 1; r <= 25; ++r) s += con.RowText(r) + "\n"; return s; }();
    }
    plat::ClearFaults();
    EXPECT_EQ(watcher.boxes, c.boxes);
    const bool deleted = c.fault.op == plat::FileOp::Open;
    EXPECT_EQ(fs::exists(path) ? ReadFileBytes(path) : std::string(), want);
    EXPECT_EQ(ReadFileBytes(bottom), bottomBytes);
    if (deleted) {
      EXPECT_TRUE(g.text.slot[0].FileName.empty()) << "a vanished file leaves its slot";
      continue;
    }
    EXPECT_TRUE(WindowMatches(0, want));
    EXPECT_EQ(CursorOffset(g.core.ActiveFile), 1);
  }
}

} // namespace
} // namespace dv::test
