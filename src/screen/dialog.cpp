// The dialog kit: saved rows and pointer as a scope, boxes of lines, and the
// key-or-click loop boxes wait in.
#include "screen/dialog.h"

#include "base/state.h"
#include "platform/console.h"
#include "screen/mouse.h"
#include "screen/message_rows.h"
#include "screen/screen.h"

namespace dv {

DialogScope::DialogScope(int firstRow, int lastRow, Pointer pointer, Surface surface, int foldRow)
    : first_(firstRow), last_(lastRow),
      plane_(surface == OnPlane ? EnterPlane(firstRow, lastRow, foldRow) : EnterScreen()),
      saved_(SaveRows(firstRow, lastRow)), pointerHidden_(pointer == HidePointer), savedFold_(g.screen.PlaneFold) {
  if (pointerHidden_) MouseHidePointer();
}

DialogScope::~DialogScope() { Restore(); }

void DialogScope::Restore() {
  if (saved_) {
    g.screen.PlaneFold = savedFold_; // the rows go back where they were read from
    RestoreRows(first_, last_);
  }
  if (saved_ || restoresPlane_) LeavePlane(plane_);
  saved_ = false;
  restoresPlane_ = false;
  if (pointerHidden_) MouseShowPointer();
  pointerHidden_ = false;
}

void DrawBox(Rect frame, std::span<const BoxLine> lines, int attr) {
  DrawBorder(frame.top, frame.left, frame.bottom, frame.right, attr);
  for (const BoxLine& line : lines) {
    int col = line.col;
    std::string_view text = line.text;
    if (col == CentreOn40) {
      col = 40 - static_cast<int>(text.size() / 2);
      if (col < 1) {
        // A text too long for the row is cut at its end.
        col = 1;
        text = text.substr(0, plat::ScreenCols);
      }
    }
    WriteAt(line.row, col, text, line.attr == -1 ? attr : line.attr);
  }
}

int WaitForAnswer(std::span<const ClickRegion> regions, bool (*answers)(int key), int keyMask) {
  for (;;) {
    int k = plat::Con().ReadKey() & keyMask;
    bool clicked = false;
    for (const ClickRegion& r : regions) {
      if (ButtonDownIn(r.area.top, r.area.left, r.area.bottom, r.area.right)) {
        k = r.key;
        clicked = true;
      }
    }
    if (!answers(k)) continue;
    if (clicked) WaitMouseUp(); // the click is the box's: it never reaches what the box covered
    return k;
  }
}

void MessageBox(Rect frame, int firstRow, int lastRow, int col, int firstMessage) {
  DialogScope scope(frame.top, frame.bottom);
  const int attr = g.screen.FrameAttr;
  DrawBox(frame, {}, attr);
  int number = firstMessage;
  PutTextAt(firstRow, lastRow, col, attr, number);
  WaitKeyOrClick();
}

} // namespace dv
