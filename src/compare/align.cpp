// Align: the alternating walk of the two cursors through their paragraphs.
// The comparison that follows is the main loop's space bar.
#include "compare/align.h"

#include <cstdint>
#include <string>

#include "base/state.h"
#include "platform/console.h"
#include "platform/keycodes.h"
#include "text/offsets.h"
#include "text/pane.h"

namespace dv {

namespace {

const std::string& CursorLineText(int f) {
  return g.text.LineTable[f][static_cast<size_t>(g.text.pane[f].CursorLine)];
}

// A display line that ends a file line holds its line-end byte.
bool EndsFileLine(const std::string& line) { return line.find_first_of("\r\n") != std::string::npos; }

// A key on the file whose turn it is: the walk hands the turn over with the
// marker key, which makes the other file ACTIVE.
int Press(int key) { return PaneStep(g.core.ActiveFile, key, pane::Normal); }

} // namespace

void AlignFiles() {
  if (g.text.slot[Top].FileName.empty() || g.text.slot[Bottom].FileName.empty() || g.screen.FullView) return;
  Press(pane::Home);
  ShowBothMarkers();
  Press(pane::Home);
  // Whether each file's cursor went down in its latest turn; a file that has
  // had no turn yet still counts as moving, so that each gets one.
  bool moved[2] = {true, true};
  for (;;) {
    const int f = g.core.ActiveFile;
    const bool keyRead = plat::Con().ReadKey() != 0;
    const int64_t before = CursorOffset(f);
    if (!EndsFileLine(CursorLineText(f))) Press(pane::Down);
    moved[f] = CursorOffset(f) != before;
    if (!moved[Top] && !moved[Bottom]) {
      Press(pane::End);
      ShowBothMarkers();
      Press(pane::End);
      return;
    }
    ShowBothMarkers();
    if (keyRead) return;
    if (CursorLineText(Top) == CursorLineText(Bottom)) return;
  }
}

void AlignCommand() {
  AlignFiles();
  g.core.KeyCode = key::Space;
}

} // namespace dv
