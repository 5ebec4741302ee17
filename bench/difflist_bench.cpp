// The difference list, run on demand: the window opened and closed (its
// first page found and drawn), and each page more that PgDn finds, on pairs
// with a difference every 100 bytes and every 20 KB (the walk between them
// reads 20 KB, a page 340 KB). Medians of many runs, in milliseconds.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "base/state.h"
#include "compare/difflist.h"
#include "platform/headless_console.h"
#include "platform/keycodes.h"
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

constexpr int Runs = 31;
constexpr int Pages = 20;

// The list opened, PgDn pressed pages times, closed.
double Open(dv::plat::HeadlessConsole& con, const fs::path& top, const fs::path& bottom, bool whitespace, int pages) {
  std::vector<double> times;
  for (int run = 0; run < Runs; ++run) {
    dv::g = dv::State{};
    dv::LoadColourScheme(false);
    dv::InstallSlotAccess();
    dv::g.opt.Whitespace = whitespace;
    bench::LoadSlot(0, top);
    bench::LoadSlot(1, bottom);
    dv::g.core.ActiveFile = 0;
    for (int k = 0; k < pages; ++k) con.Key(dv::key::PgDn);
    con.Key(dv::key::Esc);
    const auto t0 = Clock::now();
    dv::DifferenceList();
    times.push_back(Ms(t0, Clock::now()));
  }
  return Median(times);
}

void Pair(dv::plat::HeadlessConsole& con, const char* what, const fs::path& top, const fs::path& bottom, bool ws) {
  std::fflush(stdout);
  const double open = Open(con, top, bottom, ws, 0);
  const double paged = Open(con, top, bottom, ws, Pages);
  std::printf("%-52s open %6.2f ms, a page more %6.3f ms (medians of %d)\n", what, open, (paged - open) / Pages, Runs);
}

void Write(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace

int main() {
  std::mt19937 rng(1);
  dv::plat::HeadlessConsole con;
  con.idleLimit = 1 << 30;
  dv::plat::SetConsole(&con);
  const char* tmp = std::getenv("TMPDIR");
  const fs::path dir = fs::path(tmp != nullptr ? tmp : "/tmp") / "duoview-difflist-bench";
  fs::create_directories(dir);
  std::string base(8 << 20, ' ');
  for (char& c : base) c = static_cast<char>('a' + rng() % 26);
  std::string dense = base, sparse = base;
  for (size_t k = 50; k < dense.size(); k += 100) dense[k] = '#';
  for (size_t k = 50000; k < sparse.size(); k += 20000) sparse[k] = '#';
  Write(dir / "base", base);
  Write(dir / "dense", dense);
  Write(dir / "sparse", sparse);
  Pair(con, "8 MB, a difference every 100 bytes:", dir / "base", dir / "dense", false);
  Pair(con, "8 MB, a difference every 20 KB:", dir / "base", dir / "sparse", false);
  dv::plat::SetConsole(nullptr);
  fs::remove_all(dir);
  return 0;
}
