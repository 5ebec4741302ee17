// PutTextAt: a run of catalogue messages written on consecutive rows.
#include "screen/message_rows.h"

#include "base/messages.h"
#include "screen/screen.h"

namespace dv {

void PutTextAt(int first, int last, int column, int attr, int& number) {
  for (int row = first; row <= last; ++row, ++number) {
    SetCursor(row, column, false);
    PutText(GetMessage(number), attr);
  }
}

} // namespace dv
