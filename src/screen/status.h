// The main screen's frame: row 1, the status rows, the scroll bars, and the
// switch between the split and the full view.
#pragma once

namespace dv {

// Row 1, column 80 and, in the split view, the two status rows.
void DrawFrame();

// The status fields of both files (offset, character code, name highlight)
// and both scroll-bar thumbs; the ACTIVE file is the same afterwards.
void StatusRefresh();

// Applies the layout FullView now asks for (callers invert FullView first).
void SwitchView();

} // namespace dv
