// Code page 437 glyphs for the terminal: UTF-8, or ASCII and the DEC
// line-drawing set where the terminal takes no UTF-8. Pure functions.
#pragma once

#include <cstdint>
#include <string>

namespace dv::plat {

// The Unicode character that shows a code page 437 byte (0x00 is a blank).
uint32_t Cp437CodePoint(uint8_t ch);
// The same as UTF-8, one to three bytes.
std::string Cp437Utf8(uint8_t ch);
// Any Unicode character as UTF-8, one to four bytes.
void AppendUtf8(std::string& s, uint32_t codePoint);
// How a byte is shown where the terminal takes no UTF-8: one ASCII
// character, meant for the DEC line-drawing set when lineDrawing.
struct FallbackGlyph {
  char ch;
  bool lineDrawing;
};
FallbackGlyph Cp437Fallback(uint8_t ch);

} // namespace dv::plat
