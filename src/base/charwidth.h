// How many cells the UTF-8 view gives a Unicode character: one table for
// the panes and for the tests' model terminal. Pure.
#pragma once

#include <cstdint>

namespace dv {

// 1 or 2 cells; 0 for a character the view shows as the glyphs of its bytes
// instead: controls, surrogates, unassigned and private-use code points,
// characters of zero width, and emoji, pictographs and enclosed
// alphanumerics, which terminals draw in one cell or in two.
int CharCells(uint32_t codePoint);

} // namespace dv
