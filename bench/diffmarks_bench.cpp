// The difference marks per key, run on demand: one pass of the main loop
// (the key's command, the status rows, the marks) with the marks on and
// off, in the split and the full view, on panes full of 79-byte lines that
// differ from the other file's everywhere; and the marks' own pass when the
// other file's bytes lie outside its held window and are read from the file.
// Medians in microseconds.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/commands.h"
#include "base/state.h"
#include "platform/headless_console.h"
#include "screen/screen.h"
#include "text/diffmarks.h"
#include "text/offsets.h"
#include "text/pane.h"
#include "text/slots.h"
#include "text/status.h"
#include "bench_support.h"

namespace fs = std::filesystem;
using bench::Clock;
using bench::Median;
using bench::Ms;

namespace {

constexpr int Keys = 400;

void Start(const fs::path& top, const fs::path& bottom, bool marks, bool fullView) {
  dv::g = dv::State{};
  dv::LoadColourScheme(false);
  dv::InstallSlotAccess();
  bench::LoadSlot(0, top);
  bench::LoadSlot(1, bottom);
  dv::g.core.ActiveFile = 0;
  if (fullView) dv::ToggleView();
  dv::g.marks.On = marks;
}

// One pass of the main loop for key; returns microseconds for the whole pass
// and, in marksOnly, for the marks' part.
double Pass(int key, double& marksOnly) {
  const auto t0 = Clock::now();
  dv::g.error.ErrorFlag = false;
  dv::g.screen.PaneMode = -1;
  dv::g.core.KeyCode = key;
  {
    const dv::CommandFiles files;
    dv::Dispatch(key);
  }
  dv::StatusRefresh();
  const auto t1 = Clock::now();
  dv::ShowDifferenceMarks();
  const auto t2 = Clock::now();
  marksOnly = 1000 * Ms(t1, t2);
  return 1000 * Ms(t0, t2);
}

void PerKey(const char* what, const fs::path& top, const fs::path& bottom, bool fullView, int forth, int back) {
  double withMarks = 0, without = 0, share = 0;
  for (const bool marks : {true, false}) {
    Start(top, bottom, marks, fullView);
    std::vector<double> pass, part;
    for (int n = 0; n < Keys; ++n) {
      double m = 0;
      pass.push_back(Pass(n % 40 < 20 ? forth : back, m));
      part.push_back(m);
    }
    (marks ? withMarks : without) = Median(pass);
    if (marks) share = Median(part);
  }
  std::printf("%-52s %7.1f us per key with the marks, %7.1f us without; the marks' pass %6.1f us\n", what,
              withMarks, without, share);
}

// The marks alone, TOP's pane compared with BOTTOM bytes outside its held
// window (BOTTOM's cursor just after a window move, TOP's lines longer).
void OutsideTheWindow(const fs::path& top, const fs::path& bottom) {
  Start(top, bottom, true, false);
  dv::g.core.ActiveFile = 1;
  const int64_t reads = dv::g.text.ChunkReads;
  while (dv::g.text.ChunkReads == reads) dv::PaneStep(dv::g.core.ActiveFile, dv::pane::Down, dv::pane::Normal);
  dv::g.core.ActiveFile = 0;
  for (int n = 0; n < 10; ++n) dv::PaneStep(dv::g.core.ActiveFile, dv::pane::Down, dv::pane::Normal);
  std::vector<double> times;
  for (int n = 0; n < Keys; ++n) {
    dv::g.marks.Shown = false;
    dv::g.marks.On = n % 2 == 0; // every other pass takes the marks back: each pass writes cells
    const auto t0 = Clock::now();
    dv::ShowDifferenceMarks();
    times.push_back(1000 * Ms(t0, Clock::now()));
    dv::g.marks.Shown = true;
  }
  std::printf("%-52s %7.1f us per pass (median of %d)\n", "marks with BOTTOM's bytes read from its file:",
              Median(times), Keys);
}

void Write(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace

int main() {
  dv::plat::HeadlessConsole con;
  con.idleLimit = 1 << 30;
  dv::plat::SetConsole(&con);
  const char* tmp = std::getenv("TMPDIR");
  const fs::path dir = fs::path(tmp != nullptr ? tmp : "/tmp") / "duoview-marks-bench";
  fs::create_directories(dir);
  std::string a, b, shortLines;
  for (int i = 0; i < 4000; ++i) {
    a += std::string(78, static_cast<char>('a' + i % 26)) + "\n";
    b += std::string(78, static_cast<char>('A' + i % 26)) + "\n";
  }
  for (int i = 0; i < 40000; ++i) shortLines += std::to_string(100000 + i) + "\n";
  Write(dir / "a", a);
  Write(dir / "b", b);
  Write(dir / "short", shortLines);
  using dv::key::Down, dv::key::Up, dv::key::PgDn, dv::key::PgUp;
  PerKey("split view, Down then Up, every byte differs:", dir / "a", dir / "b", false, Down, Up);
  PerKey("full view, Down then Up, every byte differs:", dir / "a", dir / "b", true, Down, Up);
  PerKey("split view, PgDn then PgUp, every byte differs:", dir / "a", dir / "b", false, PgDn, PgUp);
  OutsideTheWindow(dir / "a", dir / "short");
  dv::plat::SetConsole(nullptr);
  fs::remove_all(dir);
  return 0;
}
