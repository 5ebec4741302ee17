// Pane navigation and rendering: PaneStep, the markers, mouse placement and
// the column rule. The window moves themselves are text/slots.cpp.
#include "text/pane.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "base/state.h"
#include "platform/console.h"
#include "screen/screen.h"
#include "text/hexview.h"
#include "text/slots.h"
#include "text/utf8view.h"

namespace dv {

namespace {
constexpr int BackwardViewTopLimit = 8; // PgUp reloads while the view starts this near the window's start
constexpr int MarkerBlink = 0x80;

PaneState& P(int s) { return g.text.pane[s]; }
FileSlot& S(int s) { return g.text.slot[s]; }

std::string_view LineAt(int s, int i) {
  const LineRow& lines = g.text.LineTable[s];
  if (i < 0 || i >= lines.size()) return {};
  return lines[i];
}

int LengthOf(int s, int i) { return std::max(static_cast<int>(LineAt(s, i).size()), 1); }

bool IsRedraw(int mode) { return mode == pane::Redraw; }
bool IsMarker(int mode) { return mode >= 3; }

// The byte of line i the cursor stands on: the wanted column limited to the line.
int CursorByteOf(int s, int i) {
  const PaneState& p = P(s);
  return std::clamp(p.WantedColumn, p.PaneLeft, p.PaneLeft + LengthOf(s, i) - 1) - p.PaneLeft;
}

// Clears a pane row and writes line i on it (nothing when i is not a line).
void WriteRow(int s, int row, int i, int attr) {
  const PaneState& p = P(s);
  if (HexRowsOf(s)) {
    const bool cursor = i == p.CursorLine && attr == g.screen.CursorLineAttr;
    return WriteHexRow(s, row, i, attr, cursor ? CursorByteOf(s, i) : -1, false);
  }
  PutRun(row, p.PaneLeft, ' ', p.PaneRight - p.PaneLeft + 1, g.screen.PaneTextAttr);
  const std::string_view text = LineAt(s, i);
  if (text.empty()) return;
  SetCursor(row, p.PaneLeft);
  PutPaneText(text, attr);
}

void WriteCursorRow(int s) { WriteRow(s, P(s).CursorRow, P(s).CursorLine, g.screen.CursorLineAttr); }
void WritePlainCursorRow(int s) { WriteRow(s, P(s).CursorRow, P(s).CursorLine, g.screen.PaneTextAttr); }

void ShowCursor(int s) {
  const PaneState& p = P(s);
  // A hex row shows the cursor's byte in its own colour, which moves with it.
  if (HexRowsOf(s)) WriteHexRow(s, p.CursorRow, p.CursorLine, g.screen.CursorLineAttr, p.CursorColumn - p.PaneLeft, false);
  SetCursor(p.CursorRow, PaneScreenColumn(s, p.CursorColumn), true, pane::CursorFirstScanLine, pane::CursorLastScanLine);
}

// After a vertical move: the wanted column on the new line.
void ShowAtWantedColumn(int s) {
  ColumnRule(s, 0, LengthOf(s, P(s).CursorLine));
  ShowCursor(s);
}

// Rows PaneTop to LastTextRow from ViewTopLine on, stopping after the last line.
void RedrawRows(int s) {
  const PaneState& p = P(s);
  const int last = S(s).LastLine;
  for (int row = p.PaneTop; row <= p.LastTextRow; ++row) {
    const int i = p.ViewTopLine + row - p.PaneTop;
    if (i > last) break;
    WriteRow(s, row, i, i == p.CursorLine ? g.screen.CursorLineAttr : g.screen.PaneTextAttr);
  }
}

void FullRedraw(int s) {
  PaneState& p = P(s);
  FileSlot& slot = S(s);
  const LineRow& lines = g.text.LineTable[s];
  int first = 1;
  while (first < lines.size() && !lines[first].empty()) ++first;
  slot.LastLine = first - 1;
  SetCursor(p.PaneTop, p.PaneLeft, false);
  p.CursorRow = p.PaneTop;
  p.CursorLine = 0;
  int row = p.PaneTop, i = 0;
  WriteRow(s, row, i, g.screen.CursorLineAttr);
  while (row < p.PaneBottom && i < slot.LastLine) WriteRow(s, ++row, ++i, g.screen.PaneTextAttr);
  p.LastTextRow = row;
  for (int r = row + 1; r <= p.PaneBottom; ++r) WriteRow(s, r, -1, g.screen.PaneTextAttr);
  p.ViewTopLine = 0;
  p.ViewBottomLine = i;
  SetCursor(p.PaneTop, p.PaneLeft, false);
}

// The rows of the view as they are on screen, to tell afterwards which of
// them a window move changed.
std::vector<std::string> ViewSnapshot(int s) {
  const PaneState& p = P(s);
  std::vector<std::string> rows;
  for (int row = p.PaneTop; row <= p.LastTextRow; ++row) rows.emplace_back(LineAt(s, p.ViewTopLine + row - p.PaneTop));
  return rows;
}

// Rewrites the rows whose line differs from what they show, so that the
// view stays exact when a line was cut anew by the move.
void Reconcile(int s, const std::vector<std::string>& shown) {
  const PaneState& p = P(s);
  const int last = S(s).LastLine;
  for (int row = p.PaneTop; row <= p.LastTextRow; ++row) {
    const int i = p.ViewTopLine + row - p.PaneTop;
    const size_t r = static_cast<size_t>(row - p.PaneTop);
    if (i < 0 || i > last || r >= shown.size() || LineAt(s, i) == shown[r]) continue;
    WriteRow(s, row, i, i == p.CursorLine ? g.screen.CursorLineAttr : g.screen.PaneTextAttr);
  }
}

// The index of the held line that contains a file offset, -1 when none does.
int LineHolding(int s, int64_t offset) {
  int64_t at = WindowStart(s);
  for (int i = 0; i <= S(s).LastLine; ++i) {
    at += static_cast<int64_t>(LineAt(s, i).size());
    if (offset < at) return offset >= WindowStart(s) ? i : -1;
  }
  return -1;
}

// The view could not be found in the new window (Esc stopped the load
// early): show the end of the window with the cursor on its last line.
void ShowWindowEnd(int s) {
  PaneState& p = P(s);
  const int last = S(s).LastLine;
  const int rows = p.PaneBottom - p.PaneTop;
  p.ViewTopLine = std::max(0, last - rows);
  p.ViewBottomLine = std::min(last, p.ViewTopLine + rows);
  p.LastTextRow = p.PaneTop + p.ViewBottomLine - p.ViewTopLine;
  p.CursorLine = last;
  p.CursorRow = p.PaneTop + last - p.ViewTopLine;
  RedrawRows(s);
  for (int r = p.LastTextRow + 1; r <= p.PaneBottom; ++r) WriteRow(s, r, -1, g.screen.PaneTextAttr);
}

// The lines on screen keep their rows. Only the window's last line can be
// cut anew by the move, and the move comes when the cursor reaches the line
// before it: that line is then below the pane, or it is the cursor's line,
// which the key that caused the move writes again.
void MoveForward(int s) {
  PaneState& p = P(s);
  const int shift = LoadNextChunk(s);
  if (S(s).FileName.empty()) return;
  p.ViewTopLine -= shift;
  p.ViewBottomLine -= shift;
  p.CursorLine -= shift;
}

// The lines on screen keep their rows: the view is found again by the file
// offset of its top line, wherever the new window put that line.
void MoveBackward(int s) {
  PaneState& p = P(s);
  const auto shown = ViewSnapshot(s);
  const int64_t topOffset = LineOffset(s, p.ViewTopLine);
  LoadPreviousChunk(s);
  if (S(s).FileName.empty()) return;
  const int top = LineHolding(s, topOffset);
  if (top < 0) return ShowWindowEnd(s);
  p.ViewTopLine = top;
  p.ViewBottomLine = top + p.LastTextRow - p.PaneTop;
  p.CursorLine = top + p.CursorRow - p.PaneTop;
  Reconcile(s, shown);
}

// Moves the held text before the key when the cursor nears either end of
// it. Returns false when the file was dropped meanwhile.
bool MoveHeldText(int s, int key) {
  const PaneState& p = P(s);
  const FileSlot& slot = S(s);
  // The ListSlot holds a list, whatever file name it keeps for a print or a setup.
  if (slot.FileName.empty() || s == ListSlot) return true;
  const int last = slot.LastLine;
  const int keep = layout::KeepLines(p.PaneTop, p.PaneBottom);
  if (key == pane::PgDn && last <= p.ViewBottomLine + keep && !slot.AtEndOfFile) {
    // A page larger than a chunk (a large screen) takes more chunks; each
    // move keeps the view's last line, which the page starts from. A move
    // that read nothing (a refused write-back, an error) ends it.
    int64_t readTo = slot.NextReadPos;
    MoveForward(s);
    for (int more = 0; more < LookBackBlocks && !slot.FileName.empty() && !slot.AtEndOfFile && !g.error.ErrorFlag &&
                       slot.NextReadPos != readTo && slot.LastLine < p.ViewBottomLine + keep; ++more) {
      readTo = slot.NextReadPos;
      MoveForward(s);
    }
  } else if (key == pane::Down && last <= p.CursorLine + 1 && !slot.AtEndOfFile) {
    MoveForward(s);
  } else if (((key == pane::PgUp && p.ViewTopLine <= BackwardViewTopLimit) ||
              (key == pane::Up && p.CursorLine <= 1)) &&
             WindowStart(s) > 1) {
    MoveBackward(s);
  }
  return !slot.FileName.empty();
}

bool KeyUp(int s) {
  PaneState& p = P(s);
  if (p.CursorLine <= 0) return false;
  WritePlainCursorRow(s);
  --p.CursorLine;
  if (p.CursorRow == p.PaneTop) {
    MoveRows(p.PaneTop, p.PaneBottom, p.PaneLeft, p.PaneRight, false);
    --p.ViewBottomLine;
    p.ViewTopLine = p.CursorLine;
  } else {
    --p.CursorRow;
  }
  WriteCursorRow(s);
  ShowAtWantedColumn(s);
  return true;
}

bool KeyDown(int s) {
  PaneState& p = P(s);
  if (p.CursorLine >= S(s).LastLine) return false;
  WritePlainCursorRow(s);
  ++p.CursorLine;
  if (p.CursorRow == p.LastTextRow && p.LastTextRow < p.PaneBottom) {
    // A pane that was not full gains a row.
    ++p.LastTextRow;
    ++p.CursorRow;
    p.ViewBottomLine = p.CursorLine;
  } else if (p.CursorRow >= p.LastTextRow) {
    MoveRows(p.PaneTop, p.PaneBottom, p.PaneLeft, p.PaneRight, true);
    p.ViewBottomLine = p.CursorLine;
    ++p.ViewTopLine;
  } else {
    ++p.CursorRow;
  }
  WriteCursorRow(s);
  ShowAtWantedColumn(s);
  return true;
}

void MoveHighlight(int s, int line, int row) {
  PaneState& p = P(s);
  WritePlainCursorRow(s);
  p.CursorLine = line;
  p.CursorRow = row;
  WriteCursorRow(s);
}

void KeyPgDn(int s) {
  PaneState& p = P(s);
  const int last = S(s).LastLine;
  if (p.ViewBottomLine >= last) {
    MoveHighlight(s, p.ViewBottomLine, p.LastTextRow);
  } else {
    for (int n = p.LastTextRow - p.PaneTop; n > 0 && p.ViewBottomLine < last; --n) {
      ++p.ViewTopLine;
      ++p.ViewBottomLine;
    }
    p.CursorLine = p.ViewTopLine;
    p.CursorRow = p.PaneTop;
    RedrawRows(s);
  }
  ShowAtWantedColumn(s);
}

void KeyPgUp(int s) {
  PaneState& p = P(s);
  if (p.ViewTopLine <= 0) {
    MoveHighlight(s, 0, p.PaneTop);
  } else {
    for (int n = p.LastTextRow - p.PaneTop; n > 0 && p.ViewTopLine > 0; --n) {
      --p.ViewTopLine;
      --p.ViewBottomLine;
    }
    p.CursorLine = p.ViewTopLine;
    p.CursorRow = p.PaneTop;
    RedrawRows(s);
  }
  ShowAtWantedColumn(s);
}

void KeyLeft(int s, int c) {
  PaneState& p = P(s);
  if (c > p.PaneLeft) {
    ColumnRule(s, -1, LengthOf(s, p.CursorLine));
    ShowCursor(s);
    return;
  }
  if (p.CursorLine == 0 && WindowStart(s) <= 1) return;
  if (!MoveHeldText(s, pane::Up)) return;
  if (!KeyUp(s)) return;
  ColumnRule(s, pane::ColumnEnd, LengthOf(s, p.CursorLine));
  ShowCursor(s);
}

void KeyRight(int s, int c) {
  PaneState& p = P(s);
  if (static_cast<int>(LineAt(s, p.CursorLine).size()) > c - p.PaneLeft + 1) {
    ColumnRule(s, 1, LengthOf(s, p.CursorLine));
    ShowCursor(s);
    return;
  }
  if (p.CursorLine >= S(s).LastLine && (S(s).AtEndOfFile || S(s).FileName.empty())) return;
  if (!MoveHeldText(s, pane::Down)) return;
  if (!KeyDown(s)) return;
  ColumnRule(s, pane::ColumnHome, LengthOf(s, p.CursorLine));
  ShowCursor(s);
}

void DrawMarker(int s, int mode, int c) {
  const PaneState& p = P(s);
  const std::string_view line = LineAt(s, p.CursorLine);
  if (HexRowsOf(s)) {
    if (!line.empty()) WriteHexRow(s, p.CursorRow, p.CursorLine, g.screen.CursorLineAttr, c - p.PaneLeft, IsMarker(mode));
    SetCursor(p.CursorRow, PaneScreenColumn(s, c));
    return;
  }
  if (!line.empty()) {
    unsigned char ch = static_cast<unsigned char>(line[static_cast<size_t>(c - p.PaneLeft)]);
    int attr = g.screen.CursorLineAttr;
    if (IsMarker(mode)) {
      if (ch == ' ' || ch == 0x00 || ch == 0xFF) ch = pane::MarkerBlock;
      attr |= MarkerBlink;
    }
    PutPaneCell(p.CursorRow, p.PaneLeft, line, static_cast<size_t>(c - p.PaneLeft), ch, attr);
  }
  SetCursor(p.CursorRow, c);
}
} // namespace

int ColumnRule(int s, int d, int n) {
  PaneState& p = P(s);
  const int last = p.PaneLeft + std::max(n, 1) - 1;
  if (d == 0) {
    p.CursorColumn = p.WantedColumn;
  } else if (d == pane::ColumnEnd) {
    p.CursorColumn = p.WantedColumn = last;
  } else if (d == pane::ColumnHome) {
    p.CursorColumn = p.WantedColumn = p.PaneLeft;
  } else {
    if (last < p.WantedColumn) p.WantedColumn = last;
    p.WantedColumn += d;
    p.CursorColumn += d;
  }
  p.CursorColumn = std::clamp(p.CursorColumn, p.PaneLeft, last);
  return p.CursorColumn;
}

int PaneStep(int s, int key, int mode) {
  PaneState& p = P(s);
  int c = ColumnRule(s, 0, LengthOf(s, p.CursorLine));
  // A pane that was never drawn is drawn before anything is shown on it.
  if (p.CursorRow == 0) mode = pane::Redraw;
  if (!IsRedraw(mode)) DrawMarker(s, mode, c);
  if (IsRedraw(mode)) {
    FullRedraw(s);
    c = ColumnRule(s, 0, LengthOf(s, p.CursorLine));
  }
  if (g.error.ErrorFlag) return p.CursorLine;
  switch (key) {
    case pane::Up:
    case pane::Down:
    case pane::PgUp:
    case pane::PgDn:
      if (!MoveHeldText(s, key)) return p.CursorLine;
      if (key == pane::Up) KeyUp(s);
      if (key == pane::Down) KeyDown(s);
      if (key == pane::PgUp) KeyPgUp(s);
      if (key == pane::PgDn) KeyPgDn(s);
      break;
    case pane::Left: KeyLeft(s, c); break;
    case pane::Right: KeyRight(s, c); break;
    case pane::Home:
      ColumnRule(s, pane::ColumnHome, LengthOf(s, p.CursorLine));
      ShowCursor(s);
      break;
    case pane::End:
      ColumnRule(s, pane::ColumnEnd, LengthOf(s, p.CursorLine));
      ShowCursor(s);
      break;
    default: break;
  }
  return p.CursorLine;
}

int PaneStep(int s, int key) { return PaneStep(s, key, g.screen.PaneMode); }

int PaneScreenColumn(int s, int column) { return HexRowsOf(s) ? HexScreenColumn(s, column) : column; }

void WritePaneRow(int s, int row, int i, int attr) { WriteRow(s, row, i, attr); }

void ShowMarker(int s) { PaneStep(s, 0, pane::Marker); }

void ShowBothMarkers() {
  const int active = g.core.ActiveFile;
  ShowMarker(active);
  if (g.screen.FullView) return;
  g.core.ActiveFile = 1 - active;
  ShowMarker(g.core.ActiveFile);
}

void MoveCursorTo(int s, int row, int column) {
  const int keyInHand = g.core.KeyCode;
  PaneState& p = P(s);
  for (int n = 0; n < pane::MaxClickSteps && p.CursorRow < row && !g.error.ErrorFlag; ++n) PaneStep(s, pane::Down);
  for (int n = 0; n < pane::MaxClickSteps && p.CursorRow > row && !g.error.ErrorFlag; ++n) PaneStep(s, pane::Up);
  PaneStep(s, 0);
  if (HexRowsOf(s)) column = HexClickColumn(s, column);
  const int at = ColumnRule(s, 0, g.text.LineWidth);
  ColumnRule(s, column - at, g.text.LineWidth);
  PaneStep(s, 0);
  g.core.KeyCode = keyInHand;
}

} // namespace dv
