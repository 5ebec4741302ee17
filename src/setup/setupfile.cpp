// The setup file's format: the record written as 207 CR LF lines and read
// back from them, with every value checked before it is used.
#include "setup/setupfile.h"

#include <vector>

namespace dv {

namespace {

constexpr std::string_view LineEnd = "\r\n";
constexpr int DisplayNameLength = 14;
constexpr int MaxDigits = 18; // the most a signed 64-bit number is read with

// Line numbers, 1-based, of the items.
constexpr int NameLine[2] = {2, 4};
constexpr int DisplayLine[2] = {3, 5};
constexpr int LastDifferenceLine = 6;
constexpr int OptionsLine = 7;
constexpr int HistoryFirstLine[2] = {8, 8 + HistorySize};
constexpr int SkipFirstLine[2] = {8 + 2 * HistorySize, 8 + 2 * HistorySize + SkipListSize};

int Switch(bool on) { return on ? -1 : 0; }

void AddLine(std::string& out, std::string_view text) {
  out += text;
  out += LineEnd;
}

// Each number followed by one blank, the numbers separated by commas.
void AddNumbers(std::string& out, std::initializer_list<int64_t> numbers) {
  bool first = true;
  for (int64_t n : numbers) {
    if (!first) out += ',';
    first = false;
    out += std::to_string(n);
    out += ' ';
  }
  out += LineEnd;
}

// The lines of bytes, each without its CR LF; a last line without one counts
// too. Only a CR LF pair ends a line, so a lone CR or LF stays in its text.
std::vector<std::string_view> SplitLines(std::string_view bytes) {
  std::vector<std::string_view> lines;
  while (!bytes.empty() && static_cast<int>(lines.size()) < SetupLineCount) {
    const size_t end = bytes.find(LineEnd);
    lines.push_back(bytes.substr(0, end));
    if (end == std::string_view::npos) break;
    bytes.remove_prefix(end + LineEnd.size());
  }
  return lines;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// A decimal number with an optional leading "-" and blanks around it; 0 for
// anything else.
int64_t ReadNumber(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  bool negative = false;
  if (!text.empty() && text.front() == '-') {
    negative = true;
    text.remove_prefix(1);
  }
  if (text.empty() || static_cast<int>(text.size()) > MaxDigits) return 0;
  int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return 0;
    value = value * 10 + (c - '0');
  }
  return negative ? -value : value;
}

// The numbers of a line split at its commas; count of them, 0 where missing.
std::vector<int64_t> ReadNumbers(std::string_view line, size_t count) {
  std::vector<int64_t> numbers(count, 0);
  for (size_t i = 0; i < count; ++i) {
    const size_t comma = line.find(',');
    numbers[i] = ReadNumber(line.substr(0, comma));
    if (comma == std::string_view::npos) break;
    line.remove_prefix(comma + 1);
  }
  return numbers;
}

// An offset is 1-based; anything below 1 is the empty entry.
int64_t Offset(int64_t n) { return n > 0 ? n : 0; }

std::string DisplayNameFrom(std::string_view text) {
  std::string name(text.substr(0, DisplayNameLength));
  name.resize(DisplayNameLength, ' ');
  return name;
}

} // namespace

std::string FormatSetup(const SetupRecord& r) {
  std::string out;
  AddLine(out, SetupMarker);
  for (int f = 0; f < 2; ++f) {
    AddLine(out, r.FileName[f]);
    AddLine(out, r.DisplayName[f]);
  }
  AddNumbers(out, {r.LastDifference[0], r.LastDifference[1]});
  AddNumbers(out, {Switch(r.StripHigh), Switch(r.Whitespace), Switch(r.IgnoreCase), Switch(r.SkipOn),
                   r.HistoryIndex, Switch(r.BlackAndWhite)});
  for (int f = 0; f < 2; ++f) {
    for (int e = 1; e <= HistorySize; ++e) AddNumbers(out, {r.History[e][f]});
  }
  for (int f = 0; f < 2; ++f) {
    for (int e = 1; e <= SkipListSize; ++e) AddLine(out, r.SkipText[e][f]);
  }
  return out;
}

bool NameUnstorable(std::string_view name) { return name.find_first_of("\r\n") != std::string_view::npos; }

bool SkipTextUnstorable(std::string_view text) { return text.find(LineEnd) != std::string_view::npos; }

bool ParseSetup(std::string_view bytes, SetupRecord& record) {
  const std::vector<std::string_view> lines = SplitLines(bytes);
  if (lines.empty() || lines[0] != SetupMarker) return false;
  // Line n, 1-based; empty past the end of the file.
  auto line = [&lines](int n) {
    return n <= static_cast<int>(lines.size()) ? lines[static_cast<size_t>(n - 1)] : std::string_view();
  };
  SetupRecord r;
  for (int f = 0; f < 2; ++f) {
    r.FileName[f] = std::string(line(NameLine[f]));
    r.DisplayName[f] = DisplayNameFrom(line(DisplayLine[f]));
  }
  const std::vector<int64_t> last = ReadNumbers(line(LastDifferenceLine), 2);
  for (int f = 0; f < 2; ++f) r.LastDifference[f] = Offset(last[f]);
  const std::vector<int64_t> opt = ReadNumbers(line(OptionsLine), 6);
  r.StripHigh = opt[0] != 0;
  r.Whitespace = opt[1] != 0;
  r.IgnoreCase = opt[2] != 0;
  r.SkipOn = opt[3] != 0;
  r.HistoryIndex = opt[4] >= 0 && opt[4] <= HistorySize ? static_cast<int>(opt[4]) : 0;
  r.BlackAndWhite = opt[5] != 0;
  for (int f = 0; f < 2; ++f) {
    for (int e = 1; e <= HistorySize; ++e) r.History[e][f] = Offset(ReadNumber(line(HistoryFirstLine[f] + e - 1)));
    for (int e = 1; e <= SkipListSize; ++e) r.SkipText[e][f] = std::string(line(SkipFirstLine[f] + e - 1));
  }
  record = std::move(r);
  return true;
}

} // namespace dv
