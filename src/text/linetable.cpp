// Display lines: the break rule, the cutting of a chunk into lines and Strip
// High. Byte offsets live in offsets.cpp, the window moves in slots.cpp.
#include "text/linetable.h"

#include <algorithm>

#include "screen/errorbox.h"
#include "base/layout.h"
#include "screen/frame.h"
#include "base/state.h"
#include "text/hexview.h"
#include "text/pane.h"
#include "text/offsets.h"
#include "text/slots.h"

namespace dv {

namespace {
constexpr char CR = 13, LF = 10, Blank = 32;

bool IsPair(char a, char b) { return (a == CR && b == LF) || (a == LF && b == CR); }
} // namespace

int LineBreakLength(std::string_view t) { return LineBreakLength(t, MaxLineLength); }

int LineBreakLength(std::string_view t, int width) {
  width = std::clamp(width, 2, WidestLine);
  const int longText = width + 1; // a text of this many bytes may need a word break
  const int len = static_cast<int>(std::min<size_t>(t.size(), static_cast<size_t>(longText + 1)));
  if (len == 0) return 0;
  const int n = std::min(len, width);
  const bool isLong = len >= longText;
  int lastBlank = -1, firstOther = -1;
  for (int k = 0; k <= n - 2; ++k) {
    const char c = t[k];
    if (c == CR || c == LF) return IsPair(c, t[k + 1]) ? k + 2 : k + 1;
    if (c == Blank) {
      lastBlank = k;
    } else if (firstOther < 0) {
      firstOther = k;
    }
  }
  if (!isLong) return n;
  const char b = t[static_cast<size_t>(width - 1)], next = t[static_cast<size_t>(width)];
  if (b == Blank) return width;
  int pair = 0;
  if (b == CR || b == LF) {
    if (!IsPair(b, next)) return width;
    pair = 1;
  }
  if (lastBlank >= 0 && firstOther >= 0 && lastBlank > firstOther) return lastBlank + 1;
  return width - pair;
}

bool SplitChunk(int s, int& index) {
  auto& t = g.text;
  LineRow& lines = t.LineTable[s];
  const std::string_view buffer = t.ChunkBuffer;
  size_t at = 0;
  const bool hexRows = HexRowsOf(s);
  const int capacity = LineCapacity(lines);
  while (at < buffer.size() && index < capacity) {
    ++index;
    // A hex row is 16 bytes: the window starts where a row does (slots.cpp).
    const int n = hexRows ? static_cast<int>(std::min<size_t>(hexrow::BytesPerRow, buffer.size() - at))
                          : LineBreakLength(buffer.substr(at), s == ListSlot ? MaxLineLength : t.LineWidth);
    std::string& line = lines[index];
    line.assign(buffer.substr(at, static_cast<size_t>(n)));
    if (g.opt.StripHigh) {
      for (char& c : line) c = static_cast<char>(c & 0x7F);
    }
    at += static_cast<size_t>(n);
  }
  t.ChunkBuffer.clear();
  if (index >= capacity) {
    g.error.ErrorNumber = ErrTooManyLines;
    std::string name = t.slot[s].FileName;
    ErrorBox(name);
    ClearSlot(s);
    // The file is gone from its slot: long operations stop as after a dropped file.
    g.error.ErrorFlag = true;
    index = 0;
    return false;
  }
  if (index + 1 < lines.size()) lines[index + 1].clear();
  t.slot[s].SplitEnd = index;
  return true;
}

int RowLead(int s, int64_t position) {
  if (!HexRowsOf(s) || position < 1) return 0;
  return static_cast<int>((position - 1) % hexrow::BytesPerRow);
}

void ReloadForStripHigh() {
  auto& opt = g.opt;
  opt.StripHigh = !opt.StripHigh;
  ShowOnOff(opt.StripHigh, layout::StripHighColumn);
  RebuildBothAtCursors();
}

} // namespace dv
