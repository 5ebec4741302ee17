// Byte offsets of cursors, and GoToOffset: near targets are walked with the
// pane keys, far ones are reached by rebuilding the window around them.
#include "text/offsets.h"

#include <algorithm>

#include "base/state.h"
#include "screen/mouse.h"
#include "text/pane.h"
#include "text/slots.h"

namespace dv {

namespace {
constexpr int64_t FarBlockMargin = 100; // how far past target + step the rebuilt window may reach

int CursorLineLength(int s) {
  const LineRow& lines = g.text.LineTable[s];
  return static_cast<int>(lines[g.text.pane[s].CursorLine].size());
}

// The text column of the cursor: the wanted column limited to the line.
int TextColumn(int s) {
  const PaneState& p = g.text.pane[s];
  return std::max(std::min(p.WantedColumn - p.PaneLeft + 1, CursorLineLength(s)), 1);
}

bool Stopped(int s) {
  return g.core.KeyCode == key::Esc || g.error.ErrorFlag || g.text.slot[s].FileName.empty();
}

// Rebuilds the window so that it holds target, which lies beyond it.
// Returns false when Esc (or an error) stopped the loading.
bool ReloadAhead(int s, int64_t target, int64_t step) {
  FileSlot& slot = g.text.slot[s];
  const int64_t chunk = g.text.ChunkSize;
  const int64_t limit = target + step + FarBlockMargin;
  int64_t end = slot.NextReadPos;
  if (end <= limit) end += ((limit - end) / chunk + 1) * chunk;
  bool go = LoadWindowBefore(s, end) && !Stopped(s);
  while (go && slot.NextReadPos <= target && !slot.AtEndOfFile) {
    g.core.KeyCode = plat::Con().TakeEsc() ? key::Esc : 0;
    if (g.core.KeyCode == key::Esc) break;
    LoadNextChunk(s);
    go = !Stopped(s);
  }
  go = go && !Stopped(s);
  // The held text has moved: the pane shows it from its first line.
  if (!slot.FileName.empty()) PaneStep(s, 0, pane::Redraw);
  return go;
}

// Rebuilds the window towards a target that lies before it.
bool ReloadBehind(int s, int64_t target) {
  FileSlot& slot = g.text.slot[s];
  const int64_t chunk = g.text.ChunkSize;
  int64_t end = slot.NextReadPos;
  if (end - chunk >= target) end -= ((end - target) / chunk) * chunk;
  const bool go = LoadWindowBefore(s, end) && !Stopped(s);
  if (!slot.FileName.empty()) PaneStep(s, 0, pane::Redraw);
  return go;
}
} // namespace

int64_t CursorOffset(int s) {
  const FileSlot& slot = g.text.slot[s];
  const LineRow& lines = g.text.LineTable[s];
  int64_t total = 0;
  for (int i = g.text.pane[s].CursorLine; i <= slot.LastLine && i < lines.size(); ++i) {
    total += static_cast<int64_t>(lines[i].size());
  }
  return slot.NextReadPos + slot.ReadAdjust + TextColumn(s) - total - 1;
}

void GoToOffset(int s, int64_t target) {
  auto& t = g.text;
  FileSlot& slot = t.slot[s];
  if (slot.FileName.empty()) return;
  MouseHidePointer();
  g.screen.PaneMode = pane::Normal;
  if (g.core.EditMode && !WriteBackEdits(s, slot.NextReadPos)) return;
  t.PositioningActive = true;
  PaneStep(s, 0);
  ColumnRule(s, pane::ColumnHome, CursorLineLength(s));
  // Beyond step bytes the cursor moves a page at a time, but only while the
  // page ends before the target (a page down puts the cursor on the first
  // byte of the view's last line): on a wide or tall screen a page can hold
  // more than step bytes, and it must not overshoot the target back and forth.
  const int64_t step = g.screen.FullView ? NearStepFull : NearStep;
  const int64_t chunk = t.ChunkSize;
  target = std::max<int64_t>(target, 1);
  int64_t cur = CursorOffset(s);
  int idle = 0; // passes that moved nothing; a guard against a window that cannot reach the target
  while (cur != target && idle < 3) {
    const int64_t d = target - cur;
    const int rest = CursorLineLength(s) - TextColumn(s) + 1; // bytes from the cursor to its line's end
    const int64_t heldEnd = slot.NextReadPos + slot.ReadAdjust;
    bool last = false;
    if (d > step + chunk && target >= heldEnd && !slot.AtEndOfFile) {
      if (!ReloadAhead(s, target, step)) break;
    } else if (d > step && LineOffset(s, t.pane[s].ViewBottomLine) <= target) {
      PaneStep(s, pane::PgDn);
    } else if (rest <= d) {
      PaneStep(s, pane::Down);
      if (CursorOffset(s) == cur) { // no later line: the target is past the end
        ColumnRule(s, static_cast<int>(d), CursorLineLength(s));
        PaneStep(s, 0);
        last = true;
      }
    } else if (d < -chunk && target < WindowStart(s)) {
      if (!ReloadBehind(s, target)) break;
    } else if (d < -step) {
      PaneStep(s, pane::PgUp);
    } else if (d < 0) {
      ColumnRule(s, pane::ColumnHome, CursorLineLength(s));
      PaneStep(s, pane::Up);
    } else {
      ColumnRule(s, static_cast<int>(d), CursorLineLength(s));
      PaneStep(s, 0);
      if (slot.FileLength - cur <= CursorLineLength(s)) last = true;
    }
    if (last || Stopped(s)) break;
    g.core.KeyCode = plat::Con().TakeEsc() ? key::Esc : 0;
    if (g.core.KeyCode == key::Esc) break;
    const int64_t now = CursorOffset(s);
    idle = (now == cur) ? idle + 1 : 0;
    cur = now;
  }
  t.ChunkBuffer.clear();
  t.PositioningActive = false;
}

void RebuildAtCursor(int s) { RebuildAt(s, CursorOffset(s)); }

void RebuildAt(int s, int64_t offset) {
  FileSlot& slot = g.text.slot[s];
  if (slot.FileName.empty()) return;
  LoadWindowBefore(s, slot.NextReadPos + g.text.ChunkSize);
  PaneStep(s, 0, pane::Redraw);
  GoToOffset(s, offset);
}

void RebuildBothAtCursors() { RebuildBothAt({CursorOffset(0), CursorOffset(1)}); }

void RebuildBothAt(const std::array<int64_t, 2>& offsets) {
  const int active = g.core.ActiveFile;
  if (g.screen.FullView) {
    // The hidden file first, then the shown one drawn over it.
    RebuildAt(1 - active, offsets[1 - active]);
    RebuildAt(active, offsets[active]);
    ShowMarker(active);
    return;
  }
  RebuildAt(active, offsets[active]);
  RebuildAt(1 - active, offsets[1 - active]);
  ShowMarker(1 - active);
  ShowMarker(active);
}

void GoToFirstByte(int s) { GoToOffset(s, 1); }

void GoToLastByte(int s) { GoToOffset(s, g.text.slot[s].FileLength); }

} // namespace dv
