// The block comparison behind FastCompare and batch mode: two files compared
// from two start positions in blocks of 5000 bytes, read in large pieces.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/files.h"

namespace dv {

// Blocks are counted from the two start positions; the noted positions fall
// on block starts.
constexpr int64_t CompareBlockSize = 5000;
// Blocks a reader takes on at once from each file: about 0.5 MiB. A reader
// reads its piece in steps of at most CompareReadStep bytes of each file, so
// that what is held stays small on any number of processors.
constexpr int64_t DefaultPieceBlocks = 105;
constexpr int64_t CompareReadStep = 32 * 1024;
// Bytes of each file a reader thread must have to compare before one more
// is started: below it starting a thread costs more than it saves.
constexpr int64_t BytesPerCompareThread = 8 * 1024 * 1024;

struct BlockCompareTuning {
  int threads = 0;                          // readers at most; 0 or less: one per processor, fewer for short files
  int64_t pieceBlocks = DefaultPieceBlocks; // blocks per piece of each file, at least 1
};

// A file the caller has open for reading, with its length at the open.
struct BlockCompareFile {
  plat::FileHandle handle = -1;
  int64_t length = 0;
};

struct BlockCompareResult {
  int error = 0;           // 0, or the error number of the open or read that failed (never 62: a file's end is no error)
  int errorFile = -1;      // with an error: 0 TOP, 1 BOTTOM, the file it is about
  bool openFailed = false; // with an error: it came from opening, not from reading
  bool unequal = false;    // a block differs in its bytes or in its length
  bool cancelled = false;  // poll asked to stop before the end was reached
  int64_t notedTop = 0;    // 1-based: start of the first block not known to be equal
  int64_t notedBottom = 0; // the same in BOTTOM; both lie the same distance past their starts
  int64_t skipped = 0;     // bytes of each file passed over unread as holes in both
};

// Called on the calling thread after each piece of work with the TOP
// position (1-based) up to which everything is known to be equal; returns
// true to stop. Called once per piece of progress (about 0.5 MiB of each
// file), and not after a difference or a read error has settled the result.
using BlockComparePoll = std::function<bool(int64_t topPos)>;

// Compares top from topStart and bottom from bottomStart (1-based offsets;
// below 1 counts as 1), block by block. What a caller may rely on:
// - the files count as equal only when what follows the two start positions
//   has the same length and the same bytes; a start past a file's end
//   leaves nothing to compare there. Lengths are those at the open (a
//   regular file whose size reads 0 is read to its end to find it), and a
//   file that holds more bytes by the end of the comparison is unequal;
// - unequal: notedTop/notedBottom are the start of the first block that
//   differs, where a block that one file ends inside and the other does not
//   (or ends inside elsewhere) differs;
// - equal to the end: unequal, cancelled and error are clear and the noted
//   positions are just past the compared bytes (the file length + 1 when
//   the start was inside the file);
// - cancelled, or a read error: the noted positions are the start of the
//   first block not yet known to be equal, everything before them being equal;
// - an open error: the noted positions are the two start positions.
// Ranges that are holes in both files are equal without being read. Reading
// may run on several threads, which end before it returns; poll and nothing
// else of the program's runs on the calling thread. Both files are closed
// again before it returns. poll may be empty.
BlockCompareResult CompareBlocks(const std::string& top, int64_t topStart, const std::string& bottom,
                                 int64_t bottomStart, const BlockComparePoll& poll,
                                 BlockCompareTuning tuning = {});

// The same for files the caller has opened and measured (for a command that
// opens each file once): the contract above, with the lengths given taken
// as those at the open; never an open error, and the files stay open, their
// positions moved (the search for holes seeks).
BlockCompareResult CompareBlocks(BlockCompareFile top, int64_t topStart, BlockCompareFile bottom,
                                 int64_t bottomStart, const BlockComparePoll& poll,
                                 BlockCompareTuning tuning = {});

} // namespace dv
