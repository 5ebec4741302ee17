// Random file contents for tests and benchmarks: bytes of any value, and
// lines of words of random letters.
#pragma once

#include <cstddef>
#include <random>
#include <string>

namespace dv::test {

inline std::string RandomBinary(std::mt19937& rng, size_t n) {
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(rng() & 0xFF);
  return s;
}

// Words of 2 to 9 letters, one in eight followed by a line end.
inline std::string RandomText(std::mt19937& rng, size_t n) {
  std::string s;
  while (s.size() < n) {
    for (size_t k = 2 + rng() % 8; k > 0; --k) s += static_cast<char>('a' + rng() % 26);
    s += rng() % 8 == 0 ? '\n' : ' ';
  }
  s.resize(n);
  return s;
}

} // namespace dv::test
