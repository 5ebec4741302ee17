// The file dialog's two help pages: runs of catalogue messages, each run on
// consecutive rows.
#include "files/dialoghelp.h"

#include <span>

#include "screen/dialog.h"
#include "screen/message_rows.h"
#include "screen/mouse.h"
#include "screen/screen.h"

namespace dv {

namespace {

struct HelpRun {
  int firstRow, lastRow, column;
};
constexpr int FirstPageMessage = 196, SecondPageMessage = 208;
constexpr int FirstPageLastRow = 16, SecondPageLastRow = 17;
constexpr HelpRun FirstPage[] = {{6, 8, 15}, {6, 8, 55}, {10, 14, 21}, {16, 16, 33}};
constexpr HelpRun SecondPage[] = {{6, 9, 3}, {5, 8, 48}, {11, 13, 21}, {15, 17, 22}};

// Writes the runs of a page from message number on.
void ShowRuns(std::span<const HelpRun> runs, int number, int attr) {
  for (const HelpRun& r : runs) PutTextAt(r.firstRow, r.lastRow, r.column, attr, number);
}

} // namespace

void ShowFileDialogHelp(int attr) {
  {
    DialogScope scope(1, FirstPageLastRow, DialogScope::HidePointer);
    ShowRuns(FirstPage, FirstPageMessage, attr);
    WaitKeyOrClick();
  }
  {
    DialogScope scope(1, SecondPageLastRow);
    MouseShowPointer();
    ShowRuns(SecondPage, SecondPageMessage, attr);
    WaitKeyOrClick();
    MouseHidePointer();
  }
  MouseReleases();
}

} // namespace dv
