// What every fuzz target shares: a check that stops the run with a message
// (libFuzzer keeps the input that led to it), and a reader that takes the
// fuzzer's bytes as numbers and pieces.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace dv::fuzz {

[[noreturn]] inline void Fail(const char* what, const std::string& detail = {}) {
  std::fprintf(stderr, "FINDING: %s%s%s\n", what, detail.empty() ? "" : ": ", detail.c_str());
  std::abort();
}

// FUZZ_CHECK(condition) and FUZZ_CHECK_MSG(condition, text): the text is
// built only when the check fails.
#define FUZZ_CHECK(cond)                      \
  do {                                        \
    if (!(cond)) ::dv::fuzz::Fail(#cond);     \
  } while (0)
#define FUZZ_CHECK_MSG(cond, detail)                \
  do {                                              \
    if (!(cond)) ::dv::fuzz::Fail(#cond, (detail)); \
  } while (0)

class Bytes {
 public:
  Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool Empty() const { return at_ >= size_; }
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  // lo..hi from one or two bytes.
  int Int(int lo, int hi) {
    const unsigned span = static_cast<unsigned>(hi - lo) + 1;
    unsigned v = Byte();
    if (span > 256) v = v << 8 | Byte();
    return lo + static_cast<int>(v % span);
  }
  uint64_t U64() {
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v = v << 8 | Byte();
    return v;
  }
  // Up to the next separator byte (not included), or the rest.
  std::string_view Piece(uint8_t separator) {
    const size_t start = at_;
    while (at_ < size_ && data_[at_] != separator) ++at_;
    std::string_view piece(reinterpret_cast<const char*>(data_ + start), at_ - start);
    if (at_ < size_) ++at_;
    return piece;
  }
  std::string_view Rest() {
    std::string_view rest(reinterpret_cast<const char*>(data_ + at_), size_ - at_);
    at_ = size_;
    return rest;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

// Bytes as hex, for a finding's message.
inline std::string Hex(std::string_view bytes) {
  std::string s;
  for (unsigned char b : bytes) {
    s += "0123456789abcdef"[b >> 4];
    s += "0123456789abcdef"[b & 15];
  }
  return s;
}

} // namespace dv::fuzz
