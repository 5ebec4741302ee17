// Benchmark of the file dialog, run on demand: the time from opening the
// dialog on a directory of 5000 files, and of 50 000 (which stops at the
// list's capacity with the caution box, answered from the script), until it
// shows the list and waits for the user; with and without a pattern.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "../tests/support/forwarding_console.h"
#include "base/state.h"
#include "files/filedialog.h"
#include "platform/headless_console.h"
#include "screen/screen.h"
#include "bench_support.h"

namespace fs = std::filesystem;
using bench::Clock;
using bench::Ms;

namespace {

constexpr int Runs = 9;

// Notes when the program first polls the keyboard with the path line drawn:
// the dialog is then up and waiting.
class WaitWatcher final : public dv::test::ForwardingConsole {
 public:
  using ForwardingConsole::ForwardingConsole;
  int ReadKey() override {
    if (!shown && in_.ReadCell(16, 2).ch == '/') {
      shown = true;
      shownAt = Clock::now();
    }
    return in_.ReadKey();
  }
  bool shown = false;
  Clock::time_point shownAt;
};

void Measure(const fs::path& dir, const char* pattern, bool expectBox) {
  std::vector<double> shown, total;
  for (int run = 0; run < Runs; ++run) {
    dv::plat::HeadlessConsole con;
    WaitWatcher watcher(con);
    dv::plat::SetConsole(&watcher);
    dv::g = dv::State{};
    dv::LoadColourScheme(false);
    dv::g.start.StartupDir = fs::current_path().string() + "/";
    dv::g.files.DialogDir = dir.string() + "/";
    dv::g.files.ListPattern = pattern;
    if (expectBox) con.Key(dv::key::Enter);
    con.WhenIdle().Key(dv::key::Esc);
    const auto t0 = Clock::now();
    dv::FileDialog(dv::DialogPurpose::OpenTop);
    const auto t1 = Clock::now();
    if (!watcher.shown || !con.ScriptDone()) std::printf("  (the dialog did not run as scripted)\n");
    shown.push_back(Ms(t0, watcher.shownAt));
    total.push_back(Ms(t0, t1));
    dv::plat::SetConsole(nullptr);
  }
  std::sort(shown.begin(), shown.end());
  std::sort(total.begin(), total.end());
  std::printf("  pattern '%s': shown after median %.2f ms (best %.2f, worst %.2f); open to closed %.2f ms\n",
              pattern, shown[shown.size() / 2], shown.front(), shown.back(), total[total.size() / 2]);
}

} // namespace

int main() {
  const fs::path base = fs::temp_directory_path() / ("duoview-dialog-bench-" + std::to_string(std::random_device{}()));
  fs::create_directory(base);
  std::printf("Creating the directories under %s ...\n", base.string().c_str());
  bench::FillDirectory(base / "small", 5000);
  bench::FillDirectory(base / "large", 50000);

  std::printf("File dialog opened on 5000 files and 20 directories (%d runs each):\n", Runs);
  Measure(base / "small", "", false);
  Measure(base / "small", "*.txt", false);
  std::printf("File dialog opened on 50 000 files and 20 directories, the list stops at %d with the box:\n",
              dv::BaseLineCapacity);
  Measure(base / "large", "", true);
  Measure(base / "large", "*.txt", false);

  fs::remove_all(base);
  return 0;
}
