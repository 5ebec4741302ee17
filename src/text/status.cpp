// The status fields and thumbs of the main screen, the switch between the
// split and the full view, and the colour switch that redraws everything.
#include "text/status.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "base/layout.h"
#include "base/state.h"
#include "platform/console.h"
#include "screen/dialog.h"
#include "screen/frame.h"
#include "screen/mouse.h"
#include "screen/screen.h"
#include "text/offsets.h"
#include "text/pane.h"
#include "text/slots.h"

namespace dv {

namespace {

using layout::StatusRow;
constexpr int NameColumn = layout::StatusNameColumn;
constexpr int OffsetColumn = 17;
constexpr int CodeColumn = 28;       // "ASCII " and the code, while the offset leaves room
constexpr int FieldsLast = 39;       // the column before the first BOTH button's separator
constexpr int FieldsWidth = FieldsLast - OffsetColumn + 1;
constexpr std::string_view CodeLabel = "ASCII ";

// An empty slot's scroll bar: its track whole again and the thumb on top.
void ResetThumb(int slot) {
  PaneState& p = g.text.pane[slot];
  const int frame = g.screen.FrameAttr;
  if (p.ThumbRow >= p.PaneTop && p.ThumbRow < p.PaneBottom) {
    PutCell(p.ThumbRow, layout::ScrollBarColumn(), layout::TrackChar, frame);
  }
  p.ThumbRow = p.PaneTop;
  PutCell(p.ThumbRow, layout::ScrollBarColumn(), ' ', frame);
}

// One file's status fields and thumb. In the split view the name of the
// file refreshed last shows plain and the other's highlighted.
void RefreshFile(int slot) {
  const FileSlot& file = g.text.slot[slot];
  PaneState& p = g.text.pane[slot];
  const int frame = g.screen.FrameAttr;
  if (file.FileLength == 0) {
    ClearStatus(slot);
  } else {
    const int64_t b = CursorOffset(slot);
    if (!g.screen.FullView) {
      const int row = StatusRow(slot);
      const std::string& line = g.text.LineTable[slot][p.CursorLine];
      const int col = ColumnRule(slot, 0, std::max(static_cast<int>(line.size()), 1));
      const int code = col >= 1 && col <= static_cast<int>(line.size())
                           ? static_cast<unsigned char>(line[col - 1]) : 0;
      WriteAt(row, OffsetColumn, StatusFields(b, code), frame);
      WriteAt(row, NameColumn, file.DisplayName, frame);
      WriteAt(StatusRow(1 - slot), NameColumn, g.text.slot[1 - slot].DisplayName, g.screen.HintAttr);
    }
    PutCell(p.ThumbRow, layout::ScrollBarColumn(), layout::TrackChar, frame);
    int64_t thumb = p.PaneTop + (b * layout::KeepLines(p.PaneTop, p.PaneBottom)) / file.FileLength;
    if (thumb >= p.PaneBottom) thumb = p.PaneBottom - 1;
    p.ThumbRow = static_cast<int>(thumb);
    PutCell(p.ThumbRow, layout::ScrollBarColumn(), ' ', frame);
  }
}

} // namespace

std::string StatusFields(int64_t offset, int code) {
  std::string text = std::to_string(offset);
  const size_t codeAt = std::max<size_t>(CodeColumn - OffsetColumn, text.size() + 1);
  text.resize(codeAt, ' ');
  const std::string number = std::to_string(code);
  const size_t room = FieldsWidth - codeAt;
  text += CodeLabel.size() + number.size() <= room ? std::string(CodeLabel) + number : number;
  text.resize(FieldsWidth, ' ');
  return text;
}

void ClearStatus(int slot) {
  if (slot < 0 || slot >= ListSlot) return;
  if (!g.screen.FullView) {
    WriteAt(StatusRow(slot), OffsetColumn, std::string(FieldsWidth, ' '), g.screen.FrameAttr);
    ResetThumb(slot);
  } else if (slot == g.core.ActiveFile) {
    ResetThumb(slot); // the full view's one scroll bar belongs to the file shown
  }
}

namespace {

void SetSplitGeometry() {
  g.text.pane[0].PaneTop = layout::TopPaneTop;
  g.text.pane[0].PaneBottom = layout::TopPaneBottom();
  g.text.pane[1].PaneTop = layout::BottomPaneTop();
  g.text.pane[1].PaneBottom = layout::BottomPaneBottom();
}

void SetFullGeometry() {
  for (int slot = 0; slot < 2; ++slot) {
    g.text.pane[slot].PaneTop = layout::FullPaneTop;
    g.text.pane[slot].PaneBottom = layout::FullPaneBottom();
  }
}

} // namespace

void SetPaneGeometry() {
  if (g.screen.FullView) SetFullGeometry();
  else SetSplitGeometry();
  for (int slot = 0; slot < 2; ++slot) g.text.pane[slot].PaneRight = layout::ScrollBarColumn() - 1;
  // The window keeps what the larger pane shows: TOP's in the split view.
  g.screen.KeepLines = layout::KeepLines(g.text.pane[0].PaneTop, g.text.pane[0].PaneBottom);
}

void StatusRefresh() {
  // An emptied slot gives the keys to the other file, when there is one.
  const int before = g.core.ActiveFile;
  if (before < ListSlot && g.text.slot[before].FileName.empty() && !g.text.slot[1 - before].FileName.empty()) {
    SwitchActiveFile();
  }
  const int active = g.core.ActiveFile;
  RefreshFile(active);
  if (!g.screen.FullView) {
    RefreshFile(1 - active); // the ACTIVE file's name is the highlighted one
    ShowMarker(1 - active);
  }
  ShowMarker(active);
  const PaneState& p = g.text.pane[active];
  const std::string& line = g.text.LineTable[active][p.CursorLine];
  int col = ColumnRule(active, 0, std::max(static_cast<int>(line.size()), 1));
  // Quick edit typing after the file's last byte: the text cursor shows
  // where the next byte goes.
  if (g.core.EditMode && g.edit.PastEnd && active == g.edit.Slot && col < p.PaneRight) ++col;
  SetCursor(p.CursorRow, PaneScreenColumn(active, col), true, pane::CursorFirstScanLine, pane::CursorLastScanLine);
}

void SwitchView() {
  if (g.screen.FullView) {
    SetPaneGeometry();
    PutScrollTracks(g.screen.FrameAttr);
    RebuildAtCursor(g.core.ActiveFile);
    return;
  }
  SetPaneGeometry();
  DrawFrame();
  ShowAllOnOff();
  RebuildBothAtCursors();
}

bool ApplyScreenSize() {
  auto& con = plat::Con();
  auto& screen = g.screen;
  if (con.Rows() == screen.Rows && con.Cols() == screen.Cols) return false;
  // Each cursor's byte, read while its line is still cut for the old width
  // (a narrower pane limits the cursor's column).
  const std::array<int64_t, 2> at = {CursorOffset(0), CursorOffset(1)};
  screen.Rows = con.Rows();
  screen.Cols = con.Cols();
  g.text.LineWidth = screen.Cols - 1;
  // A larger screen takes a larger chunk, so that the window holds a page
  // ahead of the cursor; the windows are read anew below either way.
  FitWindowToScreen(screen.Rows, screen.Cols);
  SetPaneGeometry();
  for (int slot = 0; slot < 2; ++slot) {
    // The view as the new pane holds it, the cursor on its line.
    PaneState& p = g.text.pane[slot];
    const int rows = p.PaneBottom - p.PaneTop;
    p.ViewTopLine = std::clamp(p.ViewTopLine, std::max(p.CursorLine - rows, 0), std::max(p.CursorLine, 0));
    p.CursorRow = p.PaneTop + p.CursorLine - p.ViewTopLine;
    p.ViewBottomLine = std::max(std::min(g.text.slot[slot].LastLine, p.ViewTopLine + rows), p.CursorLine);
    p.LastTextRow = p.PaneTop + p.ViewBottomLine - p.ViewTopLine;
    p.ThumbRow = p.PaneTop;
    p.CursorColumn = std::min(p.CursorColumn, p.PaneRight);
    p.WantedColumn = std::min(p.WantedColumn, p.PaneRight);
  }
  MouseHidePointer();
  ClearScreen(screen.PaneTextAttr);
  DrawFrame();
  ShowAllOnOff();
  // The lines are cut anew for the new width, each cursor on the byte it
  // was on; RebuildAtCursor leaves an empty slot's pane alone.
  for (int slot = 0; slot < 2; ++slot) {
    if (g.text.slot[slot].FileName.empty()) ResetThumb(slot);
  }
  RebuildBothAt(at);
  StatusRefresh();
  MouseShowPointer();
  return true;
}

void ToggleColourScheme() {
  LoadColourScheme(!g.screen.BlackAndWhite);
  DrawFrame();
  ShowAllOnOff();
  // Each pane drawn anew in the new colours, its cursor on the same byte.
  const auto redraw = [](int s) {
    const int64_t offset = CursorOffset(s);
    PaneStep(s, 0, pane::Redraw);
    if (offset > 1) GoToOffset(s, offset);
  };
  if (g.screen.FullView) {
    redraw(g.core.ActiveFile);
    ShowMarker(g.core.ActiveFile);
    return;
  }
  // The split view comes back with TOP ACTIVE.
  if (g.core.ActiveFile == 1) ShowBothMarkers();
  redraw(0);
  redraw(1);
  ShowMarker(1);
  ShowMarker(0);
}

void ToggleView() {
  g.screen.FullView = !g.screen.FullView;
  SwitchView();
}

void ShowFullNames() {
  if (g.screen.FullView) return;
  DialogScope scope(StatusRow(0), StatusRow(1), DialogScope::KeepPointer, DialogScope::OnScreen);
  for (int slot = 0; slot < 2; ++slot) {
    // A long path is cut at the end of its row.
    std::string text = g.text.slot[slot].FileName + "    ";
    if (text.size() > plat::ScreenCols) text.resize(plat::ScreenCols);
    WriteAt(StatusRow(slot), 1, text, g.screen.FrameAttr);
  }
  WaitKeyOrClick();
}

void SwitchActiveFile() {
  if (!g.screen.FullView) {
    ShowBothMarkers();
    return;
  }
  g.core.ActiveFile = 1 - g.core.ActiveFile;
  g.screen.PaneMode = pane::Redraw;
  RebuildAtCursor(g.core.ActiveFile);
  ShowMarker(g.core.ActiveFile);
}

} // namespace dv
