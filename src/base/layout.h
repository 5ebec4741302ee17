// Where the main screen puts things: the panes of the split and the full
// view, the status rows, the scroll-bar column and the texts of row 1.
#pragma once

#include <string_view>

namespace dv::layout {

// Split view: TOP on rows 2-12, its status on row 13; BOTTOM's status on row
// 14 and its text on rows 15-25.
constexpr int TopPaneTop = 2;
constexpr int TopPaneBottom = 12;
constexpr int BottomPaneTop = 15;
constexpr int BottomPaneBottom = 25;
// Full view: one pane under row 1.
constexpr int FullPaneTop = 2;
constexpr int FullPaneBottom = 25;
// Lines a page moves (and the window keeps) in each view.
constexpr int SplitKeepLines = 10;
constexpr int FullKeepLines = 23;

// The status row of a file in the split view: 13 TOP, 14 BOTTOM.
constexpr int StatusRow(int slot) { return 13 + slot; }
constexpr int StatusNameColumn = 2;

constexpr int ScrollBarColumn = 80;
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
