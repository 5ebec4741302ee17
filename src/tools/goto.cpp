// Goto byte: the box with the offset field, its refusal box, and the move.
// How the offset is brought into view is offsets.cpp.
#include "tools/goto.h"

#include <cstdint>
#include <string>

#include "base/state.h"
#include "screen/dialog.h"
#include "screen/editfield.h"
#include "screen/mouse.h"
#include "screen/message_rows.h"
#include "screen/screen.h"
#include "text/offsets.h"
#include "base/number.h"

namespace dv {

namespace {

constexpr Rect GotoFrame = {8, 20, 16, 61};
constexpr int TextColumn = 22;
constexpr int FirstMessage = 59; // "Enter  the  Byte  location in the file" ... "<Esc> - Cancel  <Ctrl-F> - Switch Files"
constexpr int HintRow = 12;
constexpr int NameRow = 13, LengthRow = 14;
constexpr Rect RefusalFrame = {9, 26, 15, 55};
constexpr int RefusalColumn = 29;
constexpr int SwitchKey = key::Ctrl('F');


void DrawGotoBox(const FileSlot& file) {
  const int attr = g.screen.FrameAttr;
  const std::string name = "THE ACTIVE FILE IS:  " + file.DisplayName;
  const std::string length = "THE FILE LENGTH IS: " + std::to_string(file.FileLength);
  const BoxLine lines[] = {{GotoFrame.top, 38, " GOTO "},
                           {NameRow, TextColumn, name},
                           {LengthRow, TextColumn, length},
                           {field::GotoRow, TextColumn, "Enter Number:"}};
  DrawBox(GotoFrame, lines, attr);
  int number = FirstMessage;
  PutTextAt(GotoFrame.top + 1, HintRow, TextColumn, attr, number);
  HighlightCells(HintRow, 21, HintRow, 48, -2);
}

// Waits for a key; a button down on "<Esc>" or "<Ctrl-F>" counts as that key.
int ReadGotoKey() {
  static constexpr ClickRegion regions[] = {
      {{HintRow, 22, HintRow, 26}, key::Esc},
      {{HintRow, 38, HintRow, 45}, SwitchKey},
  };
  MouseShowPointer();
  const int k = WaitForAnswer(regions, AnyKey);
  WaitMouseUp();
  MouseHidePointer();
  return k;
}

void RefuseOffset(int64_t length) {
  const std::string range = "1 AND " + std::to_string(length);
  const BoxLine lines[] = {{11, RefusalColumn, "MUST BE A NUMBER BETWEEN"},
                           {12, RefusalColumn, range},
                           {13, RefusalColumn, "OR <ESC> TO ABORT"}};
  DrawBox(RefusalFrame, lines, g.screen.FrameAttr);
  WaitKeyOrClick();
}


} // namespace

void GotoByte() {
  const plat::PasteScope pastes; // pasted text goes into the field
  const int attr = g.screen.FrameAttr;
  std::string text; // what is typed stays in the field when the box opens again
  int position = 0;
  for (;;) {
    DialogScope scope(GotoFrame.top, GotoFrame.bottom);
    const FileSlot& file = g.text.slot[g.core.ActiveFile];
    DrawGotoBox(file);
    EditField(text, field::GotoMaximum, field::GotoRow, field::GotoColumn, position, attr, RedrawField);
    int k = 0;
    for (;;) {
      k = ReadGotoKey();
      if (k == SwitchKey || k == key::Enter || k == key::Esc) break;
      if (IsDigit(k) || k == key::Backspace || k < 0) {
        EditField(text, field::GotoMaximum, field::GotoRow, field::GotoColumn, position, attr, k);
      } else {
        Beep(RefuseBeepFrequency, RefuseBeepTicks);
      }
    }
    if (k == key::Esc) {
      scope.Restore();
      HideTextCursor();
      return;
    }
    if (k == SwitchKey) {
      if (!g.screen.FullView) g.core.ActiveFile = 1 - g.core.ActiveFile;
      continue;
    }
    std::string typed = text; // the field keeps what was typed, whatever the reader cuts
    const int64_t n = ParseNumber(typed);
    if (n >= 1 && n <= file.FileLength) {
      scope.Restore();
      GoToOffset(g.core.ActiveFile, n);
      return;
    }
    RefuseOffset(file.FileLength);
  }
}

} // namespace dv
