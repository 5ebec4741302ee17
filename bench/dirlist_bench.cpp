// Benchmark of the directory listing, run on demand: a directory of 5000
// files and one of 50 000 (which stops at the list's capacity with the
// caution box, answered from the script), with and without a pattern.
// Prints the entries listed and the times.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "base/state.h"
#include "files/dirlist.h"
#include "platform/headless_console.h"
#include "screen/screen.h"
#include "bench_support.h"

namespace fs = std::filesystem;
using bench::Clock;
using bench::Ms;

namespace {

// An odd number, so the sorted times have a true middle one: index 9 / 2 = 4, the fifth of nine.
constexpr int Runs = 9;

// The listing is given only a pattern, so the directory is set by making it the current one. The
// process is still in it on return, and the caller has to go back.
void Measure(dv::plat::HeadlessConsole& con, const fs::path& dir, const char* pattern, bool expectBox) {
  fs::current_path(dir);
  std::vector<double> times;
  int listed = 0;
  for (int run = 0; run < Runs; ++run) {
    // Queued before the call, because the box is answered inside it and nothing can be typed once
    // the clock runs.
    if (expectBox) con.Key(dv::key::Enter);
    const auto t0 = Clock::now();
    dv::DirectoryListing(pattern);
    const auto t1 = Clock::now();
    times.push_back(Ms(t0, t1));
    listed = dv::g.text.slot[dv::ListSlot].LastLine;
    // A key still in the script means that nothing asked for it, so the list was not cut short as
    // expected.
    if (expectBox && !con.ScriptDone()) std::printf("  (the caution box was not shown)\n");
  }
  std::sort(times.begin(), times.end());
  std::printf("  pattern '%s': %d entries, median %.2f ms, best %.2f ms, worst %.2f ms\n", pattern, listed,
              times[times.size() / 2], times.front(), times.back());
}

} // namespace

int main() {
  dv::plat::HeadlessConsole con;
  dv::plat::SetConsole(&con);
  dv::g = dv::State{};
  dv::LoadColourScheme(false);

  const fs::path saved = fs::current_path();
  const fs::path base = fs::temp_directory_path() / ("duoview-dirlist-bench-" + std::to_string(std::random_device{}()));
  fs::create_directory(base);
  std::printf("Creating the directories under %s ...\n", base.string().c_str());
  bench::FillDirectory(base / "small", 5000);
  bench::FillDirectory(base / "large", 50000);

  std::printf("DirectoryListing, 5000 files and 20 directories (%d runs each):\n", Runs);
  Measure(con, base / "small", "", false);
  Measure(con, base / "small", "*.txt", false);
  std::printf("DirectoryListing, 50 000 files and 20 directories, stops at %d entries with the box:\n",
              dv::BaseLineCapacity);
  Measure(con, base / "large", "", true);
  // Nine names in ten end in ".dat": 45 000 of the 50 000 match, still enough for the box. The
  // "*.txt" run below matches only 5000, so no key is queued for it.
  Measure(con, base / "large", "*.dat", true);
  Measure(con, base / "large", "*.txt", false);

  // Measure left the process inside "large", which is about to be removed.
  fs::current_path(saved);
  dv::plat::SetConsole(nullptr);
  fs::remove_all(base);
  return 0;
}
