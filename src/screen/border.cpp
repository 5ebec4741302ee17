// DrawBorder: the single-line box every pop-up is drawn in.
#include "platform/console.h"
#include "screen/screen.h"

namespace dv {

// Hides the text cursor at the top left corner, then draws the frame downwards and blanks its
// inside. The edges lie on the given coordinates: left 23 and right 57 leave 33 inner cells.
void DrawBorder(int top, int left, int bottom, int right, int attr) {
  const int inner = right - left - 1;
  SetCursor(top, left, false);
  PutCell(top, left, 0xDA, attr);
  PutRun(top, left + 1, 0xC4, inner, attr);
  PutCell(top, right, 0xBF, attr);
  for (int row = top + 1; row < bottom; ++row) {
    PutCell(row, left, 0xB3, attr);
    PutRun(row, left + 1, ' ', inner, attr);
    PutCell(row, right, 0xB3, attr);
  }
  PutCell(bottom, left, 0xC0, attr);
  PutRun(bottom, left + 1, 0xC4, inner, attr);
  PutCell(bottom, right, 0xD9, attr);
}

} // namespace dv
