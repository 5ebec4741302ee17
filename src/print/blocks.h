// The print block: its beginning and end marked in the ACTIVE file.
#pragma once

namespace dv {

// Ctrl-B and Ctrl-E: the block's first or last byte := the ACTIVE cursor's
// offset, and a box says so until a key or click.
void MarkBlockBegin();
void MarkBlockEnd();

} // namespace dv
