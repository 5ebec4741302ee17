// The hex view (X): TOP and BOTTOM cut into rows of 16 bytes, each row shown
// as its offset, its bytes in hex and their glyphs. The cursor stays a line
// and a column of the held text, so offsets, Goto, Find, C and the history
// work unchanged; only the drawing and the clicks differ.
#pragma once

#include "text/hexrow.h"

namespace dv {

// True when slot's lines are hex rows: the view is on and slot is TOP or BOTTOM.
bool HexRowsOf(int slot);

// The layout of slot's rows in its pane.
hexrow::Layout HexLayoutOf(int slot);

// Writes held line i of slot s as a hex row on a row of its pane, the rest
// of the row blank; cursorByte (-1 for none) is drawn in the cursor
// byte's colour in both columns, with the marker's blink when blink is set.
// An index past the held lines leaves the row blank.
void WriteHexRow(int s, int row, int i, int attr, int cursorByte, bool blink);

// The screen column of the hex digits of the byte a cursor column of slot
// s's pane stands for.
int HexScreenColumn(int s, int column);
// The cursor column a click on a screen column of slot s's pane means.
int HexClickColumn(int s, int column);

// X: the hex view on or off; both files are cut anew, their cursors on the
// same bytes.
void ToggleHexView();

} // namespace dv
