// Panes: drawing a slot's lines in its rectangle and moving its cursor by
// one navigation key (PaneStep), both files' markers, and mouse placement.
#pragma once

#include "platform/keycodes.h"

namespace dv {

namespace pane {
// Keys PaneStep acts on: the scan codes of the cursor keys, positive.
constexpr int Up = -key::Up, Down = -key::Down, PgUp = -key::PgUp, PgDn = -key::PgDn, Left = -key::Left,
              Right = -key::Right, Home = -key::Home, End = -key::End;
// Modes: Redraw draws the pane anew; Marker (3 or more) blinks the character
// under the cursor; any other value is Normal.
constexpr int Redraw = 0, Normal = 1, Marker = 8;
// Column-rule steps that are not distances.
constexpr int ColumnEnd = -200, ColumnHome = -300;
// Shape of the pane's text cursor.
constexpr int CursorFirstScanLine = 1, CursorLastScanLine = 10;
constexpr unsigned char MarkerBlock = 0xDB; // stands in for a blank, NUL or 0xFF under the marker
constexpr int MaxClickSteps = 26;           // line moves a click may cause
} // namespace pane

// Draws slot s's pane as mode asks and moves its cursor by key; returns
// CursorLine. Moves the held text through the file when the cursor nears
// either end of it.
int PaneStep(int s, int key, int mode);
// The same in the current PaneMode.
int PaneStep(int s, int key);

// Blinks the marker of slot s (the character under its cursor).
void ShowMarker(int s);
// The user's marker key: blinks the ACTIVE file's marker; in the split view
// then makes the other file ACTIVE and blinks its marker too.
void ShowBothMarkers();

// Writes line i of slot s on a row of its pane, the rest of the row blank;
// an index past the held lines leaves the row blank.
void WritePaneRow(int s, int row, int i, int attr);

// Moves slot s's cursor to a clicked cell of its pane.
void MoveCursorTo(int s, int row, int column);

// The column rule for slot s's pane: d = 0 takes the wanted column,
// ColumnEnd / ColumnHome go to the end / start of a line of length n (1 when
// empty), any other d moves by that distance. Returns CursorColumn.
int ColumnRule(int s, int d, int n);

} // namespace dv
