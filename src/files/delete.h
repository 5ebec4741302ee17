// deLete file from the File menu.
#pragma once

namespace dv {

// Asks "Delete the file:" for the ACTIVE file; Y deletes it and empties its
// slot, N or Esc leave everything as it was. Without a loaded file in the
// ACTIVE slot nothing is asked and nothing happens.
void DeleteActiveFile();

} // namespace dv
