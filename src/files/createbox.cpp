// The file dialog's create confirmation.
#include "files/createbox.h"

#include "base/state.h"
#include "platform/console.h"
#include "platform/keycodes.h"
#include "screen/dialog.h"
#include "screen/screen.h"

namespace dv {

namespace {

// Asks in a pop-up box whether a file may be created or, when it exists, overwritten, then reads
// keys until Y, N or Esc arrives. Other keys are dropped and the box stays up.
constexpr int FirstRow = 7, LastRow = 15;
constexpr Rect Frame = {7, 10, 12, 70};
constexpr int TitleColumn = 30;
constexpr int FirstLineRow = 8;
// "Esc to Abort" has 12 characters, so centred on column 40 it starts at 34; this entry repeats
// its first word there in HintAttr.
constexpr int EscRow = 11, EscColumn = 34;
constexpr Rect Capitals = {10, 39, 10, 49}; // the Y and the N
constexpr int LetterMask = 0xDF;            // folds y onto Y

} // namespace

int AskToCreate(const std::string& text, bool exists, std::string_view title) {
  DialogScope scope(FirstRow, LastRow, DialogScope::HidePointer);
  const std::string first = exists ? "File: " + text : "Create the file:";
  const std::string second = exists ? " already exists." : text + " ?";
  const std::string third = exists ? "Overwrite: Y/N" : "Y/N";
  constexpr int r = FirstLineRow;
  const BoxLine lines[] = {{r, CentreOn40, first},
                           {r + 1, CentreOn40, second},
                           {r + 2, CentreOn40, third},
                           {r + 3, CentreOn40, "Esc to Abort"},
                           {Frame.top, TitleColumn, title},
                           {EscRow, EscColumn, "Esc", g.screen.HintAttr}};
  DrawBox(Frame, lines, g.screen.FrameAttr);
  HighlightCells(Capitals.top, Capitals.left - 1, Capitals.bottom, Capitals.right - 1, -1);
  for (;;) {
    const int k = plat::Con().ReadKey();
    // Extended keys are negative and must skip the mask: -135 & 0xDF would give 0x59, a false Y.
    const int upper = k > 0 ? (k & LetterMask) : 0;
    // The key goes back unfolded, so a caller must accept 'y' as well as 'Y'.
    if (upper == 'Y' || upper == 'N' || k == key::Esc) return k;
  }
}

} // namespace dv
