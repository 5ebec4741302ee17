// The difference list (L): a window of the next differences from the two
// cursors, as repeated C would find them.
#pragma once

namespace dv {

// Opens the list: each difference the walk from the cursors stops at (with
// the options and skip rules in force) on a line of its own, with both
// offsets, both bytes and the bytes around them, and after the last one how
// the text ended. A page is found at the start and another whenever the
// highlight is moved past the last one found; Esc stops a long search (the
// list then says so and goes on searching when moved past its end again),
// Esc otherwise closes the window. Enter, or a click on a line, closes it
// and puts both cursors on that difference as C stops there (in the split
// view, recorded in the history). Needs both files; does nothing without.
void DifferenceList();

} // namespace dv
