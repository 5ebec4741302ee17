// The realignment search written the plain way, for small inputs: every pair
// of distances tried in the order the search must prefer them.
#pragma once

#include <cstdint>
#include <string_view>

#include "compare/resync.h"

namespace dv::test {

// Every pair in order of sum, then of gap, then of TOP distance.
inline ResyncPoint BruteForceResync(std::string_view top, std::string_view bottom, int64_t window, int run) {
  const auto ntop = static_cast<int64_t>(top.size()), nbottom = static_cast<int64_t>(bottom.size());
  for (int64_t sum = 0; sum <= 2 * window; ++sum) {
    for (int64_t gap = sum % 2; gap <= sum; gap += 2) {
      for (const int64_t i : {(sum - gap) / 2, (sum + gap) / 2}) {
        const int64_t j = sum - i;
        if (i > window || j > window || i + run > ntop || j + run > nbottom) continue;
        if (top.substr(static_cast<size_t>(i), static_cast<size_t>(run)) ==
            bottom.substr(static_cast<size_t>(j), static_cast<size_t>(run))) {
          return {true, i, j};
        }
      }
    }
  }
  return {};
}

} // namespace dv::test
