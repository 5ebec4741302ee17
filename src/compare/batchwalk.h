// The walk of batch mode: the two slots' files compared from their first
// bytes with the options and skip rules in force, to the first stop or, for
// the batch list (/L), through every stop, one line each.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace dv {

struct BatchWalkResult {
  bool different = false;   // a difference no option excuses, or one file ran out before the other
  bool interrupted = false; // a signal (Ctrl-C) stopped the walk
  bool writeFailed = false; // the list could not be written
  int error = 0;            // the error number of a failed open or read, 0 for none
  int errorFile = -1;       // with error: 0 TOP, 1 BOTTOM
};

// One line of the batch list: the TOP and BOTTOM offsets (decimal, from 1)
// and the two bytes as three-digit octal, separated by one blank.
std::string ListLine(int64_t top, int64_t bottom, int topByte, int bottomByte);
// The list's last line for a file (0 TOP, 1 BOTTOM) that ended first, after
// its length's worth of bytes: "EOF on TOP after byte 1234".
std::string EndLine(int file, int64_t length);

// Walks the TOP and BOTTOM slots' files from their first bytes (compared
// too) with Whitespace, Ignore Case, Strip High and the skip rules as g.opt
// sets them. Without list it stops at the first stop; with list every stop
// until the text ends goes to write as its line, the lines gathered into
// large pieces; write returns false when the piece could not be written.
// Reads no key and draws nothing: a signal is noticed through the console's
// TakeEsc, which in batch mode reports one.
BatchWalkResult BatchWalk(bool list, const std::function<bool(std::string_view)>& write);

} // namespace dv
