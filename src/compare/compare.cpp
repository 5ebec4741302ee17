// The comparison on the screen: the walk (walker.cpp) from the two cursors,
// its "Checking" box, the cursors put on the offsets it returns, the
// recording of a difference and the end box. The block reads are
// blockcompare.cpp, the history store history.cpp.
#include "compare/compare.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "compare/blockcompare.h"
#include "compare/slot_readers.h"
#include "compare/walker.h"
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

constexpr int64_t FastRunLength = 5000;  // equal bytes behind the TOP cursor before the block comparison takes over
constexpr int64_t FastFromOffset = 10000; // ... and the TOP offset it must lie beyond
constexpr int64_t FastBackStep = 5000;   // the cursors land this far before the noted positions
constexpr int DiffToneHz = 2000;
constexpr int DiffToneTicks = 3;         // times SoundOn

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

bool OnLastByte(int f) { return CursorOffset(f) == g.text.slot[f].FileLength; }

// The cursor's line is the last line of its file.
bool OnLastLine(int f) {
  const FileSlot& slot = g.text.slot[f];
  return slot.AtEndOfFile && g.text.pane[f].CursorLine == slot.LastLine;
}

// A file was dropped or an error box was left with Esc: the walk cannot go on.
bool Broken() {
  return g.error.ErrorFlag || g.text.slot[Top].FileName.empty() || g.text.slot[Bottom].FileName.empty();
}

void Press(int f, int key) { PaneStep(f, key, pane::Normal); }

// Puts a file's cursor on offset, the pane scrolling as for the user's keys.
void MoveCursor(int f, int64_t offset) {
  if (CursorOffset(f) != offset) GoToOffset(f, offset);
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

// The text ran out: both cursors to the ends of their lines. BOTTOM stays
// ACTIVE.
void EndRun(const std::array<int64_t, 2>& at) {
  MoveCursor(Bottom, at[Bottom]);
  MoveCursor(Top, at[Top]);
  Press(Top, pane::End);
  Press(Bottom, pane::End);
  EndCheck();
}

} // namespace

void StopAtDifference(const std::array<int64_t, 2>& at) {
  MoveCursor(Bottom, at[Bottom]);
  MoveCursor(Top, at[Top]);
  g.core.ActiveFile = Top;
  ShowMarker(Bottom);
  ShowMarker(Top);
  RecordDifference(g.compare.History, at[Top], at[Bottom]);
  Beep(DiffToneHz, DiffToneTicks * g.screen.SoundOn);
  g.compare.DifferenceFound = true;
  g.outcome.ExitCode = 1;
  if (!OnLastLine(Top) && !OnLastLine(Bottom)) return;
  const int topLine = g.text.pane[Top].CursorLine, bottomLine = g.text.pane[Bottom].CursorLine;
  if (bottomLine > topLine) Press(Top, pane::End);
  ShowMarker(Top);
  ShowMarker(Bottom);
  if (bottomLine < topLine) Press(Bottom, pane::End);
  ShowMarker(Bottom);
  ShowMarker(Top);
  EndCheck();
}

namespace {

bool ExitsAfterBlocks() {
  return g.outcome.BatchExitAlways || (g.outcome.BatchExitIfSame && g.outcome.ExitCode != 1);
}

void EmptyLineTables() {
  for (LineRow& lines : g.text.LineTable) lines.Clear();
}

// Rebuilds a file's window around the end of the part found equal and puts
// the cursor where the walk goes on.
void Reposition(int f, int64_t noted, int64_t at) {
  FileSlot& slot = g.text.slot[f];
  if (slot.FileName.empty()) return;
  LoadWindowBefore(f, noted);
  PaneStep(f, 0, pane::Redraw);
  GoToOffset(f, std::max<int64_t>(at, 1));
}

// Esc typed (or left by a positioning step or an error box), or a file gone.
bool StopAsked() {
  auto& c = g.core;
  if (c.KeyCode == key::Esc) return true;
  c.KeyCode = plat::Con().TakeEsc() ? key::Esc : 0;
  return c.KeyCode == key::Esc || Broken();
}

// The "Checking" box around the block comparisons of one walk.
class CheckingBox {
 public:
  // With reposition the windows are rebuilt where the walk goes on when the
  // cursors must stand there.
  // With emptyTables the line tables are emptied for the block comparison
  // (which then always rebuilds the windows).
  CheckingBox(bool reposition, bool emptyTables) : reposition_(reposition), emptyTables_(emptyTables) {}

  void Begin(int64_t topStart) {
    scope_.emplace(CheckSaveFirst, CheckSaveLast);
    const BoxLine lines[] = {{CheckTextRow, CheckTextCol, CheckingText}, {CancelRow, CheckTextCol, CancelText}};
    DrawBox({CheckTop, CheckLeft, CheckBottom, CheckRight}, lines, g.screen.FrameAttr);
    ShowFigure(topStart);
    if (emptyTables_) {
      EmptyLineTables();
      emptied_ = true;
    }
  }
  static bool Poll(int64_t topPos) {
    ShowFigure(topPos);
    if (!plat::Con().TakeEsc()) return false;
    g.core.KeyCode = key::Esc;
    return true;
  }
  // The block comparison is over; false ends the walk.
  bool End(const BlockCompareResult& r, int64_t top, int64_t bottom) {
    // The block comparison's search for holes moved the kept files.
    for (int f : {Top, Bottom}) ForgetSlotFilePosition(f);
    auto& c = g.core;
    result = r;
    g.error.ErrorNumber = r.error;
    if (r.error != 0) {
      if (r.openFailed && g.outcome.BatchExitAlways) return Finish(false);
      if (r.openFailed) {
        std::string name = g.text.slot[r.errorFile].FileName;
        ErrorBox(name);
      }
      ShowFigure(r.error);
    }
    if (r.unequal) g.outcome.ExitCode = 1;
    scope_.reset();
    if (!reposition_ || ExitsAfterBlocks()) return Finish(false);
    // The walk finds the place and the cursors are put there after it; after
    // an Esc in the box (which ends only the block comparison) or a failed
    // read they stand on the last block found equal.
    if (!r.cancelled && r.error == 0 && !emptied_) return Finish(true);
    if (r.cancelled) c.KeyCode = 0;
    Reposition(Top, r.notedTop, top);
    Reposition(Bottom, r.notedBottom, bottom);
    repositioned = true;
    return Finish(!Broken());
  }
  WalkHooks Hooks() {
    WalkHooks h;
    h.stopAsked = StopAsked;
    h.blocksBegin = [this](int64_t topStart) { Begin(topStart); };
    h.blocksPoll = Poll;
    h.blocksEnd = [this](const BlockCompareResult& r, int64_t top, int64_t bottom) { return End(r, top, bottom); };
    return h;
  }

