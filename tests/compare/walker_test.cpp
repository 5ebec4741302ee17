// The walk over byte positions against the reference byte walk, on its own
// and through C presses of the program; skip rules that match without
// moving; keys typed during a comparison.
#include "compare/walker.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "compare/compare_files.h"
#include "compare/reference_walk.h"
#include "compare/skiprules.h"
#include "support/fixture.h"

namespace dv::test {
namespace {

SkipRuleList ListOf(const RefOptions& o) {
  SkipRuleList list{};
  for (size_t i = 0; i < o.rules.size(); ++i) list[i + 1].text = {o.rules[i].first, o.rules[i].second};
  return list;
}

// The walker on two files written into dir; a walk that asks for a stop more
// than limit times is taken to go round for ever.
class WalkerRun {
 public:
  WalkerRun(const TempDir& dir, const std::string& top, const std::string& bottom, const RefOptions& o)
      : list_(ListOf(o)) {
    files_[0].Open(dir.Write("t.bin", top), static_cast<int64_t>(top.size()), o.stripHigh);
    files_[1].Open(dir.Write("b.bin", bottom), static_cast<int64_t>(bottom.size()), o.stripHigh);
    opt_.whitespace = o.whitespace;
    opt_.ignoreCase = o.ignoreCase;
    opt_.skipOn = o.skipOn;
    opt_.rules = &list_;
    hooks_.stopAsked = [this] { return ++passes > limit; };
  }
  RefStop Next(int64_t top, int64_t bottom, bool fromStarts) {
    opt_.fromStarts = fromStarts;
    passes = 0;
    const WalkStop s = Walk(files_[0], files_[1], top, bottom, opt_, hooks_);
    EXPECT_NE(s.kind, WalkEnd::Stopped) << "the walk went round " << passes << " times";
    RefStop r;
    r.difference = s.kind == WalkEnd::Difference;
    r.at = s.at;
    r.ended = s.kind == WalkEnd::TextEnd ? s.ended : std::array<bool, 2>{};
    return r;
  }
  int passes = 0;
  int limit = 100000;

