// The UTF-8 view's cells against a decoder of our own: every cell keeps its
// byte; a cell that shows a character starts a well-formed sequence of it
// (no overlong form, no surrogate, nothing past U+10FFFF, no C0, DEL or C1)
// whose other cells hold the placeholder, or the right half of a wide
// character; any other cell shows its byte's glyph. A prefix of the bytes
// shows every sequence that lies wholly inside it as the whole line does.
#include <string>
#include <vector>

#include "base/utf8cells.h"
#include "fuzz_support.h"

namespace {

using dv::plat::Cell;
using dv::plat::Half;

// The sequence at s[i]: its length and code point, or 0 when it is not well formed.
int Decode(std::string_view s, size_t i, uint32_t& cp) {
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned c = b(i);
  int n = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xC2 && c <= 0xDF ? 2 : 0;
  if (n == 0 || i + static_cast<size_t>(n) > s.size()) return 0;
  cp = c & (n == 2 ? 0x1F : n == 3 ? 0x0F : 0x07);
  for (int k = 1; k < n; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return 0;
    cp = cp << 6 | (b(i + k) & 0x3F);
  }
  if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF))) return 0;
  if (cp >= 0xD800 && cp <= 0xDFFF) return 0;
  return n;
}

void Check(std::string_view bytes, const std::vector<Cell>& cells) {
  size_t i = 0;
  while (i < bytes.size()) {
    const Cell& c = cells[i];
    FUZZ_CHECK_MSG(c.ch == static_cast<unsigned char>(bytes[i]), "a cell lost its byte at " + std::to_string(i));
    if (c.cp == 0) {
      FUZZ_CHECK(c.half == Half::None);
      ++i;
      continue;
    }
    uint32_t cp = 0;
    const int n = Decode(bytes, i, cp);
    FUZZ_CHECK_MSG(n > 0 && cp == c.cp, "a character where no sequence of it starts, at " + std::to_string(i));
    FUZZ_CHECK_MSG(cp >= 0xA0, "a control shown as a character");
    FUZZ_CHECK(c.half != Half::Right);
    int k = 1;
    if (c.half == Half::Left) {
      FUZZ_CHECK_MSG(n >= 3 && cells[i + 1].cp == cp && cells[i + 1].half == Half::Right, "a wide character without its right half");
      k = 2;
    }
    for (; k < n; ++k) {
      FUZZ_CHECK_MSG(cells[i + k].cp == dv::Utf8Placeholder && cells[i + k].half == Half::None, "a sequence's byte without the placeholder");
      FUZZ_CHECK(cells[i + k].ch == static_cast<unsigned char>(bytes[i + k]));
    }
    i += static_cast<size_t>(n);
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  dv::fuzz::Bytes in(data, size);
  const size_t cut = in.Byte();
  const std::string bytes(in.Rest().substr(0, 400));
  std::vector<Cell> whole(bytes.size());
  dv::Utf8Cells(bytes, 0x17, whole.data());
  Check(bytes, whole);
  const std::string_view prefix = std::string_view(bytes).substr(0, std::min(cut, bytes.size()));
  std::vector<Cell> part(prefix.size());
  dv::Utf8Cells(prefix, 0x17, part.data());
  Check(prefix, part);
  // A sequence wholly inside the prefix shows as in the whole line.
  for (size_t i = 0; i < prefix.size();) {
    uint32_t cp = 0;
    const int n = whole[i].cp != 0 ? Decode(bytes, i, cp) : 1;
    if (i + static_cast<size_t>(n) > prefix.size()) break;
    for (int k = 0; k < n; ++k) {
      FUZZ_CHECK_MSG(part[i + k] == whole[i + k], "a cut line shows a whole sequence otherwise, at " + std::to_string(i));
    }
    i += static_cast<size_t>(n);
  }
  return 0;
}
