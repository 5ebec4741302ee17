// Display-line bytes to the cells of the UTF-8 view.
#include "base/utf8cells.h"

#include "base/charwidth.h"

namespace dv {

namespace {

bool Continues(uint8_t b) { return (b & 0xC0) == 0x80; }

// The length of the valid sequence at bytes[i] and its character; 0 when
// none starts there (a lead byte that cannot start one, a continuation byte
// missing or cut off by the end, an overlong form, a surrogate, past U+10FFFF).
int Sequence(std::string_view bytes, size_t i, uint32_t& cp) {
  const auto at = [&](size_t k) { return static_cast<uint8_t>(bytes[k]); };
  const uint8_t b = at(i);
  int n = 0;
  uint32_t min = 0;
  if (b >= 0xC2 && b <= 0xDF) {
    n = 2, min = 0x80, cp = b & 0x1Fu;
  } else if (b >= 0xE0 && b <= 0xEF) {
    n = 3, min = 0x800, cp = b & 0x0Fu;
  } else if (b >= 0xF0 && b <= 0xF4) {
    n = 4, min = 0x10000, cp = b & 0x07u;
  } else {
    return 0;
  }
  if (i + static_cast<size_t>(n) > bytes.size()) return 0;
  for (int k = 1; k < n; ++k) {
    if (!Continues(at(i + static_cast<size_t>(k)))) return 0;
    cp = (cp << 6) | (at(i + static_cast<size_t>(k)) & 0x3Fu);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

} // namespace

void Utf8Cells(std::string_view bytes, uint8_t attr, plat::Cell* out) {
  for (size_t i = 0; i < bytes.size(); ++i) out[i] = plat::Cell{static_cast<uint8_t>(bytes[i]), attr};
  size_t i = 0;
  while (i < bytes.size()) {
    uint32_t cp = 0;
    const int n = static_cast<uint8_t>(bytes[i]) < 0x80 ? 0 : Sequence(bytes, i, cp);
    const int cells = n > 0 ? CharCells(cp) : 0;
    if (cells == 0 || (cells == 2 && n < 3)) { // a wide character needs three bytes or more
      ++i;
      continue;
    }
    out[i].cp = cp;
    if (cells == 2) {
      out[i].half = plat::Half::Left;
      out[i + 1].half = plat::Half::Right;
      out[i + 1].cp = cp;
    }
    for (int k = cells; k < n; ++k) out[i + static_cast<size_t>(k)].cp = Utf8Placeholder;
    i += static_cast<size_t>(n);
  }
}

} // namespace dv
