// A plain byte walk over two strings with the comparison's options and skip
// rules, written for clarity and not for speed: what the walker must find.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "compare/skiprules.h"

namespace dv::test {

struct RefOptions {
  bool whitespace = false, ignoreCase = false, skipOn = false, stripHigh = false;
  std::vector<std::pair<std::string, std::string>> rules; // entries 1, 2, ...: TOP and BOTTOM texts
};

struct RefStop {
  bool difference = false;          // else the text ran out
  std::array<int64_t, 2> at{};      // the differing bytes, or the last bytes reached
  std::array<bool, 2> ended{};      // which files ran out
  bool operator==(const RefStop&) const = default;
};

class ReferenceWalk {
 public:
  ReferenceWalk(std::string top, std::string bottom, RefOptions o) : s_{std::move(top), std::move(bottom)}, o_(std::move(o)) {
    if (o_.stripHigh) {
      for (std::string& s : s_) {
        for (char& c : s) c = static_cast<char>(c & 0x7F);
      }
    }
  }

  // The next stop after (or, fromStarts, from) the two offsets.
  RefStop Next(int64_t top, int64_t bottom, bool fromStarts) const {
    std::array<int64_t, 2> pos = {top + (fromStarts ? 0 : 1), bottom + (fromStarts ? 0 : 1)};
    std::array<int64_t, 2> cursor = {top, bottom}, stretch = pos;
    for (;;) {
      const bool ended[2] = {pos[0] > Len(0), pos[1] > Len(1)};
      if (ended[0] || ended[1]) {
        const int f = ended[0] ? 0 : 1;
        if (ended[0] != ended[1] && Len(f) > 0 && stretch[f] < LastLineStart(f)) {
          pos[f] = LastLineStart(f);
          cursor = stretch = pos;
          continue;
        }
        RefStop r;
        r.ended = {ended[0], ended[1]};
        for (int k : {0, 1}) r.at[k] = std::max(std::min(pos[k] - 1, Len(k)), cursor[k]);
        return r;
      }
      const int x = At(0, pos[0]), y = At(1, pos[1]);
      if (x == y) {
        ++pos[0];
        ++pos[1];
        continue;
      }
      const std::array<int64_t, 2> d = pos;
      if (!Excuse(x, y, pos)) return RefStop{true, d, {}};
      cursor = d;
      stretch = pos;
    }
  }

 private:
  int64_t Len(int f) const { return static_cast<int64_t>(s_[f].size()); }
  int At(int f, int64_t k) const {
    return (k >= 1 && k <= Len(f)) ? static_cast<unsigned char>(s_[f][static_cast<size_t>(k - 1)]) : -1;
  }
  bool TextAt(int f, int64_t k, const std::string& text) const {
    return k >= 1 && k - 1 + static_cast<int64_t>(text.size()) <= Len(f) &&
           s_[f].compare(static_cast<size_t>(k - 1), text.size(), text) == 0;
  }
  static bool White(int b) { return b == ' ' || b == '\t' || b == '\r' || b == '\n'; }
  static bool LineEnd(int b) { return b == '\r' || b == '\n'; }

  // The last line's first byte; the generated last lines are short.
  int64_t LastLineStart(int f) const {
    int64_t k = Len(f);
    if (LineEnd(At(f, k))) k -= (LineEnd(At(f, k - 1)) && At(f, k - 1) != At(f, k)) ? 2 : 1;
    while (k >= 1 && !LineEnd(At(f, k))) --k;
    return k + 1;
  }

  bool Excuse(int x, int y, std::array<int64_t, 2>& pos) const {
    if (o_.skipOn && Plain(x, y, pos)) return true;
    if (o_.ignoreCase && (x & 0xDF) == (y & 0xDF)) {
      ++pos[0];
      ++pos[1];
      return true;
    }
    if (o_.whitespace && White(y)) return ++pos[1], true;
    if (o_.whitespace && White(x)) return ++pos[0], true;
    return o_.skipOn && Keyword(pos);
  }

  // The two texts of an entry found at the same relative place, one of
  // them standing at the difference; at least one file must get past it.
  bool Plain(int x, int y, std::array<int64_t, 2>& pos) const {
    for (const auto& [a, b] : o_.rules) {
      if (!PlainCandidate(a, b, x, y)) continue;
      const int p = FirstDifference(a, b);
      int64_t from[2] = {pos[0], pos[1]};
      for (int k = 1; k < p && from[1] > 1; ++k) from[0] = std::max<int64_t>(from[0] - 1, 1), --from[1];
      const std::string* text[2] = {&a, &b};
      if (!TextAt(0, from[0], a) || !TextAt(1, from[1], b)) continue;
      int64_t after[2];
      for (int f : {0, 1}) {
        const auto n = static_cast<int64_t>(text[f]->size());
        after[f] = n == 0 ? from[f] : std::min(from[f] + n, Len(f));
      }
      if (after[0] <= pos[0] && after[1] <= pos[1]) continue;
      pos = {after[0], after[1]};
      return true;
    }
    return false;
  }

  // Steps back j (1 to n) to a STR1 that begins there (or at d itself for
  // j = 1), never reaching byte 1; 0 when there is none.
  int Back(int f, const std::string& str1, int n, int64_t d) const {
    for (int j = 1; j <= n; ++j) {
      if (d - j <= 1) return 0;
      if (TextAt(f, d - j, str1) || (j == 1 && TextAt(f, d, str1))) return j;
    }
    return 0;
  }

  bool Keyword(std::array<int64_t, 2>& pos) const {
    for (const auto& entry : o_.rules) {
      bool fired = false;
      for (int f : {0, 1}) {
        const KeywordRule rule = ParseKeywordRule(f == 0 ? entry.first : entry.second);
        if (rule.kind == KeywordKind::None) continue;
        const int64_t d = pos[f];
        const int j = Back(f, rule.str1, rule.count, d);
        if (j == 0) continue;
        if (rule.kind == KeywordKind::Jump) {
          const int64_t landing = std::min(d - j + rule.count + 1, std::max(Len(f) - 1, d - j));
          if (landing > d) pos[f] = landing, fired = true;
          continue;
        }
        const auto n2 = static_cast<int64_t>(rule.str2.size());
        for (int q = 1; q <= rule.count - j - 1 && d + q < Len(f); ++q) {
          if (d + q - n2 >= d + 1 && TextAt(f, d + q - n2, rule.str2)) {
            pos[f] = d + q;
            fired = true;
            break;
          }
        }
      }
      if (fired) return true;
    }
    return false;
  }

  std::array<std::string, 2> s_;
  RefOptions o_;
};

} // namespace dv::test
