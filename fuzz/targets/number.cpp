// ParseNumber against a model: the first 18 characters, from the last to the
// first, (code XOR 0x30) times 10 to the power of the place, summed in
// 128 bits; -1 for an empty text, INT64_MAX for a sum beyond 64 bits.
#include <limits>
#include <string>

#include "fuzz_support.h"
#include "base/number.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::string text = input;
  const int64_t got = dv::ParseNumber(text);

  const std::string cut = input.substr(0, dv::NumberDigits);
  FUZZ_CHECK_MSG(text == cut, "the text was not cut to its first 18 characters");
  int64_t want = -1;
  if (!cut.empty()) {
    __int128 sum = 0, place = 1;
    for (auto it = cut.rbegin(); it != cut.rend(); ++it, place *= 10) {
      sum += static_cast<__int128>(static_cast<unsigned char>(*it) ^ 0x30) * place;
    }
    constexpr int64_t Largest = std::numeric_limits<int64_t>::max();
    want = sum > Largest ? Largest : static_cast<int64_t>(sum);
  }
  FUZZ_CHECK_MSG(got == want, dv::fuzz::Hex(input) + " reads " + std::to_string(got) + ", want " + std::to_string(want));
  return 0;
}
