// Quick edit's write-back of one character inserted near the start of a
// 100 MB file: the rewrite through a new file and the rename, from a warm
// page cache, with its progress told after every piece. Usage:
// quickedit_bench [folder] (default /tmp).
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/rewrite.h"

int main(int argc, char** argv) {
  const std::string dir = argc > 1 ? argv[1] : "/tmp";
  const std::string path = dir + "/duoview-quickedit-bench.txt";
  constexpr int64_t Size = 100'000'000;
  {
    std::ofstream out(path, std::ios::binary);
    std::string line = "a line of text in a file that quick edit changes near its start\n";
    for (int64_t n = 0; n < Size; n += static_cast<int64_t>(line.size())) out << line;
  }
  std::vector<double> ms;
  for (int run = 0; run < 5; ++run) {
    dv::plat::FileIdentity loaded;
    if (dv::plat::IdentifyFile(path, loaded) != 0) return 1;
    const auto t0 = std::chrono::steady_clock::now();
    const int err = dv::plat::ReplaceRange(path, 10, 10, "X", loaded, [](int64_t, int64_t) { return true; });
    const auto t1 = std::chrono::steady_clock::now();
    if (err != 0) {
      std::fprintf(stderr, "error %d\n", err);
      return 1;
    }
    ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
  }
  std::remove(path.c_str());
  std::printf("write-back of 1 inserted byte, 100 MB file:");
  for (double m : ms) std::printf(" %.1f", m);
  std::printf(" ms\n");
}
