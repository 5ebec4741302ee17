// Difference marks (D): every byte shown in a pane that differs from the
// byte at the same distance from the other file's cursor, or that has no
// such byte (before the other file's start, past its end), is drawn in
// DiffAttr.
#pragma once

namespace dv {

// Brings the marks on the screen up to date with both cursors, the views
// and the held text; called once the screen has settled after a command.
// Only the attributes of the shown panes' cells change (a marker keeps its
// blink); the work is bounded by the cells of the panes. With the marks off
// or without both files it draws nothing, after taking back marks it drew.
void ShowDifferenceMarks();

// D: the marks on or off; the next settled screen shows it.
void ToggleDifferenceMarks();

} // namespace dv
