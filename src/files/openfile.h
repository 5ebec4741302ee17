// Open file from the File menu.
#pragma once

namespace dv {

// Opens the ACTIVE file's slot through the file dialog and shows the file
// from its start; then, while a slot is still empty and the user did not
// abandon a dialog, the dialog asks for that one too. The view afterwards
// is the full view when only one file is loaded, the split view with both.
void OpenFileCommand();

} // namespace dv
