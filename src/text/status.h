// The status rows and thumbs, the split and the full view, and the commands
// that act on them.
#pragma once

#include <cstdint>
#include <string>

namespace dv {

// The status fields of both files (offset, character code, name highlight)
// and both scroll-bar thumbs; the ACTIVE file is the same afterwards, unless
// its slot was emptied and the other holds a file: that one becomes ACTIVE.
void StatusRefresh();

// The text of columns 17 to 39 of a status row: the offset from column 17 in
// as many digits as it has (a 64-bit offset has up to 19), then "ASCII " and
// the character code at column 28 while the offset ends before column 27,
// otherwise one blank after the offset; where "ASCII " and the code no
// longer fit before column 40 the code stands alone. Always the whole width,
// so that no digit of a longer offset is left behind.
std::string StatusFields(int64_t offset, int code);

// A file without bytes (an empty slot or an empty file): its status row
// shows only the frame (and its name) and its thumb is back on the top row.
void ClearStatus(int slot);

// Applies the layout FullView now asks for (callers invert FullView first).
void SwitchView();
// Takes the console's size when it differs from the main screen's: the
// panes, the lines and the whole screen are laid out and drawn anew, each
// file's cursor on the byte it was on. False when the size is the same.
bool ApplyScreenSize();
// The panes' rows and columns for the view in force (g.screen.FullView) and the screen's size.
void SetPaneGeometry();

// V: the other view.
void ToggleView();
// F in the split view: both full names on the status rows until a key or click.
void ShowFullNames();
// Enter and Tab: in the split view the other file becomes ACTIVE; in the full
// view it is also shown, at its own cursor.
void SwitchActiveFile();

// Switches the colour scheme and redraws the main screen in it.
void ToggleColourScheme();

} // namespace dv
