// Reaching the last byte of a large binary file, run on demand: the program
// opened on two 3 GiB sparse files without line ends (differing in their
// first byte) on the headless console, then Ctrl-End, or F8 with the file's
// length and Enter. Prints the median time of RUNS runs of each and of the
// start alone, and where the cursor ended.
//
//   lastbyte_bench [RUNS [GIB]]
//   lastbyte_bench RUNS TOP BOTTOM     (files of your own, differing early)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "app/startup.h"
#include "base/state.h"
#include "platform/headless_console.h"
#include "platform/keycodes.h"
#include "screen/screen.h"
#include "text/offsets.h"
#include "bench_support.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using bench::Median;

namespace {

struct Key {
  int code, shift;
};

// Runs the program on a fresh console with keys, until it waits for more;
// the time in ms.
double Once(const std::vector<std::string>& args, const std::vector<Key>& keys) {
  dv::plat::HeadlessConsole con;
  dv::g = dv::State{};
  dv::plat::SetConsole(&con);
  dv::LoadColourScheme(false);
  for (const Key& k : keys) con.WhenIdle().Key(k.code, k.shift);
  const auto t0 = Clock::now();
  try {
    dv::RunProgram(args);
  } catch (const dv::plat::ScriptExhausted&) {
  }
  const auto t1 = Clock::now();
  dv::plat::SetConsole(nullptr);
  return std::chrono::duration<double, std::milli>(t1 - t0).count();
}

void MakeSparse(const fs::path& p, int64_t length, char first) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  std::mt19937 rng(3);
  std::string head(65536, '\0'), tail(65536, '\0');
  for (char& c : head) c = static_cast<char>(rng() % 256);
  for (char& c : tail) c = static_cast<char>(rng() % 256);
  head[0] = first;
  out.write(head.data(), static_cast<std::streamsize>(head.size()));
  out.seekp(length - static_cast<int64_t>(tail.size()));
  out.write(tail.data(), static_cast<std::streamsize>(tail.size()));
}

} // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
  std::random_device rd;
  const fs::path dir = fs::temp_directory_path() / ("duoview-bench-" + std::to_string(rd()));
  std::string a, b;
  int64_t length = 0;
  if (argc > 3) {
    a = argv[2];
    b = argv[3];
    length = static_cast<int64_t>(fs::file_size(a));
  } else {
    length = (argc > 2 ? std::atoll(argv[2]) : 3) << 30;
    fs::create_directories(dir);
    a = (dir / "a.bin").string();
    b = (dir / "b.bin").string();
    MakeSparse(a, length, 'a');
    MakeSparse(b, length, 'b');
  }

  std::vector<Key> gotoKeys = {{dv::key::F8, 0}};
  for (char c : std::to_string(length)) gotoKeys.push_back({c, 0});
  gotoKeys.push_back({dv::key::Enter, 0});
  const std::vector<Key> ctrlEnd = {{dv::key::CtrlEnd, 0}};
  std::vector<double> start, end, f8;
  int64_t endAt = 0, f8At = 0;
  for (int i = 0; i < runs; ++i) {
    start.push_back(Once({a, b}, {}));
    end.push_back(Once({a, b}, ctrlEnd));
    endAt = dv::CursorOffset(0);
    f8.push_back(Once({a, b}, gotoKeys));
    f8At = dv::CursorOffset(0);
  }
  const double s = Median(start);
  std::printf("%lld-byte binary file, medians of %d runs: start alone %.2f ms; start and Ctrl-End %.2f ms (cursor "
              "on %lld); start and F8 %lld Enter %.2f ms (cursor on %lld)\n",
              static_cast<long long>(length), runs, s, Median(end), static_cast<long long>(endAt),
              static_cast<long long>(length), Median(f8), static_cast<long long>(f8At));
  fs::remove_all(dir);
  return 0;
}
