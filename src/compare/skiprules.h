// Skip rules: the pairs of texts of the skip list that count as equal, and
// the keyword rules STR1<JUMP>N and STR1<TO>STR2<CHECK>N, tried at a
// difference of the comparison.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/state.h"

namespace dv {

namespace skip {
constexpr int MinCount = 1;
constexpr int MaxCount = 10000;
constexpr int DefaultCount = 80;   // a count outside MinCount-MaxCount, and a <TO> rule without <CHECK>
constexpr int CountCharacters = 4; // characters of the count that are read
constexpr std::string_view Jump = "<JUMP>";
constexpr std::string_view To = "<TO>";
constexpr std::string_view Check = "<CHECK>";
} // namespace skip

// The 1-based place p where two rule texts first differ: the run of equal
// bytes goes on while p stays within both texts, so two empty texts give 2
// and a text against itself plus a byte gives its length + 1.
int FirstDifference(std::string_view top, std::string_view bottom);

// Whether a pair of texts is worth reading the files for at a difference of
// the bytes x (TOP) and y (BOTTOM): one of them is its text's byte at p.
bool PlainCandidate(std::string_view top, std::string_view bottom, int x, int y);

enum class KeywordKind { None, Jump, Range };

// One file's keyword rule, read from its text.
struct KeywordRule {
  KeywordKind kind = KeywordKind::None;
  std::string str1;                // the text before the keyword, as typed
  std::string str2;                // Range: after <TO>, cut before <CHECK>
  int count = skip::DefaultCount;  // N, MinCount to MaxCount
};

// Reads a text as a keyword rule; keywords are found in any letter case.
KeywordRule ParseKeywordRule(std::string_view text);

// The count N written after a keyword: blanks at both ends dropped, the first
// four characters read by the number rule, anything outside 1-10000 read as 80.
int ReadRuleCount(std::string_view text);

class ByteReader;
using SkipRuleList = std::array<SkipRule, SkipListSize + 1>; // [entry 1-50]; [0] unused

// The rules on the two files read at byte offsets: at a difference at d
// (TOP, BOTTOM offsets) of the bytes x and y, the first entry of the list
// whose TOP text stands in the TOP file and BOTTOM text in the BOTTOM file at
// the same relative place moves each offset past its text (onto a file's
// last byte when the text ends there). A match that leaves both offsets on
// their difference bytes passes nothing and does not count. Returns whether
// one matched; otherwise d is as it was.
bool PlainRulesAt(ByteReader& top, ByteReader& bottom, const SkipRuleList& list, int x, int y,
                  std::array<int64_t, 2>& d);

// The keyword rules at a difference at d, tried after the plain rules,
// Ignore Case and Whitespace: the first entry whose rule fires for either
// file moves that file's offset past the text it passes over (a rule fires
// only when it gets past the difference byte). Returns whether one fired; a
// file whose rule did not fire keeps its offset.
bool KeywordRulesAt(ByteReader& top, ByteReader& bottom, const SkipRuleList& list, std::array<int64_t, 2>& d);

// At a difference, with both cursors on the two differing bytes x and y: the
// first entry of the skip list whose TOP text stands in the TOP file and
// BOTTOM text in the BOTTOM file at the same relative place moves each
// cursor past its text (PlainRulesAt on the panes' files). Returns whether
// one did; otherwise the cursors are where they were.
bool TryPlainRules(int x, int y);

// At a difference no plain rule, Ignore Case or Whitespace excused: the first
// entry whose keyword rule fires for either file moves that file's cursor
// past the text it passes over. Returns whether one fired; a file whose rule
// did not fire keeps its cursor on its difference byte.
bool TryKeywordRules();

} // namespace dv
