// The block comparison against a direct byte comparison of generated pairs.
#include "compare/blockcompare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/files.h"
#include "support/fixture.h"

namespace dv {
namespace {

std::string RandomBytes(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string s(n, '\0');
  for (auto& c : s) c = static_cast<char>(rng() & 0xFF);
  return s;
}

std::string Flip(std::string s, size_t at) {
  s[at] = static_cast<char>(s[at] ^ 0x01);
  return s;
}

// What the comparison must answer, worked out byte by byte.
struct Expected {
  bool unequal;
  int64_t advance; // noted position minus start, the same for both files
};

Expected ByteByByte(const std::string& a, int64_t aStart, const std::string& b, int64_t bStart) {
  const std::string ra = aStart - 1 < static_cast<int64_t>(a.size()) ? a.substr(aStart - 1) : "";
  const std::string rb = bStart - 1 < static_cast<int64_t>(b.size()) ? b.substr(bStart - 1) : "";
  if (ra == rb) return {false, static_cast<int64_t>(ra.size())};
  size_t i = 0;
  while (i < ra.size() && i < rb.size() && ra[i] == rb[i]) ++i;
  return {true, static_cast<int64_t>(i - i % CompareBlockSize)};
}

struct Pair {
  const char* what;
  std::string top;
  int64_t topStart;
  std::string bottom;
  int64_t bottomStart;
};

std::vector<Pair> Pairs() {
  const std::string x = RandomBytes(23456, 1);
  const std::string tenK = x.substr(0, 10000);
  const std::string fiveK = x.substr(0, 5000);
  const std::string junkA = RandomBytes(777, 2), junkB = RandomBytes(1234, 3);
  return {
      {"identical", x, 1, x, 1},
      {"prefix ending at a block end", tenK, 1, tenK + x.substr(10000, 5000), 1},
      {"prefix ending one byte into a block", tenK, 1, tenK + "a", 1},
      {"prefix ending inside a block", x.substr(0, 7777), 1, x, 1},
      {"bottom is the shorter", x, 1, x.substr(0, 15000), 1},
      {"trailing NUL bytes", x, 1, x + std::string(3, '\0'), 1},
      {"trailing NUL block", tenK, 1, tenK + std::string(5000, '\0'), 1},
      {"first byte of a block", x, 1, Flip(x, 5000), 1},
      {"last byte of a block", x, 1, Flip(x, 9999), 1},
      {"first byte of the file", x, 1, Flip(x, 0), 1},
      {"last byte of the file", x, 1, Flip(x, x.size() - 1), 1},
      {"both empty", "", 1, "", 1},
      {"empty against one byte", "", 1, "a", 1},
      {"one byte each, same", "a", 1, "a", 1},
      {"one byte each, different", "a", 1, "b", 1},
      {"different starts, same rest", junkA + x, 778, junkB + x, 1235},
      {"different starts, rest differs", junkA + x, 778, junkB + Flip(x, 12345), 1235},
      {"start in the middle of a block", x, 2501, x.substr(2500), 1},
      {"start past the end of both", "abc", 10, "abcdef", 7},
      {"start past the end of one", "abc", 10, "abcdef", 2},
      // Both halves of BOTTOM equal TOP: a stale buffer would call them equal.
      {"stale buffer", fiveK, 1, fiveK + fiveK, 1},
  };
}

class BlockCompareTest : public ::testing::Test {
 protected:
  test::TempDir dir;
};

TEST_F(BlockCompareTest, AgreesWithAByteByByteComparison) {
  const int64_t pieces[] = {1, 2, 3, DefaultPieceBlocks};
  for (const auto& p : Pairs()) {
    const std::string a = dir.Write("a", p.top), b = dir.Write("b", p.bottom);
    const Expected want = ByteByByte(p.top, p.topStart, p.bottom, p.bottomStart);
    for (const int64_t blocks : pieces) {
      const auto r = CompareBlocks(a, p.topStart, b, p.bottomStart, nullptr, blocks);
      SCOPED_TRACE(std::string(p.what) + ", pieces of " + std::to_string(blocks) + " blocks");
      EXPECT_EQ(r.error, 0);
      EXPECT_FALSE(r.cancelled);
      EXPECT_EQ(r.unequal, want.unequal);
      EXPECT_EQ(r.notedTop, p.topStart + want.advance);
      EXPECT_EQ(r.notedBottom, p.bottomStart + want.advance);
    }
    EXPECT_EQ(plat::OpenFileCount(), 0) << p.what;
  }
}

TEST_F(BlockCompareTest, KnownPositions) {
  const std::string x = RandomBytes(12000, 4);
  const std::string a = dir.Write("a", x);
  EXPECT_EQ(CompareBlocks(a, 1, dir.Write("b", x), 1, nullptr).notedTop, 12001);
  EXPECT_EQ(CompareBlocks(a, 1, dir.Write("b", Flip(x, 10000)), 1, nullptr).notedBottom, 10001);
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
  std::vector<int64_t> seen;
  auto r = CompareBlocks(a, 4, b, 1, [&](int64_t pos) {
    seen.push_back(pos);
    return false;
  }, 2);
  EXPECT_FALSE(r.cancelled);
  EXPECT_FALSE(r.unequal);
  EXPECT_EQ(seen, (std::vector<int64_t>{10004, 20004, 30004, 40004, 50004}));

  seen.clear();
  r = CompareBlocks(a, 4, b, 1, [&](int64_t pos) {
    seen.push_back(pos);
    return seen.size() == 2;
  }, 2);
  EXPECT_TRUE(r.cancelled);
  EXPECT_FALSE(r.unequal);
  EXPECT_EQ(r.error, 0);
  EXPECT_EQ(r.notedTop, 20004);
  EXPECT_EQ(r.notedBottom, 20001);
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_EQ(plat::OpenFileCount(), 0);
}

TEST_F(BlockCompareTest, OpenFailuresNameTheFileAndKeepTheStarts) {
  const std::string a = dir.Write("a", "hello");
  struct Case {
    std::string top, bottom;
    int error, file;
  };
  const Case cases[] = {
      {dir.Path("missing"), a, plat::ErrFileNotFound, 0},
      {a, dir.Path("missing"), plat::ErrFileNotFound, 1},
      {a, dir.Path("nodir/x"), plat::ErrPathNotFound, 1},
      {dir.path().string(), a, plat::ErrAccessDenied, 0},
  };
  for (const auto& c : cases) {
    const auto r = CompareBlocks(c.top, 3, c.bottom, 2, nullptr);
    EXPECT_EQ(r.error, c.error) << c.top << " / " << c.bottom;
    EXPECT_EQ(r.errorFile, c.file) << c.top << " / " << c.bottom;
    EXPECT_TRUE(r.openFailed);
    EXPECT_FALSE(r.unequal);
    EXPECT_EQ(r.notedTop, 3);
    EXPECT_EQ(r.notedBottom, 2);
    EXPECT_EQ(plat::OpenFileCount(), 0);
  }
}

} // namespace
} // namespace dv
