// The comparison walk over byte positions: the buffered reader, the walk
// with its options and skip rules, the hand-over to the block comparison
// and the end of the text.
#include "compare/walker.h"

#include <algorithm>
#include <cstring>

#include "compare/skiprules.h"
#include "text/linetable.h"

namespace dv {

namespace {

constexpr size_t WindowBytes = 256 * 1024; // bytes a reader holds at most
constexpr size_t FirstWindowBytes = 4096;  // ... and reads first
constexpr int64_t BackReach = 16 * 1024;   // a window read for an offset behind it reaches this far back
constexpr unsigned char CaseBit = 0xDF;    // Ignore Case clears bit 5
constexpr unsigned char HighMask = 0x7F;   // Strip High clears bit 7
constexpr int64_t LineReach = 4 * MaxLineLength; // bytes the line break rule is given at once
constexpr int64_t LineSearchReach = 64 * 1024;   // bytes searched back for the line end before the last line

// How many bytes a and b have in common from their starts, up to n.
size_t EqualPrefix(const char* a, const char* b, size_t n) {
  constexpr size_t Step = 4096;
  size_t k = 0;
  while (k + Step <= n && std::memcmp(a + k, b + k, Step) == 0) k += Step;
  // Eight bytes at a time up to the word that differs.
  constexpr size_t Word = sizeof(uint64_t);
  while (k + Word <= n) {
    uint64_t x = 0, y = 0;
    std::memcpy(&x, a + k, Word);
    std::memcpy(&y, b + k, Word);
    if (x != y) break;
    k += Word;
  }
  while (k < n && a[k] == b[k]) ++k;
  return k;
}

bool IsWhite(int b) { return b == ' ' || b == '\n' || b == '\r' || b == '\t'; }
bool IsLineEnd(int b) { return b == '\n' || b == '\r'; }

} // namespace

ByteReader::~ByteReader() {
  if (owned_ && handle_ >= 0 && plat::CloseAllCount() == closeCount_) plat::CloseFile(handle_);
}

void ByteReader::Borrow(plat::FileHandle handle, const std::string& path, int64_t length, bool stripHigh) {
  Open("", length, stripHigh);
  path_ = path;
  error_ = 0;
  openFailed_ = false;
  handle_ = handle;
  owned_ = false;
}

BlockCompareResult CompareReaders(ByteReader& top, int64_t topFrom, ByteReader& bottom, int64_t bottomFrom,
                                  const BlockComparePoll& poll) {
  if (top.Handle() >= 0 && bottom.Handle() >= 0) {
    const BlockCompareFile files[2] = {{top.Handle(), top.Length()}, {bottom.Handle(), bottom.Length()}};
    return CompareBlocks(files[Top], topFrom, files[Bottom], bottomFrom, poll);
  }
  return CompareBlocks(top.Path(), topFrom, bottom.Path(), bottomFrom, poll);
}

int ByteReader::Open(const std::string& path, int64_t length, bool stripHigh) {
  if (owned_ && handle_ >= 0 && plat::CloseAllCount() == closeCount_) plat::CloseFile(handle_);
  handle_ = -1;
  owned_ = true;
  path_ = path;
  length_ = length;
  stripHigh_ = stripHigh;
  size_ = 0;
  first_ = 1;
  error_ = 0;
  openFailed_ = false;
  nextWindow_ = FirstWindowBytes;
  closeCount_ = plat::CloseAllCount();
  if (path.empty()) return plat::ErrNone;
  const int e = plat::OpenRead(path, handle_);
  if (plat::Failed(e)) {
    handle_ = -1;
    error_ = e;
    openFailed_ = true;
  }
  return e;
}

int ByteReader::Fill(int64_t offset) {
  if (offset < 1 || offset > length_) return -1;
  // A handle closed under the reader (every file closed at once) is opened again.
  if (handle_ < 0 || plat::CloseAllCount() != closeCount_) {
    handle_ = -1;
    owned_ = true;
    closeCount_ = plat::CloseAllCount();
    const int e = plat::OpenRead(path_, handle_);
    if (plat::Failed(e)) {
      handle_ = -1;
      error_ = e;
      openFailed_ = true;
      return -1;
    }
  }
  // A walk that stops soon reads little: the window grows with each read.
  const size_t window = std::min(nextWindow_, WindowBytes);
  nextWindow_ = std::min(2 * nextWindow_, WindowBytes);
  if (buf_.size() < window) buf_.resize(window);
  // Walking backwards, the window reaches behind the offset.
  int64_t first = offset;
  if (size_ > 0 && offset < first_) {
    first = std::max<int64_t>(1, offset - std::min<int64_t>(BackReach, static_cast<int64_t>(window) / 2));
  }
  int64_t got = 0;
  const int64_t want = std::min<int64_t>(static_cast<int64_t>(window), length_ - first + 1);
  const int e = plat::ReadAt(handle_, buf_.data(), want, first - 1, got);
  if (plat::Failed(e) || got <= offset - first) {
    size_ = 0;
    error_ = plat::Failed(e) ? e : plat::ErrPastEnd;
    openFailed_ = false;
    return -1;
  }
  if (stripHigh_) {
    for (int64_t k = 0; k < got; ++k) buf_[static_cast<size_t>(k)] = static_cast<char>(buf_[static_cast<size_t>(k)] & HighMask);
  }
  first_ = first;
  size_ = static_cast<size_t>(got);
  return static_cast<unsigned char>(buf_[static_cast<size_t>(offset - first_)]);
}

std::string_view ByteReader::From(int64_t offset) {
  if (At(offset) < 0) return {};
  const size_t at = static_cast<size_t>(offset - first_);
  return {buf_.data() + at, size_ - at};
}

std::string ByteReader::Bytes(int64_t offset, int64_t n) {
  std::string bytes;
  while (static_cast<int64_t>(bytes.size()) < n) {
    const std::string_view held = From(offset);
    if (held.empty()) break;
    const size_t take = std::min(held.size(), static_cast<size_t>(n) - bytes.size());
    bytes.append(held.substr(0, take));
    offset += static_cast<int64_t>(take);
  }
  return bytes;
}

int64_t LastLineStart(ByteReader& file) {
  const int64_t n = file.Length();
  if (n <= 1) return 1;
  // The closing line's own end: one line-end byte, or a CR LF or LF CR pair.
  int64_t k = n;
  if (IsLineEnd(file.At(k))) {
    const int a = file.At(k - 1), b = file.At(k);
    k -= (k > 1 && IsLineEnd(a) && a != b) ? 2 : 1;
  }
  // A closing line without a line end within reach is cut from there on.
  int64_t start = std::max<int64_t>(1, k - LineSearchReach);
  for (int64_t p = k; p >= 1 && p > k - LineSearchReach; --p) {
    if (IsLineEnd(file.At(p))) {
      start = p + 1;
      break;
    }
  }
  // A closing line longer than a display line is cut as the panes cut it.
  for (;;) {
    const std::string text = file.Bytes(start, LineReach);
    const int len = LineBreakLength(text);
    if (len <= 0 || start + len > n) break;
    start += len;
  }
  return start;
}

namespace {

// One walk: the two readers, where each stands and what it has to check.
class Walker {
 public:
  Walker(ByteReader& top, ByteReader& bottom, const WalkOptions& o, const WalkHooks& h)
      : file_{&top, &bottom}, opt_(o), hooks_(h) {}

