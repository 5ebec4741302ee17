// Print: all of the ACTIVE file or its marked block to the printer, to a new
// file or to the end of a file, through the print window.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace dv {

enum class PrintTarget {
  Printer, // the command in DUOVIEW_PRINTER (lpr by default), fed on its standard input
  NewFile, // destination created or replaced, the bytes unchanged
  Append,  // the bytes unchanged at the end of destination
};

// The print window for file (0 or 1): B prints the block from blockBegin to
// blockEnd, A all of the file (the marks come back as 1 and fileLength), Esc
// nothing. A destination that is the file itself is refused.
void PrintBlock(int file, int64_t& blockBegin, int64_t& blockEnd, int64_t fileLength, int attr,
                const std::string& destination, PrintTarget target);

// The Print menu's rows: to the printer, and through the file dialog to a
// new file or to the end of one.
void PrintToPrinter();
void PrintToDisk();
void PrintAppend();

// Leaf pieces of the copy.
//
// What the printer receives for one piece read from the file: the piece cut
// into display lines on its own, Strip High applied when asked, every byte
// below 32 left out, and CR LF after each line.
std::string PrinterText(std::string_view piece, bool stripHigh);
// Bytes read per step: the printer takes 1000-byte pieces, files larger ones.
constexpr int64_t PrinterPiece = 1000;
constexpr int64_t FilePiece = int64_t{1} << 20;
// The length of the piece read at position (1-based) of a block that ends at blockEnd.
int64_t PieceLength(int64_t position, int64_t blockEnd, int64_t piece);
// Dots of the progress row once done of total bytes are copied (total >= 1).
constexpr int ProgressWidth = 26;
int ProgressDots(int64_t done, int64_t total);

} // namespace dv
