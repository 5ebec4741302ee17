// The main screen's frame: row 1, the scroll-bar tracks and the status rows.
#pragma once

namespace dv {

// Row 1, column 80 and, in the split view, the two status rows.
void DrawFrame();
// The scroll-bar tracks of column 80, rows 2 to 24, in attr.
void PutScrollTracks(int attr);

// Writes "ON " or "OFF" on row 1 at column in FrameAttr.
void ShowOnOff(bool flag, int column);
// Rewrites the four option labels with the options' states.
void ShowAllOnOff();

// " <File><Options>" on row 1 in FrameAttr, and its brackets repainted as hints.
void WriteMenuBar();
void RepaintMenuBrackets();

} // namespace dv
