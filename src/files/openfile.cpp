// Open file: the file dialog for TOP or BOTTOM, then the chosen file loaded
// from its start into its slot and shown.
#include "files/openfile.h"

#include "base/state.h"
#include "files/filedialog.h"
#include "platform/keycodes.h"
#include "text/pane.h"
#include "text/slots.h"
#include "text/status.h"

namespace dv {

namespace {

bool Empty(int slot) { return g.text.slot[slot].FileName.empty(); }

// A file just chosen starts afresh: no quick-edit adjustment, no end seen,
// the window rebuilt from byte 1 and the cursor on the first line.
void LoadChosenFile() {
  FileSlot& slot = g.text.slot[g.core.ActiveFile];
  slot.ReadAdjust = 0;
  slot.AtEndOfFile = false;
  slot.LastReadLength = 0;
  PaneState& p = g.text.pane[g.core.ActiveFile];
  p.WantedColumn = p.PaneLeft;
  p.CursorColumn = p.PaneLeft;
  LoadPreviousChunk();
  g.screen.PaneMode = pane::Redraw;
  PaneStep(pane::Home);
}

// The file dialog for the ACTIVE file; true when a file was loaded.
bool OpenOne() {
  FileDialog(static_cast<DialogPurpose>(g.core.ActiveFile));
  if (g.core.KeyCode == key::Esc) return false;
  LoadChosenFile();
  return true;
}

} // namespace

void OpenFileCommand() {
  // The last file loaded goes to its first byte once more after the view is settled.
  bool loaded = OpenOne();
  if (Empty(1) && loaded) {
    g.core.ActiveFile = 1;
    loaded = OpenOne();
  }
  if (Empty(0) && loaded) {
    g.core.ActiveFile = 0;
    loaded = OpenOne();
  }
  const bool fullView = g.screen.FullView;
  if (Empty(g.core.ActiveFile)) {
    g.screen.FullView = false;
    ShowBothMarkers();
  }
  g.screen.FullView = fullView;
  PaneStep(loaded ? pane::Home : 0);
  bool wanted = g.screen.FullView;
  if (Empty(0) != Empty(1)) wanted = true;
  if (!Empty(0) && !Empty(1)) wanted = false;
  if (wanted != g.screen.FullView) {
    g.screen.FullView = wanted;
    SwitchView();
  }
}

} // namespace dv
