// Benchmark of Print to Disk of a whole file against cp of the same file,
// run on demand: a file of 1 GiB (or the size given in MiB) in the temporary
// directory, copied alternately by cp and by the print window's "A", each
// several times; prints the median and best times and their ratio. Every file
// it makes is removed afterwards.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "base/state.h"
#include "platform/headless_console.h"
#include "print/print.h"
#include "screen/screen.h"
#include "bench_support.h"

namespace fs = std::filesystem;
using bench::Clock;
using bench::Median;
using bench::Ms;

namespace {

constexpr int Runs = 5;

void MakeFile(const fs::path& path, int64_t mib) {
  std::ofstream out(path, std::ios::binary);
  std::string block(1 << 20, '\0');
  for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>(i % 79 == 78 ? '\n' : 'a' + i % 26);
  for (int64_t i = 0; i < mib; ++i) out.write(block.data(), static_cast<std::streamsize>(block.size()));
}

} // namespace

int main(int argc, char** argv) {
  const int64_t mib = argc > 1 ? std::atoll(argv[1]) : 1024;
  const fs::path dir = fs::temp_directory_path() / ("duoview-print-bench-" + std::to_string(std::random_device{}()));
  fs::create_directory(dir);
  const fs::path source = dir / "source.bin", printed = dir / "printed.bin", copied = dir / "copied.bin";
  MakeFile(source, mib);

  dv::plat::HeadlessConsole con;
  dv::plat::SetConsole(&con);
  dv::g = dv::State{};
  dv::LoadColourScheme(false);
  dv::FileSlot& slot = dv::g.text.slot[0];
  slot.FileName = source.string();
  slot.FileLength = static_cast<int64_t>(fs::file_size(source));

  std::vector<double> cpTimes, printTimes;
  const std::string cp = "cp '" + source.string() + "' '" + copied.string() + "'";
  for (int run = 0; run < Runs; ++run) {
    fs::remove(copied);
    auto t0 = Clock::now();
    if (std::system(cp.c_str()) != 0) std::printf("  cp failed\n");
    auto t1 = Clock::now();
    cpTimes.push_back(Ms(t0, t1));

    fs::remove(printed);
    con.Key('A');
    int64_t begin = 0, end = 0;
    t0 = Clock::now();
    dv::PrintBlock(0, begin, end, slot.FileLength, dv::g.screen.FrameAttr, printed.string(), dv::PrintTarget::NewFile);
    t1 = Clock::now();
    printTimes.push_back(Ms(t0, t1));
    if (fs::file_size(printed) != fs::file_size(source)) std::printf("  the printed file is short\n");
  }
  const double cpMedian = Median(cpTimes), printMedian = Median(printTimes);
  std::printf("Print to Disk of %lld MiB: median %.0f ms (best %.0f); cp: median %.0f ms (best %.0f); ratio %.2f\n",
              static_cast<long long>(mib), printMedian, *std::min_element(printTimes.begin(), printTimes.end()),
              cpMedian, *std::min_element(cpTimes.begin(), cpTimes.end()), printMedian / cpMedian);
  dv::plat::SetConsole(nullptr);
  fs::remove_all(dir);
  return 0;
}
