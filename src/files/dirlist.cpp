// The directory listing: DirEntryLine formatting, the pattern passes, the
// sort, and the filling of the ListSlot with its caution box. Reading the
// directory is platform/dirs.cpp; showing the list is the pane's.
#include "files/dirlist.h"

#include <algorithm>
#include <cstdint>

#include "base/state.h"
#include "platform/files.h"
#include "screen/dialog.h"
#include "screen/mouse.h"
#include "screen/screen.h"

namespace dv {

namespace {

// 1-based positions of a DirEntryLine.
constexpr int FirstSeparatorPos = 13;
constexpr int DirMarkPos = 15;
constexpr int SizeEndPos = 22;
constexpr int SecondSeparatorPos = 23;
constexpr int DateStartPos = 24;
constexpr int DateEndPos = 31;
constexpr int ThirdSeparatorPos = 32;
constexpr int HourEndPos = 34;
constexpr int MinutesPos = 36;
constexpr int MeridiemPos = 38;

constexpr std::string_view DirMark = " <DIR>";
constexpr int64_t LargestPlainSize = 99'999'999; // 8 digits; more get a suffix
constexpr int64_t SuffixedLimit = 10'000'000;    // a figure before a suffix has at most 7 digits
constexpr std::string_view SizeSuffixes = "KMGT";
constexpr int HoursPerHalfDay = 12;

// The caution box when the list is full.
constexpr Rect CautionFrame = {4, 6, 9, 35};
constexpr BoxLine CautionLines[] = {
    {5, 10, "CAUTION! OUT OF MEMORY."},
    {6, 10, "CANNOT DISPLAY ENTIRE"},
    {7, 16, "DIRECTORY."},
    {8, 18, "<OK>"},
};

// Writes text into line so that its last character is at 1-based position end.
void PutEndingAt(std::string& line, int end, std::string_view text) {
  line.replace(static_cast<size_t>(end) - text.size(), text.size(), text);
}

void PutAt(std::string& line, int pos, std::string_view text) {
  line.replace(static_cast<size_t>(pos - 1), text.size(), text);
}

// The size in at most 8 characters.
std::string SizeText(int64_t size) {
  if (size < 0) size = 0;
  if (size <= LargestPlainSize) return std::to_string(size);
  int64_t unit = 1;
  for (const char suffix : SizeSuffixes) {
    unit *= 1024;
    const int64_t figure = size / unit + (size % unit >= unit / 2 ? 1 : 0);
    if (figure < SuffixedLimit) return std::to_string(figure) + suffix;
  }
  return std::to_string(SuffixedLimit - 1) + SizeSuffixes.back(); // beyond any real size
}

std::string TwoDigits(int n) {
  return std::string{static_cast<char>('0' + n / 10 % 10), static_cast<char>('0' + n % 10)};
}

bool IsHidden(std::string_view name) { return !name.empty() && name[0] == '.' && name != ".."; }

void ShowListingCaution() {
  DialogScope scope(CautionFrame.top, CautionFrame.bottom);
  DrawBox(CautionFrame, CautionLines, g.screen.FrameAttr);
  WaitKeyOrClick();
}

// The listing's order: directories first, ".." first of all, then the
// names' bytes (std::string compares them as unsigned).
bool ListedBefore(const plat::DirEntry& a, const plat::DirEntry& b) {
  const bool aDir = (a.attr & plat::AttrDirectory) != 0, bDir = (b.attr & plat::AttrDirectory) != 0;
  if (aDir != bDir) return aDir;
  if (a.name == ".." || b.name == "..") return a.name == ".." && b.name != "..";
  return a.name < b.name;
}

// One pass over the directory. kept is a heap in the listing's order (its
// front is the entry that is listed last); once it is full, an entry that
// is listed before that one takes its place, so that the list holds the
// first entries of the listing whatever order the directory returns them
// in. The caution box is shown once, at the first entry that does not fit.
void RunPass(plat::DirectoryReader& dir, ListPass pass, std::string_view pattern,
             std::vector<plat::DirEntry>& kept, bool& cautioned) {
  dir.Rewind();
  plat::DirName n;
  plat::DirEntry e;
  while (dir.Next(n)) {
    if (!PassMayKeep(pass, pattern, n)) continue;
    if (dir.Describe(n, e) != plat::ErrNone || !PassKeeps(pass, pattern, e)) continue;
    if (kept.size() < static_cast<size_t>(BaseLineCapacity)) {
      kept.push_back(std::move(e));
      std::push_heap(kept.begin(), kept.end(), ListedBefore);
      continue;
    }
    if (!cautioned) ShowListingCaution();
    cautioned = true;
    if (!ListedBefore(e, kept.front())) continue;
    std::pop_heap(kept.begin(), kept.end(), ListedBefore);
    kept.back() = std::move(e);
    std::push_heap(kept.begin(), kept.end(), ListedBefore);
  }
}

void ClearList() {
  for (std::string& line : g.text.LineTable[ListSlot]) line.clear();
  g.text.ListNames.clear();
  g.text.slot[ListSlot].LastLine = 0;
}

} // namespace

std::string FormatDirEntryLine(const plat::DirEntry& e) {
  std::string line(DirEntryLineLength, '\0');
  if (e.name.size() <= static_cast<size_t>(ListedNameWidth)) {
    PutAt(line, 1, e.name);
  } else {
    PutAt(line, 1, std::string_view(e.name).substr(0, ListedNameWidth - 1));
    PutAt(line, ListedNameWidth, "~");
  }
  const std::string separator(1, static_cast<char>(ListSeparator));
  PutAt(line, FirstSeparatorPos, separator + " ");
  PutAt(line, SecondSeparatorPos, separator);
  PutAt(line, ThirdSeparatorPos, separator);
  if (e.attr & plat::AttrDirectory) {
    PutAt(line, DirMarkPos, DirMark);
  } else if (e.examined) {
    PutEndingAt(line, SizeEndPos, SizeText(e.size));
  }
  if (!e.examined) return line;

  const int year = (e.year % 100 + 100) % 100;
  const std::string date = std::to_string(e.month) + "/" + std::to_string(e.day) + "/" + TwoDigits(year);
  PutEndingAt(line, DateEndPos, date);
  if (date.size() < static_cast<size_t>(DateEndPos - DateStartPos + 1)) PutAt(line, DateStartPos, " ");
  const int hour = e.hour % HoursPerHalfDay == 0 ? HoursPerHalfDay : e.hour % HoursPerHalfDay;
  PutEndingAt(line, HourEndPos, std::to_string(hour));
  PutAt(line, HourEndPos + 1, ":");
  PutAt(line, MinutesPos, TwoDigits(e.minute));
  PutAt(line, MeridiemPos, e.hour < HoursPerHalfDay ? "a" : "p");
  return line;
}

bool IsDirectoryLine(std::string_view line) {
  return line.size() >= static_cast<size_t>(DirMarkPos - 1) + DirMark.size() &&
         line.substr(DirMarkPos - 1, DirMark.size()) == DirMark;
}

std::vector<ListPass> PassesFor(std::string_view pattern) {
  if (pattern.empty()) return {ListPass::Everything};
  return {ListPass::Directories, ListPass::MatchingFiles};
}

bool PassMayKeep(ListPass pass, std::string_view pattern, const plat::DirName& n) {
  switch (pass) {
    case ListPass::Everything: return true;
    case ListPass::Directories: return n.kind != plat::NameKind::Other && !IsHidden(n.name);
    case ListPass::MatchingFiles:
      return n.kind != plat::NameKind::Directory && plat::MatchPattern(pattern, n.name);
  }
  return false;
}

bool PassKeeps(ListPass pass, std::string_view pattern, const plat::DirEntry& e) {
  const bool directory = (e.attr & plat::AttrDirectory) != 0;
  switch (pass) {
    case ListPass::Everything: return true;
    case ListPass::Directories: return directory && !(e.attr & plat::AttrHidden);
    case ListPass::MatchingFiles: return !directory && plat::MatchPattern(pattern, e.name);
  }
  return false;
}

void SortListing(std::vector<plat::DirEntry>& entries) {
  std::sort(entries.begin(), entries.end(), ListedBefore);
}

void DirectoryListing(std::string_view pattern) { DirectoryListing(pattern, ""); }

void DirectoryListing(std::string_view pattern, const std::string& where) {
  ClearList();
  std::vector<plat::DirEntry> kept;
  plat::DirectoryReader dir;
  if (dir.Open(where) == plat::ErrNone) {
    bool cautioned = false;
    for (const ListPass pass : PassesFor(pattern)) RunPass(dir, pass, pattern, kept, cautioned);
  }
  LineRow& lines = g.text.LineTable[ListSlot];
  if (kept.empty()) {
    lines[0] = NoFilesLine;
    return;
  }
  SortListing(kept);
  for (size_t i = 0; i < kept.size(); ++i) {
    lines[i] = FormatDirEntryLine(kept[i]);
    g.text.ListNames.push_back(std::move(kept[i].name));
  }
  g.text.slot[ListSlot].LastLine = static_cast<int>(kept.size());
}

std::string_view ListedName(int index) {
  const auto& names = g.text.ListNames;
  if (index < 0 || static_cast<size_t>(index) >= names.size()) return {};
  return names[static_cast<size_t>(index)];
}

} // namespace dv
