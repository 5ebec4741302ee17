// The hex view's row layout: every byte's hex digits and glyph lie inside the
// row and map back to that byte, a click anywhere names a byte of the row,
// the row fits the pane, and the cells read back as the offset in hex, the
// bytes in hex and the bytes themselves.
#include <cstdio>
#include <string>

#include "fuzz_support.h"
#include "text/hexrow.h"

namespace hr = dv::hexrow;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  dv::fuzz::Bytes in(data, size);
  const int64_t length = static_cast<int64_t>(in.U64() & 0x7FFFFFFFFFFFFFFFull);
  const int paneWidth = in.Int(79, 299);
  const std::string bytes(in.Rest().substr(0, hr::BytesPerRow));
  const int64_t offset = length == 0 ? 0 : (length - 1) / hr::BytesPerRow * hr::BytesPerRow;

  const hr::Layout l = hr::RowLayout(length, paneWidth);
  FUZZ_CHECK_MSG(l.width <= paneWidth, "a row wider than its pane: " + std::to_string(l.width));
  for (int k = 0; k < hr::BytesPerRow; ++k) {
    const int h = hr::HexCell(l, k), gl = hr::GlyphCell(l, k);
    FUZZ_CHECK(h >= l.offsetDigits && h + 1 < l.glyphStart && gl >= l.glyphStart && gl < l.width);
    FUZZ_CHECK(hr::ByteAtCell(l, h) == k && hr::ByteAtCell(l, h + 1) == k && hr::ByteAtCell(l, gl) == k);
    FUZZ_CHECK(hr::ClickedByte(l, h) == k && hr::ClickedByte(l, gl) == k);
  }
  for (int cell = -2; cell < l.width + 4; ++cell) {
    const int k = hr::ClickedByte(l, cell);
    FUZZ_CHECK_MSG(k >= 0 && k < hr::BytesPerRow, "a click names no byte, at cell " + std::to_string(cell));
  }

  const std::string cells = hr::RowCells(l, offset, bytes);
  FUZZ_CHECK(static_cast<int>(cells.size()) == l.width);
  char want[32];
  std::snprintf(want, sizeof want, "%0*llX", l.offsetDigits, static_cast<unsigned long long>(offset));
  FUZZ_CHECK_MSG(cells.substr(0, static_cast<size_t>(l.offsetDigits)) == want, "the offset column reads " + cells.substr(0, 20));
  for (size_t k = 0; k < bytes.size(); ++k) {
    char pair[3];
    std::snprintf(pair, sizeof pair, "%02X", static_cast<unsigned char>(bytes[k]));
    const int h = hr::HexCell(l, static_cast<int>(k));
    FUZZ_CHECK_MSG(cells.substr(static_cast<size_t>(h), 2) == pair, "byte " + std::to_string(k) + "'s hex digits");
    FUZZ_CHECK(cells[static_cast<size_t>(hr::GlyphCell(l, static_cast<int>(k)))] == bytes[k]);
  }
  return 0;
}
