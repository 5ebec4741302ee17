// The UTF-8 view (U): pane text shown as the characters its UTF-8 bytes
// encode, one cell per byte still, so that columns and offsets stay.
#pragma once

#include <cstddef>
#include <string_view>

namespace dv {

// Writes a display line at the text cursor in attr: its bytes' glyphs, or
// with the view on its cells as base/utf8cells.h makes them.
void PutPaneText(std::string_view line, int attr);
// Writes the cell of byte at of a display line drawn from column left of a
// row, as ch in attr; with the view on a character keeps its cell, and both
// halves of a wide one take attr.
void PutPaneCell(int row, int left, std::string_view line, size_t at, unsigned char ch, int attr);
// Redraws the characters of slot s's pane in the view as it now is, each
// cell keeping its attribute (the cursor's line, the marker, the marks).
void RefreshPaneCharacters(int s);

// U: the view on or off, both panes (the full view's one) redrawn.
void ToggleUtf8View();

} // namespace dv
