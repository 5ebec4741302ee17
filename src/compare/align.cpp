// Align: the alternating walk of the two cursors through their paragraphs.
// The comparison that follows is the main loop's space bar.
#include "compare/align.h"

#include <string>

#include "base/state.h"
#include "platform/console.h"
#include "platform/keycodes.h"
#include "text/pane.h"

namespace dv {

namespace {

constexpr int Top = 0, Bottom = 1;

const std::string& CursorLineText(int f) {
  return g.text.LineTable[f][static_cast<size_t>(g.text.pane[f].CursorLine)];
}

// A display line that ends a file line holds its line-end byte.
bool EndsFileLine(const std::string& line) { return line.find_first_of("\r\n") != std::string::npos; }

int Press(int key) { return PaneStep(key, pane::Normal); }

} // namespace

void AlignFiles() {
  if (g.text.slot[Top].FileName.empty() || g.text.slot[Bottom].FileName.empty() || g.screen.FullView) return;
  Press(pane::Home);
  ShowBothMarkers();
  Press(pane::Home);
  int previous[2] = {0, 0}; // each file's line at the end of its previous turn
  for (;;) {
    const int f = g.core.ActiveFile;
    const bool keyRead = plat::Con().ReadKey() != 0;
    if (!EndsFileLine(CursorLineText(f))) Press(pane::Down);
    if (g.text.pane[Top].CursorLine == previous[Top] && g.text.pane[Bottom].CursorLine == previous[Bottom]) {
      Press(pane::End);
      ShowBothMarkers();
      Press(pane::End);
      return;
    }
    previous[f] = g.text.pane[f].CursorLine;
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
