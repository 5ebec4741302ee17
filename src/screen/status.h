// The main screen's frame: row 1, the status rows, the scroll bars, and the
// switch between the split and the full view.
#pragma once

namespace dv {

// Row 1, column 80 and, in the split view, the two status rows.
void DrawFrame();

} // namespace dv