  BlockCompareResult result;
  bool ran = false;
  bool repositioned = false;

 private:
  bool Finish(bool goOn) {
    ran = true;
    scope_.reset();
    return goOn;
  }
  bool reposition_;
  bool emptyTables_;
  bool emptied_ = false;
  std::optional<DialogScope> scope_;
};

// The two panes' files, opened for the walk; false after an error box.
bool OpenFiles(const SlotReaders& readers) {
  if (readers.errorFile < 0) return true;
  g.error.ErrorNumber = readers.error;
  std::string name = g.text.slot[readers.errorFile].FileName;
  ErrorBox(name);
  return false;
}

} // namespace

WalkOptions ComparisonOptions(bool fromCursors) {
  WalkOptions o;
  o.whitespace = g.opt.Whitespace;
  o.ignoreCase = g.opt.IgnoreCase;
  o.skipOn = g.opt.SkipOn;
  o.rules = &g.compare.SkipList;
  o.fromStarts = fromCursors;
  o.blockRun = FastRunLength;
  o.blockFrom = FastFromOffset;
  o.blockBack = FastBackStep;
  return o;
}

FastCompareOutcome FastCompare() {
  FastCompareOutcome out;
  const int64_t topStart = CursorOffset(Top), bottomStart = CursorOffset(Bottom);
  SlotReaders readers;
  ByteReader (&files)[2] = readers.file;
  // The blocks from the two cursors at once, and nothing after them.
  WalkOptions o;
  o.fromStarts = true;
  o.blockRun = 0;
  o.blockFrom = 0;
  o.blockBack = FastBackStep;
  CheckingBox box(true, true);
  WalkHooks hooks = box.Hooks();
  hooks.stopAsked = nullptr;
  const auto end = hooks.blocksEnd;
  hooks.blocksEnd = [&](const BlockCompareResult& r, int64_t top, int64_t bottom) {
    end(r, top, bottom);
    return false;
  };
  Walk(files[Top], files[Bottom], topStart, bottomStart, o, hooks);
  if (!box.ran) {
    // Nothing left to compare in either file: the block comparison says so.
    box.Begin(topStart);
    box.End(CompareReaders(files[Top], topStart, files[Bottom], bottomStart, CheckingBox::Poll), 0, 0);
  }
  const BlockCompareResult& r = box.result;
  out.Unequal = r.unequal;
  out.Cancelled = r.cancelled;
  out.Noted = {r.notedTop, r.notedBottom};
  out.Repositioned = box.repositioned;
  return out;
}

void RunComparison(int& topLine, int& bottomLine, bool fromCursors) {
  g.compare.DifferenceFound = false;
  // A comparison hands the keys to BOTTOM; a stop on a difference, or one
  // that puts the cursors where the walk stopped, gives them to TOP.
  g.core.ActiveFile = Bottom;
  std::optional<SlotReaders> readers;
  readers.emplace();
  if (!StopAsked() && OpenFiles(*readers)) {
    ByteReader (&files)[2] = readers->file;
    const std::array<int64_t, 2> start = {CursorOffset(Top), CursorOffset(Bottom)};
    CheckingBox box(true, false);
    const WalkStop stop = Walk(files[Top], files[Bottom], start[Top], start[Bottom], ComparisonOptions(fromCursors), box.Hooks());
    const int failedFile = files[Top].Error() != 0 ? Top : Bottom;
    readers.reset(); // the panes read their files again from here on
    // A file that got shorter since it was measured simply ends early.
    if (plat::Failed(stop.readError) && stop.readError != plat::ErrPastEnd && !Broken()) {
      g.error.ErrorNumber = stop.readError;
      std::string name = g.text.slot[failedFile].FileName;
      ErrorBox(name);
    }
    if (!Broken()) {
      switch (stop.kind) {
        case WalkEnd::Difference: StopAtDifference(stop.at); break;
        case WalkEnd::TextEnd: EndRun(stop.at); break;
        case WalkEnd::Stopped:
          if (!box.ran || box.repositioned) {
            MoveCursor(Bottom, stop.at[Bottom]);
            MoveCursor(Top, stop.at[Top]);
            g.core.ActiveFile = Top;
          }
          break;
      }
    }
  }
  topLine = g.text.pane[Top].CursorLine;
  bottomLine = g.text.pane[Bottom].CursorLine;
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
  int top = PaneStep(Top, g.core.KeyCode);
  int bottom = PaneStep(Bottom, g.core.KeyCode);
  RunComparison(top, bottom);
}

} // namespace dv
