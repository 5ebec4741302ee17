// The realignment search: against a brute-force search on small inputs,
// inserted and deleted blocks of many sizes in text and binary data,
// periodic data, a realignment beyond the window, and the reads.
#include "compare/resync.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <string_view>

#include "compare/resync_brute.h"
#include "support/random_text.h"

namespace dv {
namespace {

using test::BruteForceResync;

std::string Random(std::mt19937& rng, size_t n, std::string_view alphabet) {
  std::string s(n, ' ');
  std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
  for (char& c : s) c = alphabet[pick(rng)];
  return s;
}

std::string Binary(std::mt19937& rng, size_t n) { return test::RandomBinary(rng, n); }

// Lines of words of random letters: text in which a run of 32 bytes is met
// twice only by chance.
std::string Text(std::mt19937& rng, size_t n) {
  std::string s;
  int onLine = 0;
  while (s.size() < n) {
    s += Random(rng, 2 + rng() % 8, "abcdefghijklmnopqrstuvwxyz");
    s += ++onLine % 9 == 0 ? '\n' : ' ';
  }
  s.resize(n);
  return s;
}

void ExpectPoint(const ResyncPoint& got, const ResyncPoint& want, const std::string& what) {
  EXPECT_EQ(got.found, want.found) << what;
  if (got.found && want.found) {
    EXPECT_EQ(got.top, want.top) << what;
    EXPECT_EQ(got.bottom, want.bottom) << what;
  }
}

TEST(Resync, AgreesWithBruteForceOnSmallInputs) {
  std::mt19937 rng(20261226);
  struct Shape {
    std::string_view alphabet;
    int run;
    int64_t window;
  } shapes[] = {{"ab", 3, 20}, {"ab", 5, 40}, {"abc", 4, 30}, {"a", 4, 10}, {"abcdefgh", 2, 25}, {"ab", 1, 6}};
  for (const Shape& shape : shapes) {
    for (int n = 0; n < 300; ++n) {
      const std::string top = Random(rng, rng() % 60, shape.alphabet);
      const std::string bottom = Random(rng, rng() % 60, shape.alphabet);
      ExpectPoint(FindResync(top, bottom, shape.window, shape.run), BruteForceResync(top, bottom, shape.window, shape.run),
                  top + " / " + bottom + " run " + std::to_string(shape.run));
    }
  }
}

TEST(Resync, PeriodicData) {
  const auto Repeat = [](std::string_view unit, size_t n) {
    std::string s;
    while (s.size() < n) s += unit;
    s.resize(n);
    return s;
  };
  struct Case {
    std::string top, bottom;
  } cases[] = {
      {Repeat("ab", 200), "b" + Repeat("ab", 200)},              // (0, 1) and (1, 0) tie: the smaller TOP distance
      {Repeat("abc", 300), Repeat("cab", 300)},                   // one period shifted
      {"X" + std::string(70000, '\0'), std::string(70000, '\0')}, // one stray byte before zeros
      {std::string(200, 'z'), "yy" + std::string(200, 'z')},
      {Repeat("0123456789", 500), "01234" + Repeat("0123456789", 500)},
      {Repeat("ab", 100), Repeat("ba", 100)},
  };
  for (const Case& c : cases) {
    const int64_t window = 64; // small enough for the brute force, large enough for the periods
    ExpectPoint(FindResync(c.top, c.bottom, window, ResyncRun), BruteForceResync(c.top, c.bottom, window, ResyncRun),
                c.top.substr(0, 12) + " / " + c.bottom.substr(0, 12));
  }
  EXPECT_EQ(FindResync(Repeat("ab", 200), "b" + Repeat("ab", 200)).top, 0);
  const ResyncPoint zeros = FindResync("X" + std::string(70000, '\0'), std::string(70000, '\0'));
  EXPECT_TRUE(zeros.found);
  EXPECT_EQ(zeros.top, 1);
  EXPECT_EQ(zeros.bottom, 0);
}

// A block inserted into one file at a random place: from the place where
// the two part, the search lands on the first byte after the block in that
// file and on the same byte in the other.
TEST(Resync, InsertedAndDeletedBlocks) {
  std::mt19937 rng(7);
  for (const bool text : {true, false}) {
    for (const int64_t size : {1, 31, 32, 4096, 65000}) {
      for (const bool inBottom : {true, false}) {
        const auto Make = [&](size_t n) { return text ? Text(rng, n) : Binary(rng, n); };
        const std::string before = Make(rng() % 5000), block = Make(static_cast<size_t>(size));
        const std::string after = Make(ResyncWindow + 1000);
        const std::string shorter = before + after, longer = before + block + after;
        const std::string& top = inBottom ? shorter : longer;
        const std::string& bottom = inBottom ? longer : shorter;
        const auto from = static_cast<int64_t>(before.size());
        const ResyncPoint p = FindResync(std::string_view(top).substr(static_cast<size_t>(from)),
                                         std::string_view(bottom).substr(static_cast<size_t>(from)));
        const std::string what = (text ? "text, " : "binary, ") + std::to_string(size) +
                                 (inBottom ? " inserted" : " deleted");
        ASSERT_TRUE(p.found) << what;
        EXPECT_EQ(p.top, inBottom ? 0 : size) << what;
        EXPECT_EQ(p.bottom, inBottom ? size : 0) << what;
      }
    }
  }
}

TEST(Resync, NothingBeyondTheWindowOrTooNearTheEnd) {
  std::mt19937 rng(11);
  const std::string after = Binary(rng, 1000), block = Binary(rng, ResyncWindow + 1);
  EXPECT_FALSE(FindResync(after, block + after).found); // the block is one byte longer than the window
  const ResyncPoint edge = FindResync(after, block.substr(1) + after);
  EXPECT_TRUE(edge.found); // a block as long as the window
  EXPECT_EQ(edge.bottom, ResyncWindow);
  EXPECT_FALSE(FindResync(after.substr(0, ResyncRun - 1), after.substr(0, ResyncRun - 1)).found);
  EXPECT_TRUE(FindResync(after.substr(0, ResyncRun), after.substr(0, ResyncRun)).found);
  EXPECT_FALSE(FindResync("", after).found);
}

TEST(Resync, ReadsEachFileFromItsStart) {
  std::mt19937 rng(3);
  const std::string common = Binary(rng, 500);
  const std::string top = Binary(rng, 300) + "ABC" + common, bottom = Binary(rng, 100) + common;
  int reads = 0;
  const auto ReaderOf = [&reads](const std::string& s) {
    return [&s, &reads](int64_t position, char* buffer, int64_t count) -> int64_t {
      ++reads;
      const auto n = std::clamp<int64_t>(static_cast<int64_t>(s.size()) - position, 0, std::min<int64_t>(count, 100));
      std::memcpy(buffer, s.data() + position, static_cast<size_t>(n));
      return n; // short pieces: the search reads on until the window or the end
    };
  };
  bool failed = true;
  const ResyncPoint p = FindResync(ReaderOf(top), 300, ReaderOf(bottom), 100, &failed);
  EXPECT_FALSE(failed);
  ASSERT_TRUE(p.found);
  EXPECT_EQ(p.top, 3);
  EXPECT_EQ(p.bottom, 0);
  EXPECT_GT(reads, 2);
  const ResyncReader broken = [](int64_t, char*, int64_t) -> int64_t { return -1; };
  EXPECT_FALSE(FindResync(ReaderOf(top), 300, broken, 0, &failed).found);
  EXPECT_TRUE(failed);
}

} // namespace
} // namespace dv
