// Skip rules: reading a rule text, and matching the plain and the keyword
// rules against the two files by moving their cursors byte by byte.
#include "compare/skiprules.h"

#include <algorithm>
#include <cstdint>

#include "base/number.h"
#include "base/state.h"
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

// --- a file's cursor, one byte at a time ---

int64_t FileLengthOf(int f) { return g.text.slot[f].FileLength; }

// The byte under file f's cursor, -1 on an empty line (an empty file).
int ByteUnderCursor(int f) {
  const PaneState& p = g.text.pane[f];
  const std::string& line = g.text.LineTable[f][static_cast<size_t>(p.CursorLine)];
  if (line.empty()) return -1;
  const int col = std::clamp(p.WantedColumn - p.PaneLeft + 1, 1, static_cast<int>(line.size()));
  return static_cast<unsigned char>(line[static_cast<size_t>(col - 1)]);
}

// One byte left or right in file f; false when the cursor did not move (the
// file's first or last byte, or a read that failed).
bool Step(int f, int key) {
  if (g.error.ErrorFlag) return false;
  const int64_t before = CursorOffset(f);
  PaneStep(f, key, pane::Normal);
  return CursorOffset(f) != before;
}
bool StepLeft(int f) { return Step(f, pane::Left); }
bool StepRight(int f) { return Step(f, pane::Right); }

void MoveTo(int f, int64_t offset) {
  if (CursorOffset(f) != offset) GoToOffset(f, offset);
}

// Reads up to n bytes of file f from its cursor on, passing the cursor over
// each byte read: afterwards it stands on the byte after them, or on the
// file's last byte when the file ends first.
std::string ReadPassing(int f, size_t n) {
  std::string bytes;
  while (bytes.size() < n) {
    const int b = ByteUnderCursor(f);
    if (b < 0) break;
    bytes += static_cast<char>(b);
    if (!StepRight(f)) break;
  }
  return bytes;
}

// Up to n bytes of file f from its cursor on; the cursor stays where it is.
std::string Peek(int f, size_t n) {
  const int64_t start = CursorOffset(f);
  std::string bytes = ReadPassing(f, n);
  MoveTo(f, start);
  return bytes;
}

// Looks back from the difference byte d, on which the cursor stands, for
// str1 within n bytes. Returns the steps taken when it is found, the cursor
// then on the first byte of the window that holds it; 0 when it is not (the
// cursor is left where the search stopped). The search gives up on reaching
// the file's first byte.
int LookBack(int f, const std::string& str1, int n, int64_t d) {
  std::string window = Peek(f, str1.size());
  int64_t offset = d;
  for (int j = 1; j <= n; ++j) {
    if (!StepLeft(f)) return 0;
    --offset;
    window.insert(window.begin(), static_cast<char>(ByteUnderCursor(f)));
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
bool RunJump(int f, const KeywordRule& rule, int64_t d) {
  if (LookBack(f, rule.str1, rule.count, d) == 0) return false;
  int64_t offset = CursorOffset(f);
  for (int k = 0; k <= rule.count; ++k) {
    if (offset + 1 >= FileLengthOf(f) || !StepRight(f)) break;
    ++offset;
  }
  return offset > d;
}

// STR1<TO>STR2<CHECK>N: a STR1 found j bytes before the difference, then a
// STR2 that begins after the difference byte and ends within N - j bytes of
// it; the cursor lands on the byte after that STR2.
bool RunRange(int f, const KeywordRule& rule, int64_t d) {
  const int j = LookBack(f, rule.str1, rule.count, d);
  if (j == 0) return false;
  MoveTo(f, d);
  std::string window;
  for (int q = 1; q <= rule.count - j - 1; ++q) {
    if (d + q >= FileLengthOf(f) || !StepRight(f)) return false;
    if (window.find(rule.str2) != std::string::npos) return true;
    window += static_cast<char>(ByteUnderCursor(f));
    // Bytes are added at the end: only the last str2.size() can still begin an occurrence.
    if (window.size() > rule.str2.size()) window.erase(0, window.size() - rule.str2.size());
  }
  return false;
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

bool TryPlainRules(int x, int y) {
  const int64_t d[2] = {CursorOffset(Top), CursorOffset(Bottom)};
  bool matched = false;
  for (int i = 1; i <= SkipListSize && !matched; ++i) {
    const auto& text = g.compare.SkipList[static_cast<size_t>(i)].text;
    if (!PlainCandidate(text[Top], text[Bottom], x, y)) continue;
    // Back together to where the two texts would begin.
    const int p = FirstDifference(text[Top], text[Bottom]);
    for (int k = 1; k < p && CursorOffset(Bottom) > 1; ++k) {
      StepLeft(Top);
      StepLeft(Bottom);
    }
    matched = ReadPassing(Top, text[Top].size()) == text[Top] && ReadPassing(Bottom, text[Bottom].size()) == text[Bottom];
    if (!matched) {
      MoveTo(Top, d[Top]);
      MoveTo(Bottom, d[Bottom]);
    }
  }
  return matched;
}

bool TryKeywordRules() {
  const int64_t d[2] = {CursorOffset(Top), CursorOffset(Bottom)};
  bool fired = false;
  for (int i = 1; i <= SkipListSize && !fired; ++i) {
    const auto& text = g.compare.SkipList[static_cast<size_t>(i)].text;
    for (int f : {Top, Bottom}) {
      const KeywordRule rule = ParseKeywordRule(text[static_cast<size_t>(f)]);
      if (rule.kind == KeywordKind::None) continue;
      const bool moved = rule.kind == KeywordKind::Jump ? RunJump(f, rule, d[f]) : RunRange(f, rule, d[f]);
      if (!moved) MoveTo(f, d[f]);
      fired = fired || moved;
    }
  }
  return fired;
}

} // namespace dv
