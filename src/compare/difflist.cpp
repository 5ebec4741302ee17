// The difference list: the walk (walker.cpp) from the cursors one
// difference at a time, the entries found so far, the window that shows them
// and its keys and clicks. The cursors go to a chosen entry as C puts them
// (compare.cpp).
#include "compare/difflist.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "base/state.h"
#include "compare/compare.h"
#include "compare/slot_readers.h"
#include "compare/walker.h"
#include "platform/console.h"
#include "screen/dialog.h"
#include "screen/errorbox.h"
#include "screen/mouse.h"
#include "screen/screen.h"
#include "text/offsets.h"
#include "text/status.h"

namespace dv {

namespace {

// The window: a frame over rows 3 to 23, the column heads, a page of
// entries and a line of hints.
constexpr Rect Frame = {3, 2, 23, 79};
constexpr int HeadRow = 4, FirstRow = 5, PageRows = 17, HintRow = 22;
constexpr int LineCol = 3, LineWidth = 76; // the interior of the frame
static_assert(FirstRow + PageRows == HintRow && LineCol + LineWidth == Frame.right);

constexpr std::string_view Title = " DIFFERENCES AFTER THE CURSORS ";
constexpr std::string_view Hints = "Up Down PgUp PgDn Home: move    Enter or click: go there    Esc: close";
constexpr std::string_view SearchHint = "Searching ...  Esc stops the search";

// The columns: both offsets, both bytes (code and glyph), the bytes around
// them in each file. An offset column is as wide as the larger file's
// length needs, at least as wide as its head; the two contexts share what
// is left, up to ContextMax bytes each, ContextBefore of them before the
// difference.
constexpr int OffsetMin = 13, OffsetMax = 19;
constexpr int ByteWidth = 6, Gap = 2;
constexpr int ContextMax = 16, ContextBefore = 2;

// Passes of the walk (excused differences, stops) between two looks for
// Esc; the block comparison looks after each of its pieces.
constexpr uint32_t EscPasses = 4096;

// Entries kept at most: the oldest go when the list grows past them.
constexpr size_t MaxKept = 10000;

struct Entry {
  std::array<int64_t, 2> at{};                          // the two offsets
  std::array<std::array<int16_t, ContextMax>, 2> near{}; // the bytes from at - ContextBefore on, -1 outside the file
};

// How the walk ended after the last entry.
enum class ListEnd {
  None,      // more may follow
  BothEnd,   // the text ended in both files
  TopEnds,   // TOP ran out first
  BottomEnds,
  Stopped,   // Esc stopped the search; moving on goes on with it
  Failed,    // a read failed
};

int Digits(int64_t n) {
  int d = 1;
  while (n >= 10) {
    n /= 10;
    ++d;
  }
  return d;
}

std::string RightAligned(std::string text, int width) {
  if (static_cast<int>(text.size()) < width) text.insert(0, static_cast<size_t>(width) - text.size(), ' ');
  return text;
}

std::string ByteText(int b) {
  std::string code = std::to_string(b);
  code.insert(0, 3 - code.size(), '0');
  return code + ' ' + static_cast<char>(b) + ' ';
}

class DiffList {
 public:
  DiffList();
  // The key loop; returns the entry chosen, if any.
  std::optional<std::array<int64_t, 2>> Run();
  bool OpenFailed() const { return readers_->errorFile >= 0; }
  void ShowOpenError() const;
  void ReleaseFiles() { readers_.reset(); }

 private:
  bool CanFindMore() const { return end_ == ListEnd::None || end_ == ListEnd::Stopped; }
  // Walks on until count more entries are found or the walk ends.
  void FindMore(size_t count);
  void Keep(const WalkStop& stop);
  void MoveTo(size_t index);
  void Draw() const;
  void DrawEntry(int row, const Entry& e, bool selected) const;
  std::string EndText() const;

