// The hint tables of the Find and skip-list windows and the wait that reads
// keys and held-down hints alike. What a key does is the windows' own business.
#include "tools/hotspot.h"

#include <span>

#include "platform/console.h"
#include "screen/mouse.h"

namespace dv {

namespace {

using hotspot::ControlFlag;
using hotspot::Plain;
using hotspot::TextLine;

// The two tables, in the order they are scanned. Find rows count from the Find
// window's top frame row (1); Skip rows are the skip-list window's row - 3.

constexpr HotSpot FindTable[] = {
    {5, 5, 9, 27, Plain},        // <Esc>
    {6, 5, 12, 12, ControlFlag}, // <Ctrl-L>
    {7, 5, 12, 1, ControlFlag},  // <Ctrl-A>
    {5, 27, 33, 13, Plain},      // <Enter>
    {6, 27, 34, 6, ControlFlag}, // <Ctrl-F>
    {7, 43, 50, 22, ControlFlag}, // <Ctrl-V>
    {5, 52, 59, 9, ControlFlag}, // <Ctrl-I>
    {6, 52, 59, 18, ControlFlag}, // <Ctrl-R>
    {8, 1, 79, TextLine, TextLine}, // the text line
};

constexpr HotSpot SkipTable[] = {
    {8, 20, 79, TextLine, TextLine}, // the TOP text
    {9, 20, 79, TextLine, TextLine}, // the BOTTOM text
    {4, 5, 12, 15, ControlFlag},     // <Ctrl-O>
    {4, 27, 34, 21, ControlFlag},    // <Ctrl-U>
    {4, 51, 58, 5, ControlFlag},     // <Ctrl-E>
    {5, 5, 9, 27, Plain},            // <Esc>
    {5, 27, 34, 2, ControlFlag},     // <Ctrl-B>
    {5, 51, 56, 80, ControlFlag},    // < ↓↑ >
    {6, 5, 11, 13, Plain},           // <Enter>
    {6, 27, 34, 14, ControlFlag},    // <Ctrl-N>
    {6, 52, 59, 18, ControlFlag},    // <Ctrl-R>
    {7, 5, 12, 1, ControlFlag},      // <Ctrl-A>
    {7, 43, 50, 22, ControlFlag},    // <Ctrl-V>
};

} // namespace

HotSpotHit HotSpotLookup(int row, int column) {
  std::span<const HotSpot> table = FindTable;
  if (row >= hotspot::SkipTableFrom) {
    table = SkipTable;
    row -= hotspot::SkipTableBias;
  }
  for (const HotSpot& h : table) {
    if (h.row == row && column >= h.firstColumn && column <= h.lastColumn) return {h.code, h.flag};
  }
  return {};
}

HotSpotKey WaitHotSpotKey(int rowShift) {
  HotSpotKey got;
  MouseShowPointer();
  while (got.code == 0) {
    const MouseCell m = MouseGetCell();
    if (m.buttons != 0) {
      const HotSpotHit hit = HotSpotLookup(m.row + rowShift, m.col);
      got = {hit.code, hit.flag, m.row, m.col};
      if (hit.flag == TextLine) break;
    } else {
      // The shift state is taken first: the console holds a key back until its
      // Ctrl state has been seen, so the two belong together.
      const bool ctrl = ShiftState().ctrl != 0;
      got.code = plat::Con().ReadKey();
      got.flag = (got.code != 0 && ctrl) ? ControlFlag : Plain;
    }
  }
  WaitMouseUp();
  return got;
}

} // namespace dv
