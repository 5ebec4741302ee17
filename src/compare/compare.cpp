// The comparison engine: RunComparison's passes over the two cursor lines,
// the skip of equal lines, FastCompare, the recording of a difference and the
// end box. The block reads are blockcompare.cpp, the history store history.cpp.
#include "compare/compare.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "compare/blockcompare.h"
#include "compare/skiprules.h"
#include "screen/errorbox.h"
#include "base/state.h"
#include "platform/console.h"
#include "screen/mouse.h"
#include "text/pane.h"
#include "screen/screen.h"
#include "screen/dialog.h"
#include "text/offsets.h"
#include "text/slots.h"
#include "text/status.h"

namespace dv {

namespace {

constexpr int MaxCompareColumn = 79;     // compare columns are limited to a display line's width
constexpr int64_t FastRunLength = 5000;  // equal bytes behind the TOP cursor before the block comparison takes over
constexpr int64_t FastFromOffset = 10000; // ... and the TOP offset it must lie beyond
constexpr int64_t FastBackStep = 5000;   // the cursors land this far before the noted positions
constexpr int PageSkipMargin = 21;       // Page Down only while the target lies further below
constexpr int LinesShownBelow = 3;       // lines brought into view below a cursor moved by the skip
constexpr int DiffToneHz = 2000;
constexpr int DiffToneTicks = 3;         // times SoundOn
constexpr unsigned char CaseBit = 0xDF;  // Ignore Case clears bit 5

// The comparison's own texts.
constexpr std::string_view CheckingText = "Checking";
constexpr std::string_view CancelText = "Press Esc to cancel.";
constexpr std::string_view FilesSameText = "Files are the same!";
constexpr std::string_view NoMoreText = "There are no more differences!";
constexpr std::string_view EndOfText = "This is the end of ";
constexpr std::string_view AnyKeyText = "Press any Key";

// The "Checking" box and its figure.
constexpr int CheckSaveFirst = 8, CheckSaveLast = 12;
constexpr int CheckTop = 9, CheckLeft = 21, CheckBottom = 12, CheckRight = 58;
constexpr int CheckTextRow = 10, CheckTextCol = 30, CancelRow = 11, FigureCol = 40;

// The end box: centred on column 40.
constexpr int EndFirst = 9, EndLast = 12, EndTextRow = 10, AnyKeyRow = 11, AnyKeyCol = 34;

constexpr int NeedBothFilesMessage = 81; // "You must open a TOP and BOTTOM" and the three lines after it
constexpr Rect NeedBothFilesFrame = {8, 22, 13, 58};
constexpr int NeedBothFilesCol = 25;      // its four lines, on the rows inside the frame

// The state of one run.
struct Run {
  int line[2] = {0, 0};          // the display line each file is compared on
  int col[2] = {1, 1};           // the compare column within it, 1-based
  int len[2] = {0, 0};           // that line's length
  int byte[2] = {-1, -1};        // the current bytes, -1 past the end of a line
  bool hold[2] = {false, false}; // that column is not advanced at the next step
  bool resume = false;           // the next step compares the bytes under the cursors
  bool diffSeen = false;         // two unequal bytes were met; checked at the next pass
  int64_t runStart = 0;          // TOP offset where the current equal stretch began
};

enum class Flow { NextPass, SkipLines, End, Stop };

const std::string NoLine; // what an index outside the line table reads as

const std::string& LineOf(int f, int i) {
  const LineRow& lines = g.text.LineTable[f];
  return (i >= 0 && i < LineTableSize) ? lines[static_cast<size_t>(i)] : NoLine;
}

int LengthOf(int f, int i) { return static_cast<int>(LineOf(f, i).size()); }

// The rest of a line from column c (empty past its end).
std::string_view RestOf(int f, int i, int c) {
  const std::string_view line = LineOf(f, i);
  const size_t from = static_cast<size_t>(std::max(c, 1) - 1);
  return from < line.size() ? line.substr(from) : std::string_view();
}

int ByteAt(int f, int i, int c) {
  const std::string_view line = LineOf(f, i);
  if (c < 1 || c > static_cast<int>(line.size())) return -1;
  return static_cast<unsigned char>(line[static_cast<size_t>(c - 1)]);
}

bool OnLastByte(int f) { return CursorOffset(f) == g.text.slot[f].FileLength; }

bool IsLastLine(int f, int i) { return i == g.text.slot[f].LastLine; }

// A file was dropped or an error box was left with Esc: the walk cannot go on.
bool Broken() {
  return g.error.ErrorFlag || g.text.slot[Top].FileName.empty() || g.text.slot[Bottom].FileName.empty();
}

void Press(int f, int key) {
  g.core.ActiveFile = f;
  PaneStep(f, key, pane::Normal);
}

// The compare column a pass starts from: the wanted column, limited to 79.
int StartColumn(int f) {
  const PaneState& p = g.text.pane[f];
  return std::min(p.WantedColumn - p.PaneLeft + 1, MaxCompareColumn);
}

bool RestsEqual(const Run& r) {
  return RestOf(Top, r.line[Top], r.col[Top]) == RestOf(Bottom, r.line[Bottom], r.col[Bottom]);
}

Flow AfterEqualRests(const Run& r) {
  return (IsLastLine(Top, r.line[Top]) || IsLastLine(Bottom, r.line[Bottom])) ? Flow::End : Flow::SkipLines;
}

// The compare column has run past the end of its line: the cursor goes to
// the first byte after the line and the comparison on from column 1 there.
// Past the file's last byte there is nothing more to compare: the text has
// run out (returns false) and the cursor stays where it is, because a
// comparison never moves a cursor backwards.
bool NextLine(Run& r, int f) {
  const FileSlot& slot = g.text.slot[f];
  if (r.line[f] >= slot.LastLine && slot.AtEndOfFile) return false;
  g.core.ActiveFile = f;
  const PaneState& p = g.text.pane[f];
  const int cursorCol = std::clamp(p.WantedColumn - p.PaneLeft + 1, 1, std::max(r.len[f], 1));
  GoToOffset(f, CursorOffset(f) + r.col[f] - cursorCol);
  r.col[f] = 1;
  r.line[f] = p.CursorLine;
  r.len[f] = LengthOf(f, r.line[f]);
  return true;
}

// Puts a file's cursor on a column of its cursor line.
void PlaceCursor(int f, int col) {
  g.core.ActiveFile = f;
  const int n = LengthOf(f, g.text.pane[f].CursorLine);
  ColumnRule(f, pane::ColumnHome, n);
  if (col > 1) ColumnRule(f, col - 1, n);
  PaneStep(f, 0, pane::Normal);
}

void ShowFigure(int64_t value) {
  SetCursor(CheckTextRow, FigureCol);
  PutText(std::to_string(value), g.screen.FrameAttr);
}

void ShowEndMessage(std::string_view text) {
  const int attr = g.screen.FrameAttr;
  const int h = static_cast<int>(text.size()) / 2;
  g.text.EndSeen = false;
  DialogScope scope(EndFirst, EndLast);
  const BoxLine lines[] = {{EndTextRow, 40 - h, text}, {AnyKeyRow, AnyKeyCol, AnyKeyText}};
  DrawBox({EndFirst, 38 - h, EndLast, 42 + h}, lines, attr);
  WaitKeyOrClick();
}

// Tells how the files ended, at most once per end reached.
void EndCheck() {
  const auto& t = g.text;
  const FileSlot& top = t.slot[Top];
  const FileSlot& bottom = t.slot[Bottom];
  if (!t.EndSeen || !(top.AtEndOfFile || bottom.AtEndOfFile)) return;
  const bool topLast = OnLastByte(Top), bottomLast = OnLastByte(Bottom);
  std::string text;
  if (top.FileLength == bottom.FileLength && g.outcome.ExitCode != 1) {
    text = FilesSameText;
  } else if (topLast && bottomLast && !g.compare.DifferenceFound) {
    text = NoMoreText;
  } else if (topLast) {
    text = std::string(EndOfText) + top.DisplayName;
  } else if (bottomLast) {
    text = std::string(EndOfText) + bottom.DisplayName;
  } else {
    return;
  }
  ShowEndMessage(text);
}

// The text ran out: both cursors to the ends of their lines.
void EndRun() {
  Press(Top, pane::End);
  Press(Bottom, pane::End);
  EndCheck();
}

// Records the difference both cursors stand on, rings, and shows the ends
// of the last lines when either file's text ends there.
void RecordRun(const Run& r) {
  auto& c = g.core;
  c.ActiveFile = Bottom;
  const int64_t bottom = CursorOffset(Bottom);
  ShowBothMarkers();
  const int64_t top = CursorOffset(c.ActiveFile);
  RecordDifference(g.compare.History, top, bottom);
  Beep(DiffToneHz, DiffToneTicks * g.screen.SoundOn);
  g.compare.DifferenceFound = true;
  g.outcome.ExitCode = 1;
  if (!IsLastLine(Top, r.line[Top]) && !IsLastLine(Bottom, r.line[Bottom])) return;
  c.ActiveFile = Top;
  if (r.line[Bottom] > r.line[Top]) PaneStep(Top, pane::End, pane::Normal);
  ShowBothMarkers();
  if (r.line[Bottom] < r.line[Top]) PaneStep(c.ActiveFile, pane::End, pane::Normal);
  ShowBothMarkers();
  EndCheck();
}

bool IsWhite(int b) { return b == ' ' || b == '\n' || b == '\r' || b == '\t'; }

// A skip rule moved the cursors: the next step compares the bytes now under them.
Flow Skipped(Run& r) {
  for (int f : {Top, Bottom}) {
    r.hold[f] = true;
    r.line[f] = g.text.pane[f].CursorLine;
  }
  return Flow::NextPass;
}

// Two unequal bytes under the compare columns.
Flow AtDifference(Run& r) {
  r.runStart = CursorOffset(Top);
  r.diffSeen = true;
  if (g.core.KeyCode == key::Esc) return Flow::Stop;
  PlaceCursor(Bottom, r.col[Bottom]);
  PlaceCursor(Top, r.col[Top]);
  const int a = r.byte[Top], b = r.byte[Bottom];
  if (g.opt.SkipOn && TryPlainRules(a, b)) return Skipped(r);
  // Only real bytes fold: the end of a line is no byte.
  if (g.opt.IgnoreCase && a >= 0 && b >= 0 && (a & CaseBit) == (b & CaseBit)) return Flow::NextPass;
  ShowBothMarkers();
  if (g.opt.Whitespace) {
    if (IsWhite(b)) {
      r.hold[Top] = true;
      return Flow::NextPass;
    }
    if (IsWhite(a)) {
      r.hold[Bottom] = true;
      return Flow::NextPass;
    }
  }
  if (g.opt.SkipOn && TryKeywordRules()) return Skipped(r);
  RecordRun(r);
  return Flow::Stop;
}

// One pass: from the columns the cursors give to equal rests of lines or to
// two unequal bytes.
Flow Pass(Run& r) {
  auto& c = g.core;
  // An Esc already read by a positioning step (or left by an error box) counts too.
  if (c.KeyCode == key::Esc) return Flow::Stop;
  c.KeyCode = plat::Con().ReadKey();
  if (c.KeyCode == key::Esc || Broken()) return Flow::Stop;
  g.compare.DifferenceFound = false;
  if (r.diffSeen) {
    if (OnLastByte(Top) && OnLastByte(Bottom)) return Flow::End;
    r.diffSeen = false;
  }
  for (int f : {Top, Bottom}) r.col[f] = StartColumn(f);
  if (RestsEqual(r)) return AfterEqualRests(r);
  if (!r.hold[Top] && !r.hold[Bottom] && r.resume) {
    // The cursors stand on the first bytes still to compare.
    for (int f : {Top, Bottom}) --r.col[f];
    r.resume = false;
  }
  for (int f : {Top, Bottom}) r.len[f] = LengthOf(f, r.line[f]);
  for (;;) {
    for (int f : {Top, Bottom}) {
      if (r.hold[f]) continue;
      if (++r.col[f] > r.len[f] && !NextLine(r, f)) return Flow::End;
    }
    if (Broken()) return Flow::Stop;
    if (RestsEqual(r)) return AfterEqualRests(r);
    for (int f : {Top, Bottom}) {
      r.byte[f] = ByteAt(f, r.line[f], r.col[f]);
      r.hold[f] = false;
    }
    if (r.byte[Top] != r.byte[Bottom]) return AtDifference(r);
  }
}

// Moves a file's cursor to column 1 of line target with up to three lines
// below it in view; returns the cursor's line.
int MoveToLineStart(int f, int target) {
  auto& c = g.core;
  c.ActiveFile = f;
  const PaneState& p = g.text.pane[f];
  ColumnRule(f, pane::ColumnHome, LengthOf(f, p.CursorLine));
  while (p.CursorLine + PageSkipMargin < target && !g.error.ErrorFlag) PaneStep(f, pane::PgDn, pane::Normal);
  // Presses are counted: a chunk loaded on the way renumbers the lines.
  for (int n = target - p.CursorLine; n > 0 && !g.error.ErrorFlag; --n) PaneStep(f, pane::Down, pane::Normal);
  int moved = 0;
  for (int n = 0; n < LinesShownBelow && !g.error.ErrorFlag; ++n) {
    const int64_t before = CursorOffset(f);
    PaneStep(f, pane::Down, pane::Normal);
    if (CursorOffset(f) != before) ++moved;
  }
  for (; moved > 0 && !g.error.ErrorFlag; --moved) PaneStep(f, pane::Up, pane::Normal);
  return p.CursorLine;
}

// Whether line i of a file will stay as it is: the held text's last line may
// still be cut anew together with the next chunk, unless the file ends there.
bool Settled(int f, int i) { return i < g.text.slot[f].LastLine || g.text.slot[f].AtEndOfFile; }

// The rests of the current lines are equal and neither is a last line.
Flow SkipEqualLines(Run& r) {
  r.hold[Top] = r.hold[Bottom] = false;
  const int64_t top = CursorOffset(Top);
  if (top > r.runStart + FastRunLength && top > FastFromOffset) {
    const FastCompareOutcome out = FastCompare();
    if (!out.Repositioned || Broken()) return Flow::Stop;
    r.runStart = g.text.slot[Top].NextReadPos;
    for (int f : {Top, Bottom}) r.line[f] = g.text.pane[f].CursorLine;
    // The cursors stand at the same place of a stretch known to be equal,
    // but not necessarily at the same column: the walk goes on from them.
    r.resume = true;
    return Flow::NextPass;
  }
  int t = r.line[Top] + 1, b = r.line[Bottom] + 1;
  while (!LineOf(Top, t).empty() && LineOf(Top, t) == LineOf(Bottom, b) && Settled(Top, t) && Settled(Bottom, b)) {
    ++t;
    ++b;
  }
  r.resume = true;
  r.line[Bottom] = MoveToLineStart(Bottom, b);
  r.line[Top] = MoveToLineStart(Top, t);
  return Flow::NextPass;
}

bool ExitsAfterBlocks() {
  return g.outcome.BatchExitAlways || (g.outcome.BatchExitIfSame && g.outcome.ExitCode != 1);
}

void EmptyLineTables() {
  for (LineRow& lines : g.text.LineTable) lines.Clear();
}

// Rebuilds a file's window around its noted position and puts the cursor
// one block before it.
void Reposition(int f, int64_t noted) {
  g.core.ActiveFile = f;
  FileSlot& slot = g.text.slot[f];
  if (slot.FileName.empty()) return;
  slot.NextReadPos = noted;
  LoadPreviousChunk(f);
  PaneStep(f, 0, pane::Redraw);
  GoToOffset(f, std::max<int64_t>(noted - FastBackStep, 1));
}

} // namespace

FastCompareOutcome FastCompare() {
  auto& c = g.core;
  const int attr = g.screen.FrameAttr;
  FastCompareOutcome out;
  DialogScope scope(CheckSaveFirst, CheckSaveLast);
  const BoxLine lines[] = {{CheckTextRow, CheckTextCol, CheckingText}, {CancelRow, CheckTextCol, CancelText}};
  DrawBox({CheckTop, CheckLeft, CheckBottom, CheckRight}, lines, attr);

  const int64_t topStart = CursorOffset(Top), bottomStart = CursorOffset(Bottom);
  ShowFigure(topStart);
  EmptyLineTables();
  const auto poll = [](int64_t topPos) {
    ShowFigure(topPos);
    g.core.KeyCode = plat::Con().ReadKey();
    return g.core.KeyCode == key::Esc;
  };
  // The files the command has open are compared as they are; one that
  // does not open is reported by the comparison's own open.
  BlockCompareFile files[2];
  bool opened = true;
  for (int f : {Top, Bottom})
    if (opened) opened = !plat::Failed(OpenSlotFile(f, files[f].handle, files[f].length));
  const BlockCompareResult r =
      opened ? CompareBlocks(files[Top], topStart, files[Bottom], bottomStart, poll)
             : CompareBlocks(g.text.slot[Top].FileName, topStart, g.text.slot[Bottom].FileName, bottomStart, poll);
  for (int f : {Top, Bottom}) {
    ForgetSlotFilePosition(f); // the search for holes moved the file
    ReleaseSlotFile(f, files[f].handle);
  }
  out.Unequal = r.unequal;
  out.Cancelled = r.cancelled;
  out.Noted = {r.notedTop, r.notedBottom};
  g.error.ErrorNumber = r.error;
  if (r.error != 0) {
    if (r.openFailed && g.outcome.BatchExitAlways) return out;
    if (r.openFailed) {
      std::string name = g.text.slot[r.errorFile].FileName;
      ErrorBox(name);
    }
    ShowFigure(r.error);
  }
  if (r.unequal) g.outcome.ExitCode = 1;
  scope.Restore();
  if (ExitsAfterBlocks()) return out;

  // An Esc in the box ends only the block comparison.
  if (r.cancelled) c.KeyCode = 0;
  Reposition(Top, r.notedTop);
  Reposition(Bottom, r.notedBottom);
  out.Repositioned = true;
  return out;
}

void RunComparison(int& topLine, int& bottomLine, bool fromCursors) {
  Run r;
  r.resume = fromCursors;
  r.line[Top] = topLine;
  r.line[Bottom] = bottomLine;
  r.runStart = CursorOffset(Top);
  for (;;) {
    Flow next = Pass(r);
    if (next == Flow::SkipLines) next = SkipEqualLines(r);
    if (next == Flow::End) EndRun();
    if (next == Flow::End || next == Flow::Stop) break;
  }
  topLine = r.line[Top];
  bottomLine = r.line[Bottom];
}

void CompareCommand() {
  if (g.text.slot[Top].FileName.empty() || g.text.slot[Bottom].FileName.empty()) {
    MessageBox(NeedBothFilesFrame, NeedBothFilesFrame.top + 1, NeedBothFilesFrame.bottom - 1, NeedBothFilesCol,
               NeedBothFilesMessage);
    return;
  }
  if (g.screen.FullView) {
    g.screen.FullView = false;
    SwitchView();
  }
  g.core.ActiveFile = Top;
  int top = PaneStep(Top, g.core.KeyCode);
  g.core.ActiveFile = Bottom;
  int bottom = PaneStep(Bottom, g.core.KeyCode);
  RunComparison(top, bottom);
}

} // namespace dv
