// The block comparison against a direct byte comparison of generated pairs.
#include "compare/blockcompare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/files.h"
#include "support/fixture.h"

namespace dv {
namespace {

// The same seed gives the same bytes on each run, so a failing pair can be produced again. The
// callers pass different seeds for stretches that must differ.
std::string RandomBytes(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string s(n, '\0');
  for (auto& c : s) c = static_cast<char>(rng() & 0xFF);
  return s;
}

// Toggling the lowest bit changes the byte whatever its value, so the copy differs from the
// argument at exactly one place. The offset counts from 0 and must be below the size.
std::string Flip(std::string s, size_t at) {
  s[at] = static_cast<char>(s[at] ^ 0x01);
  return s;
}

// What the comparison must answer, worked out byte by byte.
struct Expected {
  bool unequal;
  int64_t advance; // noted position minus start, the same for both files
};

// Starts count from 1, as in CompareBlocks, so the rest of a file begins at index start - 1.
Expected ByteByByte(const std::string& a, int64_t aStart, const std::string& b, int64_t bStart) {
  // A start past the end gives an empty rest. The test comes first because substr throws when the
  // position is beyond the size: "abc" from 10 would ask for index 9.
  const std::string ra = aStart - 1 < static_cast<int64_t>(a.size()) ? a.substr(aStart - 1) : "";
  const std::string rb = bStart - 1 < static_cast<int64_t>(b.size()) ? b.substr(bStart - 1) : "";
  // Equal rests advance by their full length, a partial last block included. Two empty rests are
  // equal with an advance of 0.
  if (ra == rb) return {false, static_cast<int64_t>(ra.size())};
  size_t i = 0;
  while (i < ra.size() && i < rb.size() && ra[i] == rb[i]) ++i;
  // Rounds down to the start of the block holding the first difference, counted from the start
  // position and not from the beginning of the file. With blocks of 5000, a difference at i = 9999
  // gives 5000 and one at 10000 gives 10000. If one rest is a prefix of the other, i is the
  // shorter length, so 7777 gives 5000.
  return {true, static_cast<int64_t>(i - i % CompareBlockSize)};
}

// A file as stretches of data at given offsets; everything else up to the
// length is a hole, which reads as zeros.
struct Span {
  // Counts from 0, unlike the start positions in Pair, which count from 1.
  int64_t at;
  std::string bytes;
};
struct Layout {
  std::vector<Span> spans;
  // Spans have to end within this length: Content would return a longer string for one that does
  // not, while WriteLayout would cut the file there.
  int64_t length;
};

Layout Dense(const std::string& bytes) { return {{{0, bytes}}, static_cast<int64_t>(bytes.size())}; }

// Lays the spans over a string of zeros, which yields what reading the file returns without going
// to the disk.
std::string Content(const Layout& l) {
  std::string s(static_cast<size_t>(l.length), '\0');
  for (const Span& sp : l.spans) s.replace(static_cast<size_t>(sp.at), sp.bytes.size(), sp.bytes);
  return s;
}

// Which bytes of the file are holes: file systems keep data in whole
// blocks of 4 KiB.
std::vector<bool> Holes(const Layout& l) {
  constexpr int64_t Fs = 4096;
  std::vector<bool> hole(static_cast<size_t>(l.length), true);
  for (const Span& sp : l.spans) {
    // Rounds the span outwards to whole file system blocks, since a block with one written byte is
    // data throughout. 777 bytes at offset 0 make 0 to 4095 data.
    const int64_t from = sp.at / Fs * Fs;
    // The end is cut at the file length because the vector has one entry per byte: 23456 bytes
    // would round up to 24576. An empty span at 0 marks nothing.
    const int64_t to = std::min<int64_t>((sp.at + static_cast<int64_t>(sp.bytes.size()) + Fs - 1) / Fs * Fs, l.length);
    std::fill(hole.begin() + from, hole.begin() + to, false);
  }
  return hole;
}

// Writes the spans, seeking over the holes, and sets the length.
std::string WriteLayout(const test::TempDir& dir, const std::string& name, const Layout& l) {
  const std::string path = dir.Write(name, "");
  {
    // Adding std::ios::in opens the existing file without emptying it and fails if there is none,
    // so the empty file is made first. The inner block closes the stream, which flushes it before
    // the file is resized.
    std::ofstream out(path, std::ios::binary | std::ios::in);
    for (const Span& sp : l.spans) {
      out.seekp(sp.at);
      out.write(sp.bytes.data(), static_cast<std::streamsize>(sp.bytes.size()));
    }
  }
  // Extends the file over a hole at its end, which seeking alone does not create.
  std::filesystem::resize_file(path, static_cast<uintmax_t>(l.length));
  return path;
}

// True when the file system here reports holes, so that they can be passed over.
bool ReportsHoles(const test::TempDir& dir) {
  const std::string path = WriteLayout(dir, "probe", {{}, 1 << 20});
  plat::FileHandle h = -1;
  bool hole = false;
  int64_t end = 0;
  // If the open fails, hole and end keep their initial values and the answer is no.
  if (plat::OpenRead(path, h) == plat::ErrNone) plat::ExtentAt(h, 0, 1 << 20, hole, end);
  plat::CloseFile(h);
  // One hole has to cover the whole empty probe; a file system that reports less counts as not
  // reporting holes.
  return hole && end == (1 << 20);
}

struct Pair {
  const char* what;
  Layout top;
  int64_t topStart;
  Layout bottom;
  int64_t bottomStart;
};

// Both constants are multiples of 4096, so spans placed at them begin on a file system block and
// their neighbouring holes keep their full size.
constexpr int64_t K64 = 64 * 1024;
constexpr int64_t M1 = 1024 * 1024;

std::vector<Pair> Pairs() {
  const std::string x = RandomBytes(23456, 1);
  const std::string tenK = x.substr(0, 10000);
  const std::string fiveK = x.substr(0, 5000);
  // The different lengths put the common text at 778 in one file and 1235 in the other, so equal
  // bytes lie at different offsets.
  const std::string junkA = RandomBytes(777, 2), junkB = RandomBytes(1234, 3);
  const std::string head = RandomBytes(K64, 4), tail = RandomBytes(K64, 5), mid = RandomBytes(K64, 6);
  const std::string zeros(static_cast<size_t>(K64), '\0');
  const std::string lastFlipped = Flip(tail, tail.size() - 1);
  const std::string steps = RandomBytes(3 * CompareReadStep + 999, 7); // pieces read in several steps
  // Data, a 2 MiB hole, data: 2 MiB passed over when both files are so.
  const Layout holed{{{0, head}, {2 * M1 + K64, tail}}, 2 * M1 + 2 * K64};
  // In the last pair both tails lie 2 * M1 - 777 bytes past their starts, so the contents agree
  // although the offsets differ by 4096.
  return {
      {"identical", Dense(x), 1, Dense(x), 1},
      {"prefix ending at a block end", Dense(tenK), 1, Dense(tenK + x.substr(10000, 5000)), 1},
      {"prefix ending one byte into a block", Dense(tenK), 1, Dense(tenK + "a"), 1},
      {"prefix ending inside a block", Dense(x.substr(0, 7777)), 1, Dense(x), 1},
      {"bottom is the shorter", Dense(x), 1, Dense(x.substr(0, 15000)), 1},
      {"trailing NUL bytes", Dense(x), 1, Dense(x + std::string(3, '\0')), 1},
      {"trailing NUL block", Dense(tenK), 1, Dense(tenK + std::string(5000, '\0')), 1},
      {"first byte of a block", Dense(x), 1, Dense(Flip(x, 5000)), 1},
      {"last byte of a block", Dense(x), 1, Dense(Flip(x, 9999)), 1},
      {"first byte of the file", Dense(x), 1, Dense(Flip(x, 0)), 1},
      {"last byte of the file", Dense(x), 1, Dense(Flip(x, x.size() - 1)), 1},
      {"first byte of a piece's second read step", Dense(steps), 1, Dense(Flip(steps, CompareReadStep)), 1},
      {"last byte of a read step, different starts", Dense(junkA + steps), 778,
       Dense(junkB + Flip(steps, 2 * CompareReadStep - 1)), 1235},
      {"several read steps, bottom shorter", Dense(steps), 1, Dense(steps.substr(0, 2 * CompareReadStep + 5)), 1},
      {"both empty", Dense(""), 1, Dense(""), 1},
      {"empty against one byte", Dense(""), 1, Dense("a"), 1},
      {"one byte each, same", Dense("a"), 1, Dense("a"), 1},
      {"one byte each, different", Dense("a"), 1, Dense("b"), 1},
      {"different starts, same rest", Dense(junkA + x), 778, Dense(junkB + x), 1235},
      {"different starts, rest differs", Dense(junkA + x), 778, Dense(junkB + Flip(x, 12345)), 1235},
      {"start in the middle of a block", Dense(x), 2501, Dense(x.substr(2500)), 1},
      {"start past the end of both", Dense("abc"), 10, Dense("abcdef"), 7},
      {"start past the end of one", Dense("abc"), 10, Dense("abcdef"), 2},
      // Both halves of BOTTOM equal TOP: a stale buffer would call them equal.
      {"stale buffer", Dense(fiveK), 1, Dense(fiveK + fiveK), 1},
      {"holes in both at the same range", holed, 1, holed, 1},
      {"holes in both, last byte differs", holed, 1, {{{0, head}, {2 * M1 + K64, lastFlipped}}, holed.length}, 1},
      {"holes in both, BOTTOM one byte longer", holed, 1, {holed.spans, holed.length + 1}, 1},
      {"holes in both to the end", {{{0, head}}, 3 * M1}, 1, {{{0, head}}, 3 * M1}, 1},
      {"zeros written against a hole", holed, 1, {{{0, head}, {M1, zeros}, {2 * M1 + K64, tail}}, holed.length}, 1},
      {"data against a hole", holed, 1, {{{0, head}, {M1, mid}, {2 * M1 + K64, tail}}, holed.length}, 1},
      {"holes overlapping in part", {{{0, head}, {M1, zeros}, {2 * M1 + K64, tail}}, holed.length}, 1,
       {{{0, head}, {M1 + K64, zeros}, {2 * M1 + K64, tail}}, holed.length}, 1},
      {"holes in both from different starts", {{{0, junkA}, {2 * M1, tail}}, 2 * M1 + K64}, 778,
       {{{0, junkB}, {2 * M1 + 4096, tail}}, 2 * M1 + K64 + 4096}, 4096 + 777 + 1},
  };
}

// Bytes that are holes in both files at the same distance past the starts,
// before the first byte that differs (or the end of the shorter file).
int64_t BothHolesBefore(const Pair& p) {
  const std::vector<bool> a = Holes(p.top), b = Holes(p.bottom);
  const std::string ca = Content(p.top), cb = Content(p.bottom);
  int64_t n = 0;
  for (int64_t i = 0;; ++i) {
    const auto ia = static_cast<size_t>(p.topStart - 1 + i), ib = static_cast<size_t>(p.bottomStart - 1 + i);
    // The one way out of the loop. The sizes are tested before the contents are indexed, so a
    // start past the end returns 0.
    if (ia >= a.size() || ib >= b.size() || ca[ia] != cb[ib]) return n;
    // Zeros written in one file match a hole in the other but do not count. For "zeros written
    // against a hole" that leaves 2 * M1 - K64 bytes, 2031616.
    if (a[ia] && b[ib]) ++n;
  }
}

class BlockCompareTest : public ::testing::Test {
 protected:
  test::TempDir dir;
};

TEST_F(BlockCompareTest, AgreesWithAByteByByteComparison) {
  const bool holes = ReportsHoles(dir);
  // Small pieces split even short files: 23456 bytes make five pieces of one block. The expected
  // result is worked out once per pair, because neither piece size nor thread count may change it.
  const int64_t pieces[] = {1, 3, DefaultPieceBlocks};
  for (const auto& p : Pairs()) {
    const std::string a = WriteLayout(dir, "a", p.top), b = WriteLayout(dir, "b", p.bottom);
    const Expected want = ByteByByte(Content(p.top), p.topStart, Content(p.bottom), p.bottomStart);
    // Where holes are not reported the test still runs and expects nothing to be skipped.
    const int64_t skipped = holes ? BothHolesBefore(p) : 0;
    for (const int64_t blocks : pieces) {
      for (int threads = 1; threads <= 8; ++threads) {
        const auto r = CompareBlocks(a, p.topStart, b, p.bottomStart, nullptr, {threads, blocks});
        SCOPED_TRACE(std::string(p.what) + ", pieces of " + std::to_string(blocks) + " blocks, " +
                     std::to_string(threads) + " threads");
        EXPECT_EQ(r.error, 0);
        EXPECT_FALSE(r.cancelled);
        EXPECT_EQ(r.unequal, want.unequal);
        // For equal files this is one past the last byte: 23457 for 23456 bytes compared from 1.
        EXPECT_EQ(r.notedTop, p.topStart + want.advance);
        EXPECT_EQ(r.notedBottom, p.bottomStart + want.advance);
        EXPECT_EQ(r.skipped, skipped);
      }
      // The same through files a command has open, on one reader and on fifteen.
      for (const int threads : {1, 15}) {
        BlockCompareFile files[2];
        ASSERT_EQ(plat::OpenRead(a, files[0].handle, files[0].length), plat::ErrNone);
        ASSERT_EQ(plat::OpenRead(b, files[1].handle, files[1].length), plat::ErrNone);
        const auto r = CompareBlocks(files[0], p.topStart, files[1], p.bottomStart, nullptr, {threads, blocks});
        SCOPED_TRACE(std::string(p.what) + ", open files, pieces of " + std::to_string(blocks) + " blocks, " +
                     std::to_string(threads) + " threads");
        // Has to be checked before the handles are closed below: this overload leaves them to its
        // caller.
        EXPECT_EQ(plat::OpenFileCount(), 2) << "the files stay open";
        for (BlockCompareFile& f : files) plat::CloseFile(f.handle);
        EXPECT_EQ(r.error, 0);
        EXPECT_EQ(r.unequal, want.unequal);
        EXPECT_EQ(r.notedTop, p.topStart + want.advance);
        EXPECT_EQ(r.notedBottom, p.bottomStart + want.advance);
        EXPECT_EQ(r.skipped, skipped);
      }
    }
    EXPECT_EQ(plat::OpenFileCount(), 0) << p.what;
  }
}

// Literal positions, so that this test depends neither on ByteByByte nor on the block size
// constant.
TEST_F(BlockCompareTest, KnownPositions) {
  const std::string x = RandomBytes(12000, 4);
  const std::string a = dir.Write("a", x);
  EXPECT_EQ(CompareBlocks(a, 1, dir.Write("b", x), 1, nullptr).notedTop, 12001);
  EXPECT_EQ(CompareBlocks(a, 1, dir.Write("b", Flip(x, 10000)), 1, nullptr).notedBottom, 10001);
  // Index 9999 is the last byte of the second block, so the position falls back to that block's
  // start, 5001. Index 10000 above opens the third block and leaves 10001.
  EXPECT_EQ(CompareBlocks(a, 1, dir.Write("b", Flip(x, 9999)), 1, nullptr).notedTop, 5001);
  const std::string five = x.substr(0, 5000);
  const auto stale = CompareBlocks(dir.Write("t", five), 1, dir.Write("b", five + five), 1, nullptr);
  EXPECT_TRUE(stale.unequal);
  EXPECT_EQ(stale.notedTop, 5001);
  EXPECT_EQ(stale.notedBottom, 5001);
}

TEST_F(BlockCompareTest, PollSeesTheTopPositionAfterEachPieceAndCanStop) {
  const std::string x = RandomBytes(50000, 5);
  const std::string a = dir.Write("a", "..." + x), b = dir.Write("b", x);
  // Readers running ahead change neither what the poll sees nor where a stop leaves the positions.
  for (const int threads : {1, 8}) {
    SCOPED_TRACE(std::to_string(threads) + " threads");
    std::vector<int64_t> seen;
    // Two blocks a piece are 10000 bytes, so from start 4 the first poll sees 10004. The 50000
    // bytes make five polls, the last one after the final piece.
    auto r = CompareBlocks(a, 4, b, 1, [&](int64_t pos) {
      seen.push_back(pos);
      return false;
    }, {threads, 2});
    EXPECT_FALSE(r.cancelled);
    EXPECT_FALSE(r.unequal);
    EXPECT_EQ(seen, (std::vector<int64_t>{10004, 20004, 30004, 40004, 50004}));

    seen.clear();
    r = CompareBlocks(a, 4, b, 1, [&](int64_t pos) {
      seen.push_back(pos);
      // Returning true at the second poll ends the run with two pieces counted: 4 + 20000 and 1 +
      // 20000.
      return seen.size() == 2;
    }, {threads, 2});
    EXPECT_TRUE(r.cancelled);
    EXPECT_FALSE(r.unequal);
    EXPECT_EQ(r.error, 0);
    EXPECT_EQ(r.notedTop, 20004);
    EXPECT_EQ(r.notedBottom, 20001);
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(plat::OpenFileCount(), 0);
  }
}

// Bytes added to a file while it is compared were not compared: the files
// are not the same (so that /D1 and /D2 never follow such a verdict).
TEST_F(BlockCompareTest, AFileThatGrowsDuringTheComparisonIsUnequal) {
  // Three pieces, so that the poll runs while text is still left to compare.
  const std::string bytes = RandomBytes(3 * DefaultPieceBlocks * CompareBlockSize, 7);
  const std::string a = dir.Write("a", bytes);
  const std::string b = dir.Write("b", bytes);
  for (const std::string& grown : {a, b}) {
    bool appended = false;
    const auto r = CompareBlocks(a, 1, b, 1, [&](int64_t) {
      // The temporary stream is closed at the end of the statement, so the byte is in the file
      // before the poll returns.
      if (!appended) std::ofstream(grown, std::ios::binary | std::ios::app) << 'x';
      appended = true;
      return false;
    });
    // Without an append the verdict below would prove nothing.
    ASSERT_TRUE(appended);
    EXPECT_TRUE(r.unequal) << grown;
    // Takes the added byte off again, so the next round starts from equal files; the last check of
    // the test confirms it.
    std::filesystem::resize_file(grown, bytes.size());
  }
  EXPECT_FALSE(CompareBlocks(a, 1, b, 1, nullptr).unequal);
}

TEST_F(BlockCompareTest, OpenFailuresNameTheFileAndKeepTheStarts) {
  const std::string a = dir.Write("a", "hello");
  struct Case {
    std::string top, bottom;
    // The file is 0 for TOP and 1 for BOTTOM.
    int error, file;
  };
  const Case cases[] = {
      {dir.Path("missing"), a, plat::ErrFileNotFound, 0},
      {a, dir.Path("missing"), plat::ErrFileNotFound, 1},
      {a, dir.Path("nodir/x"), plat::ErrPathNotFound, 1},
      {dir.path().string(), a, plat::ErrIsDirectory, 0},
  };
  for (const auto& c : cases) {
    // The two starts differ, so exchanged or reset positions would show.
    const auto r = CompareBlocks(c.top, 3, c.bottom, 2, nullptr);
    EXPECT_EQ(r.error, c.error) << c.top << " / " << c.bottom;
    EXPECT_EQ(r.errorFile, c.file) << c.top << " / " << c.bottom;
    EXPECT_TRUE(r.openFailed);
    EXPECT_FALSE(r.unequal);
    EXPECT_EQ(r.notedTop, 3);
    EXPECT_EQ(r.notedBottom, 2);
    // Also covers the cases where TOP can be opened and BOTTOM cannot: no handle may remain open.
    EXPECT_EQ(plat::OpenFileCount(), 0);
  }
}

} // namespace
} // namespace dv
