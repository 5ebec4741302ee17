// The file dialog's two help pages.
#pragma once

namespace dv {

// Shows the first page, then the second, each until a key or a click; the
// rows under them come back afterwards. attr is the pages' colour.
void ShowFileDialogHelp(int attr);

} // namespace dv
