// The walk of batch mode and the lines of the batch list.
#include "compare/batchwalk.h"

#include <charconv>

#include "base/state.h"
#include "compare/compare.h"
#include "compare/slot_readers.h"
#include "compare/walker.h"
#include "platform/console.h"

namespace dv {

namespace {

constexpr size_t ListPieceBytes = 256 * 1024; // list bytes gathered before they are written
constexpr uint32_t SignalPasses = 4096;      // passes of the walk between two looks for a signal
constexpr int OctalDigits = 3;
constexpr int OctalBits = 3, OctalMask = 7;

// The longest int64_t takes 20 characters with its sign, so the 24 here always suffice and the
// result of to_chars needs no error check.
void AppendNumber(std::string& out, int64_t value) {
  char digits[24];
  const auto r = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, r.ptr);
}

// Fills the digits from the right, three bits each, so leading zeros stay: 10 gives "012", 255
// gives "377".
void AppendOctal(std::string& out, int byte) {
  char digits[OctalDigits];
  for (int k = OctalDigits - 1; k >= 0; --k) {
    digits[k] = static_cast<char>('0' + (byte & OctalMask));
    byte >>= OctalBits;
  }
  out.append(digits, OctalDigits);
}

void AppendListLine(std::string& out, int64_t top, int64_t bottom, int x, int y) {
  AppendNumber(out, top);
  out += ' ';
  AppendNumber(out, bottom);
  out += ' ';
  AppendOctal(out, x);
  out += ' ';
  AppendOctal(out, y);
  out += '\n';
}

bool Interrupted() { return plat::Con().TakeEsc(); }

} // namespace

std::string ListLine(int64_t top, int64_t bottom, int topByte, int bottomByte) {
  std::string line;
  AppendListLine(line, top, bottom, topByte, bottomByte);
  return line;
}

std::string EndLine(int file, int64_t length) {
  std::string line = file == Top ? "EOF on TOP after byte " : "EOF on BOTTOM after byte ";
  AppendNumber(line, length);
  line += '\n';
  return line;
}

// Each turn of the loop walks to the next stop and turns it into a list line or a verdict. A file
// that cannot be opened returns before anything is walked or written.
BatchWalkResult BatchWalk(bool list, const std::function<bool(std::string_view)>& write) {
  BatchWalkResult out;
  SlotReaders readers;
  if (readers.errorFile >= 0) {
    out.error = readers.error;
    out.errorFile = readers.errorFile;
    return out;
  }
  ByteReader& top = readers.file[Top];
  ByteReader& bottom = readers.file[Bottom];
  WalkOptions options = ComparisonOptions(true);
  WalkHooks hooks;
  uint32_t passes = 0;
  // Once set, interrupted stays set and the console is not asked again. Otherwise only every
  // 4096th pass asks it.
  hooks.stopAsked = [&out, &passes] {
    return out.interrupted = out.interrupted || (++passes % SignalPasses == 0 && Interrupted());
  };
  hooks.blocksPoll = [&out](int64_t) { return out.interrupted = out.interrupted || Interrupted(); };
  // Keeps the block comparison's own error and file; false ends the walk.
  hooks.blocksEnd = [&out](const BlockCompareResult& r, int64_t, int64_t) {
    if (r.error != 0) {
      out.error = r.error;
      out.errorFile = r.errorFile;
    }
    return r.error == 0 && !r.cancelled;
  };
  std::string piece;
  // A failed write is remembered: later calls write nothing more and still return false.
  const auto flush = [&] {
    if (!piece.empty() && !out.writeFailed && !write(piece)) out.writeFailed = true;
    piece.clear();
    return !out.writeFailed;
  };
  std::array<int64_t, 2> from = {1, 1};
  for (;;) {
    const WalkStop stop = Walk(top, bottom, from[Top], from[Bottom], options, hooks);
    if (stop.kind == WalkEnd::Stopped) {
      // A file that got shorter since it was measured ends early: it differs.
      if (stop.readError == plat::ErrPastEnd) {
        out.different = true;
        break;
      }
      // An error already noted by blocksEnd is kept, not overwritten.
      if (stop.readError != 0 && out.error == 0) {
        out.error = stop.readError;
        out.errorFile = top.Error() != 0 ? Top : Bottom;
      }
      // A stop with no error to show for it counts as interrupted, so that it cannot pass for a
      // finished comparison.
      if (out.error == 0 && !out.interrupted) out.interrupted = true;
      break;
    }
    if (stop.kind == WalkEnd::TextEnd) {
      // Both files ending together adds no difference.
      if (stop.ended[Top] != stop.ended[Bottom]) {
        out.different = true;
        const int f = stop.ended[Top] ? Top : Bottom;
        if (list) piece += EndLine(f, readers.file[f].Length());
      }
      break;
    }
    out.different = true;
    if (!list) break;
    AppendListLine(piece, stop.at[Top], stop.at[Bottom], top.At(stop.at[Top]), bottom.At(stop.at[Bottom]));
    if (piece.size() >= ListPieceBytes && !flush()) break;
    from = stop.at;
    // The next walk starts at the stop just listed; its bytes must not be compared again, or the
    // same stop would come back forever.
    options.fromStarts = false;
  }
  // Reached from every break, so lines gathered before an error or a signal are still written.
  flush();
  return out;
}

} // namespace dv
