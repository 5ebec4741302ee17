// HotSpotTable and HotSpotLookup: the key hints of the Find and the
// skip-list windows, where a mouse button held down types the hint's key;
// and the wait both windows read their keys and clicks with.
#pragma once

#include <cstdint>

namespace dv {

// One hint: a row of its window, a column range (bounds included), the key
// code it types and its flag.
struct HotSpot {
  uint8_t row, firstColumn, lastColumn, code, flag;
};

namespace hotspot {
constexpr int Plain = 0;         // flag: the code is a key typed as it is
constexpr int ControlFlag = 1;   // flag: the code is a key typed with Ctrl held
constexpr int TextLine = 254;    // code and flag: a click on an entry line
constexpr int SkipTableFrom = 900;   // lookup rows from here on are in the Skip table...
constexpr int SkipTableBias = 1000;  // ...after taking this off
// What the skip-list window adds to its window row (1 = its top frame row) to
// look it up; a Skip table row is therefore the window row - 3.
constexpr int SkipWindowRowBias = 997;
} // namespace hotspot

struct HotSpotHit {
  int code = 0; // 0 when no hint is there
  int flag = 0;
};

// The first hint of its table whose row is row and whose columns hold column:
// rows below SkipTableFrom are Find rows as given, rows from it on are Skip
// rows after SkipTableBias is taken off. Code and flag 0 when none matches.
HotSpotHit HotSpotLookup(int row, int column);

// What a hot-spot window's wait ended on.
struct HotSpotKey {
  int code = 0;      // the key (or hint code); never 0
  int flag = 0;      // the hint's flag, or ControlFlag for a key read with Ctrl held
  int row = 0;       // the pointer's cell when a hint was clicked
  int column = 0;
};

// Shows the pointer and polls until something arrives: while a button is
// down, the hint under the pointer (its screen row + rowShift looked up) gives
// the code and flag, and a click on an entry line ends the wait at once;
// otherwise a key, flagged ControlFlag when Ctrl was held as it was read.
// Returns once the buttons are up again; the pointer stays shown.
HotSpotKey WaitHotSpotKey(int rowShift);

} // namespace dv