 private:
  SkipRuleList list_;
  ByteReader files_[2];
  WalkOptions opt_;
  WalkHooks hooks_;
};

std::string Show(const RefStop& s) {
  return (s.difference ? "difference at " : "end at ") + std::to_string(s.at[0]) + "/" + std::to_string(s.at[1]) +
         (s.difference ? "" : (s.ended[0] ? " TOP ended" : "") + std::string(s.ended[1] ? " BOTTOM ended" : ""));
}

// The reader gives every byte wherever the reads go: forwards, backwards
// across its windows, by pieces, past the ends, with the high bits cleared.
TEST(ByteReaderTest, ReadsEveryByteInAnyOrder) {
  TempDir dir;
  std::string text;
  std::mt19937 rng(5);
  for (int k = 0; k < 200000; ++k) text += static_cast<char>(rng() % 256);
  const auto n = static_cast<int64_t>(text.size());
  for (const bool strip : {false, true}) {
    SCOPED_TRACE(strip ? "Strip High" : "all bits");
    ByteReader r;
    ASSERT_EQ(r.Open(dir.Write("r.bin", text), n, strip), 0);
    const auto want = [&](int64_t k) {
      const auto b = static_cast<unsigned char>(text[static_cast<size_t>(k - 1)]);
      return strip ? (b & 0x7F) : b;
    };
    const int64_t offsets[] = {70000, 69999, 65536, 1, 2, 200000, 4097, 4096, 131072, 131071, 100, 150000, 3};
    for (const int64_t k : offsets) ASSERT_EQ(r.At(k), want(k)) << k;
    for (int64_t k = n; k >= n - 70000; --k) ASSERT_EQ(r.At(k), want(k)) << k;
    for (int i = 0; i < 2000; ++i) {
      const int64_t k = 1 + static_cast<int64_t>(rng() % static_cast<uint32_t>(n));
      ASSERT_EQ(r.At(k), want(k)) << k;
    }
    EXPECT_EQ(r.At(0), -1);
    EXPECT_EQ(r.At(n + 1), -1);
    std::string all = r.Bytes(1, n + 10);
    ASSERT_EQ(all.size(), text.size());
    for (int64_t k = 1; k <= n; k += 997) ASSERT_EQ(static_cast<unsigned char>(all[static_cast<size_t>(k - 1)]), want(k));
  }
}

// A file that cannot be opened reaches the block comparison's end as an open
// failure at the two start positions, so that the screen names the file.
TEST(WalkerBlocks, AnOpenFailureIsReportedAsOne) {
  TempDir dir;
  const std::string text(20000, 'x');
  ByteReader top, bottom;
  top.Open(dir.Write("t.bin", text), 20000, false);
  EXPECT_NE(bottom.Open(dir.Write("b.bin", text) + ".gone", 20000, false), 0);
  WalkOptions o;
  o.fromStarts = true;
  o.blockRun = o.blockFrom = 0;
  WalkHooks hooks;
  BlockCompareResult seen;
  hooks.blocksEnd = [&](const BlockCompareResult& r, int64_t, int64_t) {
    seen = r;
    return false;
  };
  const WalkStop stop = Walk(top, bottom, 1, 1, o, hooks);
  EXPECT_EQ(stop.kind, WalkEnd::Stopped);
  EXPECT_TRUE(seen.openFailed);
  EXPECT_EQ(seen.error, 53);
  EXPECT_EQ(seen.errorFile, 1);
  EXPECT_EQ(seen.notedTop, 1);
  EXPECT_EQ(seen.notedBottom, 1);
}

// A plain rule whose texts stand at the difference but pass over nothing
// (a one-sided text that is its file's last byte) does not count: the
// difference is reported instead of being found again for ever.
TEST(WalkerRules, AMatchThatMovesNeitherFileDoesNotCount) {
  struct Case {
    const char* what;
    std::string top, bottom;
    std::vector<std::pair<std::string, std::string>> rules;
    RefStop stop;
  } cases[] = {
      {"xa against xbc, TOP text a", "xa", "xbc", {{"a", ""}}, {true, {2, 2}, {}}},
      {"xbc against xa, BOTTOM text a", "xbc", "xa", {{"", "a"}}, {true, {2, 2}, {}}},
      {"both texts their files' last bytes", "xa", "xb", {{"a", "b"}}, {true, {2, 2}, {}}},
      {"a common part before the last bytes", "xya", "xyb", {{"ya", "yb"}}, {true, {3, 3}, {}}},
      {"a later entry that moves is still tried", "xa", "xbc", {{"a", ""}, {"", "b"}}, {true, {2, 3}, {}}},
      // The fuzzer's smallest hang input, read as tab-separated texts: the
      // two files last, the rule texts before them in pairs.
      {"the fuzz input, files last", "DA.", std::string("D\0", 2),
       {{"", "\\"}, {"\\te", "\\teJa"}, {"\\Jet\xfc", "\\teJaA."}}, {true, {2, 2}, {}}},
      // ... and the files first.
      {"the fuzz input, files first", "", "\\", {{"\\te", "\\teJa"}, {"\\Jet\xfc", "\\teJaA."}, {"DA.", std::string("D\0", 2)}},
       {false, {1, 1}, {true, true}}},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RefOptions o;
    o.skipOn = true;
    o.rules = c.rules;
    WalkerRun run(dir, c.top, c.bottom, o);
    run.limit = 1000;
    const RefStop got = run.Next(1, 1, false);
    EXPECT_EQ(Show(got), Show(c.stop));
    EXPECT_EQ(Show(ReferenceWalk(c.top, c.bottom, o).Next(1, 1, false)), Show(c.stop));
  }
}

// ---- generated pairs ----

char Letter(std::mt19937& rng) { return static_cast<char>('a' + rng() % 26); }

// Lines of many lengths, with blank runs, CR LF and lone LF ends, now and
// then a high byte, and the texts the rules below look for.
std::string Text(std::mt19937& rng, size_t size) {
  std::string s;
  static constexpr const char* Ends[] = {"\n", "\n", "\r\n", "\r\n", "\r"};
  while (s.size() < size) {
    const int kind = static_cast<int>(rng() % 12);
    if (kind == 0) s += "Date: 2026-" + std::to_string(10 + rng() % 3) + "-" + std::to_string(10 + rng() % 20) + " built";
    if (kind == 1) s += "Rev 1.0 ";
    if (kind == 2) s += "<gen>" + std::string(rng() % 9, 'g') + "</gen>";
    const size_t len = rng() % 5 == 0 ? 80 + rng() % 100 : rng() % 60;
    for (size_t k = 0; k < len; ++k) {
      const int r = static_cast<int>(rng() % 40);
      s += r < 4 ? ' ' : r == 4 ? static_cast<char>(0x80 + rng() % 128) : Letter(rng);
    }
    s += Ends[rng() % 5];
  }
  return s;
}

// One change at p: a byte changed or its case, bytes inserted or removed,
// a line end swapped, a blank run, a rule text's other spelling.
void Change(std::mt19937& rng, std::string& s, size_t p) {
  if (s.empty()) return;
  p = std::min(p, s.size() - 1);
  switch (rng() % 9) {
    case 0: s[p] = static_cast<char>(s[p] ^ 0x01); break;
    case 1: s[p] = static_cast<char>(s[p] ^ 0x20); break;
    case 2: s[p] = static_cast<char>(s[p] ^ 0x80); break;
    case 3: s.insert(p, std::string(1 + rng() % 4, Letter(rng))); break;
    case 4: s.erase(p, 1 + rng() % 4); break;
    case 5: s.insert(p, std::string(1 + rng() % 5, rng() % 2 ? ' ' : '\t')); break;
    case 6: s.insert(p, rng() % 2 ? "\r" : "\n"); break;
    case 7: {
      const size_t at = s.find("Rev 1.0", p);
      if (at != std::string::npos) s[at + 6] = '1';
      break;
    }
    default: {
      const size_t at = s.find("Date: 2026", p);
      if (at != std::string::npos) s.replace(at + 6, 4, std::to_string(1990 + rng() % 30));
      break;
    }
  }
}

struct Pair {
  std::string top, bottom;
  RefOptions options;
};

// Pairs of sizes around the reader's window and the block comparison's
// thresholds, changes near block and window edges, files ending together
// (a shared short last line) and apart (a short tail on one of them).
std::vector<Pair> Pairs(uint32_t seed, int count) {
  std::mt19937 rng(seed);
  std::vector<Pair> pairs;
  // The largest goes past the first piece a walk compares itself, to the block comparison.
  const size_t sizes[] = {0, 30, 300, 4990, 5010, 10001, 15000, 66000, 140000, 1200000};
  for (int n = 0; n < count; ++n) {
    Pair pair;
    const size_t size = sizes[rng() % std::size(sizes)] + rng() % 50;
    const std::string base = size == 0 ? std::string() : Text(rng, size);
    pair.top = pair.bottom = base;
    for (int c = static_cast<int>(rng() % 8); c > 0 && !base.empty(); --c) {
      std::string& s = rng() % 2 ? pair.top : pair.bottom;
      size_t p = rng() % s.size();
      if (rng() % 3 == 0) {
        // Near an edge: 5000-byte blocks, the reader's windows, the 10000
        // threshold, the hand-over to the block comparison.
        const size_t edges[] = {5000, 10000, 15000, 20001, 65536, 70000, 131072, 535001, 540001, 800000};
        p = edges[rng() % std::size(edges)] + rng() % 5 - 2;
      }
      Change(rng, s, p);
    }
    std::string last;
    for (size_t k = 1 + rng() % 20; k > 0; --k) last += Letter(rng);
    last += "\n";
    switch (rng() % 4) {
      case 0: pair.top += last + "tail\n"; pair.bottom += last; break;
      case 1: pair.top += last; pair.bottom += last + "more text\n"; break;
      default: pair.top += last; pair.bottom += last; break;
    }
    RefOptions& o = pair.options;
    o.whitespace = rng() % 2;
    o.ignoreCase = rng() % 2;
    o.stripHigh = rng() % 3 == 0;
    o.skipOn = rng() % 2;
    if (o.skipOn) {
      o.rules = {{"Rev 1.0", "Rev 1.1"}, {"Date:<JUMP>16", "Date:<JUMP>16"}, {"<gen><TO></gen>", "<gen><TO></gen>"}};
      if (rng() % 2) o.rules.insert(o.rules.begin(), {"", "\t"});
    }
    pairs.push_back(std::move(pair));
  }
  return pairs;
}

std::string Options(const RefOptions& o) {
  return std::string(o.whitespace ? " Whitespace" : "") + (o.ignoreCase ? " IgnoreCase" : "") +
         (o.stripHigh ? " StripHigh" : "") + (o.skipOn ? " Skip" : "");
}

TEST(WalkerAgainstReference, RepeatedWalksStopWhereTheReferenceDoes) {
  constexpr int MaxStops = 60;
  TempDir dir;
  int differences = 0, ends[3] = {0, 0, 0};
  const std::vector<Pair> pairs = Pairs(20261226, 160);
  for (size_t n = 0; n < pairs.size(); ++n) {
    const Pair& p = pairs[n];
    SCOPED_TRACE("pair " + std::to_string(n) + ", sizes " + std::to_string(p.top.size()) + "/" +
                 std::to_string(p.bottom.size()) + Options(p.options));
    const ReferenceWalk ref(p.top, p.bottom, p.options);
    WalkerRun run(dir, p.top, p.bottom, p.options);
    int64_t top = 1, bottom = 1;
    bool first = true;
    for (int k = 0; k < MaxStops; ++k) {
      const RefStop want = ref.Next(top, bottom, first);
      const RefStop got = run.Next(top, bottom, first);
      ASSERT_EQ(Show(got), Show(want)) << "stop " << k;
      if (!want.difference) {
        ++ends[want.ended[0] && want.ended[1] ? 2 : want.ended[0] ? 0 : 1];
        break;
      }
      ++differences;
      top = want.at[0];
      bottom = want.at[1];
      first = false;
    }
  }
  // The pairs have differences to find and end together and apart.
  EXPECT_GT(differences, 300);
  EXPECT_GT(ends[0], 5);
  EXPECT_GT(ends[1], 5);
  EXPECT_GT(ends[2], 5);
}

// ---- the program: C presses ----

class WalkerThroughC : public TwoFilesTest {
 protected:
  static void SetOptions(const RefOptions& o) {
    g.opt.Whitespace = o.whitespace;
    g.opt.IgnoreCase = o.ignoreCase;
    g.opt.StripHigh = o.stripHigh;
    g.opt.SkipOn = o.skipOn;
    g.compare.SkipList = ListOf(o);
  }
};

TEST_F(WalkerThroughC, PressesStopWhereTheReferenceDoes) {
  constexpr int MaxStops = 30;
  const std::vector<Pair> pairs = Pairs(7122026, 40);
  int presses = 0;
  for (size_t n = 0; n < pairs.size(); ++n) {
    const Pair& p = pairs[n];
    SCOPED_TRACE("pair " + std::to_string(n) + ", sizes " + std::to_string(p.top.size()) + "/" +
                 std::to_string(p.bottom.size()) + Options(p.options));
    Reset();
    SetOptions(p.options);
    Files(p.top, p.bottom);
    // The cursors on two equal first bytes, as a user starts.
    if (p.top.empty() || p.bottom.empty() || p.top[0] != p.bottom[0]) continue;
    const ReferenceWalk ref(p.top, p.bottom, p.options);
    for (int k = 0; k < MaxStops; ++k) {
      const auto [top, bottom] = Cursors();
      const RefStop want = ref.Next(top, bottom, false);
      PressC();
      ++presses;
      if (want.difference) {
        ASSERT_EQ(g.compare.History.LastDifference, want.at) << "stop " << k;
        // A difference on a file's last line shows that line's end (and the
        // end box): the pair ends there.
        if (!answer->messages.empty() || Cursors() != std::pair<int64_t, int64_t>{want.at[0], want.at[1]}) {
          EXPECT_TRUE(g.text.pane[0].CursorLine == g.text.slot[0].LastLine ||
                      g.text.pane[1].CursorLine == g.text.slot[1].LastLine);
          break;
        }
        continue;
      }
      for (int f : {0, 1}) {
        if (want.ended[f]) {
          EXPECT_EQ(CursorOffset(f), want.at[f]) << "stop " << k;
        }
      }
      ASSERT_EQ(answer->messages.size(), 1u);
      // The row of the box also shows pane text left and right of it. The
      // other file's cursor went to its line's end, which may be its last byte.
      const std::string& m = answer->messages[0];
      const auto shows = [&m](const std::string& text) { return m.find(text) != std::string::npos; };
      const bool last[2] = {CursorOffset(0) == static_cast<int64_t>(p.top.size()),
                            CursorOffset(1) == static_cast<int64_t>(p.bottom.size())};
      if (last[0] && last[1]) {
        EXPECT_TRUE(shows("There are no more differences!") || shows("Files are the same!")) << m;
      } else {
        EXPECT_TRUE(shows(want.ended[0] ? "This is the end of TOP.TXT" : "This is the end of BOTTOM.TXT")) << m;
      }
      break;
    }
  }
  EXPECT_GT(presses, 100);
}

} // namespace
} // namespace dv::test
