// The interactive start against the batch comparison, run on demand: the
// program opened on TOP and BOTTOM on the headless console (the block
// comparison in the "Checking" box, then the cursors brought to the first
// difference, up to where it waits for the user) and the same pair with
// /E /NP, in one process. Prints the
// median of RUNS runs of each.
//
//   interactive_bench TOP BOTTOM [RUNS]
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/startup.h"
#include "base/state.h"
#include "platform/headless_console.h"
#include "screen/screen.h"
#include "text/offsets.h"
#include "bench_support.h"

using Clock = std::chrono::steady_clock;
using bench::Median;

namespace {

// Runs the program once on a fresh console, until it ends or waits for the
// user; the time in ms, the exit code in code (-1 while it waits).
double Once(const std::vector<std::string>& args, int& code) {
  dv::plat::HeadlessConsole con;
  dv::g = dv::State{};
  dv::plat::SetConsole(&con);
  dv::LoadColourScheme(false);
  // The batch report goes to standard output; keep it off the figures.
  std::fflush(stdout);
  const int out = dup(STDOUT_FILENO);
  const int null = open("/dev/null", O_WRONLY);
  dup2(null, STDOUT_FILENO);
  const auto t0 = Clock::now();
  try {
    code = dv::RunProgram(args);
  } catch (const dv::plat::ScriptExhausted&) {
    code = -1;
  }
  const auto t1 = Clock::now();
  dup2(out, STDOUT_FILENO);
  close(null);
  close(out);
  dv::plat::SetConsole(nullptr);
  return std::chrono::duration<double, std::milli>(t1 - t0).count();
}

} // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: interactive_bench TOP BOTTOM [RUNS]\n");
    return 3;
  }
  const std::string top = argv[1], bottom = argv[2];
  const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;
  std::vector<double> batch, open;
  int batchCode = 0, openCode = 0;
  int64_t cursor = 0;
  for (int i = 0; i < runs; ++i) {
    batch.push_back(Once({top, bottom, "/E", "/NP"}, batchCode));
    open.push_back(Once({top, bottom}, openCode));
    cursor = dv::CursorOffset(0);
  }
  const double b = Median(batch), o = Median(open);
  std::printf("batch /E /NP: median %.1f ms (exit %d); interactive start to the first difference (byte %lld): "
              "median %.1f ms (%s); %.2f x batch\n",
              b, batchCode, static_cast<long long>(cursor), o, openCode < 0 ? "then waits for the user" : "it ended", o / b);
  return 0;
}