  WalkStop Run(int64_t topFrom, int64_t bottomFrom);

 private:
  bool StopAsked() const { return hooks_.stopAsked && hooks_.stopAsked(); }
  // Passes equal bytes from pos_ on; stops on two unequal bytes, a file's
  // end, or where the block comparison is due (returns true there).
  bool PassEqual();
  bool BlocksDue() const { return pos_[Top] > runStart_ + opt_.blockRun && pos_[Top] > opt_.blockFrom; }
  int64_t BlocksDueAt() const { return std::max(runStart_ + opt_.blockRun, opt_.blockFrom) + 1; }
  // Returns false when the walk ends there (stop_ is then set).
  bool RunBlocks();
  BlockCompareResult FirstPiece(const int64_t (&from)[2]);
  bool Excused(int x, int y);
  WalkStop Stop(WalkEnd kind, std::array<int64_t, 2> at) {
    stop_.kind = kind;
    stop_.at = at;
    return stop_;
  }

  ByteReader* file_[2];
  const WalkOptions& opt_;
  const WalkHooks& hooks_;
  std::array<int64_t, 2> pos_{};     // the next bytes to compare
  std::array<int64_t, 2> cursor_{};  // where the cursors would stand now
  std::array<int64_t, 2> stretch_{}; // where the current equal stretch began
  int64_t runStart_ = 0;             // TOP offset of the last difference met
  WalkStop stop_;
};

bool Walker::PassEqual() {
  ByteReader& t = *file_[Top];
  ByteReader& b = *file_[Bottom];
  const bool blocks = opt_.blockRun >= 0;
  for (;;) {
    if (pos_[Top] > t.Length() || pos_[Bottom] > b.Length()) return false;
    if (blocks && BlocksDue()) return true;
    const std::string_view x = t.From(pos_[Top]);
    const std::string_view y = b.From(pos_[Bottom]);
    if (x.empty() || y.empty()) return false;
    size_t n = std::min(x.size(), y.size());
    if (blocks) n = std::min<size_t>(n, static_cast<size_t>(std::max<int64_t>(BlocksDueAt() - pos_[Top], 1)));
    const auto same = static_cast<int64_t>(EqualPrefix(x.data(), y.data(), n));
    pos_[Top] += same;
    pos_[Bottom] += same;
    if (static_cast<size_t>(same) < n) return false;
  }
}

bool Walker::RunBlocks() {
  const int64_t from[2] = {pos_[Top], pos_[Bottom]};
  if (hooks_.blocksBegin) hooks_.blocksBegin(from[Top]);
  // Most equal stretches between two differences are short: the first
  // piece's worth of blocks is compared from the walk's own readers, and
  // only a stretch that goes on past it is handed to the block comparison.
  BlockCompareResult r = FirstPiece(from);
  if (r.cancelled) {
    r.cancelled = hooks_.blocksPoll && hooks_.blocksPoll(r.notedTop);
    if (!r.cancelled) {
      r = CompareReaders(*file_[Top], r.notedTop, *file_[Bottom], r.notedBottom, hooks_.blocksPoll);
    }
  }
  if (r.unequal) stop_.blocksUnequal = true;
  // The walk goes on a block before the first block not known to be equal,
  // never before where the blocks began.
  const int64_t back = std::min(opt_.blockBack, r.notedTop - from[Top]);
  const std::array<int64_t, 2> resume = {r.notedTop - back, r.notedBottom - back};
  if (hooks_.blocksEnd && !hooks_.blocksEnd(r, resume[Top], resume[Bottom])) {
    Stop(WalkEnd::Stopped, resume);
    return false;
  }
  // The equal stretch goes on through the blocks found equal: where it
  // began still decides whether a file's last line is compared once more.
  pos_ = cursor_ = resume;
  runStart_ = r.notedTop;
  return true;
}

// The first piece of a block comparison from the offsets from, read by the
// walk's readers, with the block comparison's result: unequal at the block
// holding the first unequal byte or a file's end, equal to two ends that lie
// the same distance on, or (cancelled) a piece found equal.
BlockCompareResult Walker::FirstPiece(const int64_t (&from)[2]) {
  ByteReader& t = *file_[Top];
  ByteReader& b = *file_[Bottom];
  const int64_t limit = from[Top] + DefaultPieceBlocks * CompareBlockSize;
  int64_t at[2] = {from[Top], from[Bottom]};
  BlockCompareResult r;
  const auto noted = [&](int64_t distance) {
    const int64_t k = distance / CompareBlockSize * CompareBlockSize;
    r.notedTop = from[Top] + k;
    r.notedBottom = from[Bottom] + k;
  };
  for (;;) {
    const int64_t left[2] = {t.Length() - at[Top] + 1, b.Length() - at[Bottom] + 1};
    if (left[Top] <= 0 || left[Bottom] <= 0) {
      const int64_t ends[2] = {std::max<int64_t>(left[Top], 0), std::max<int64_t>(left[Bottom], 0)};
      if (ends[Top] == ends[Bottom]) {
        r.notedTop = t.Length() + 1;
        r.notedBottom = b.Length() + 1;
      } else {
        r.unequal = true;
        noted(at[Top] - from[Top] + std::min(ends[Top], ends[Bottom]));
      }
      return r;
    }
    if (at[Top] >= limit) {
      r.cancelled = true;
      r.notedTop = at[Top];
      r.notedBottom = at[Bottom];
      return r;
    }
    const std::string_view x = t.From(at[Top]);
    const std::string_view y = b.From(at[Bottom]);
    if (x.empty() || y.empty()) {
      ByteReader& failed = x.empty() ? t : b;
      // A file that got shorter since it was measured ends there: the blocks differ.
      if (failed.Error() == plat::ErrPastEnd) {
        r.unequal = true;
        noted(at[Top] - from[Top]);
        return r;
      }
      r.error = failed.Error();
      r.errorFile = x.empty() ? Top : Bottom;
      r.openFailed = failed.OpenFailed();
      // An open that failed compares nothing: the noted places are the starts.
      noted(at[Top] - from[Top]);
      return r;
    }
    const size_t n = std::min({x.size(), y.size(), static_cast<size_t>(limit - at[Top])});
    const auto same = static_cast<int64_t>(EqualPrefix(x.data(), y.data(), n));
    at[Top] += same;
    at[Bottom] += same;
    if (static_cast<size_t>(same) < n) {
      r.unequal = true;
      noted(at[Top] - from[Top]);
      return r;
    }
  }
}

// Two unequal bytes x and y at pos_: the options and rules that pass them.
bool Walker::Excused(int x, int y) {
  std::array<int64_t, 2>& d = pos_;
  if (opt_.skipOn && opt_.rules && PlainRulesAt(*file_[Top], *file_[Bottom], *opt_.rules, x, y, d)) return true;
  if (opt_.ignoreCase && (x & CaseBit) == (y & CaseBit)) {
    ++d[Top];
    ++d[Bottom];
    return true;
  }
  if (opt_.whitespace) {
    if (IsWhite(y)) {
      ++d[Bottom];
      return true;
    }
    if (IsWhite(x)) {
      ++d[Top];
      return true;
    }
  }
  return opt_.skipOn && opt_.rules && KeywordRulesAt(*file_[Top], *file_[Bottom], *opt_.rules, d);
}

WalkStop Walker::Run(int64_t topFrom, int64_t bottomFrom) {
  const int64_t step = opt_.fromStarts ? 0 : 1;
  cursor_ = {topFrom, bottomFrom};
  pos_ = stretch_ = {topFrom + step, bottomFrom + step};
  runStart_ = pos_[Top] - 1;
  for (;;) {
    if (StopAsked()) return Stop(WalkEnd::Stopped, cursor_);
    if (PassEqual()) {
      if (!RunBlocks()) return stop_;
      continue;
    }
    const bool ended[2] = {pos_[Top] > file_[Top]->Length(), pos_[Bottom] > file_[Bottom]->Length()};
    if (ended[Top] || ended[Bottom]) {
      // An equal stretch from before the last line of the file that ran out
      // compares that line once more with what follows in the other file.
      const int f = ended[Top] ? Top : Bottom;
      if (ended[Top] != ended[Bottom]) {
        const int64_t last = LastLineStart(*file_[f]);
        if (stretch_[f] < last && file_[f]->Length() > 0) {
          pos_[f] = last;
          cursor_ = stretch_ = pos_;
          continue;
        }
      }
      stop_.ended = {ended[Top], ended[Bottom]};
      std::array<int64_t, 2> at{};
      for (int f2 : {Top, Bottom}) {
        at[f2] = std::max<int64_t>(std::min(pos_[f2] - 1, file_[f2]->Length()), cursor_[f2]);
      }
      return Stop(WalkEnd::TextEnd, at);
    }
    const int x = file_[Top]->At(pos_[Top]), y = file_[Bottom]->At(pos_[Bottom]);
    if (x < 0 || y < 0) {
      stop_.readError = x < 0 ? file_[Top]->Error() : file_[Bottom]->Error();
      return Stop(WalkEnd::Stopped, cursor_);
    }
    const std::array<int64_t, 2> at = pos_;
    runStart_ = at[Top];
    if (!Excused(x, y)) return Stop(WalkEnd::Difference, at);
    cursor_ = at;
    stretch_ = pos_;
  }
}

} // namespace

WalkStop Walk(ByteReader& top, ByteReader& bottom, int64_t topFrom, int64_t bottomFrom, const WalkOptions& options,
              const WalkHooks& hooks) {
  Walker w(top, bottom, options, hooks);
  return w.Run(topFrom, bottomFrom);
}

} // namespace dv
