// Back in step, run on demand: the realignment search over full 64 KiB
// windows (no realignment at all, periodic data, a block of 65 000 bytes,
// text with a block of 4096), and the whole R command on files, reads and
// cursor moves included. Medians of many runs, in milliseconds.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "base/state.h"
#include "compare/backinstep.h"
#include "compare/resync.h"
#include "platform/headless_console.h"
#include "screen/screen.h"
#include "text/offsets.h"
#include "text/pane.h"
#include "text/slots.h"
#include "bench_support.h"

namespace fs = std::filesystem;
using bench::Clock;
using bench::Median;
using bench::Ms;

namespace {

// An odd count, so the sorted times have one middle value, the 26th of 51.
constexpr int Runs = 51;

using dv::test::RandomBinary;
using dv::test::RandomText;

// The strings come ready-made from the caller, so only FindResync is timed. p outlives the loop
// because the printed line shows the point found by the last run.
void Search(const char* what, const std::string& top, const std::string& bottom) {
  std::vector<double> times;
  dv::ResyncPoint p;
  for (int run = 0; run < Runs; ++run) {
    const auto t0 = Clock::now();
    p = dv::FindResync(top, bottom);
    times.push_back(Ms(t0, Clock::now()));
  }
  std::printf("search, %-44s %6.2f ms (median of %d), %s (%lld, %lld)\n", what, Median(times), Runs,
              p.found ? "found" : "none", static_cast<long long>(p.top), static_cast<long long>(p.bottom));
}

void Command(const char* what, const fs::path& top, const fs::path& bottom, int64_t at, bool box) {
  std::vector<double> times;
  int64_t a = 0, b = 0;
  for (int run = 0; run < Runs; ++run) {
    // BackInStep moves the cursors, so each run begins with a fresh State, both files loaded and
    // both cursors on at. Without this the second run would start where the first one ended. None
    // of it falls in the timed part.
    dv::g = dv::State{};
    dv::LoadColourScheme(false);
    dv::InstallSlotAccess();
    bench::LoadSlot(0, top);
    bench::LoadSlot(1, bottom);
    for (int f = 0; f < 2; ++f) {
      dv::g.core.ActiveFile = f;
      dv::GoToOffset(dv::g.core.ActiveFile, at);
    }
    dv::g.core.ActiveFile = 0;
    // The cast holds only while the installed console is a HeadlessConsole, as main sees to before
    // the first Command.
    auto& con = static_cast<dv::plat::HeadlessConsole&>(dv::plat::Con());
    if (box) con.Key(' '); // answers the box at once
    const auto t0 = Clock::now();
    dv::BackInStep();
    times.push_back(Ms(t0, Clock::now()));
    a = dv::CursorOffset(0);
    b = dv::CursorOffset(1);
  }
  std::printf("R command, %-41s %6.2f ms (median of %d), cursors to %lld and %lld\n", what, Median(times), Runs,
              static_cast<long long>(a), static_cast<long long>(b));
}

// The temporary stream closes at the end of the statement, so the bytes are in the file before
// Command loads it.
void Write(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace

int main() {
  std::mt19937 rng(1);
  // With ResyncRun bytes beyond the window, that many can still be read from offset ResyncWindow.
  const size_t full = dv::ResyncWindow + dv::ResyncRun;
  Search("random bytes, none (the whole window):", RandomBinary(rng, full), RandomBinary(rng, full));
  Search("random text, none (the whole window):", RandomText(rng, full), RandomText(rng, full));
  // Zeros match zeros at any shift, so after the X many alignments agree equally well.
  Search("zeros against zeros after one stray byte:", "X" + std::string(full, '\0'), std::string(full, '\0'));
  const std::string after = RandomBinary(rng, full);
  Search("a block of 65 000 bytes:", after, RandomBinary(rng, 65000) + after);
  const std::string text = RandomText(rng, full);
  Search("text, a block of 4096 bytes:", RandomText(rng, 4096) + text, text);

  dv::plat::HeadlessConsole con;
  con.idleLimit = 1 << 30;
  dv::plat::SetConsole(&con);
  const char* tmp = std::getenv("TMPDIR");
  const fs::path dir = fs::path(tmp != nullptr ? tmp : "/tmp") / "duoview-resync-bench";
  fs::create_directories(dir);
  const std::string before = RandomText(rng, 200000), tail = RandomText(rng, 200000);
  Write(dir / "top", before + tail);
  // tail starts at byte 200001 in top. Here 70001 bytes are put before it, more than the 65536 of
  // 64 KiB, and it starts at 270002. In near they are 65001, which still fits, and it starts at
  // 265002.
  Write(dir / "far", before + "A" + RandomText(rng, 70000) + tail);
  Write(dir / "near", before + "A" + RandomText(rng, 65000) + tail);
  // Offsets count from 1, so this is 200001: the first byte of tail in top, and the A in the other
  // two files.
  const auto at = static_cast<int64_t>(before.size()) + 1;
  Command("a block of 65 000 bytes, 200 KB in:", dir / "top", dir / "near", at, false);
  Command("none within 64 KiB (the box, answered):", dir / "top", dir / "far", at, true);
  dv::plat::SetConsole(nullptr);
  fs::remove_all(dir);
  return 0;
}
