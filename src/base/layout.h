// Where the main screen puts things: the panes of the split and the full
// view, the status rows, the scroll-bar column and the texts of row 1.
#pragma once

#include <string_view>

namespace dv::layout {

// The surface drawn on: the main screen (the console's size, as
// ApplyScreenSize took it), or the 80 x 25 plane while a box or window is up.
int Rows();
int Cols();

// Split view: TOP on rows 2 to TopPaneBottom(), its status on the row under
// it; BOTTOM's status on the next row and its text from BottomPaneTop() to
// the last row. The panes share the rows; TOP gets the odd one. At 80 x 25:
// TOP 2-12, statuses 13 and 14, BOTTOM 15-25.
constexpr int TopPaneTop = 2;
inline int TopPaneBottom() { return 1 + (Rows() - 2) / 2; }
inline int BottomPaneTop() { return TopPaneBottom() + 3; }
inline int BottomPaneBottom() { return Rows(); }
// Full view: one pane under row 1.
constexpr int FullPaneTop = 2;
inline int FullPaneBottom() { return Rows(); }
// The rows of the panes at 80 x 25.
constexpr int DesignTopPaneBottom = 12, DesignBottomPaneTop = 15, DesignBottomPaneBottom = 25;
// Lines a page moves (and the window keeps) in a pane: one less than it has rows.
inline int KeepLines(int paneTop, int paneBottom) { return paneBottom - paneTop; }

// The status row of a file in the split view: TOP's, then BOTTOM's (13 and 14 at 80 x 25).
inline int StatusRow(int slot) { return TopPaneBottom() + 1 + slot; }
constexpr int StatusNameColumn = 2;

inline int ScrollBarColumn() { return Cols(); } // the last column
constexpr unsigned char TrackChar = 0xB2;   // the scroll bar's track; the thumb is a blank
constexpr unsigned char ArrowUpChar = 0x18;
constexpr unsigned char ArrowDownChar = 0x19;

// Row 1: the menu titles, the <Compare> button, the option labels, the help hint.
constexpr std::string_view MenuBarText = " <File><Options>";
constexpr int MenuBarRow = 1;
constexpr int MenuBarCells = 16;  // the menu titles fill cells 1-16 of row 1
constexpr int FileTitleFirst = 2, FileTitleLast = 7;        // "<File>"
constexpr int OptionsTitleFirst = 8, OptionsTitleLast = 16; // "<Options>"
constexpr int WhitespaceColumn = 35;
constexpr int StripHighColumn = 47;
constexpr int IgnoreCaseColumn = 56;
constexpr int SkipOnColumn = 65;

} // namespace dv::layout
