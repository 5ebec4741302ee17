// The character-code entry: digits in, one code 0 to 255 out. The box's
// rows belong to the caller, who saves and restores them.
#include "tools/asciicode.h"

#include <string>

#include "base/state.h"
#include "screen/dialog.h"
#include "screen/editfield.h"
#include "screen/mouse.h"
#include "screen/message_rows.h"
#include "screen/screen.h"
#include "base/number.h"

namespace dv {

namespace {

constexpr int BoxLeft = 20, BoxRight = 57;
constexpr int TextColumn = 22;
constexpr int FirstMessage = 55; // "Enter the ASCII Number you want to" ... "<Enter> Complete   <Esc> to Abort."
constexpr int HintRowBelowTop = 6;
constexpr int HintFirstCell = 1, HintLastCell = 79;
constexpr int LargestCode = 255;
constexpr int UnderlineFirst = 6, UnderlineLast = 7; // the text cursor as an underline



} // namespace

int AsciiCodeEntry(int top) {
  const plat::PasteScope pastes; // pasted text goes into the field
  const int attr = g.screen.FrameAttr;
  const int fieldRow = top + field::AsciiCodeRowBelowTop;
  const int hintRow = top + HintRowBelowTop;
  DrawBox({top + ascii::BoxFirstBelowTop, BoxLeft, top + ascii::BoxLastBelowTop, BoxRight}, {}, attr);
  MouseHidePointer();
  int number = FirstMessage;
  PutTextAt(top + 3, hintRow, TextColumn, attr, number);
  HighlightCells(hintRow, HintFirstCell, hintRow, HintLastCell, -2);
  WriteAt(fieldRow, TextColumn, "Enter Number:", attr);
  SetCursor(fieldRow, field::AsciiCodeColumn, true, UnderlineFirst, UnderlineLast);

  const ClickRegion regions[] = {
      {{hintRow, 22, hintRow, 28}, key::Enter}, // <Enter>
      {{hintRow, 41, hintRow, 45}, key::Esc},   // <Esc>
  };
  std::string text;
  int position = 0;
  int result = ascii::Abandoned;
  for (;;) {
    MouseShowPointer();
    const int k = WaitForAnswer(regions, AnyKey);
    WaitMouseUp();
    MouseHidePointer();
    if (IsDigit(k) || k == key::Backspace || k < 0) {
      EditField(text, field::AsciiCodeMaximum, fieldRow, field::AsciiCodeColumn, position, attr, k);
    } else if (k == key::Enter) {
      const int code = static_cast<int16_t>(ParseNumber(text));
      if (code < 0 || code > LargestCode) {
        Beep(RefuseBeepFrequency, RefuseBeepTicks);
        result = ascii::OutOfRange;
      } else {
        result = code;
      }
      break;
    } else if (k == key::Esc) {
      result = ascii::Abandoned;
      break;
    } else {
      Beep(RefuseBeepFrequency, RefuseBeepTicks);
    }
  }
  MouseShowPointer(); // undoes the hide of the opening: the pointer is as the caller had it
  return result;
}

} // namespace dv
