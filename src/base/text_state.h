// The text model's state: the three file slots, their line tables, the pane
// of each slot, and the chunk buffer shared by the window moves.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/layout.h"
#include "base/linerow.h"
#include "platform/console.h"

namespace dv {

constexpr int BaseChunkSize = 5000;      // the chunk of every screen whose page it holds with room to spare
constexpr int BaseLineCapacity = 5100;   // display lines a slot holds with that chunk; the directory list's limit
constexpr int SpareLines = 2;            // lines after a table's capacity that always stay empty
constexpr int MaxLineLength = 79;        // bytes in one display line at 80 columns, and in a printed line
constexpr int WidestLine = plat::MaxCols - 1; // bytes in one display line on the widest screen
constexpr int LookBackBlocks = 20;       // blocks the backward move searches for a line end
constexpr int SlotCount = 3;             // TOP, BOTTOM and the ListSlot
constexpr int ListSlot = 2;
constexpr int Top = 0, Bottom = 1;        // the slots of the TOP and BOTTOM files

// The chunk of a screen: as many whole base chunks as hold a page and a
// half of the full view's lines at their widest, so that the window always
// holds a page ahead of the cursor. One base chunk up to about 100 x 34,
// 80 x 25 and 80 x 24 among them; 45000 bytes at 300 x 100.
constexpr int ChunkSizeFor(int rows, int cols) {
  rows = rows < plat::MaxRows ? rows : plat::MaxRows;
  cols = cols < plat::MaxCols ? cols : plat::MaxCols;
  const int64_t page = static_cast<int64_t>(rows - 1) * (cols - 1);
  const int64_t wanted = page + page / 2;
  const int64_t chunks = (wanted + BaseChunkSize - 1) / BaseChunkSize;
  return BaseChunkSize * static_cast<int>(chunks < 1 ? 1 : chunks);
}
// The display lines a window of such chunks may need: one line per byte at
// worst, so as many more than the base capacity as the chunk has bytes more,
// and room for the lines a pane taller than 80 x 25's keeps from the chunk
// before, so that a larger chunk leaves the margin the base one has.
constexpr int LineCapacityFor(int chunkSize) {
  return chunkSize <= BaseChunkSize ? BaseLineCapacity
                                    : BaseLineCapacity + (chunkSize - BaseChunkSize) + (plat::MaxRows - plat::ScreenRows);
}
constexpr int MaxChunkSize = ChunkSizeFor(plat::MaxRows, plat::MaxCols); // what a chunk and a table may grow to

// One file of the program and the window of it that is held in memory.
struct FileSlot {
  std::string FileName;                        // full path; empty when the slot holds no file
  std::string DisplayName = std::string(14, ' '); // 14 characters shown in the status rows
  int64_t FileLength = 0;                      // bytes, measured at every chunk read; 0 after ClearSlot
  int64_t NextReadPos = 1;                     // 1-based offset of the first byte after the held text
  int64_t ReadAdjust = 0;                      // bytes quick edit added (+) or removed (-), not yet re-read
  int64_t LastReadLength = 0;                  // bytes the last chunk read asked for, 0 to the chunk size
  bool AtEndOfFile = false;                    // the last chunk read reached the end of the file
  int LastLine = 0;                            // index of the held text's last line; -1 while rebuilt
  int SplitEnd = 0;                            // last index written by the latest split
};

// A pane: the screen rectangle of a slot, its cursor and its view.
struct PaneState {
  int PaneTop = 0, PaneBottom = 0;   // first and last screen row, 1-based
  int PaneLeft = 1, PaneRight = 79;  // first and last screen column
  int ThumbRow = 0;                  // row of the scroll-bar thumb in the last column
  int CursorRow = 0;                 // screen row of the cursor; 0 until the pane is first drawn
  int CursorLine = 0;                // line-table index of the cursor's line
  int CursorColumn = 1;              // screen column of the cursor
  int WantedColumn = 1;              // the column vertical moves try to keep
  int ViewTopLine = 0;               // line shown on the pane's top row
  int ViewBottomLine = 0;            // line shown on the pane's last text row
  int LastTextRow = 0;               // last row that received a line at the last full redraw
};

// A slot's file while it is kept open for the rest of a command.
struct KeptFile {
  int Handle = -1;           // -1 when nothing is kept open
  std::string Name;          // the name it was opened by
  uint64_t CloseAllMark = 0; // the close-all count at the open: a later close-all closed it
  int64_t Length = 0;        // its length, measured at the open
  int64_t Position = 0;      // 0-based position the file stands at, -1 unknown
};

using LineRow = LazyLines; // the display lines of one slot: its capacity and SpareLines more

// Display lines a table can hold: indexes 0 to LineCapacity(lines) - 1.
inline int LineCapacity(const LineRow& lines) { return lines.size() - SpareLines; }

struct TextState {
  std::array<FileSlot, SlotCount> slot;   // 0 TOP, 1 BOTTOM, 2 ListSlot
  std::array<PaneState, SlotCount> pane = {
      PaneState{.PaneTop = layout::TopPaneTop, .PaneBottom = layout::DesignTopPaneBottom,
                .ThumbRow = layout::TopPaneTop, .LastTextRow = layout::TopPaneTop},
      PaneState{.PaneTop = layout::DesignBottomPaneTop, .PaneBottom = layout::DesignBottomPaneBottom,
                .ThumbRow = layout::DesignBottomPaneTop, .LastTextRow = layout::DesignBottomPaneTop},
      PaneState{}};                       // slot 2's rectangle is set by whoever borrows it
  // The display lines of each slot. TOP's and BOTTOM's tables follow the
  // chunk size; the ListSlot's holds a list of at most BaseLineCapacity entries.
  std::array<LineRow, SlotCount> LineTable{LineRow(BaseLineCapacity + SpareLines), LineRow(BaseLineCapacity + SpareLines),
                                           LineRow(BaseLineCapacity + SpareLines)};
  std::vector<std::string> ListNames;     // full names of the entries listed in slot 2, by line index
  std::string ChunkBuffer;                // a chunk on its way into the line table; empty between moves
  int ChunkSize = BaseChunkSize;          // bytes read per chunk, and the block size of the window moves (ChunkSizeFor the screen)
  int LineWidth = MaxLineLength;          // bytes in one display line: the screen's width less the scroll bar
  bool EndSeen = false;                   // a chunk read reached the end of its file
  bool PositioningActive = false;         // GoToOffset is bringing an offset into view
  int64_t ChunkReads = 0;                 // chunk reads since start (for measurements)
  bool KeepFilesOpen = false;             // a command runs: a slot's file stays open until it ends
  std::array<KeptFile, SlotCount> Kept{}; // the file each slot keeps open during the command
  bool HexView = false;                   // X: TOP and BOTTOM are cut into rows of 16 bytes shown in hex
};

} // namespace dv
