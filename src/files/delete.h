// deLete file from the File menu.
#pragma once

namespace dv {

// Asks "Delete the file:" for the ACTIVE file; Y deletes it and empties its
// slot, N or Esc leave everything as it was.
void DeleteActiveFile();

} // namespace dv
