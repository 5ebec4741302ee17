// Marking the print block; printing it lives in the print window.
#include "print/blocks.h"

#include "base/state.h"
#include "screen/dialog.h"
#include "screen/frame.h"
#include "screen/mouse.h"
#include "screen/message_rows.h"
#include "text/offsets.h"

namespace dv {

namespace {

// Stores the ACTIVE cursor's offset as one end of that file's print block and confirms it in a
// box. The marks are kept per file and set independently, so either may come first; PrintBlock
// checks their order and range.
constexpr int BeginMarkedMessage = 78;
constexpr int EndMarkedMessage = 77;
constexpr int AnyKeyMessage = 80;

void ShowBlockMessage(int message) {
  {
    DialogScope scope(10, 13);
    const int attr = g.screen.FrameAttr;
    DrawBox({10, 23, 13, 57}, {}, attr);
    int number = message;
    PutTextAt(11, 11, 25, attr, number);
    number = AnyKeyMessage;
    PutTextAt(12, 12, 25, attr, number);
    WaitKeyOrClick();
  }
  // Runs after the inner block has ended the DialogScope, so the brackets are drawn on the
  // restored screen.
  RepaintMenuBrackets();
}

} // namespace

void MarkBlockBegin() {
  g.loop.BlockBegin[g.core.ActiveFile] = CursorOffset(g.core.ActiveFile);
  ShowBlockMessage(BeginMarkedMessage);
}

void MarkBlockEnd() {
  g.loop.BlockEnd[g.core.ActiveFile] = CursorOffset(g.core.ActiveFile);
  ShowBlockMessage(EndMarkedMessage);
}

} // namespace dv
