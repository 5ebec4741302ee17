// The number reader shared by Goto byte, the character-code entry and the
// skip rules' counts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace dv {

// The most characters a number text is read with: enough for every offset of
// a file in the 64-bit range.
constexpr int NumberDigits = 18;

// Cuts text in place to its first NumberDigits characters and reads it: -1 for
// the empty text; otherwise, from the last character to the first with place
// values 1, 10, 100, ..., the sum of (character code XOR 0x30) times the place
// value, so a digit counts its value, ":" 10 and a blank 16. A sum beyond the
// 64-bit range (only texts of non-digits reach it) reads as INT64_MAX.
int64_t ParseNumber(std::string& text);
// The same reading of the whole text, however long, without the cut.
int64_t ReadNumber(std::string_view text);

// The keys a number field takes as digits.
inline bool IsDigit(int key) { return key >= '0' && key <= '9'; }

} // namespace dv
