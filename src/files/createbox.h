// The file dialog's create confirmation: "Create the file:" or "Overwrite".
#pragma once

#include <string>
#include <string_view>

namespace dv {

// Asks whether the file named text (as typed) is to be created, or, when
// exists, emptied; title is the box's title (" SAVE SETUP " ...). Returns
// the answer: 'Y' or 'y', 'N' or 'n', or Esc. The rows under the box come
// back afterwards.
int AskToCreate(const std::string& text, bool exists, std::string_view title);

} // namespace dv
