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

FileSlot& Active() { return g.text.slot[g.core.ActiveFile]; }
PaneState& ActivePane() { return g.text.pane[g.core.ActiveFile]; }

int CursorLineLength() {
  const LineRow& lines = g.text.LineTable[g.core.ActiveFile];
  return static_cast<int>(lines[ActivePane().CursorLine].size());
}

// The text column of the cursor: the wanted column limited to the line.
int TextColumn() {
  const PaneState& p = ActivePane();
  return std::max(std::min(p.WantedColumn - p.PaneLeft + 1, CursorLineLength()), 1);
}

bool Stopped() {
  return g.core.KeyCode == key::Esc || g.error.ErrorFlag || Active().FileName.empty();
}

// Rebuilds the window so that it holds target, which lies beyond it.
// Returns false when Esc (or an error) stopped the loading.
bool ReloadAhead(int64_t target, int64_t step) {
  FileSlot& slot = Active();
  const int64_t limit = target + step + FarBlockMargin;
  if (slot.NextReadPos <= limit) slot.NextReadPos += ((limit - slot.NextReadPos) / ChunkSize + 1) * ChunkSize;
  LoadPreviousChunk();
  bool go = !Stopped();
  while (go && slot.NextReadPos <= target && !slot.AtEndOfFile) {
    g.core.KeyCode = plat::Con().TakeEsc() ? key::Esc : 0;
    if (g.core.KeyCode == key::Esc) break;
    LoadNextChunk();
    go = !Stopped();
  }
  go = go && !Stopped();
  // The held text has moved: the pane shows it from its first line.
  if (!slot.FileName.empty()) PaneStep(0, pane::Redraw);
  return go;
}

// Rebuilds the window towards a target that lies before it.
bool ReloadBehind(int64_t target) {
  FileSlot& slot = Active();
  if (slot.NextReadPos - ChunkSize >= target) {
    slot.NextReadPos -= ((slot.NextReadPos - target) / ChunkSize) * ChunkSize;
  }
  LoadPreviousChunk();
  const bool go = !Stopped();
  if (!slot.FileName.empty()) PaneStep(0, pane::Redraw);
  return go;
}
} // namespace

int64_t CursorOffset() {
  const int s = g.core.ActiveFile;
  const FileSlot& slot = g.text.slot[s];
  const LineRow& lines = g.text.LineTable[s];
  int64_t total = 0;
  for (int i = ActivePane().CursorLine; i <= slot.LastLine && i < LineTableSize; ++i) {
    total += static_cast<int64_t>(lines[i].size());
  }
  return slot.NextReadPos + slot.ReadAdjust + TextColumn() - total - 1;
}

int64_t CursorOffsetOf(int slot) {
  const int active = g.core.ActiveFile;
  g.core.ActiveFile = slot;
  const int64_t offset = CursorOffset();
  g.core.ActiveFile = active;
  return offset;
}

void GoToOffset(int64_t target) {
  auto& t = g.text;
  FileSlot& slot = Active();
  if (slot.FileName.empty()) return;
  MouseHidePointer();
  g.screen.PaneMode = pane::Normal;
  if (g.core.EditMode && !WriteBackEdits(slot.NextReadPos)) return;
  t.PositioningActive = true;
  PaneStep(0);
  ColumnRule(pane::ColumnHome, CursorLineLength());
  const int64_t step = g.screen.FullView ? NearStepFull : NearStep;
  target = std::max<int64_t>(target, 1);
  int64_t cur = CursorOffset();
  int idle = 0; // passes that moved nothing; a guard against a window that cannot reach the target
  while (cur != target && idle < 3) {
    const int64_t d = target - cur;
    const int rest = CursorLineLength() - TextColumn() + 1; // bytes from the cursor to its line's end
    const int64_t heldEnd = slot.NextReadPos + slot.ReadAdjust;
    bool last = false;
    if (d > step + ChunkSize && target >= heldEnd && !slot.AtEndOfFile) {
      if (!ReloadAhead(target, step)) break;
    } else if (d > step) {
      PaneStep(pane::PgDn);
    } else if (rest <= d) {
      PaneStep(pane::Down);
      if (CursorOffset() == cur) { // no later line: the target is past the end
        ColumnRule(static_cast<int>(d), CursorLineLength());
        PaneStep(0);
        last = true;
      }
    } else if (d < -ChunkSize && target < WindowStart()) {
      if (!ReloadBehind(target)) break;
    } else if (d < -step) {
      PaneStep(pane::PgUp);
    } else if (d < 0) {
      ColumnRule(pane::ColumnHome, CursorLineLength());
      PaneStep(pane::Up);
    } else {
      ColumnRule(static_cast<int>(d), CursorLineLength());
      PaneStep(0);
      if (slot.FileLength - cur <= CursorLineLength()) last = true;
    }
    if (last || Stopped()) break;
    g.core.KeyCode = plat::Con().TakeEsc() ? key::Esc : 0;
    if (g.core.KeyCode == key::Esc) break;
    const int64_t now = CursorOffset();
    idle = (now == cur) ? idle + 1 : 0;
    cur = now;
  }
  t.ChunkBuffer.clear();
  t.PositioningActive = false;
}

void RebuildAtCursor() {
  FileSlot& slot = Active();
  if (slot.FileName.empty()) return;
  const int64_t offset = CursorOffset();
  slot.NextReadPos += ChunkSize;
  LoadPreviousChunk();
  PaneStep(0, pane::Redraw);
  GoToOffset(offset);
}

void RebuildBothAtCursors() {
  if (g.screen.FullView) {
    // The marker step does not switch files in the full view.
    const int shown = g.core.ActiveFile;
    g.core.ActiveFile = 1 - shown;
    RebuildAtCursor();
    g.core.ActiveFile = shown;
    RebuildAtCursor();
    ShowBothMarkers();
    return;
  }
  for (int pass = 0; pass < 2; ++pass) {
    RebuildAtCursor();
    ShowBothMarkers();
  }
}

void GoToFirstByte() { GoToOffset(1); }

void GoToLastByte() { GoToOffset(g.text.slot[g.core.ActiveFile].FileLength); }

} // namespace dv
