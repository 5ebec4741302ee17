// The line table: where one display line ends and the next begins, the
// cutting of the chunk buffer into lines, and the Strip High reload.
#pragma once

#include <cstdint>
#include <string_view>

namespace dv {

// The error of a window with more lines than the line table holds ("File has
// too many Carriage Returns").
constexpr int ErrTooManyLines = 98;

// The number of bytes at the front of text that form the next display line
// (0 for an empty text): up to a CR, LF, CR LF or LF CR, else a word break
// or a cut at width bytes (79 without a width: a printed line, a display
// line at 80 columns).
int LineBreakLength(std::string_view text, int width);
int LineBreakLength(std::string_view text);

// Cuts the whole ChunkBuffer into lines of slot s at index + 1,
// index + 2, ...; index comes back as the last index written. A window that
// needs index LineCapacity(table) raises ErrTooManyLines, clears the slot and returns
// false; the buffer is empty afterwards either way.
bool SplitChunk(int s, int& index);

// The bytes from the start of slot s's row that holds a 1-based position
// to that position: 0 in the text view, where a line may start
// anywhere; in the hex view a row starts at a multiple of 16 (0-based), so a
// window must start there too.
int RowLead(int s, int64_t position);

// F3: switches Strip High and rebuilds the held text of both files.
void ReloadForStripHigh();

} // namespace dv
