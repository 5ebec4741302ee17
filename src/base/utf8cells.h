// The UTF-8 view of a display line: one cell per byte, a character shown in
// the cell of its first byte. Pure.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/console.h"

namespace dv {

// Shown in the cells of a character's bytes after the first (and after the
// second of a wide one): a small raised mark, narrow on every terminal.
constexpr uint32_t Utf8Placeholder = 0x02D1;

// The cells of a display line's bytes, bytes.size() of them, in attr: a
// valid UTF-8 sequence of a character of one cell shows it in the cell of
// its first byte and Utf8Placeholder in the others; a wide character takes
// the cells of its first two bytes (Half Left and Right). Every other byte
// (ASCII, an invalid, overlong or surrogate sequence, a control, a character
// CharCells gives no width, a sequence cut by the end of bytes) is its code
// page 437 glyph (cp 0).
void Utf8Cells(std::string_view bytes, uint8_t attr, plat::Cell* out);

} // namespace dv
