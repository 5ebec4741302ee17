// GotoByte: the dialog that takes a byte offset of the ACTIVE file and
// shows the file there.
#pragma once

namespace dv {

// F8 and Gotobyte in the Goto menu. Ctrl-F switches the ACTIVE file in the
// split view; an offset outside 1 to the file's length is refused with a box
// that names the length; Esc leaves without moving.
void GotoByte();

} // namespace dv
