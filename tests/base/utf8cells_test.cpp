// The UTF-8 view's cells of a display line's bytes, and the width table.
#include "base/utf8cells.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/charwidth.h"

namespace dv {
namespace {

using plat::Cell;
using plat::Half;

// Expected cells, one letter per byte: '.' the byte's own glyph, 'c' a
// character of one cell, 'L' / 'R' the halves of a wide one, '-' a
// placeholder; cps lists the characters of the 'c' and 'L' cells in order.
struct Case {
  const char* name;
  std::string bytes;
  // Must be as long as bytes, one letter per byte: the three bytes of U+4E2D and an x give "LR-.",
  // two halves, a placeholder and the x itself.
  const char* cells;
  std::vector<uint32_t> cps;
};

// Turns cells back into the letters of Case::cells and collects their characters in cps. A right
// half counts as R only straight after the left half of the same character; otherwise it becomes
// '?', which no expected string contains, so a torn pair fails the test.
std::string Shape(const std::vector<Cell>& cells, std::vector<uint32_t>& cps) {
  std::string s;
  for (size_t i = 0; i < cells.size(); ++i) {
    const Cell& c = cells[i];
    // Has to come first: cp 0 marks a cell that shows its byte's own glyph, and the tests after it
    // assume a decoded character.
    if (c.cp == 0) s += '.';
    else if (c.half == Half::Left) s += 'L';
    else if (c.half == Half::Right) s += c.cp == cells[i - 1].cp && cells[i - 1].half == Half::Left ? 'R' : '?';
    else if (c.cp == Utf8Placeholder) s += '-';
    else s += 'c';
    // Takes a wide character from its left half alone, so it is listed once although both halves
    // carry its cp.
    if (c.cp != 0 && c.cp != Utf8Placeholder && c.half != Half::Right) cps.push_back(c.cp);
  }
  return s;
}

// Invalid bytes, and characters for which CharCells gives 0, keep their own glyphs. F0 82 82 AC
// would decode to U+20AC, which needs only three bytes, and F4 90 80 80 to U+110000, one past the
// last code point. A bad lead byte costs only itself: in E2 C3 A9 the last two bytes still read as
// U+00E9.
TEST(Utf8Cells, SequencesToCells) {
  // Some literals are split because a hex escape runs on through every hex digit: "\x9f" "e" in
  // one piece would be the escape \x9fe.
  const Case cases[] = {
      {"ASCII and controls", "a\tb\x7f\r\n", "......", {}},
      {"two bytes", "Gr\xc3\xbc\xc3\x9f" "e", "..c-c-.", {0xFC, 0xDF}},
      {"three bytes", "\xe2\x82\xac", "c--", {0x20AC}},
      {"four bytes", "\xf0\x90\x8d\x88", "c---", {0x10348}},
      {"wide, three bytes", "\xe4\xb8\xad" "x", "LR-.", {0x4E2D}},
      {"wide, four bytes", "\xf0\xa0\x80\x80", "LR--", {0x20000}},
      {"combining mark after a letter", "e\xcc\x81", "...", {}},
      {"zero-width space", "\xe2\x80\x8b", "...", {}},
      {"C1 control U+0085", "\xc2\x85", "..", {}},
      {"no-break space U+00A0", "\xc2\xa0", "c-", {0xA0}},
      {"lone continuation bytes", "\x80\xbf", "..", {}},
      {"a lead byte without its continuation", "\xc3" "a", "..", {}},
      {"a lead byte that cannot start a sequence", "\xff\xfe\xc0\x80", "....", {}},
      {"overlong two bytes", "\xc1\xbf", "..", {}},
      {"overlong three bytes", "\xe0\x80\xaf", "...", {}},
      {"overlong four bytes", "\xf0\x82\x82\xac", "....", {}},
      {"surrogate", "\xed\xa0\x80", "...", {}},
      {"past U+10FFFF", "\xf4\x90\x80\x80", "....", {}},
      {"emoji", "\xf0\x9f\x98\x80", "....", {}},
      {"a sign terminals draw wide or narrow", "\xe2\x98\xba", "...", {}},
      {"private use", "\xee\x80\x80", "...", {}},
      {"cut at the end of the line", "ab\xe2\x82", "....", {}},
      {"a wide character cut at the end", "\xe4\xb8", "..", {}},
      {"the rest of a character cut at the start", "\x82\xac" "ab", "....", {}},
      {"valid after invalid", "\xe2\xc3\xa9", ".c-", {0xE9}},
      {"Gr\xc3\xbc\xc3\x9f" "e aus M\xc3\xbcnchen", "Gr\xc3\xbc\xc3\x9f" "e aus M\xc3\xbcnchen",
       "..c-c-.......c-.....", {0xFC, 0xDF, 0xFC}},
  };
  for (const Case& c : cases) {
    // Utf8Cells gets a bare pointer without a length, so the array must already hold one cell for
    // each byte.
    std::vector<Cell> cells(c.bytes.size());
    Utf8Cells(c.bytes, 0x1F, cells.data());
    std::vector<uint32_t> cps;
    EXPECT_EQ(Shape(cells, cps), c.cells) << c.name;
    EXPECT_EQ(cps, c.cps) << c.name;
    for (size_t i = 0; i < cells.size(); ++i) {
      // ch keeps the raw byte even under a decoded character or a placeholder. The cast matters
      // where char is signed: 0xC3 would otherwise compare as -61.
      EXPECT_EQ(cells[i].ch, static_cast<uint8_t>(c.bytes[i])) << c.name << " byte " << i; // one cell per byte
      EXPECT_EQ(cells[i].attr, 0x1F) << c.name << " byte " << i;
    }
  }
}

// A result of 0 means more than zero width: ASCII, emoji, private use, surrogates and numbers past
// U+10FFFF get it too. Close pairs mark the edges: 0x9F gives 0 but 0xA0 gives 1, and full-width
// U+FF21 gives 2 but half-width U+FF61 gives 1.
TEST(CharWidth, Classes) {
  const struct {
    uint32_t cp;
    int cells;
  } cases[] = {
      {'a', 0},     {0x9F, 0},    {0xA0, 1},    {0xFC, 1},    {0x3B1, 1},   {0x416, 1},  {0x301, 0},
      {0x200B, 0},  {0x200D, 0},  {0x2500, 1},  {0x4E2D, 2},  {0x3000, 2},  {0xAC00, 2}, {0xFF21, 2},
      {0xFF61, 1},  {0x20000, 2}, {0x1F600, 0}, {0x2764, 0},  {0x231A, 0},  {0x2460, 0}, {0xE000, 0},
      {0xFE0F, 0},  {0x1160, 0},  {0xD800, 0},  {0x10FFFF, 0}, {0x110000, 0}, {0x0378, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(CharCells(c.cp), c.cells) << std::hex << c.cp;
}

} // namespace
} // namespace dv
