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
void LoadChosenFile(int s) {
  FileSlot& slot = g.text.slot[s];
  slot.ReadAdjust = 0;
  slot.AtEndOfFile = false;
  slot.LastReadLength = 0;
  PaneState& p = g.text.pane[s];
  p.WantedColumn = p.PaneLeft;
  p.CursorColumn = p.PaneLeft;
  LoadPreviousChunk(s);
  g.screen.PaneMode = pane::Redraw;
  PaneStep(s, pane::Home);
}

// The file dialog for slot s; true when a file was loaded. The file it
// opened (s, or the other one the user switched to) is ACTIVE afterwards.
bool OpenOne(int s) {
  FileDialog(static_cast<DialogPurpose>(s));
  if (g.core.KeyCode == key::Esc) return false;
  LoadChosenFile(g.core.ActiveFile);
  return true;
}

} // namespace

void OpenFileCommand() {
  // The last file loaded goes to its first byte once more after the view is settled.
  bool loaded = OpenOne(g.core.ActiveFile);
  if (Empty(1) && loaded) loaded = OpenOne(1);
  if (Empty(0) && loaded) loaded = OpenOne(0);
  const bool fullView = g.screen.FullView;
  if (Empty(g.core.ActiveFile)) {
    g.screen.FullView = false;
    ShowBothMarkers();
  }
  g.screen.FullView = fullView;
  PaneStep(g.core.ActiveFile, loaded ? pane::Home : 0);
  bool wanted = g.screen.FullView;
  if (Empty(0) != Empty(1)) wanted = true;
  if (!Empty(0) && !Empty(1)) wanted = false;
  if (wanted != g.screen.FullView) {
    g.screen.FullView = wanted;
    SwitchView();
  }
}

} // namespace dv
