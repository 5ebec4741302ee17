// The grid consoles' screen calls. Cell writes, moves and cursor moves are
// device work (NoteActivity): an idle wait does none of them.
#include "platform/grid_console.h"

namespace dv::plat {

void GridConsole::WriteCells(int row, int col, const Cell* cells, int n) {
  NoteActivity();
  grid_.Write(row, col, cells, n);
  dirty_ = true;
}

void GridConsole::MoveRect(int top, int bottom, int left, int right, bool up) {
  NoteActivity();
  grid_.MoveRect(top, bottom, left, right, up);
  dirty_ = true;
}

void GridConsole::SetCursorPos(int row, int col) {
  NoteActivity();
  grid_.cursorRow = row;
  grid_.cursorCol = col;
  dirty_ = true;
}

void GridConsole::SetCursorVisible(bool visible) {
  grid_.cursorVisible = visible;
  dirty_ = true;
}

void GridConsole::SetCursorShape(int firstLine, int lastLine) {
  grid_.cursorFirst = firstLine;
  grid_.cursorLast = lastLine;
  dirty_ = true;
}

} // namespace dv::plat
