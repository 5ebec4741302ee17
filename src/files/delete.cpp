// Deleting the ACTIVE file after the user confirmed it.
#include "files/delete.h"

#include <string>

#include "base/state.h"
#include "platform/files.h"
#include "screen/dialog.h"
#include "screen/errorbox.h"
#include "screen/screen.h"
#include "text/slots.h"

namespace dv {

namespace {

constexpr int YesKey = 'Y', NoKey = 'N';
constexpr int LetterMask = 0xDF; // folds y and n onto Y and N

bool IsAnswer(int k) { return k == YesKey || k == NoKey || k == key::Esc; }

} // namespace

void DeleteActiveFile() {
  // Only a file the user sees can be deleted; an empty slot asks nothing.
  const int s = g.core.ActiveFile;
  if (!SlotHoldsFile(s)) return;
  FileSlot& slot = g.text.slot[s];
  const int attr = g.screen.FrameAttr;
  const std::string question = slot.FileName + " ?";
  int answer = 0;
  {
    DialogScope scope(6, 15, DialogScope::HidePointer);
    const BoxLine lines[] = {{8, CentreOn40, "Delete the file:"},
                             {9, CentreOn40, question},
                             {10, CentreOn40, "Y/N"},
                             {11, CentreOn40, "Esc to Abort"}};
    DrawBox({6, 11, 13, 70}, lines, attr);
    HighlightCells(10, 38, 10, 48, -1);
    WriteAt(11, 34, "Esc", g.screen.HintAttr);
    InstallCriticalErrorHandler();
    answer = WaitForAnswer({}, IsAnswer, LetterMask);
  }
  if (answer == YesKey) {
    g.error.ErrorNumber = plat::DeleteFile(slot.FileName);
    if (plat::Failed(g.error.ErrorNumber)) ErrorBox(slot.FileName);
    ClearSlot(s);
  }
  RemoveCriticalErrorHandler();
}

} // namespace dv
