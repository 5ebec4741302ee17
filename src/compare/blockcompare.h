// The block comparison behind FastCompare and batch mode: two files compared
// from two start positions in blocks of 5000 bytes, read in large pieces.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace dv {

// Blocks are counted from the two start positions; the noted positions fall
// on block starts.
constexpr int64_t CompareBlockSize = 5000;
// Blocks read from each file at once: about 1 MiB per file, so the memory in
// use stays near 2 MiB whatever the files' size.
constexpr int64_t DefaultPieceBlocks = 210;

struct BlockCompareResult {
  int error = 0;          // 0, or the error number of the open or read that failed (never 62: a file's end is no error)
  int errorFile = -1;     // with an error: 0 TOP, 1 BOTTOM, the file it is about
  bool openFailed = false; // with an error: it came from opening, not from reading
  bool unequal = false;   // a block differs in its bytes or in its length
  bool cancelled = false; // poll asked to stop before the end was reached
  int64_t notedTop = 0;    // 1-based: start of the first block not known to be equal
  int64_t notedBottom = 0; // the same in BOTTOM; both lie the same distance past their starts
};

// Called after each piece with the TOP position (1-based) of the next byte
// to read; returns true to stop. Called at most once per piece, so at most
// a few thousand times a second of work and at least once per 2 MiB read.
using BlockComparePoll = std::function<bool(int64_t topPos)>;

// Compares top from topStart and bottom from bottomStart (1-based offsets;
// below 1 counts as 1), block by block. What a caller may rely on:
// - the files count as equal only when what follows the two start positions
//   has the same length and the same bytes; a start past a file's end
//   leaves nothing to compare there;
// - unequal: notedTop/notedBottom are the start of the first block that
//   differs, where a block that one file ends inside and the other does not
//   (or ends inside elsewhere) differs;
// - equal to the end: unequal, cancelled and error are clear and the noted
//   positions are just past the compared bytes (the file length + 1 when
//   the start was inside the file);
// - cancelled, or a read error: the noted positions are the start of the
//   first block not yet compared, everything before them being equal;
// - an open error: the noted positions are the two start positions.
// Both files are closed again before it returns. poll may be empty.
BlockCompareResult CompareBlocks(const std::string& top, int64_t topStart, const std::string& bottom,
                                 int64_t bottomStart, const BlockComparePoll& poll,
                                 int64_t pieceBlocks = DefaultPieceBlocks);

} // namespace dv