  std::optional<SlotReaders> readers_;
  WalkOptions options_;
  std::deque<Entry> entries_;
  std::array<int64_t, 2> from_{}; // where the walk goes on
  ListEnd end_ = ListEnd::None;
  int64_t endLength_ = 0;         // TopEnds, BottomEnds: that file's length
  size_t selected_ = 0, shown_ = 0; // the highlighted entry, the entry on the first row
  int offsetWidth_ = OffsetMin, contextWidth_ = ContextMax;
};

DiffList::DiffList() : options_(ComparisonOptions(false)) {
  readers_.emplace();
  from_ = {CursorOffset(Top), CursorOffset(Bottom)};
  const int64_t longest = std::max(g.text.slot[Top].FileLength, g.text.slot[Bottom].FileLength);
  offsetWidth_ = std::clamp(Digits(longest), OffsetMin, OffsetMax);
  // 1 + W + Gap + W + Gap + byte + Gap + byte + Gap + context + Gap + context
  const int left = LineWidth - (1 + 2 * offsetWidth_ + 5 * Gap + 2 * ByteWidth);
  contextWidth_ = std::min(ContextMax, left / 2);
}

void DiffList::ShowOpenError() const {
  g.error.ErrorNumber = readers_->error;
  std::string name = g.text.slot[readers_->errorFile].FileName;
  ErrorBox(name);
}

void DiffList::Keep(const WalkStop& stop) {
  Entry e;
  e.at = stop.at;
  for (int f : {Top, Bottom}) {
    ByteReader& file = readers_->file[f];
    for (int k = 0; k < contextWidth_; ++k) {
      const int64_t offset = stop.at[f] - ContextBefore + k;
      e.near[f][static_cast<size_t>(k)] = static_cast<int16_t>(offset >= 1 ? file.At(offset) : -1);
    }
  }
  entries_.push_back(e);
  if (entries_.size() > MaxKept) {
    entries_.pop_front();
    selected_ = selected_ > 0 ? selected_ - 1 : 0;
    shown_ = shown_ > 0 ? shown_ - 1 : 0;
  }
}

void DiffList::FindMore(size_t count) {
  if (!CanFindMore()) return;
  end_ = ListEnd::None;
  const int attr = g.screen.FrameAttr;
  PutRun(HintRow, LineCol, ' ', LineWidth, attr);
  WriteAt(HintRow, 40 - static_cast<int>(SearchHint.size() / 2), SearchHint, attr);
  bool escaped = false, failed = false;
  WalkHooks hooks;
  // A search that ends soon leaves a typed-ahead Esc to close the window.
  uint32_t passes = 0;
  hooks.stopAsked = [&escaped, &passes] {
    return escaped = escaped || (++passes % EscPasses == 0 && plat::Con().TakeEsc());
  };
  hooks.blocksPoll = [&escaped](int64_t) { return escaped = escaped || plat::Con().TakeEsc(); };
  hooks.blocksEnd = [&failed](const BlockCompareResult& r, int64_t, int64_t) {
    if (r.error != 0) failed = true;
    return r.error == 0 && !r.cancelled;
  };
  for (size_t found = 0; found < count; ++found) {
    const WalkStop stop = Walk(readers_->file[Top], readers_->file[Bottom], from_[Top], from_[Bottom], options_, hooks);
    from_ = stop.at;
    if (stop.kind == WalkEnd::Difference) {
      Keep(stop);
      continue;
    }
    if (stop.kind == WalkEnd::TextEnd) {
      end_ = stop.ended[Top] == stop.ended[Bottom] ? ListEnd::BothEnd
             : stop.ended[Top]                    ? ListEnd::TopEnds
                                                  : ListEnd::BottomEnds;
      if (end_ != ListEnd::BothEnd) endLength_ = readers_->file[stop.ended[Top] ? Top : Bottom].Length();
    } else {
      end_ = (failed || stop.readError != 0) && !escaped ? ListEnd::Failed : ListEnd::Stopped;
    }
    return;
  }
}

std::string DiffList::EndText() const {
  switch (end_) {
    case ListEnd::BothEnd: return "No more differences: both files end here.";
    case ListEnd::TopEnds: return "EOF on TOP after byte " + std::to_string(endLength_);
    case ListEnd::BottomEnds: return "EOF on BOTTOM after byte " + std::to_string(endLength_);
    case ListEnd::Stopped:
      return "Search stopped at TOP " + std::to_string(from_[Top]) + ", BOTTOM " + std::to_string(from_[Bottom]) +
             ": move on to go on.";
    case ListEnd::Failed: return "A file could not be read on: the list ends here.";
    case ListEnd::None: break;
  }
  return {};
}

void DiffList::DrawEntry(int row, const Entry& e, bool selected) const {
  const int attr = selected ? g.screen.CursorLineAttr : g.screen.PaneTextAttr;
  std::string line = " ";
  line += RightAligned(std::to_string(e.at[Top]), offsetWidth_) + std::string(Gap, ' ');
  line += RightAligned(std::to_string(e.at[Bottom]), offsetWidth_) + std::string(Gap, ' ');
  for (int f : {Top, Bottom}) line += ByteText(e.near[f][ContextBefore]) + std::string(Gap, ' ');
  int col = LineCol + static_cast<int>(line.size());
  line.resize(static_cast<size_t>(LineWidth), ' ');
  WriteAt(row, LineCol, line, attr);
  for (int f : {Top, Bottom}) {
    for (int k = 0; k < contextWidth_; ++k) {
      const int b = e.near[f][static_cast<size_t>(k)];
      PutCell(row, col + k, static_cast<unsigned char>(b < 0 ? ' ' : b), k == ContextBefore ? g.screen.DiffAttr : attr);
    }
    col += contextWidth_ + Gap;
  }
}

void DiffList::Draw() const {
  const int frame = g.screen.FrameAttr;
  const std::string gap(Gap, ' ');
  std::string head(1, ' ');
  head += RightAligned("TOP offset", offsetWidth_);
  head += gap;
  head += RightAligned("BOTTOM offset", offsetWidth_);
  head += gap;
  head += "TOP   ";
  head += gap;
  head += "BOTTOM";
  head += gap;
  for (std::string_view name : {std::string_view("TOP near"), std::string_view("BOTTOM near")}) {
    std::string part(name.substr(0, static_cast<size_t>(contextWidth_)));
    part.resize(static_cast<size_t>(contextWidth_ + Gap), ' ');
    head += part;
  }
  head.resize(static_cast<size_t>(LineWidth), ' ');
  WriteAt(HeadRow, LineCol, head, frame);
  for (int r = 0; r < PageRows; ++r) {
    const size_t index = shown_ + static_cast<size_t>(r);
    const int row = FirstRow + r;
    if (index < entries_.size()) {
      DrawEntry(row, entries_[index], index == selected_);
      continue;
    }
    std::string text(1, ' ');
    if (index == entries_.size()) text += EndText();
    text.resize(static_cast<size_t>(LineWidth), ' ');
    WriteAt(row, LineCol, text, g.screen.PaneTextAttr);
  }
  PutRun(HintRow, LineCol, ' ', LineWidth, frame);
  WriteAt(HintRow, 40 - static_cast<int>(Hints.size() / 2), Hints, frame);
}

// The highlight to entry index (finding a page more when it lies past the
// last one found), the page scrolled to show it.
void DiffList::MoveTo(size_t index) {
  while (index >= entries_.size() && CanFindMore()) {
    const size_t before = entries_.size();
    FindMore(PageRows);
    if (end_ == ListEnd::Stopped || entries_.size() == before) break;
  }
  if (entries_.empty()) return;
  selected_ = std::min(index, entries_.size() - 1);
  if (selected_ < shown_) shown_ = selected_;
  if (selected_ >= shown_ + PageRows) shown_ = selected_ - PageRows + 1;
}

std::optional<std::array<int64_t, 2>> DiffList::Run() {
  const BoxLine title[] = {{Frame.top, CentreOn40, Title}};
  DrawBox(Frame, title, g.screen.FrameAttr);
  FindMore(PageRows);
  bool changed = true;
  MouseShowPointer();
  for (;;) {
    if (changed) {
      MouseHidePointer();
      Draw();
      HideTextCursor();
      MouseShowPointer();
    }
    MouseCell m;
    int k = PollKeyOrDoubleClick(m);
    const plat::WheelReport wheel = MouseWheel();
    changed = k != 0 || wheel.notches != 0;
    if (k == key::Esc || k == key::Enter || m.buttons != 0) MouseHidePointer();
    if (wheel.notches != 0) {
      const int64_t to = static_cast<int64_t>(selected_) + wheel.notches;
      MoveTo(static_cast<size_t>(std::max<int64_t>(to, 0)));
      continue;
    }
    if (k == 0 && m.buttons != 0) {
      const bool onEntry = m.row >= FirstRow && m.row < FirstRow + PageRows && m.col >= LineCol &&
                           m.col < LineCol + LineWidth &&
                           shown_ + static_cast<size_t>(m.row - FirstRow) < entries_.size();
      WaitMouseUp();
      if (!onEntry) {
        MouseShowPointer();
        continue;
      }
      selected_ = shown_ + static_cast<size_t>(m.row - FirstRow);
      k = key::Enter;
    }
    switch (k) {
      case key::Esc: return std::nullopt;
      case key::Enter:
        if (!entries_.empty()) return entries_[selected_].at;
        break;
      case key::Down: MoveTo(selected_ + 1); break;
      case key::Up: MoveTo(selected_ > 0 ? selected_ - 1 : 0); break;
      case key::PgDn: MoveTo(selected_ + PageRows); break;
      case key::PgUp: MoveTo(selected_ > PageRows ? selected_ - PageRows : 0); break;
      case key::Home: MoveTo(0); break;
      default: break;
    }
  }
}

} // namespace

void DifferenceList() {
  if (g.text.slot[Top].FileName.empty() || g.text.slot[Bottom].FileName.empty()) return;
  std::optional<std::array<int64_t, 2>> chosen;
  {
    DiffList list;
    if (list.OpenFailed()) {
      list.ShowOpenError();
      return;
    }
    DialogScope scope(Frame.top, Frame.bottom);
    chosen = list.Run();
    scope.Restore();
    list.ReleaseFiles(); // the panes read their files again from here on
  }
  if (!chosen) return;
  // As C: the difference is shown in the split view.
  if (g.screen.FullView) {
    g.screen.FullView = false;
    SwitchView();
  }
  StopAtDifference(*chosen);
}

} // namespace dv
