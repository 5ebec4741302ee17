// Quick & dirty edit: the warning screen, the edit bar, the editing keys,
// the reflow of the held lines after a change, and leaving the edit.
#include "edit/quickedit.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "base/state.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/keycodes.h"
#include "platform/rewrite.h"
#include "screen/dialog.h"
#include "screen/errorbox.h"
#include "screen/frame.h"
#include "screen/mouse.h"
#include "screen/message_rows.h"
#include "screen/ascii_chart.h"
#include "screen/screen.h"
#include "text/hexview.h"
#include "text/linetable.h"
#include "text/offsets.h"
#include "text/pane.h"
#include "text/slots.h"
#include "tools/asciicode.h"

namespace dv {

namespace {

constexpr std::string_view EditBarText =
    "    <F10> - SAVE AND EXIT EDIT    <ESC> - EXIT   <F2> - ENTER ASCII  ";
constexpr int EditBarHintCells = 60;    // the key names' brackets lie within cells 1-60 of row 1
constexpr int EditMargin = 5;           // lines below the table's capacity a held text must keep to be edited
constexpr int LongLine = 78;            // a line longer than this after a keystroke is cut anew

// The warning screen.
constexpr Rect WarningFrame = {1, 1, 15, 80};
constexpr BoxLine WarningTitle[] = {{1, 30, " QUICK & DIRTY EDIT "}};
constexpr int WarningFirstMessage = 222, WarningTextColumn = 5;
constexpr int WarningNameRow = 2, WarningNameColumn = 25;
constexpr int WarningHintFirstRow = 5, WarningHintLastRow = 7;

// The edit bar's mouse cells on row 1 and the keys they stand for.
struct BarCell {
  int firstCol, lastCol, key;
};
constexpr BarCell BarCells[] = {{5, 9, key::F10}, {35, 39, key::Esc}, {70, 73, key::F1}, {50, 53, key::F2}};

// F2's character-code box: rows 3 to 10 are saved around it.
constexpr int CodeBoxTop = 1, CodeSaveFirst = 3, CodeSaveLast = 10;

// The file the edit acts on: the ACTIVE one, which the edit keeps ACTIVE.
int Edited() { return g.core.ActiveFile; }
FileSlot& Slot() { return g.text.slot[Edited()]; }
PaneState& Pane() { return g.text.pane[Edited()]; }
LineRow& Lines() { return g.text.LineTable[Edited()]; }
// A held text with more lines cannot be edited.
int LastEditableLine() { return LineCapacity(Lines()) - 1 - EditMargin; }
// The reflow stops before the table's last lines.
int ReflowLimit() { return LineCapacity(Lines()) - 2; }

bool IsLineEnd(char ch) { return ch == '\r' || ch == '\n'; }

// Waits for a key or a click; the key, or 0 for a click.
int KeyOrClick() {
  WaitMouseUp();
  for (;;) {
    if (const int k = plat::Con().ReadKey(); k != 0) return k;
    if (MouseGetCell().buttons != 0) {
      WaitMouseUp();
      return 0;
    }
  }
}

// The warning screen over rows 1 to 15; returns the key that left it.
int ShowWarning() {
  DialogScope scope(WarningFrame.top, WarningFrame.bottom, DialogScope::HidePointer);
  const int attr = g.screen.FrameAttr;
  DrawBox(WarningFrame, WarningTitle, attr);
  int number = WarningFirstMessage;
  PutTextAt(WarningFrame.top + 1, WarningFrame.bottom, WarningTextColumn, attr, number);
  std::string name = g.edit.FileName;
  name.resize(std::min<size_t>(name.size(), plat::ScreenCols - WarningNameColumn + 1));
  WriteAt(WarningNameRow, WarningNameColumn, name, attr);
  HighlightCells(WarningHintFirstRow, 1, WarningHintLastRow, plat::ScreenCols - 1, -2);
  const int k = KeyOrClick();
  g.core.KeyCode = key::MouseHandled;
  return k;
}

void WriteEditBar() {
  WriteAt(1, 1, EditBarText, g.screen.FrameAttr);
  HighlightCells(1, 1, 1, EditBarHintCells, 0);
}

// The line of the held text that holds the first empty line, less one.
void RecountLastLine() {
  const LineRow& lines = Lines();
  int last = 0;
  while (last + 1 < LineCapacity(lines) && !lines[static_cast<size_t>(last) + 1].empty()) ++last;
  Slot().LastLine = last;
}

// Cuts lines j, j + 1, ... anew after a change in line i, until the lines
// agree with what they held before; returns the index after the last line
// rewritten.
int Reflow(int i) {
  LineRow& lines = Lines();
  int j = i > 0 ? i - 1 : 0;
  std::string carried;
  for (;;) {
    const std::string before = lines[static_cast<size_t>(j) + 2];
    std::string joined = lines[static_cast<size_t>(j)] + lines[static_cast<size_t>(j) + 1] + carried + before;
    std::string_view rest = joined;
    for (int k = 0; k < 3; ++k) {
      const auto n = static_cast<size_t>(LineBreakLength(rest, g.text.LineWidth));
      lines[static_cast<size_t>(j + k)] = std::string(rest.substr(0, n));
      rest.remove_prefix(n);
    }
    carried = std::string(rest);
    ++j;
    if (j + 1 >= ReflowLimit() || (carried.empty() && lines[static_cast<size_t>(j) + 1] == before)) break;
  }
  return j;
}

// Reflow from line i and redraw what changed: the cursor's row, the row
// above it and the rows below down to the last line rewritten. When the
// rewritten text reaches the end of what is held and the file goes on,
// the window is rebuilt at the cursor so that the text after it is shown.
void ReflowAndRedraw(int i) {
  const int j = Reflow(i);
  RecountLastLine();
  PaneState& p = Pane();
  const auto& s = g.screen;
  WritePaneRow(Edited(), p.CursorRow, i, s.CursorLineAttr);
  if (p.CursorRow > p.PaneTop && i > 0) WritePaneRow(Edited(), p.CursorRow - 1, i - 1, s.PaneTextAttr);
  int lastWritten = i;
  for (int row = p.CursorRow + 1, line = i + 1; row <= p.PaneBottom && line <= j; ++row, ++line) {
    WritePaneRow(Edited(), row, line, s.PaneTextAttr);
    lastWritten = line;
  }
  const int last = Slot().LastLine;
  p.ViewBottomLine = std::min(last, p.ViewTopLine + p.PaneBottom - p.PaneTop);
  p.LastTextRow = std::max(p.PaneTop, p.PaneTop + p.ViewBottomLine - p.ViewTopLine);
  if (lastWritten >= last && !Slot().AtEndOfFile) GoToOffset(Edited(), CursorOffset(Edited()));
}

// After a change the lines may be cut anew around the cursor: it steps
// to the byte it must stand on, which is never more than a line away.
void SettleOn(int64_t target) {
  const int maxSteps = 2 * g.text.LineWidth + 2;
  PaneStep(Edited(), 0, pane::Normal);
  for (int step = 0; step < maxSteps; ++step) {
    const int64_t now = CursorOffset(Edited());
    if (now == target) return;
    PaneStep(Edited(), now < target ? pane::Right : pane::Left, pane::Normal);
    if (CursorOffset(Edited()) == now) return; // the end of the text
  }
}

void Changed(int by) {
  g.edit.Dirty = true;
  Slot().ReadAdjust += by;
  Slot().FileLength += by;
}

// The cursor's line and the index of the character under the cursor.
struct Place {
  int line, index;
};
Place CursorPlace() {
  const int i = PaneStep(Edited(), 0, pane::Normal);
  const int length = std::max(static_cast<int>(Lines()[static_cast<size_t>(i)].size()), 1);
  return {i, ColumnRule(Edited(), 0, length) - Pane().PaneLeft};
}

// A typed byte goes in before the cursor's byte, or after the file's last
// byte when the insertion point is past the end (an empty file, or Right on
// the last byte); it stays there for the next one.
void Insert(int code) {
  const Place at = CursorPlace();
  const int64_t offset = CursorOffset(Edited());
  std::string& line = Lines()[static_cast<size_t>(at.line)];
  bool& pastEnd = g.edit.PastEnd;
  if (line.empty()) pastEnd = true; // nothing under the cursor: an empty file
  const size_t where = std::min(static_cast<size_t>(at.index) + (pastEnd && !line.empty() ? 1 : 0), line.size());
  const int64_t inserted = offset + (pastEnd && !line.empty() ? 1 : 0);
  const char ch = static_cast<char>(code);
  line.insert(where, 1, ch);
  if (static_cast<int>(line.size()) > LongLine || IsLineEnd(ch) || ch == ' ' || ch == '\t') {
    ReflowAndRedraw(at.line);
  } else {
    WritePaneRow(Edited(), Pane().CursorRow, at.line, g.screen.CursorLineAttr);
  }
  Changed(+1);
  SettleOn(pastEnd ? inserted : offset + 1);
}

void DeleteUnderCursor() {
  const Place at = CursorPlace();
  const int64_t offset = CursorOffset(Edited());
  std::string& line = Lines()[static_cast<size_t>(at.line)];
  if (line.empty() || static_cast<size_t>(at.index) >= line.size()) return;
  line.erase(static_cast<size_t>(at.index), 1);
  Changed(-1);
  // The LF of a CR LF gone, the CR still ends the line: the cursor stays on
  // it rather than on the next line's first byte.
  const bool endStays = static_cast<size_t>(at.index) == line.size() && !line.empty() && IsLineEnd(line.back());
  if (line.find_first_of("\r\n") == std::string::npos) {
    ReflowAndRedraw(at.line);
  } else {
    WritePaneRow(Edited(), Pane().CursorRow, at.line, g.screen.CursorLineAttr);
  }
  SettleOn(endStays ? offset - 1 : offset);
}

void Backspace() {
  const Place at = CursorPlace();
  const int64_t offset = CursorOffset(Edited());
  if (at.index == 0 && at.line == 0) {
    // At the start of the held text: Left brings the text before it in and
    // stands on the previous line's last character, the one to remove.
    PaneStep(Edited(), pane::Left, pane::Normal);
    if (CursorOffset(Edited()) != offset) DeleteUnderCursor();
    return;
  }
  int i = at.line;
  int index = at.index - 1;
  if (at.index == 0) {
    // The last character of the line above: one Backspace takes one byte,
    // so a CR LF line end takes two.
    PaneStep(Edited(), pane::Up, pane::Normal);
    PaneStep(Edited(), pane::End, pane::Normal);
    i = PaneStep(Edited(), 0, pane::Normal);
    index = static_cast<int>(Lines()[static_cast<size_t>(i)].size()) - 1;
  }
  std::string& line = Lines()[static_cast<size_t>(i)];
  if (index < 0 || static_cast<size_t>(index) >= line.size()) return SettleOn(offset);
  line.erase(static_cast<size_t>(index), 1);
  Changed(-1);
  ReflowAndRedraw(i);
  SettleOn(offset - 1);
}

void EnterCode() {
  const int row = Pane().CursorRow;
  int code = ascii::Abandoned;
  {
    DialogScope scope(CodeSaveFirst, CodeSaveLast);
    code = AsciiCodeEntry(CodeBoxTop);
  }
  SetCursor(row, Pane().CursorColumn);
  g.core.KeyCode = key::MouseHandled; // the box's Enter or Esc is not a command
  if (code >= 0 && code <= 255) Insert(code);
}

// Leaves the edit: F10 writes what is still unwritten, Esc drops it; both
// files are read again from the disk at their cursors. A write-back that
// fails and is given up leaves the edit running with its edits in the pane.
void LeaveEdit(bool save) {
  auto& c = g.core;
  if (save && g.edit.Dirty && !WriteBackEdits(Edited(), Slot().NextReadPos)) {
    c.KeyCode = key::MouseHandled;
    return;
  }
  c.EditMode = false;
  g.edit.Dirty = false;
  g.edit.PastEnd = false;
  c.KeyCode = 0; // an Esc in the error box does not stop the reloads
  DrawFrame();
  ShowAllOnOff();
  const int edited = g.edit.Slot;
  const auto reload = [edited](int s) {
    FileSlot& slot = g.text.slot[s];
    if (slot.FileName.empty()) return;
    const int64_t offset = CursorOffset(s);
    if (s != edited) return RebuildAtCursor(s);
    // The held text may hold changes the file does not: it is read again
    // from the start of the file.
    slot.ReadAdjust = 0;
    slot.NextReadPos = 1;
    LoadPreviousChunk(s);
    PaneStep(s, 0, pane::Redraw);
    GoToOffset(s, std::min(offset, std::max<int64_t>(slot.FileLength, 1)));
  };
  // The edited file stays ACTIVE; in the split view both markers show.
  reload(edited);
  if (!g.screen.FullView) {
    const int other = 1 - edited;
    ShowMarker(edited);
    ShowMarker(other);
    reload(other);
    ShowMarker(other);
    ShowMarker(edited);
  }
  c.KeyCode = key::MouseHandled;
}

// A held text with more lines than the edit can reflow: error 98, and the
// edit ends (or does not start). True when it was too long.
bool TooManyLines() {
  if (Slot().LastLine <= LastEditableLine()) return false;
  g.error.ErrorNumber = ErrTooManyLines;
  std::string name = Slot().FileName;
  ErrorBox(name);
  if (g.core.EditMode) {
    g.error.ErrorFlag = false;
    LeaveEdit(false);
  }
  g.core.KeyCode = key::MouseHandled;
  return true;
}

// Past the end, the text cursor stands after the last byte.
void ShowInsertionPoint() {
  const PaneState& p = Pane();
  if (g.edit.PastEnd && p.CursorColumn < p.PaneRight) SetCursor(p.CursorRow, p.CursorColumn + 1);
}

bool IsCursorKey(int k) {
  return k == key::Up || k == key::Down || k == key::Left || k == key::Right || k == key::PgUp ||
         k == key::PgDn || k == key::Home || k == key::End || k == key::F9;
}

} // namespace

int EditBarClick() {
  if (!g.core.EditMode) return 0;
  MouseCell m = MouseGetCell();
  if (m.buttons == 0) {
    // A click whose press and release came together is seen by its press.
    const plat::MouseCount press = MousePresses(plat::MouseLeft);
    if (press.count == 0) return 0;
    m = {1, press.y / 8 + 1, press.x / 8 + 1};
  }
  if (m.row != 1) return 0;
  for (const BarCell& cell : BarCells) {
    if (m.col >= cell.firstCol && m.col <= cell.lastCol) {
      WaitMouseUp();
      return cell.key;
    }
  }
  return 0;
}

void QuickEditCommand() {
  auto& c = g.core;
  if (c.EditMode || Slot().FileName.empty()) return;
  if (TooManyLines()) return;
  g.edit.FileName = Slot().FileName;
  if (ShowWarning() == key::Esc) return;
  // Only the file as it is now is ever written back.
  g.error.ErrorNumber = plat::IdentifyFile(g.edit.FileName, g.edit.Loaded);
  if (plat::Failed(g.error.ErrorNumber)) {
    std::string name = g.edit.FileName;
    ErrorBox(name);
    c.KeyCode = key::MouseHandled;
    return;
  }
  // Quick edit cuts and edits text lines: the hex view ends first.
  if (g.text.HexView) ToggleHexView();
  // The held text is read again from the file so identified: another
  // program may have changed it since it was read, keeping its length.
  RebuildAtCursor(Edited());
  if (TooManyLines()) return;
  WriteEditBar();
  c.EditMode = true;
  g.edit.Slot = c.ActiveFile;
  g.edit.Dirty = false;
  PaneStep(Edited(), 0, pane::Normal);
}

void QuickEditStep() {
  auto& c = g.core;
  c.ActiveFile = g.edit.Slot;
  if (TooManyLines()) return;
  if (c.AltDown != 0) {
    c.AltDown = 0;
    c.KeyCode = key::MouseHandled;
  }
  if (const int k = EditBarClick(); k != 0) c.KeyCode = k;
  const int k = c.KeyCode;
  bool& pastEnd = g.edit.PastEnd;
  if (pastEnd && CursorOffset(Edited()) != Slot().FileLength) pastEnd = false; // the cursor was moved away
  if (k == key::Right && Slot().FileLength > 0 && CursorOffset(Edited()) >= Slot().FileLength) {
    pastEnd = true; // Right on the last byte: typing goes after it
    c.KeyCode = key::MouseHandled;
    return ShowInsertionPoint();
  }
  const bool typing = k >= 0 && k <= 255 && k != key::Esc;
  if (!typing && k != key::F2 && k != key::Del) pastEnd = false;
  if (k == 0 || IsCursorKey(k)) return;
  c.KeyCode = key::MouseHandled;
  if (pastEnd && k == key::Del) return ShowInsertionPoint(); // nothing follows the last byte
  if (pastEnd && k == key::Backspace) {
    // The byte before the insertion point is the one under the cursor.
    DeleteUnderCursor();
    pastEnd = Slot().FileLength > 0;
    return ShowInsertionPoint();
  }
  switch (k) {
    case key::F1:
      ShowWarning();
      WriteEditBar();
      PaneStep(Edited(), 0, pane::Normal);
      return;
    case key::F3: {
      DialogScope scope(1, plat::ScreenRows);
      ShowAsciiChart(g.screen.FrameAttr);
      return;
    }
    case key::F2: return EnterCode();
    case key::Esc: return LeaveEdit(false);
    case key::F10: return LeaveEdit(true);
    case key::Del: return DeleteUnderCursor();
    case key::Backspace: return Backspace();
    default: break;
  }
  if (k >= 0 && k <= 255) Insert(k);
  ShowInsertionPoint();
}

} // namespace dv
