// The cell widths of Unicode characters: ranges generated from the Unicode
// data by scripts/gen-charwidth.
#include "base/charwidth.h"

#include <algorithm>
#include <iterator>

namespace dv {

namespace {

struct WidthRange {
  uint32_t first, last;
  int cells;
};

constexpr WidthRange Widths[] = {
#include "base/charwidth_table.inc"
};

} // namespace

int CharCells(uint32_t codePoint) {
  const auto* at = std::upper_bound(std::begin(Widths), std::end(Widths), codePoint,
                                    [](uint32_t cp, const WidthRange& r) { return cp < r.first; });
  if (at == std::begin(Widths)) return 0;
  --at;
  return codePoint <= at->last ? at->cells : 0;
}

} // namespace dv
