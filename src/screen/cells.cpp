// Text at the cursor, the text cursor itself, and the speaker. On the
// plane the cells go through its translation (screen/plane.h).
#include <string_view>
#include <vector>

#include "base/layout.h"
#include "base/state.h"
#include "platform/console.h"
#include "screen/plane.h"
#include "screen/screen.h"

namespace dv {

namespace {

// The text cursor on the plane, where the console's may not show it (the fold).
int planeCursorRow = 1, planeCursorCol = 1;

// n cells from (row, col) on the surface: on from the last column to column
// 1 of the next row, dropped past the last row.
void WriteRun(int row, int col, const plat::Cell* cells, int n) {
  if (n <= 0) return;
  if (!g.screen.PlaneOn) {
    plat::Con().WriteCells(row, col, cells, n);
    return;
  }
  const int cols = layout::Cols();
  while (n > 0 && row <= layout::Rows()) {
    if (col > cols) {
      row += (col - 1) / cols;
      col = (col - 1) % cols + 1;
      continue;
    }
    const int k = std::min(n, cols - col + 1);
    WriteSurfaceRow(row, col, cells, k);
    cells += k;
    n -= k;
    col = 1;
    ++row;
  }
}

} // namespace

void PutText(std::string_view text, int attr) {
  if (text.empty()) return;
  std::vector<plat::Cell> cells(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    cells[i] = {static_cast<uint8_t>(text[i]), static_cast<uint8_t>(attr)};
  }
  WriteRun(CursorRow(), CursorCol(), cells.data(), static_cast<int>(cells.size()));
}

void WriteAt(int row, int col, std::string_view text, int attr) {
  SetCursor(row, col, false);
  PutText(text, attr);
}

void PutCell(int row, int col, unsigned char ch, int attr) {
  const plat::Cell cell{ch, static_cast<uint8_t>(attr)};
  WriteRun(row, col, &cell, 1);
}

void PutCells(int row, int col, const plat::Cell* cells, int n) {
  WriteRun(row, col, cells, n);
}

void PutRun(int row, int col, unsigned char ch, int count, int attr) {
  if (count <= 0) return;
  std::vector<plat::Cell> cells(static_cast<size_t>(count), plat::Cell{ch, static_cast<uint8_t>(attr)});
  WriteRun(row, col, cells.data(), count);
}

void ClearScreen(int attr) { PutRun(1, 1, ' ', layout::Rows() * layout::Cols(), attr); }

void MoveRows(int top, int bottom, int left, int right, bool up) {
  if (g.screen.PlaneOn && !ToConsole(top, left)) return;
  if (g.screen.PlaneOn && !ToConsole(bottom, right)) return;
  plat::Con().MoveRect(top, bottom, left, right, up);
}

void SetCursor(int row, int col) {
  if (g.screen.PlaneOn) {
    planeCursorRow = row;
    planeCursorCol = col;
    if (!ToConsole(row, col)) row = col = 0;
  }
  plat::Con().SetCursorPos(row, col);
}

void SetCursor(int row, int col, bool visible) {
  SetCursor(row, col);
  plat::Con().SetCursorVisible(visible);
}

void SetCursor(int row, int col, bool visible, int firstLine, int lastLine) {
  SetCursor(row, col);
  plat::Con().SetCursorShape(firstLine, lastLine);
  plat::Con().SetCursorVisible(visible);
}

int CursorRow() { return g.screen.PlaneOn ? planeCursorRow : plat::Con().CursorRow(); }

void HideTextCursor() { SetCursor(CursorRow(), CursorCol(), false); }

int CursorCol() { return g.screen.PlaneOn ? planeCursorCol : plat::Con().CursorCol(); }

void Beep(int frequency, int ticks) {
  if (ticks > 0) plat::Con().Tone(frequency, ticks);
}

void ToggleSound() { g.screen.SoundOn = g.screen.SoundOn != 0 ? 0 : 1; }

} // namespace dv
