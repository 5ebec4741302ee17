// Text at the cursor, the text cursor itself, and the speaker.
#include <string_view>
#include <vector>

#include "base/state.h"
#include "platform/console.h"
#include "screen/screen.h"

namespace dv {

void PutText(std::string_view text, int attr) {
  if (text.empty()) return;
  auto& con = plat::Con();
  std::vector<plat::Cell> cells(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    cells[i] = {static_cast<uint8_t>(text[i]), static_cast<uint8_t>(attr)};
  }
  con.WriteCells(con.CursorRow(), con.CursorCol(), cells.data(), static_cast<int>(cells.size()));
}

void WriteAt(int row, int col, std::string_view text, int attr) {
  SetCursor(row, col, false);
  PutText(text, attr);
}

void PutCell(int row, int col, unsigned char ch, int attr) {
  const plat::Cell cell{ch, static_cast<uint8_t>(attr)};
  plat::Con().WriteCells(row, col, &cell, 1);
}

void PutCells(int row, int col, const plat::Cell* cells, int n) {
  if (n > 0) plat::Con().WriteCells(row, col, cells, n);
}

void PutRun(int row, int col, unsigned char ch, int count, int attr) {
  if (count <= 0) return;
  std::vector<plat::Cell> cells(static_cast<size_t>(count), plat::Cell{ch, static_cast<uint8_t>(attr)});
  plat::Con().WriteCells(row, col, cells.data(), count);
}

void ClearScreen(int attr) { PutRun(1, 1, ' ', plat::ScreenRows * plat::ScreenCols, attr); }

void SetCursor(int row, int col) { plat::Con().SetCursorPos(row, col); }

void SetCursor(int row, int col, bool visible) {
  plat::Con().SetCursorPos(row, col);
  plat::Con().SetCursorVisible(visible);
}

void SetCursor(int row, int col, bool visible, int firstLine, int lastLine) {
  plat::Con().SetCursorPos(row, col);
  plat::Con().SetCursorShape(firstLine, lastLine);
  plat::Con().SetCursorVisible(visible);
}

int CursorRow() { return plat::Con().CursorRow(); }

void HideTextCursor() { SetCursor(CursorRow(), CursorCol(), false); }

int CursorCol() { return plat::Con().CursorCol(); }

void Beep(int frequency, int ticks) {
  if (ticks > 0) plat::Con().Tone(frequency, ticks);
}

void ToggleSound() { g.screen.SoundOn = g.screen.SoundOn != 0 ? 0 : 1; }

} // namespace dv
