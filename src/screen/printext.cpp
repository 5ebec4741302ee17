// PRINTEXT: a run of catalogue messages written on consecutive rows.
#include "screen/printext.h"

#include "base/messages.h"
#include "screen/screen.h"

namespace dv {

void PRINTEXT(int first, int last, int column, int attr, int& number) {
  for (int row = first; row <= last; ++row, ++number) {
    SetCursor(row, column, false);
    PutText(GetMessage(number), attr);
  }
}

} // namespace dv
