// The block comparison of two files from two start positions: large reads,
// memcmp, and the exact start of the first unequal 5000-byte block. The
// "Checking" box and the repositioning around it belong to FastCompare.
#include "compare/blockcompare.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/files.h"

namespace dv {

namespace {

// An open file that is closed on every way out.
struct OpenFile {
  plat::FileHandle handle = -1;
  OpenFile() = default;
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  ~OpenFile() {
    if (handle >= 0) plat::CloseFile(handle);
  }
};

// Opens path and positions it at the 1-based offset start.
int OpenAt(const std::string& path, int64_t start, OpenFile& file) {
  const int e = plat::OpenRead(path, file.handle);
  if (e != plat::ErrNone) return e;
  return plat::SeekTo(file.handle, start - 1);
}

// The offset, within a piece whose first `common` bytes were read from both
// files, of the start of the first block whose bytes differ; -1 when the
// common bytes are equal.
int64_t FirstUnequalBlock(const char* a, const char* b, int64_t common) {
  if (std::memcmp(a, b, static_cast<size_t>(common)) == 0) return -1;
  for (int64_t at = 0;; at += CompareBlockSize) {
    const int64_t n = std::min(CompareBlockSize, common - at);
    if (std::memcmp(a + at, b + at, static_cast<size_t>(n)) != 0) return at;
  }
}

} // namespace

BlockCompareResult CompareBlocks(const std::string& top, int64_t topStart, const std::string& bottom,
                                 int64_t bottomStart, const BlockComparePoll& poll,
                                 int64_t pieceBlocks) {
  topStart = std::max<int64_t>(topStart, 1);
  bottomStart = std::max<int64_t>(bottomStart, 1);
  BlockCompareResult r;
  r.notedTop = topStart;
  r.notedBottom = bottomStart;

  OpenFile files[2];
  const std::string* names[2] = {&top, &bottom};
  const int64_t starts[2] = {topStart, bottomStart};
  for (int f = 0; f < 2; ++f) {
    const int e = OpenAt(*names[f], starts[f], files[f]);
    if (e != plat::ErrNone) {
      r.error = e;
      r.errorFile = f;
      r.openFailed = true;
      return r;
    }
  }

  const int64_t piece = std::max<int64_t>(pieceBlocks, 1) * CompareBlockSize;
  const auto bufTop = std::make_unique_for_overwrite<char[]>(static_cast<size_t>(piece));
  const auto bufBottom = std::make_unique_for_overwrite<char[]>(static_cast<size_t>(piece));
  char* bufs[2] = {bufTop.get(), bufBottom.get()};

  int64_t done = 0; // bytes from the starts known equal, a multiple of a piece
  for (;;) {
    int64_t got[2] = {0, 0};
    for (int f = 0; f < 2; ++f) {
      const int e = plat::ReadBytes(files[f].handle, bufs[f], piece, got[f]);
      if (e != plat::ErrNone) {
        r.error = e;
        r.errorFile = f;
        return r;
      }
    }
    const int64_t common = std::min(got[0], got[1]);
    int64_t unequalAt = FirstUnequalBlock(bufs[0], bufs[1], common);
    // A block that one file fills further than the other differs too.
    if (unequalAt < 0 && got[0] != got[1]) unequalAt = common - common % CompareBlockSize;
    if (unequalAt >= 0) {
      r.unequal = true;
      r.notedTop = topStart + done + unequalAt;
      r.notedBottom = bottomStart + done + unequalAt;
      return r;
    }
    done += common;
    r.notedTop = topStart + done;
    r.notedBottom = bottomStart + done;
    if (common < piece) return r; // both files ended together
    if (poll && poll(r.notedTop)) {
      r.cancelled = true;
      return r;
    }
  }
}

} // namespace dv
