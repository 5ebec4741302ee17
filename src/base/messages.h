// MessageCatalogue: the numbered fixed texts that boxes, help pages and
// dialogs are filled from.
#pragma once

#include <span>
#include <string_view>

namespace dv {

struct Message {
  int number;            // 1 to 255, unique
  std::string_view text; // 0 to 80 code page 437 bytes
};

// The text of message number, or the empty text when the catalogue has no
// such message; numbers above 255 are read as 255.
std::string_view GetMessage(int number);

// Every record of the catalogue, in ascending number order.
std::span<const Message> MessageCatalogue();

// The third line of the unanticipated-error message (number 32): whom to
// report an error to, chosen when the program is configured; at most 38 bytes.
std::string_view SupportContactLine();

} // namespace dv
