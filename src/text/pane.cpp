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
#include "text/slots.h"
#include "text/utf8view.h"

namespace dv {

namespace {
constexpr int BackwardViewTopLimit = 8; // PgUp reloads while the view starts this near the window's start
constexpr int MarkerBlink = 0x80;

int Slot() { return g.core.ActiveFile; }
PaneState& P() { return g.text.pane[Slot()]; }
FileSlot& S() { return g.text.slot[Slot()]; }

std::string_view LineAt(int i) {
  const LineRow& lines = g.text.LineTable[Slot()];
  if (i < 0 || i >= LineTableSize) return {};
  return lines[i];
}

int LengthOf(int i) { return std::max(static_cast<int>(LineAt(i).size()), 1); }

bool IsRedraw(int mode) { return mode == pane::Redraw; }
bool IsMarker(int mode) { return mode >= 3; }

// Clears a pane row and writes line i on it (nothing when i is not a line).
void WriteRow(int row, int i, int attr) {
  const PaneState& p = P();
  PutRun(row, p.PaneLeft, ' ', p.PaneRight - p.PaneLeft + 1, g.screen.PaneTextAttr);
  const std::string_view text = LineAt(i);
  if (text.empty()) return;
  SetCursor(row, p.PaneLeft);
  PutPaneText(text, attr);
}

void WriteCursorRow() { WriteRow(P().CursorRow, P().CursorLine, g.screen.CursorLineAttr); }
void WritePlainCursorRow() { WriteRow(P().CursorRow, P().CursorLine, g.screen.PaneTextAttr); }

void ShowCursor() {
  const PaneState& p = P();
  SetCursor(p.CursorRow, p.CursorColumn, true, pane::CursorFirstScanLine, pane::CursorLastScanLine);
}

// After a vertical move: the wanted column on the new line.
void ShowAtWantedColumn() {
  ColumnRule(0, LengthOf(P().CursorLine));
  ShowCursor();
}

// Rows PaneTop to LastTextRow from ViewTopLine on, stopping after the last line.
void RedrawRows() {
  const PaneState& p = P();
  const int last = S().LastLine;
  for (int row = p.PaneTop; row <= p.LastTextRow; ++row) {
    const int i = p.ViewTopLine + row - p.PaneTop;
    if (i > last) break;
    WriteRow(row, i, i == p.CursorLine ? g.screen.CursorLineAttr : g.screen.PaneTextAttr);
  }
}

void FullRedraw() {
  PaneState& p = P();
  FileSlot& slot = S();
  const LineRow& lines = g.text.LineTable[Slot()];
  int first = 1;
  while (first < LineTableSize && !lines[first].empty()) ++first;
  slot.LastLine = first - 1;
  SetCursor(p.PaneTop, p.PaneLeft, false);
  p.CursorRow = p.PaneTop;
  p.CursorLine = 0;
  int row = p.PaneTop, i = 0;
  WriteRow(row, i, g.screen.CursorLineAttr);
  while (row < p.PaneBottom && i < slot.LastLine) WriteRow(++row, ++i, g.screen.PaneTextAttr);
  p.LastTextRow = row;
  for (int r = row + 1; r <= p.PaneBottom; ++r) WriteRow(r, -1, g.screen.PaneTextAttr);
  p.ViewTopLine = 0;
  p.ViewBottomLine = i;
  SetCursor(p.PaneTop, p.PaneLeft, false);
}

// The rows of the view as they are on screen, to tell afterwards which of
// them a window move changed.
std::vector<std::string> ViewSnapshot() {
  const PaneState& p = P();
  std::vector<std::string> rows;
  for (int row = p.PaneTop; row <= p.LastTextRow; ++row) rows.emplace_back(LineAt(p.ViewTopLine + row - p.PaneTop));
  return rows;
}

// Rewrites the rows whose line differs from what they show, so that the
// view stays exact when a line was cut anew by the move.
void Reconcile(const std::vector<std::string>& shown) {
  const PaneState& p = P();
  const int last = S().LastLine;
  for (int row = p.PaneTop; row <= p.LastTextRow; ++row) {
    const int i = p.ViewTopLine + row - p.PaneTop;
    const size_t r = static_cast<size_t>(row - p.PaneTop);
    if (i < 0 || i > last || r >= shown.size() || LineAt(i) == shown[r]) continue;
    WriteRow(row, i, i == p.CursorLine ? g.screen.CursorLineAttr : g.screen.PaneTextAttr);
  }
}

// The 1-based file offset of the first byte of line i of the held text.
int64_t LineOffset(int i) {
  int64_t offset = WindowStart();
  for (int k = 0; k < i; ++k) offset += static_cast<int64_t>(LineAt(k).size());
  return offset;
}

// The index of the held line that contains a file offset, -1 when none does.
int LineHolding(int64_t offset) {
  int64_t at = WindowStart();
  for (int i = 0; i <= S().LastLine; ++i) {
    at += static_cast<int64_t>(LineAt(i).size());
    if (offset < at) return offset >= WindowStart() ? i : -1;
  }
  return -1;
}

// The view could not be found in the new window (Esc stopped the load
// early): show the end of the window with the cursor on its last line.
void ShowWindowEnd() {
  PaneState& p = P();
  const int last = S().LastLine;
  const int rows = p.PaneBottom - p.PaneTop;
  p.ViewTopLine = std::max(0, last - rows);
  p.ViewBottomLine = std::min(last, p.ViewTopLine + rows);
  p.LastTextRow = p.PaneTop + p.ViewBottomLine - p.ViewTopLine;
  p.CursorLine = last;
  p.CursorRow = p.PaneTop + last - p.ViewTopLine;
  RedrawRows();
  for (int r = p.LastTextRow + 1; r <= p.PaneBottom; ++r) WriteRow(r, -1, g.screen.PaneTextAttr);
}

// The lines on screen keep their rows. Only the window's last line can be
// cut anew by the move, and the move comes when the cursor reaches the line
// before it: that line is then below the pane, or it is the cursor's line,
// which the key that caused the move writes again.
void MoveForward() {
  PaneState& p = P();
  const int shift = LoadNextChunk();
  if (S().FileName.empty()) return;
  p.ViewTopLine -= shift;
  p.ViewBottomLine -= shift;
  p.CursorLine -= shift;
}

// The lines on screen keep their rows: the view is found again by the file
// offset of its top line, wherever the new window put that line.
void MoveBackward() {
  PaneState& p = P();
  const auto shown = ViewSnapshot();
  const int64_t topOffset = LineOffset(p.ViewTopLine);
  LoadPreviousChunk();
  if (S().FileName.empty()) return;
  const int top = LineHolding(topOffset);
  if (top < 0) return ShowWindowEnd();
  p.ViewTopLine = top;
  p.ViewBottomLine = top + p.LastTextRow - p.PaneTop;
  p.CursorLine = top + p.CursorRow - p.PaneTop;
  Reconcile(shown);
}

// Moves the held text before the key when the cursor nears either end of
// it. Returns false when the file was dropped meanwhile.
bool MoveHeldText(int key) {
  const PaneState& p = P();
  const FileSlot& slot = S();
  // The ListSlot holds a list, whatever file name it keeps for a print or a setup.
  if (slot.FileName.empty() || Slot() == ListSlot) return true;
  const int last = slot.LastLine;
  if (key == pane::PgDn && last <= p.ViewBottomLine + g.screen.KeepLines && !slot.AtEndOfFile) {
    MoveForward();
  } else if (key == pane::Down && last <= p.CursorLine + 1 && !slot.AtEndOfFile) {
    MoveForward();
  } else if (((key == pane::PgUp && p.ViewTopLine <= BackwardViewTopLimit) ||
              (key == pane::Up && p.CursorLine <= 1)) &&
             WindowStart() > 1) {
    MoveBackward();
  }
  return !slot.FileName.empty();
}

bool KeyUp() {
  PaneState& p = P();
  if (p.CursorLine <= 0) return false;
  WritePlainCursorRow();
  --p.CursorLine;
  if (p.CursorRow == p.PaneTop) {
    plat::Con().MoveRect(p.PaneTop, p.PaneBottom, p.PaneLeft, p.PaneRight, false);
    --p.ViewBottomLine;
    p.ViewTopLine = p.CursorLine;
  } else {
    --p.CursorRow;
  }
  WriteCursorRow();
  ShowAtWantedColumn();
  return true;
}

bool KeyDown() {
  PaneState& p = P();
  if (p.CursorLine >= S().LastLine) return false;
  WritePlainCursorRow();
  ++p.CursorLine;
  if (p.CursorRow == p.LastTextRow && p.LastTextRow < p.PaneBottom) {
    // A pane that was not full gains a row.
    ++p.LastTextRow;
    ++p.CursorRow;
    p.ViewBottomLine = p.CursorLine;
  } else if (p.CursorRow >= p.LastTextRow) {
    plat::Con().MoveRect(p.PaneTop, p.PaneBottom, p.PaneLeft, p.PaneRight, true);
    p.ViewBottomLine = p.CursorLine;
    ++p.ViewTopLine;
  } else {
    ++p.CursorRow;
  }
  WriteCursorRow();
  ShowAtWantedColumn();
  return true;
}

void MoveHighlight(int line, int row) {
  PaneState& p = P();
  WritePlainCursorRow();
  p.CursorLine = line;
  p.CursorRow = row;
  WriteCursorRow();
}

void KeyPgDn() {
  PaneState& p = P();
  const int last = S().LastLine;
  if (p.ViewBottomLine >= last) {
    MoveHighlight(p.ViewBottomLine, p.LastTextRow);
  } else {
    for (int n = p.LastTextRow - p.PaneTop; n > 0 && p.ViewBottomLine < last; --n) {
      ++p.ViewTopLine;
      ++p.ViewBottomLine;
    }
    p.CursorLine = p.ViewTopLine;
    p.CursorRow = p.PaneTop;
    RedrawRows();
  }
  ShowAtWantedColumn();
}

void KeyPgUp() {
  PaneState& p = P();
  if (p.ViewTopLine <= 0) {
    MoveHighlight(0, p.PaneTop);
  } else {
    for (int n = p.LastTextRow - p.PaneTop; n > 0 && p.ViewTopLine > 0; --n) {
      --p.ViewTopLine;
      --p.ViewBottomLine;
    }
    p.CursorLine = p.ViewTopLine;
    p.CursorRow = p.PaneTop;
    RedrawRows();
  }
  ShowAtWantedColumn();
}

void KeyLeft(int c) {
  PaneState& p = P();
  if (c > p.PaneLeft) {
    ColumnRule(-1, LengthOf(p.CursorLine));
    ShowCursor();
    return;
  }
  if (p.CursorLine == 0 && WindowStart() <= 1) return;
  if (!MoveHeldText(pane::Up)) return;
  if (!KeyUp()) return;
  ColumnRule(pane::ColumnEnd, LengthOf(p.CursorLine));
  ShowCursor();
}

void KeyRight(int c) {
  PaneState& p = P();
  if (static_cast<int>(LineAt(p.CursorLine).size()) > c - p.PaneLeft + 1) {
    ColumnRule(1, LengthOf(p.CursorLine));
    ShowCursor();
    return;
  }
  if (p.CursorLine >= S().LastLine && (S().AtEndOfFile || S().FileName.empty())) return;
  if (!MoveHeldText(pane::Down)) return;
  if (!KeyDown()) return;
  ColumnRule(pane::ColumnHome, LengthOf(p.CursorLine));
  ShowCursor();
}

void DrawMarker(int mode, int c) {
  const PaneState& p = P();
  const std::string_view line = LineAt(p.CursorLine);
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

int ColumnRule(int d, int n) {
  PaneState& p = P();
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

int PaneStep(int key, int mode) {
  PaneState& p = P();
  int c = ColumnRule(0, LengthOf(p.CursorLine));
  // A pane that was never drawn is drawn before anything is shown on it.
  if (p.CursorRow == 0) mode = pane::Redraw;
  if (!IsRedraw(mode)) DrawMarker(mode, c);
  if (IsRedraw(mode)) {
    FullRedraw();
    c = ColumnRule(0, LengthOf(p.CursorLine));
  }
  if (g.error.ErrorFlag) return p.CursorLine;
  switch (key) {
    case pane::Up:
    case pane::Down:
    case pane::PgUp:
    case pane::PgDn:
      if (!MoveHeldText(key)) return p.CursorLine;
      if (key == pane::Up) KeyUp();
      if (key == pane::Down) KeyDown();
      if (key == pane::PgUp) KeyPgUp();
      if (key == pane::PgDn) KeyPgDn();
      break;
    case pane::Left: KeyLeft(c); break;
    case pane::Right: KeyRight(c); break;
    case pane::Home:
      ColumnRule(pane::ColumnHome, LengthOf(p.CursorLine));
      ShowCursor();
      break;
    case pane::End:
      ColumnRule(pane::ColumnEnd, LengthOf(p.CursorLine));
      ShowCursor();
      break;
    default: break;
  }
  return p.CursorLine;
}

int PaneStep(int key) { return PaneStep(key, g.screen.PaneMode); }

void WritePaneRow(int row, int i, int attr) { WriteRow(row, i, attr); }

void ShowBothMarkers() {
  PaneStep(0, pane::Marker);
  if (g.screen.FullView || g.core.ActiveFile >= ListSlot) return;
  g.core.ActiveFile = 1 - g.core.ActiveFile;
  PaneStep(0, pane::Marker);
}

void MoveCursorTo(int row, int column) {
  const int keyInHand = g.core.KeyCode;
  PaneState& p = P();
  for (int n = 0; n < pane::MaxClickSteps && p.CursorRow < row && !g.error.ErrorFlag; ++n) PaneStep(pane::Down);
  for (int n = 0; n < pane::MaxClickSteps && p.CursorRow > row && !g.error.ErrorFlag; ++n) PaneStep(pane::Up);
  PaneStep(0);
  const int at = ColumnRule(0, MaxLineLength);
  ColumnRule(column - at, MaxLineLength);
  PaneStep(0);
  g.core.KeyCode = keyInHand;
}

} // namespace dv
