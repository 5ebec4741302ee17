// The comparison walk over byte positions: a buffered reader per file and the
// walk from two start positions to the next stop (a difference no option or
// skip rule excuses, the end of the text, or a stop asked for). It knows
// nothing of panes, lines on the screen or keys; the screen and batch mode
// give it callbacks for Esc and for the block comparison's box.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/state.h"
#include "compare/blockcompare.h"
#include "platform/files.h"

namespace dv {

// One file read at 1-based byte offsets through a window of buffered bytes,
// forwards or backwards. With stripHigh each byte has its high bit cleared
// as it is read, as the panes show it.
class ByteReader {
 public:
  ByteReader() = default;
  ~ByteReader();
  ByteReader(const ByteReader&) = delete;
  ByteReader& operator=(const ByteReader&) = delete;

  // Opens path, whose length the program knows as length; returns the error
  // number of the open (0 for success).
  int Open(const std::string& path, int64_t length, bool stripHigh);
  // Reads through a file someone else opened and closes (a slot's file kept
  // for the command); path is where to open it again should it be closed.
  void Borrow(plat::FileHandle handle, const std::string& path, int64_t length, bool stripHigh);
  // The open file, -1 while none is.
  plat::FileHandle Handle() const { return handle_; }
  const std::string& Path() const { return path_; }
  int64_t Length() const { return length_; }
  // The error number of the last open or read that failed, 0 when none did.
  int Error() const { return error_; }
  // That failure was the file's open.
  bool OpenFailed() const { return openFailed_; }

  // The byte at offset; -1 outside 1 to Length, or when the read fails.
  int At(int64_t offset) {
    if (offset >= first_ && offset < first_ + static_cast<int64_t>(size_)) {
      return static_cast<unsigned char>(buf_[static_cast<size_t>(offset - first_)]);
    }
    return Fill(offset);
  }
  // The bytes held from offset on: at least one unless offset lies outside
  // the file or the read fails.
  std::string_view From(int64_t offset);
  // Up to n bytes from offset on (fewer at the file's end).
  std::string Bytes(int64_t offset, int64_t n);

 private:
  int Fill(int64_t offset);

  std::string path_;
  int64_t length_ = 0;
  bool stripHigh_ = false;
  plat::FileHandle handle_ = -1;
  uint64_t closeCount_ = 0; // CloseAllFiles calls seen when the handle was opened
  bool owned_ = true;       // the reader closes the handle
  std::vector<char> buf_;
  int64_t first_ = 1; // offset of buf_[0]
  size_t size_ = 0;   // bytes held
  size_t nextWindow_ = 0; // bytes the next read asks for
  int error_ = 0;
  bool openFailed_ = false;
};

// The block comparison of two readers' files from two offsets: through the
// files they hold open where both do, else opened by name.
BlockCompareResult CompareReaders(ByteReader& top, int64_t topFrom, ByteReader& bottom, int64_t bottomFrom,
                                  const BlockComparePoll& poll);

// What the walk may excuse and when it hands over to the block comparison.
struct WalkOptions {
  bool whitespace = false;
  bool ignoreCase = false;
  bool skipOn = false;
  const std::array<SkipRule, SkipListSize + 1>* rules = nullptr; // the skip list when skipOn
  bool fromStarts = false;      // the bytes at the start positions are compared too
  int64_t blockRun = 5000;      // equal bytes since the last difference before the block comparison takes over
  int64_t blockFrom = 10000;    // ... and the TOP offset it must lie beyond
  int64_t blockBack = 5000;     // the walk goes on this far before the first block not known to be equal
};

// The walk's callbacks; any may be empty.
struct WalkHooks {
  // Asked once per pass (at the start and after every excused difference or
  // block comparison): true stops the walk.
  std::function<bool()> stopAsked;
  // The block comparison starts at the TOP offset given.
  std::function<void(int64_t topStart)> blocksBegin;
  // After each piece of the block comparison, with the TOP offset up to
  // which all is equal: true stops the block comparison (not the walk).
  std::function<bool(int64_t topPos)> blocksPoll;
  // The block comparison is over; the walk would go on from top and bottom.
  // False ends the walk there (a Stopped stop at those offsets).
  std::function<bool(const BlockCompareResult& result, int64_t top, int64_t bottom)> blocksEnd;
};

enum class WalkEnd {
  Difference, // at: the two differing bytes
  TextEnd,    // ended: which file ran out (both when they end together); at: the last byte reached in each
  Stopped,    // a callback stopped the walk, or a read failed; at: where the walk last placed the cursors
};

struct WalkStop {
  WalkEnd kind = WalkEnd::Stopped;
  std::array<int64_t, 2> at{};        // [0 TOP, 1 BOTTOM], 1-based offsets
  std::array<bool, 2> ended{};        // TextEnd: the files that ran out
  bool blocksUnequal = false;         // a block comparison of this walk found unequal blocks
  int readError = 0;                  // Stopped by a failed read: its error number
};

// Walks top and bottom forward from the two start offsets (from the bytes
// after them, or from them with fromStarts) to the next stop:
// - two unequal bytes no option excuses: Whitespace passes a blank, tab, CR
//   or LF of BOTTOM, else of TOP; Ignore Case two bytes equal but for bit 5;
//   Skip the plain rules (tried first) and the keyword rules (tried last);
// - the end of the text. When an equal stretch that began before the last
//   line of the file it runs out (the other going on) reaches that file's
//   end, the file's last line is compared once more with what follows in the
//   other file, as the line skip of the screen has always done;
// - a stop asked for through the hooks, or a failed read.
// Long equal stretches are passed by the block comparison.
WalkStop Walk(ByteReader& top, ByteReader& bottom, int64_t topFrom, int64_t bottomFrom, const WalkOptions& options,
              const WalkHooks& hooks);

// The offset where the last line of a file begins, as the panes cut it: the
// first byte after the line end before the file's closing line, the closing
// line cut into display lines of at most 79 bytes. 1 for a file of one line.
int64_t LastLineStart(ByteReader& file);

} // namespace dv
