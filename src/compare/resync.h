// Finding where two files agree again after a difference: the nearest pair
// of places, one in each file, from which a run of bytes is the same in both.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace dv {

constexpr int64_t ResyncWindow = 65536; // the farthest distance looked at in each file (64 KiB)
constexpr int ResyncRun = 32;           // bytes that must agree from the place found

// Distances from the two start positions; the bytes at the starts
// themselves are distance 0.
struct ResyncPoint {
  bool found = false;
  int64_t top = 0;    // distance in TOP
  int64_t bottom = 0; // distance in BOTTOM
};

// The pair (i, j), 0 <= i, j <= window, with the smallest i + j (then the
// smallest |i - j|, then the smaller i) such that top[i, i + run) equals bottom[j, j + run); the
// run must lie inside the bytes given. Time is proportional to the bytes
// given (rolling hashes over both, each hit verified byte by byte), memory to
// window. Bytes from window + run on are not looked at.
ResyncPoint FindResync(std::string_view top, std::string_view bottom, int64_t window = ResyncWindow,
                       int run = ResyncRun);

// Reads up to count bytes from the 0-based position into buffer and returns
// how many came (short only at the end of the file, -1 for a failure).
using ResyncReader = std::function<int64_t(int64_t position, char* buffer, int64_t count)>;

// The same from two 0-based start positions in two files, each read once for
// window + run bytes; a failed read finds nothing and sets failed.
ResyncPoint FindResync(const ResyncReader& top, int64_t topStart, const ResyncReader& bottom, int64_t bottomStart,
                       bool* failed = nullptr);

} // namespace dv
