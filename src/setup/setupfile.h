// The setup file's 207 lines: the record they hold, written out and read back.
// Leaf code: it knows nothing of the program state or of files on disk.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/state.h"

namespace dv {

constexpr std::string_view SetupMarker = "This is a DUOVIEW! setup file.";
constexpr int SetupLineCount = 207;

// What a setup file holds; index 0 is TOP, 1 is BOTTOM throughout.
struct SetupRecord {
  std::array<std::string, 2> FileName;    // empty when the slot holds no file
  std::array<std::string, 2> DisplayName = {std::string(14, ' '), std::string(14, ' ')};
  std::array<int64_t, 2> LastDifference{}; // 1-based offsets, 0 until a difference
  bool StripHigh = false, Whitespace = false, IgnoreCase = false, SkipOn = false;
  int HistoryIndex = 0;                    // 0 to HistorySize
  bool BlackAndWhite = false;
  std::array<std::array<int64_t, 2>, HistorySize + 1> History{}; // [entry 1-50][file]; [0] unused
  std::array<std::array<std::string, 2>, SkipListSize + 1> SkipText{}; // [entry 1-50][file]; [0] unused
};

// The 207 lines, each ended by CR LF. Numbers carry one blank after them;
// switches are -1 for on and 0 for off.
std::string FormatSetup(const SetupRecord& record);

// True when a text cannot be stored on a line of its own: a file name that
// holds a CR or an LF, or a skip text that holds a CR LF pair.
bool NameUnstorable(std::string_view name);
bool SkipTextUnstorable(std::string_view text);

// Reads the lines of a setup file. False, with record untouched, unless line
// 1 is exactly the marker. Otherwise every item is taken from its line: text
// lines whole up to their CR LF, number lines split at the commas with blanks
// around each number ignored. A missing line leaves its items empty or 0, and
// so do a number that does not parse, an offset below 0 and a history index
// outside 0 to 50.
bool ParseSetup(std::string_view bytes, SetupRecord& record);

} // namespace dv
