// The grid consoles' screen calls. Cell writes, moves and cursor moves are
// device work (NoteActivity): an idle wait does none of them.
#include "platform/grid_console.h"

namespace dv::plat {

void GridConsole::WriteCells(int row, int col, const Cell* cells, int n) {
  if (frozen_) return;
  NoteActivity();
  grid_.Write(row, col, cells, n);
  dirty_ = true;
}

void GridConsole::MoveRect(int top, int bottom, int left, int right, bool up) {
  if (frozen_) return;
  NoteActivity();
  grid_.MoveRect(top, bottom, left, right, up);
  dirty_ = true;
}

void GridConsole::SetCursorPos(int row, int col) {
  if (frozen_) return;
  NoteActivity();
  grid_.cursorRow = row;
  grid_.cursorCol = col;
  dirty_ = true;
}

void GridConsole::SetCursorVisible(bool visible) {
  if (frozen_) return;
  grid_.cursorVisible = visible;
  dirty_ = true;
}

void GridConsole::SetCursorShape(int firstLine, int lastLine) {
  if (frozen_) return;
  grid_.cursorFirst = firstLine;
  grid_.cursorLast = lastLine;
  dirty_ = true;
}

} // namespace dv::plat
