// The status rows and thumbs, the split and the full view, and the commands
// that act on them.
#pragma once

namespace dv {

// The status fields of both files (offset, character code, name highlight)
// and both scroll-bar thumbs; the ACTIVE file is the same afterwards.
void StatusRefresh();

// Applies the layout FullView now asks for (callers invert FullView first).
void SwitchView();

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
