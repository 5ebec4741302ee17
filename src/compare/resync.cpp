// The search for the nearest place where two files agree again: rolling
// hashes over both windows, a table of BOTTOM's runs by hash, and a scan of
// TOP's runs in order of distance. Moving the cursors there is backinstep.cpp.
#include "compare/resync.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>
#include <vector>

namespace dv {

namespace {

__extension__ typedef unsigned __int128 Wide;

constexpr uint64_t Prime = (uint64_t{1} << 61) - 1; // hashes are taken modulo this prime
constexpr uint64_t Base = 0x5DEECE66Dull * 2654435761ull % Prime;

uint64_t MulMod(uint64_t a, uint64_t b) {
  const Wide p = static_cast<Wide>(a) * b;
  const uint64_t folded = (static_cast<uint64_t>(p) & Prime) + static_cast<uint64_t>(p >> 61);
  return folded >= Prime ? folded - Prime : folded;
}

uint64_t AddMod(uint64_t a, uint64_t b) {
  const uint64_t s = a + b;
  return s >= Prime ? s - Prime : s;
}

uint64_t SubMod(uint64_t a, uint64_t b) { return a >= b ? a - b : a + Prime - b; }

uint64_t Digit(char c) { return static_cast<uint64_t>(static_cast<unsigned char>(c)) + 1; }

// The hash of each run of a text in turn, from distance 0 on.
class RollingHash {
 public:
  RollingHash(std::string_view text, int run) : text_(text), run_(run) {
    lead_ = 1;
    for (int k = 1; k < run; ++k) lead_ = MulMod(lead_, Base);
    for (int k = 0; k < run; ++k) hash_ = AddMod(MulMod(hash_, Base), Digit(text[static_cast<size_t>(k)]));
  }
  uint64_t Hash() const { return hash_; }
  // Moves from the run at distance at to the one at at + 1, which must exist.
  void Roll(int64_t at) {
    const uint64_t out = MulMod(Digit(text_[static_cast<size_t>(at)]), lead_);
    hash_ = AddMod(MulMod(SubMod(hash_, out), Base), Digit(text_[static_cast<size_t>(at + run_)]));
  }

 private:
  std::string_view text_;
  int run_;
  uint64_t lead_ = 1; // Base to the power run - 1: the weight of a run's first byte
  uint64_t hash_ = 0;
};

// BOTTOM's runs by hash: for each hash its distances in increasing order.
class RunTable {
 public:
  explicit RunTable(int64_t positions)
      : slots_(std::bit_ceil(static_cast<uint64_t>(2 * positions))),
        mask_(slots_.size() - 1),
        next_(static_cast<size_t>(positions), -1) {}

  void Add(uint64_t hash, int32_t at) {
    Slot& s = Find(hash);
    if (s.first < 0) {
      s = {hash, at, at};
    } else {
      next_[static_cast<size_t>(s.last)] = at;
      s.last = at;
    }
  }
  // The smallest distance with this hash, -1 when none.
  int32_t First(uint64_t hash) { return Find(hash).first; }
  // The next larger distance with the same hash, -1 when none.
  int32_t Next(int32_t at) const { return next_[static_cast<size_t>(at)]; }

 private:
  struct Slot {
    uint64_t hash = 0;
    int32_t first = -1, last = -1;
  };
  Slot& Find(uint64_t hash) {
    size_t i = static_cast<size_t>(hash ^ (hash >> 29)) & mask_;
    while (slots_[i].first >= 0 && slots_[i].hash != hash) i = (i + 1) & mask_;
    return slots_[i];
  }
  std::vector<Slot> slots_; // open addressing, at most half full
  size_t mask_;
  std::vector<int32_t> next_; // per distance: the next distance with its hash
};

// The last distance that still has a whole run in text, -1 when none.
int64_t LastDistance(std::string_view text, int64_t window, int run) {
  const int64_t n = static_cast<int64_t>(text.size());
  return n < run ? -1 : std::min(window, n - run);
}

// Reads up to count bytes from position; false when the read failed.
bool ReadWindow(const ResyncReader& read, int64_t position, int64_t count, std::string& bytes) {
  bytes.resize(static_cast<size_t>(count));
  int64_t got = 0;
  while (got < count) {
    const int64_t n = read(position + got, bytes.data() + got, count - got);
    if (n < 0) return false;
    if (n == 0) break;
    got += n;
  }
  bytes.resize(static_cast<size_t>(got));
  return true;
}

} // namespace

ResyncPoint FindResync(std::string_view top, std::string_view bottom, int64_t window, int run) {
  ResyncPoint best;
  const int64_t lastTop = LastDistance(top, window, run), lastBottom = LastDistance(bottom, window, run);
  if (run < 1 || lastTop < 0 || lastBottom < 0) return best;

  RunTable table(lastBottom + 1);
  RollingHash b(bottom, run);
  for (int64_t j = 0;; ++j) {
    table.Add(b.Hash(), static_cast<int32_t>(j));
    if (j == lastBottom) break;
    b.Roll(j);
  }

  int64_t bestSum = INT64_MAX, bestGap = INT64_MAX;
  RollingHash t(top, run);
  // A pair at distance i in TOP has a sum of at least i: the scan ends there.
  for (int64_t i = 0; i <= lastTop && i <= bestSum; ++i) {
    if (i > 0) t.Roll(i - 1);
    const char* run_i = top.data() + i;
    for (int32_t j = table.First(t.Hash()); j >= 0 && i + j <= bestSum; j = table.Next(j)) {
      if (std::memcmp(run_i, bottom.data() + j, static_cast<size_t>(run)) != 0) continue; // a hash collision
      const int64_t sum = i + j, gap = i > j ? i - j : j - i;
      if (sum < bestSum || gap < bestGap) {
        best = {true, i, j};
        bestSum = sum;
        bestGap = gap;
      }
      break; // a larger j only makes the sum larger
    }
  }
  return best;
}

ResyncPoint FindResync(const ResyncReader& top, int64_t topStart, const ResyncReader& bottom, int64_t bottomStart,
                       bool* failed) {
  std::string t, b;
  const int64_t count = ResyncWindow + ResyncRun;
  const bool read = ReadWindow(top, topStart, count, t) && ReadWindow(bottom, bottomStart, count, b);
  if (failed != nullptr) *failed = !read;
  return read ? FindResync(t, b) : ResyncPoint{};
}

} // namespace dv
