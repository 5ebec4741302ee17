// The number reader: typed digits to a value; what a non-digit counts is part of
// the reading, not an error.
#include "base/number.h"

#include <limits>

namespace dv {

int64_t ParseNumber(std::string& text) {
  if (text.size() > static_cast<size_t>(NumberDigits)) text.resize(NumberDigits);
  return ReadNumber(text);
}

int64_t ReadNumber(std::string_view text) {
  if (text.empty()) return -1;
  constexpr int64_t Largest = std::numeric_limits<int64_t>::max();
  constexpr int64_t PastRange = -1; // a place value beyond the 64-bit range
  int64_t value = 0;
  int64_t place = 1;
  for (auto it = text.rbegin(); it != text.rend(); ++it) {
    const int64_t weight = static_cast<unsigned char>(*it) ^ 0x30;
    if (weight != 0) {
      if (place == PastRange || place > Largest / weight || value > Largest - weight * place) return Largest;
      value += weight * place;
    }
    place = place == PastRange || place > Largest / 10 ? PastRange : place * 10;
  }
  return value;
}

} // namespace dv
