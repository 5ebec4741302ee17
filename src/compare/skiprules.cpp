// Skip rules: reading a rule text, and matching the plain and the keyword
// rules against the two files read at byte offsets.
#include "compare/skiprules.h"

#include <algorithm>
#include <cstdint>

#include "base/number.h"
#include "base/state.h"
#include "compare/walker.h"
#include "platform/files.h"
#include "text/offsets.h"
#include "text/pane.h"

namespace dv {

namespace {

// S[k] of a rule text, 1-based; -1 past its end.
int At(std::string_view s, int k) {
  return (k >= 1 && k <= static_cast<int>(s.size())) ? static_cast<unsigned char>(s[static_cast<size_t>(k - 1)]) : -1;
}

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Where keyword (in capitals) first stands in text, in any letter case.
size_t FindKeyword(std::string_view text, std::string_view keyword) {
  const auto it = std::search(text.begin(), text.end(), keyword.begin(), keyword.end(),
                              [](char a, char b) { return Upper(a) == b; });
  return it == text.end() ? std::string_view::npos : static_cast<size_t>(it - text.begin());
}

// --- a file read at byte offsets ---

// Up to n bytes from offset on, and where a cursor passing over them stops:
// on the byte after them, or on the file's last byte when the file ends first.
std::string ReadPassing(ByteReader& file, int64_t offset, size_t n, int64_t& after) {
  std::string bytes = file.Bytes(offset, static_cast<int64_t>(n));
  after = bytes.empty() ? offset : std::min(offset + static_cast<int64_t>(bytes.size()), file.Length());
  return bytes;
}

// Looks back from the difference byte d for str1 within n bytes. Returns
// the steps j taken when it is found, the first byte of the window that
// holds it then being d - j; 0 when it is not. The search gives up on
// reaching the file's first byte.
int LookBack(ByteReader& file, const std::string& str1, int n, int64_t d) {
  std::string window = file.Bytes(d, static_cast<int64_t>(str1.size()));
  int64_t offset = d;
  for (int j = 1; j <= n; ++j) {
    if (offset <= 1) return 0;
    --offset;
    window.insert(window.begin(), static_cast<char>(file.At(offset)));
    if (offset <= 1) return 0;
    if (window.find(str1) != std::string::npos) return j;
    // The window only grows at its front, so a later occurrence has to begin
    // at its first byte: bytes past str1's length from the front cannot matter.
    if (window.size() > str1.size()) window.resize(str1.size());
  }
  return 0;
}

// STR1<JUMP>N: from the first byte of a STR1 found within N bytes before the
// difference, N + 1 bytes on, never onto the file's last byte. A jump that
// cannot get past the difference byte (the file ends there) passes nothing.
bool RunJump(ByteReader& file, const KeywordRule& rule, int64_t d, int64_t& landing) {
  const int j = LookBack(file, rule.str1, rule.count, d);
  if (j == 0) return false;
  int64_t offset = d - j;
  for (int k = 0; k <= rule.count && offset + 1 < file.Length(); ++k) ++offset;
  landing = offset;
  return offset > d;
}

// STR1<TO>STR2<CHECK>N: a STR1 found j bytes before the difference, then a
// STR2 that begins after the difference byte and ends within N - j bytes of
// it; the offset lands on the byte after that STR2.
bool RunRange(ByteReader& file, const KeywordRule& rule, int64_t d, int64_t& landing) {
  const int j = LookBack(file, rule.str1, rule.count, d);
  if (j == 0) return false;
  std::string window;
  for (int q = 1; q <= rule.count - j - 1; ++q) {
    if (d + q >= file.Length()) return false;
    if (window.find(rule.str2) != std::string::npos) {
      landing = d + q;
      return true;
    }
    window += static_cast<char>(file.At(d + q));
    // Bytes are added at the end: only the last str2.size() can still begin an occurrence.
    if (window.size() > rule.str2.size()) window.erase(0, window.size() - rule.str2.size());
  }
  return false;
}

// The panes' two files, for the rules tried on the cursors.
struct PaneFiles {
  ByteReader file[2];
  bool ok = true;
  PaneFiles() {
    for (int f : {Top, Bottom}) {
      const FileSlot& slot = g.text.slot[f];
      ok = ok && !plat::Failed(file[f].Open(slot.FileName, slot.FileLength, g.opt.StripHigh));
    }
  }
};

void MoveTo(int f, int64_t offset) {
  if (CursorOffset(f) != offset) GoToOffset(f, offset);
}

} // namespace

int FirstDifference(std::string_view top, std::string_view bottom) {
  const int lt = static_cast<int>(top.size()), lb = static_cast<int>(bottom.size());
  int p = 1;
  while (At(top, p) == At(bottom, p)) {
    ++p;
    if (p > lt || p > lb) break;
  }
  return p;
}

bool PlainCandidate(std::string_view top, std::string_view bottom, int x, int y) {
  const int p = FirstDifference(top, bottom);
  // Only real bytes count: past a text's end there is nothing to match.
  return (x >= 0 && x == At(top, p)) || (y >= 0 && y == At(bottom, p));
}

int ReadRuleCount(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return skip::DefaultCount;
  text = text.substr(first, text.find_last_not_of(' ') - first + 1);
  const int64_t n = ReadNumber(text.substr(0, skip::CountCharacters));
  return (n < skip::MinCount || n > skip::MaxCount) ? skip::DefaultCount : static_cast<int>(n);
}

KeywordRule ParseKeywordRule(std::string_view text) {
  KeywordRule rule;
  if (const size_t at = FindKeyword(text, skip::Jump); at != std::string_view::npos) {
    rule.kind = KeywordKind::Jump;
    rule.str1 = text.substr(0, at);
    rule.count = ReadRuleCount(text.substr(at + skip::Jump.size()));
    return rule;
  }
  const size_t at = FindKeyword(text, skip::To);
  if (at == std::string_view::npos) return rule;
  rule.kind = KeywordKind::Range;
  rule.str1 = text.substr(0, at);
  std::string_view rest = text.substr(at + skip::To.size());
  if (const size_t check = FindKeyword(rest, skip::Check); check != std::string_view::npos) {
    rule.count = ReadRuleCount(rest.substr(check + skip::Check.size()));
    rest = rest.substr(0, check);
  }
  rule.str2 = rest;
  return rule;
}

bool PlainRulesAt(ByteReader& top, ByteReader& bottom, const SkipRuleList& list, int x, int y,
                  std::array<int64_t, 2>& d) {
  ByteReader* files[2] = {&top, &bottom};
  for (int i = 1; i <= SkipListSize; ++i) {
    const auto& text = list[static_cast<size_t>(i)].text;
    if (!PlainCandidate(text[Top], text[Bottom], x, y)) continue;
    // Back together to where the two texts would begin; the TOP offset
    // stays on byte 1 when it gets there first.
    const int p = FirstDifference(text[Top], text[Bottom]);
    int64_t from[2] = {d[Top], d[Bottom]};
    for (int k = 1; k < p && from[Bottom] > 1; ++k) {
      if (from[Top] > 1) --from[Top];
      --from[Bottom];
    }
    int64_t after[2] = {0, 0};
    bool matched = true;
    for (int f : {Top, Bottom}) {
      matched = matched && ReadPassing(*files[f], from[f], text[f].size(), after[f]) == text[f];
    }
    // A match that passes over nothing would be found again at once.
    if (!matched || (after[Top] <= d[Top] && after[Bottom] <= d[Bottom])) continue;
    d = {after[Top], after[Bottom]};
    return true;
  }
  return false;
}

bool KeywordRulesAt(ByteReader& top, ByteReader& bottom, const SkipRuleList& list, std::array<int64_t, 2>& d) {
  ByteReader* files[2] = {&top, &bottom};
  for (int i = 1; i <= SkipListSize; ++i) {
    const auto& text = list[static_cast<size_t>(i)].text;
    bool fired = false;
    for (int f : {Top, Bottom}) {
      const KeywordRule rule = ParseKeywordRule(text[static_cast<size_t>(f)]);
      if (rule.kind == KeywordKind::None) continue;
      int64_t landing = d[f];
      const bool moved = rule.kind == KeywordKind::Jump ? RunJump(*files[f], rule, d[f], landing)
                                                        : RunRange(*files[f], rule, d[f], landing);
      if (moved) d[f] = landing;
      fired = fired || moved;
    }
    if (fired) return true;
  }
  return false;
}

bool TryPlainRules(int x, int y) {
  PaneFiles files;
  std::array<int64_t, 2> d = {CursorOffset(Top), CursorOffset(Bottom)};
  const bool matched = files.ok && PlainRulesAt(files.file[Top], files.file[Bottom], g.compare.SkipList, x, y, d);
  if (matched) {
    for (int f : {Top, Bottom}) MoveTo(f, d[f]);
  }
  return matched;
}

bool TryKeywordRules() {
  PaneFiles files;
  std::array<int64_t, 2> d = {CursorOffset(Top), CursorOffset(Bottom)};
  const bool fired = files.ok && KeywordRulesAt(files.file[Top], files.file[Bottom], g.compare.SkipList, d);
  if (fired) {
    for (int f : {Top, Bottom}) MoveTo(f, d[f]);
  }
  return fired;
}

} // namespace dv
