// Back in step (R): both cursors to the nearest place after them where the
// two files agree again, so that the next comparison goes on from there.
#pragma once

namespace dv {

// Looks for the nearest realignment from the two cursors (the cursor bytes
// themselves are distance 0: when 32 bytes agree from them, nothing moves)
// within 64 KiB forward in each file and puts each cursor on its first byte;
// a box says so when there is none. Needs both files; keeps the ACTIVE file
// and the view.
void BackInStep();

} // namespace dv
