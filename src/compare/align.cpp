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

int Press(int f, int key) { return PaneStep(f, key, pane::Normal); }

// The other file's turn: both markers blink, the other one last.
void HandOver(int& f) {
  ShowMarker(f);
  f = 1 - f;
  ShowMarker(f);
}

} // namespace

void AlignFiles() {
  if (g.text.slot[Top].FileName.empty() || g.text.slot[Bottom].FileName.empty() || g.screen.FullView) return;
  // The turns start with the ACTIVE file; the file whose turn came next is
  // ACTIVE when the walk ends.
  int f = g.core.ActiveFile;
  Press(f, pane::Home);
  HandOver(f);
  Press(f, pane::Home);
  // Whether each file's cursor went down in its latest turn; a file that has
  // had no turn yet still counts as moving, so that each gets one.
  bool moved[2] = {true, true};
  for (;;) {
    const bool keyRead = plat::Con().ReadKey() != 0;
    const int64_t before = CursorOffset(f);
    if (!EndsFileLine(CursorLineText(f))) Press(f, pane::Down);
    moved[f] = CursorOffset(f) != before;
    if (!moved[Top] && !moved[Bottom]) {
      Press(f, pane::End);
      HandOver(f);
      Press(f, pane::End);
      break;
    }
    HandOver(f);
    if (keyRead || CursorLineText(Top) == CursorLineText(Bottom)) break;
  }
  g.core.ActiveFile = f;
}

void AlignCommand() {
  AlignFiles();
  g.core.KeyCode = key::Space;
}

} // namespace dv
