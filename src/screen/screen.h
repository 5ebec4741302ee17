// Screen primitives: text at the cursor, the cursor, boxes, saved rows, key
// hints and the colour scheme. Everything the program draws goes through here.
#pragma once

#include <string_view>

#include "platform/console.h"

namespace dv {

// Writes text at the text cursor in one attribute; the cursor does not move.
// Text runs on from the last column to column 1 of the next row; past the last row it is dropped.
// Rows and columns are those of the surface: the screen, or the plane while a box is up.
void PutText(std::string_view text, int attr);
// Moves the text cursor, keeping its visibility and shape.
void SetCursor(int row, int col);
void SetCursor(int row, int col, bool visible);
void SetCursor(int row, int col, bool visible, int firstLine, int lastLine);
int CursorRow();
int CursorCol();
// Hides the text cursor where it stands.
void HideTextCursor();
// Writes text at (row, col) with the text cursor hidden there.
void WriteAt(int row, int col, std::string_view text, int attr);
// Writes one cell at (row, col).
void PutCell(int row, int col, unsigned char ch, int attr);
// Writes n cells from (row, col) on, as they are (a Unicode character kept).
void PutCells(int row, int col, const plat::Cell* cells, int n);
// Writes count copies of ch from (row, col) on.
void PutRun(int row, int col, unsigned char ch, int count, int attr);
// Writes blanks over the whole surface in attr.
void ClearScreen(int attr);
// Moves the rectangle rows top..bottom, columns left..right by one row (see Console::MoveRect).
void MoveRows(int top, int bottom, int left, int right, bool up);

// A single-line box from (top, left) to (bottom, right), interior cleared.
void DrawBorder(int top, int left, int bottom, int right, int attr);

// Saves rows first..last (two levels deep) and restores them.
// Returns false when both save buffers are in use.
bool SaveRows(int first, int last);
void RestoreRows(int first, int last);

// HighlightCells: repaints key hints in HintAttr inside rows first..last and the
// 0-based cells firstCell..lastCell. mode 0: angle brackets; -1: also "?", "@"
// and capitals; -2: whole "<...>" groups.
void HighlightCells(int firstRow, int firstCell, int lastRow, int lastCell, int mode);

// Loads the colour or black-and-white attributes into the scheme.
void LoadColourScheme(bool blackAndWhite);

// The speaker, obeying nothing: callers apply the sound setting.
void Beep(int frequency, int ticks);
// The Options menu's sound switch: the difference beep obeys it.
void ToggleSound();

} // namespace dv
