// Block comparison of two whole files as batch mode with /E runs it: from the
// first byte of each, Ctrl-C counting as Esc. Prints the outcome and exits
// with the batch codes (0 same, 1 different, 2 not found, 3 other or cancel).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "compare/blockcompare.h"
#include "platform/files.h"
#include "platform/system.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    dv::plat::WriteStdout("usage: fastcompare_bench TOP BOTTOM [threads [blocks-per-piece]]\n");
    return 3;
  }
  dv::BlockCompareTuning tuning;
  if (argc > 3) tuning.threads = std::atoi(argv[3]);
  if (argc > 4) tuning.pieceBlocks = std::atoll(argv[4]);
  dv::plat::CatchBatchSignals();
  int64_t polls = 0;
  const auto r = dv::CompareBlocks(argv[1], 1, argv[2], 1, [&](int64_t) {
    ++polls;
    return dv::plat::BatchInterrupted();
  }, tuning);
  std::string out = r.error ? "error " + std::to_string(r.error)
                    : r.cancelled ? std::string("cancelled")
                    : r.unequal   ? std::string("different")
                                  : std::string("same");
  out += " at " + std::to_string(r.notedTop) + "/" + std::to_string(r.notedBottom) + ", " +
         std::to_string(polls) + " polls, " + std::to_string(r.skipped) + " bytes passed over as holes\n";
  dv::plat::WriteStdout(out);
  if (r.error == dv::plat::ErrFileNotFound || r.error == dv::plat::ErrPathNotFound) return 2;
  if (r.error || r.cancelled) return 3;
  return r.unequal ? 1 : 0;
}
