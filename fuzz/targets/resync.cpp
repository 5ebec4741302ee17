// The realignment search against the plain search on small inputs: any
// window and run, and the same search through readers that hand the bytes
// over in pieces of any size, from any start, with the usual window and run.
//
// Input: one byte for the window (0 to 127), one for the run (1 to 40), one
// for the readers' piece size (1 to 256), one for each start (0 to 255),
// then the TOP bytes ended by a tab and the BOTTOM bytes.
#include <algorithm>
#include <cstring>
#include <string>

#include "compare/resync.h"
#include "compare/resync_brute.h"
#include "fuzz_support.h"

namespace {

constexpr size_t MaxBytes = 1200;

std::string Show(const dv::ResyncPoint& p) {
  return p.found ? std::to_string(p.top) + "/" + std::to_string(p.bottom) : "none";
}

// Reads s in pieces of at most piece bytes.
dv::ResyncReader ReaderOf(std::string_view s, int64_t piece) {
  return [s, piece](int64_t position, char* buffer, int64_t count) -> int64_t {
    FUZZ_CHECK(position >= 0 && count >= 0);
    const int64_t n = std::clamp<int64_t>(static_cast<int64_t>(s.size()) - position, 0, std::min(count, piece));
    if (n > 0) std::memcpy(buffer, s.data() + position, static_cast<size_t>(n));
    return n;
  };
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  dv::fuzz::Bytes in(data, size);
  const int64_t window = in.Byte() & 127;
  const int run = 1 + in.Byte() % 40;
  const int64_t piece = 1 + in.Byte();
  const int64_t topStart = in.Byte(), bottomStart = in.Byte();
  const std::string_view top = in.Piece('\t'), bottom = in.Rest();
  if (top.size() > MaxBytes || bottom.size() > MaxBytes) return -1;
  const std::string what = "window " + std::to_string(window) + " run " + std::to_string(run) + ", " +
                           dv::fuzz::Hex(top) + " " + dv::fuzz::Hex(bottom);

  const dv::ResyncPoint got = dv::FindResync(top, bottom, window, run);
  const dv::ResyncPoint want = dv::test::BruteForceResync(top, bottom, window, run);
  FUZZ_CHECK_MSG(got.found == want.found && (!got.found || (got.top == want.top && got.bottom == want.bottom)),
                 "found " + Show(got) + ", the plain search " + Show(want) + ": " + what);

  // Through readers from the two starts: what the search finds in the bytes
  // from the starts on.
  const std::string_view topRest = top.substr(std::min<size_t>(topStart, top.size()));
  const std::string_view bottomRest = bottom.substr(std::min<size_t>(bottomStart, bottom.size()));
  bool failed = true;
  const dv::ResyncPoint read =
      dv::FindResync(ReaderOf(top, piece), topStart, ReaderOf(bottom, piece), bottomStart, &failed);
  // No distance reaches past the bytes there are: a window as long as the
  // longer rest finds what the usual one does.
  const auto reach = static_cast<int64_t>(std::max(topRest.size(), bottomRest.size()));
  const dv::ResyncPoint plain =
      dv::test::BruteForceResync(topRest, bottomRest, std::min(dv::ResyncWindow, reach), dv::ResyncRun);
  FUZZ_CHECK_MSG(!failed, "a read failed: " + what);
  FUZZ_CHECK_MSG(read.found == plain.found && (!read.found || (read.top == plain.top && read.bottom == plain.bottom)),
                 "through readers from " + std::to_string(topStart) + "/" + std::to_string(bottomStart) + " found " +
                     Show(read) + ", the plain search " + Show(plain) + ": " + what);
  return 0;
}
