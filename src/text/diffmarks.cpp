// The difference marks: which shown bytes differ from the other file's at
// the same distance from its cursor, and their colour on the pane cells.
// The panes draw their text in pane.cpp; the marks go over it afterwards.
#include "text/diffmarks.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/state.h"
#include "platform/console.h"
#include "platform/files.h"
#include "screen/screen.h"
#include "text/hexview.h"
#include "text/offsets.h"
#include "text/slots.h"

namespace dv {

namespace {

constexpr int Blink = 0x80;      // the marker's blink bit, which a mark keeps
constexpr int LowBits = 0x7F;    // what Strip High leaves of a byte
constexpr int NoByte = -1;       // a position of a file that holds no byte

// The 1-based offset of the byte after the last held one.
int64_t HeldEnd(int s) { return g.text.slot[s].NextReadPos + g.text.slot[s].ReadAdjust; }

// Reads the bytes of offsets [from, to) of a slot's file, the file offset
// being shift bytes off the program's (quick edit's changes not yet written
// move the bytes after the held text), into out[from - base ...].
void ReadFromFile(int s, int64_t from, int64_t to, int64_t shift, std::vector<int>& out, int64_t base) {
  if (from >= to) return;
  plat::FileHandle h = -1;
  if (plat::Failed(plat::OpenRead(g.text.slot[s].FileName, h))) return;
  std::string bytes(static_cast<size_t>(to - from), '\0');
  int64_t got = 0;
  const int e = plat::ReadAt(h, bytes.data(), to - from, from - 1 + shift, got);
  plat::CloseFile(h);
  if (plat::Failed(e)) return;
  for (int64_t k = 0; k < got; ++k) {
    const int b = static_cast<unsigned char>(bytes[static_cast<size_t>(k)]);
    out[static_cast<size_t>(from - base + k)] = g.opt.StripHigh ? (b & LowBits) : b;
  }
}

// count bytes of slot s from the 1-based offset from on, as the program
// sees them: the held text where it holds them (quick edit's changes
// included), else read from the file (with Strip High applied); NoByte
// before the file's start, past its end, or where a read failed.
std::vector<int> SlotBytes(int s, int64_t from, int64_t count) {
  std::vector<int> out(static_cast<size_t>(std::max<int64_t>(count, 0)), NoByte);
  const FileSlot& slot = g.text.slot[s];
  if (count <= 0 || slot.FileName.empty()) return out;
  const int64_t to = from + count;
  const int64_t heldStart = WindowStart(s), heldEnd = HeldEnd(s);
  const LineRow& lines = g.text.LineTable[s];
  int64_t at = heldStart;
  for (int i = 0; i <= slot.LastLine && i < lines.size() && at < to; ++i) {
    const std::string& line = lines[i];
    const int64_t end = at + static_cast<int64_t>(line.size());
    for (int64_t o = std::max(at, from); o < std::min(end, to); ++o) {
      out[static_cast<size_t>(o - from)] = static_cast<unsigned char>(line[static_cast<size_t>(o - at)]);
    }
    at = end;
  }
  // Offsets 1 to FileLength exist; the held text covers heldStart to heldEnd.
  const int64_t lo = std::max<int64_t>(from, 1), hi = std::min(to, slot.FileLength + 1);
  ReadFromFile(s, lo, std::min(hi, heldStart), 0, out, from);
  ReadFromFile(s, std::max(lo, heldEnd), hi, -slot.ReadAdjust, out, from);
  return out;
}

// The byte of a row's text shown at a cell of the pane (0-based from its
// left), -1 for none: one cell per byte in the text view; in the hex view a
// byte has its two hex digits and its glyph.
int ByteAt(const hexrow::Layout* hex, std::string_view text, int cell) {
  const int at = hex != nullptr ? hexrow::ByteAtCell(*hex, cell) : cell;
  return at >= 0 && at < static_cast<int>(text.size()) ? at : -1;
}

// Repaints the text cells of slot s's pane: a byte that differs from its
// counterpart in DiffAttr when marking, else in the attribute its row was
// drawn in. A cell without a byte only loses a mark left from before. The
// hex view's cursor byte keeps its own colour, marked or not.
void PaintPane(int s, bool marking) {
  const PaneState& p = g.text.pane[s];
  if (p.CursorRow == 0 || p.PaneTop < 1) return; // never drawn
  const FileSlot& slot = g.text.slot[s];
  const LineRow& lines = g.text.LineTable[s];
  const ScreenState& scr = g.screen;
  const int first = p.ViewTopLine;
  const int last = std::min({slot.LastLine, first + p.LastTextRow - p.PaneTop, lines.size() - 1});
  std::vector<int> other;
  if (marking && last >= first) {
    const int64_t from = LineOffset(s, first);
    int64_t shown = 0;
    for (int i = first; i <= last; ++i) shown += static_cast<int64_t>(lines[i].size());
    other = SlotBytes(1 - s, CursorOffset(1 - s) + from - CursorOffset(s), shown);
  }
  hexrow::Layout layout;
  const hexrow::Layout* hex = nullptr;
  if (HexRowsOf(s)) {
    layout = HexLayoutOf(s);
    hex = &layout;
  }
  auto& con = plat::Con();
  size_t k = 0; // the index in other of the row's first byte
  for (int row = p.PaneTop; row <= p.PaneBottom; ++row) {
    const int i = first + row - p.PaneTop;
    const std::string_view text = i <= last ? std::string_view(lines[i]) : std::string_view();
    const int drawn = row == p.CursorRow ? scr.CursorLineAttr : scr.PaneTextAttr;
    auto differsAt = [&](size_t at) {
      return marking && at < text.size() && other[k + at] != static_cast<unsigned char>(text[at]);
    };
    for (int col = p.PaneLeft; col <= p.PaneRight; ++col) {
      const int at = ByteAt(hex, text, col - p.PaneLeft);
      plat::Cell cell = con.ReadCell(row, col);
      int want = scr.PaneTextAttr;
      if (at >= 0) {
        const auto b = static_cast<size_t>(at);
        // The two cells of a wide character show one mark, for either of their bytes.
        const bool differs = differsAt(b) || (cell.half == plat::Half::Left && differsAt(b + 1)) ||
                             (cell.half == plat::Half::Right && b > 0 && differsAt(b - 1));
        want = differs ? scr.DiffAttr : drawn;
        if (hex != nullptr && row == p.CursorRow && at == p.CursorColumn - p.PaneLeft) {
          want = differs ? scr.HexCursorDiffAttr : scr.HexCursorAttr;
        }
      } else if ((cell.attr & ~Blink) != scr.DiffAttr) {
        continue;
      }
      want |= cell.attr & Blink;
      if (cell.attr == want) continue;
      cell.attr = static_cast<uint8_t>(want);
      PutCells(row, col, &cell, 1);
    }
    k += text.size();
  }
}

} // namespace

void ShowDifferenceMarks() {
  DiffMarksState& m = g.marks;
  const bool marking = m.On && SlotHoldsFile(0) && SlotHoldsFile(1);
  if (!marking && !m.Shown) return;
  if (!g.screen.FullView) {
    PaintPane(0, marking);
    PaintPane(1, marking);
  } else if (g.core.ActiveFile < ListSlot) {
    PaintPane(g.core.ActiveFile, marking); // the full view shows the ACTIVE file only
  }
  m.Shown = marking;
}

void ToggleDifferenceMarks() { g.marks.On = !g.marks.On; }

} // namespace dv
