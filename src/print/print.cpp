// PrintBlock, the print window: the choice of block or whole file, the refusals,
// and the copy to the printer command or to a file with its progress row.
// Marking the block is blocks.cpp.
#include "print/print.h"

#include <algorithm>

#include "base/state.h"
#include "files/filedialog.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/system.h"
#include "screen/dialog.h"
#include "screen/errorbox.h"
#include "screen/frame.h"
#include "screen/mouse.h"
#include "screen/message_rows.h"
#include "screen/screen.h"
#include "text/linetable.h"
#include "text/offsets.h"
#include "text/pane.h"

namespace dv {

namespace {

// Copies a file, or the marked block of it, to the printer command, a new file or the end of a
// file. PrintBlock asks which part is wanted and checks the range; Copy then reads the source in
// pieces and hands each to a Sink, which hides the kind of destination, while Progress adds dots.
// Errors pass through Ok, which stores the code in g.error.ErrorNumber, and then Reported, which
// shows it, so a failure must be reported before the next Ok. Block positions are 1-based and
// include both ends.
constexpr int WindowFirstRow = 1, WindowLastRow = 16; // the rows the window holds
constexpr Rect WindowBox{6, 17, 11, 63};
constexpr int TitleRow = 6, TitleCol = 37;
constexpr std::string_view Title = " PRINT ";
constexpr int TextCol = 19;
constexpr int ChoiceRow = 10;
constexpr int HintFirstCell = 18, HintLastCell = 61; // 0-based cells of the hint row
constexpr int ChoiceMessage = 34, UnusableMessage = 36, HelpMessage = 63, AnyKeyMessage = 80;
// Clears bit 0x20, which turns a small letter into its capital: 'b' 0x62 becomes 'B' 0x42.
constexpr int LetterMask = 0xDF;
constexpr Rect ProgressBox{7, 25, 10, 55};
constexpr int ProgressRow = 9, ProgressCol = 27;
constexpr Rect HelpBox{1, 1, 15, 80};
constexpr int HelpFirstRow = 2, HelpLastRow = 12, HelpCol = 4, HelpAnyKeyRow = 14, HelpAnyKeyCol = 26;
constexpr unsigned char FirstPrintable = 32;
constexpr std::string_view LineEnd = "\r\n";

// A text written on one row is cut at the row's end.
std::string_view OnOneRow(std::string_view text, int col) {
  return text.substr(0, std::min(text.size(), static_cast<size_t>(plat::ScreenCols - col + 1)));
}

void ShowSameFile(int attr) {
  const BoxLine lines[] = {{TitleRow, TitleCol, Title},
                           {7, 30, "FILENAMES ARE THE SAME!"},
                           {8, 25, "You can't print a file to itself."},
                           {10, 34, "Press any key.."}};
  DrawBox(WindowBox, lines, attr);
  WaitKeyOrClick();
}

bool IsChoice(int k) { return k == 'B' || k == 'A' || k == key::Esc; }

// B, A or Esc, by key or by a click on its hint.
int AskChoice(const std::string& source, int64_t begin, int64_t end, int attr) {
  // The marks are shown as they stand, before PrintBlock checks them, so a reversed pair can
  // appear here too.
  const std::string marked = "Block Marked - From: " + std::to_string(begin) + "  To: " + std::to_string(end);
  const std::string print = "Print: " + source;
  const BoxLine lines[] = {{TitleRow, TitleCol, Title}, {7, TextCol, OnOneRow(print, TextCol)},
                           {8, TextCol, OnOneRow(marked, TextCol)}};
  DrawBox(WindowBox, lines, attr);
  int number = ChoiceMessage;
  PutTextAt(9, 10, TextCol, attr, number);
  HighlightCells(ChoiceRow, HintFirstCell, ChoiceRow, HintLastCell, -1);
  const ClickRegion hints[] = {{{ChoiceRow, 19, ChoiceRow, 33}, 'B'},
                               {{ChoiceRow, 36, ChoiceRow, 48}, 'A'},
                               {{ChoiceRow, 51, ChoiceRow, 61}, key::Esc}};
  MouseShowPointer();
  const int choice = WaitForAnswer(hints, IsChoice, LetterMask);
  // Waits for the release so that the click that chose is not taken again by what follows.
  WaitMouseUp();
  MouseHidePointer();
  return choice;
}

void ShowPrintHelp(int attr) {
  DrawBox(HelpBox, {}, attr);
  int number = HelpMessage;
  PutTextAt(HelpFirstRow, HelpLastRow, HelpCol, attr, number);
  number = AnyKeyMessage;
  PutTextAt(HelpAnyKeyRow, HelpAnyKeyRow, HelpAnyKeyCol, attr, number);
  WaitKeyOrClick();
}

// The marks do not make a block: say how to mark one, and "?" or F1 explains more.
void ShowUnusable(int attr) {
  // Writes over rows 7 to 10 of the window AskChoice has drawn, and draws no box of its own, so it
  // has to come after AskChoice.
  int number = UnusableMessage;
  PutTextAt(7, 10, TextCol, attr, number);
  HighlightCells(ChoiceRow, HintFirstCell, ChoiceRow, HintLastCell, 0);
  const ClickRegion hints[] = {{{ChoiceRow, 24, ChoiceRow, 50}, key::Enter}, {{ChoiceRow, 53, ChoiceRow, 55}, '?'}};
  MouseShowPointer();
  const int k = WaitForAnswer(hints, AnyKey);
  MouseHidePointer();
  if (k == '?' || k == key::F1) ShowPrintHelp(attr);
}

// Tells the user about the current ErrorNumber; false: the copy stops.
bool Reported(const std::string& name) {
  std::string shown = name;
  ErrorBox(shown);
  // The constant false lets a Sink method end in "Ok(...) || Fail()" and pass the failure on to
  // Copy.
  return false;
}

// Stores success as well as failure, so a later call overwrites an earlier error code.
bool Ok(int err) {
  g.error.ErrorNumber = err;
  return !plat::Failed(err);
}

// Where the copied bytes go: the printer command or an open file.
class Sink {
 public:
  Sink(const std::string& destination, PrintTarget target) : name_(destination), target_(target) {}
  // Covers the early returns of Copy. Finish and Fail clear open_, which keeps the printer from
  // being closed here once more.
  ~Sink() {
    if (target_ == PrintTarget::Printer && open_) plat::PrinterClose();
    plat::CloseFile(file_);
  }
  Sink(const Sink&) = delete;
  Sink& operator=(const Sink&) = delete;

  bool Open() {
    int err = plat::ErrNone;
    switch (target_) {
      case PrintTarget::Printer: err = plat::PrinterOpen(); break;
      case PrintTarget::NewFile: err = plat::CreateOrEmpty(name_, file_); break;
      case PrintTarget::Append: err = plat::OpenAppend(name_, file_); break;
    }
    open_ = Ok(err);
    return open_ || Fail();
  }
  bool Write(std::string_view bytes) {
    // Files get the bytes unchanged; only the printer's pieces go through PrinterText.
    if (target_ != PrintTarget::Printer) {
      return Ok(plat::WriteBytes(file_, bytes.data(), static_cast<int64_t>(bytes.size()))) || Fail();
    }
    return Ok(plat::PrinterWrite(PrinterText(bytes, g.opt.StripHigh))) || Fail();
  }
  // The printer's last line end and the command's verdict; for a file, its
  // close, which may report a write the system had deferred.
  bool Finish() {
    if (target_ != PrintTarget::Printer) return Ok(plat::CloseFile(file_)) || Fail();
    open_ = false;
    const bool sent = Ok(plat::PrinterWrite(LineEnd));
    const int closed = plat::PrinterClose();
    // The command is closed even when the last write failed, but its result is stored only if that
    // write succeeded, so ErrorNumber keeps the first failure.
    return (sent && Ok(closed)) || Fail();
  }

 private:
  bool Fail() {
    if (target_ == PrintTarget::Printer) {
      open_ = false;
      // The result is not passed to Ok, which would replace the error about to be reported.
      plat::PrinterClose();
      return Reported(std::string(PrinterErrName));
    }
    return Reported(name_);
  }
  // A reference, not a copy: the string given to the constructor must outlive the Sink.
  const std::string& name_;
  PrintTarget target_;
  plat::FileHandle file_ = -1;
  bool open_ = false;
};

class Progress {
 public:
  explicit Progress(int attr) : attr_(attr) {
    const BoxLine lines[] = {{8, 27, "Printing-Press Esc to abort"}};
    DrawBox(ProgressBox, lines, attr);
  }
  void Show(int64_t done, int64_t total) {
    const int dots = ProgressDots(done, total);
    // Draws only the dots added since the last call: going from 13 to 15 puts two dots from column
    // 27 + 13 = 40.
    if (dots > shown_) PutRun(ProgressRow, ProgressCol + shown_, '.', dots - shown_, attr_);
    shown_ = std::max(shown_, dots);
  }

 private:
  int attr_;
  int shown_ = 0;
};

// Copies the block's bytes to the sink piece by piece until its end or Esc.
void Copy(const std::string& source, int64_t begin, int64_t end, const std::string& destination,
          PrintTarget target, int attr) {
  // PrintBlock removes the handler after Copy returns, whichever way it returns.
  InstallCriticalErrorHandler();
  plat::FileHandle in = -1;
  // The block counts bytes from 1 and the file offset from 0, so a block that begins at byte 1
  // seeks to 0.
  if (!Ok(plat::OpenRead(source, in)) || !Ok(plat::SeekTo(in, begin - 1))) {
    plat::CloseFile(in);
    Reported(source);
    return;
  }
  Sink sink(destination, target);
  if (!sink.Open()) {
    plat::CloseFile(in);
    return;
  }
  Progress progress(attr);
  const int64_t piece = target == PrintTarget::Printer ? PrinterPiece : FilePiece;
  // Both ends belong to the block: 101 to 200 is 100 bytes.
  const int64_t total = end - begin + 1;
  std::string buffer;
  int64_t position = begin;
  int k = 0;
  do {
    const int64_t n = PieceLength(position, end, piece);
    buffer.resize(static_cast<size_t>(n));
    int64_t got = 0;
    if (!Ok(plat::ReadBytes(in, buffer.data(), n, got)) || got == 0) {
      // A read that succeeds with no bytes means the file ends before the block does; ErrorNumber
      // then holds no failure, so one is set for the report.
      if (got == 0 && !plat::Failed(g.error.ErrorNumber)) g.error.ErrorNumber = plat::ErrPastEnd;
      plat::CloseFile(in);
      Reported(source);
      return;
    }
    // After a short read only the bytes received are written, and the next pass asks for the rest.
    buffer.resize(static_cast<size_t>(got));
    if (!sink.Write(buffer)) {
      plat::CloseFile(in);
      return;
    }
    position += got;
    progress.Show(position - begin, total);
    // Esc is looked at after a piece is written, so a piece is never cut by it, and an aborted
    // copy still goes through Finish.
    k = plat::Con().TakeEsc() ? key::Esc : 0;
  } while (position <= end && k != key::Esc);
  plat::CloseFile(in);
  sink.Finish();
}


} // namespace

std::string PrinterText(std::string_view piece, bool stripHigh) {
  std::string out;
  out.reserve(piece.size() + piece.size() / 8 + 2);
  while (!piece.empty()) {
    // At least one byte is taken each time, or a result of 0 would keep the loop from ending.
    const size_t n = static_cast<size_t>(std::max(LineBreakLength(piece), 1));
    for (char c : piece.substr(0, n)) {
      // Strip High comes before the test for control bytes: 0x8D becomes 0x0D and is dropped, but
      // is kept when not stripped. The unsigned type matters, as a signed char of 0x8D would be
      // negative and fail the test.
      const auto b = static_cast<unsigned char>(stripHigh ? (c & 0x7F) : c);
      if (b >= FirstPrintable) out += static_cast<char>(b);
    }
    out += LineEnd;
    // remove_prefix must not be given more than is left, whereas substr above tolerates it.
    piece.remove_prefix(std::min(n, piece.size()));
  }
  return out;
}

int64_t PieceLength(int64_t position, int64_t blockEnd, int64_t piece) {
  // With a block end of 2500 and pieces of 1000, positions 1, 1001 and 2001 give 1000, 1000 and
  // 500; a position past the end gives 0.
  return std::clamp<int64_t>(blockEnd - position + 1, 0, piece);
}

int ProgressDots(int64_t done, int64_t total) {
  if (total <= 0 || done >= total) return ProgressWidth;
  // Rounds down, so the last dot waits for the end: of 1000 bytes, 500 give 13 dots and 999 give
  // 25.
  return static_cast<int>(std::max<int64_t>(done, 0) * ProgressWidth / total);
}

void PrintBlock(int file, int64_t& blockBegin, int64_t& blockEnd, int64_t fileLength, int attr,
                const std::string& destination, PrintTarget target) {
  g.core.KeyCode = 0;
  const std::string source = g.text.slot[file].FileName;
  const bool toFile = target != PrintTarget::Printer;
  {
    DialogScope scope(WindowFirstRow, WindowLastRow, DialogScope::HidePointer);
    // SameFile also catches one file under two names. A NewFile target would otherwise empty the
    // source before its first byte is read.
    if (toFile && (destination == source || plat::SameFile(destination, source))) {
      ShowSameFile(attr);
      return;
    }
    const int choice = AskChoice(source, blockBegin, blockEnd, attr);
    if (choice == key::Esc) return;
    if (choice == 'A') {
      blockBegin = 1;
      blockEnd = fileLength;
    }
    // Applies to A as well: an empty file gives 1 to 0 and is refused.
    if (blockBegin < 1 || blockEnd < blockBegin || blockEnd > fileLength) {
      ShowUnusable(attr);
      return;
    }
    Copy(source, blockBegin, blockEnd, destination, target, attr);
    plat::CloseAllFiles();
    RemoveCriticalErrorHandler();
  }
  // Reached only after Copy has run, since Esc and the refusals return from inside the block
  // above; the window's scope has ended by now.
  g.text.ChunkBuffer.clear();
  if (toFile) RebuildBothAtCursors(); // the destination may be a loaded file
}

namespace {

// To Disk and Append: the target comes from the file dialog first.
void PrintToChosenFile(DialogPurpose purpose) {
  auto& c = g.core;
  // Read before the dialog runs, so the marks and source are those of the file that was ACTIVE
  // when the command began.
  const int f = c.ActiveFile;
  FileDialog(purpose);
  PrintTarget target = PrintTarget::NewFile;
  // The dialog's answer is read from KeyCode. Y means NewFile even for Append, Enter or a double
  // click follows the purpose, and any other key prints nothing.
  if ((c.KeyCode & LetterMask) == 'Y') {
    target = PrintTarget::NewFile;
  } else if (c.KeyCode == key::Enter || c.KeyCode == key::DoubleClick) {
    target = purpose == DialogPurpose::AppendToFile ? PrintTarget::Append : PrintTarget::NewFile;
  } else {
    return;
  }
  // The marks are passed by reference, so choosing A in the window also changes the stored ones.
  PrintBlock(f, g.loop.BlockBegin[f], g.loop.BlockEnd[f], g.text.slot[f].FileLength, g.screen.FrameAttr,
             g.text.slot[ListSlot].FileName, target);
}

} // namespace

void PrintToDisk() { PrintToChosenFile(DialogPurpose::PrintToFile); }

void PrintAppend() { PrintToChosenFile(DialogPurpose::AppendToFile); }

void PrintToPrinter() {
  const int f = g.core.ActiveFile;
  PrintBlock(f, g.loop.BlockBegin[f], g.loop.BlockEnd[f], g.text.slot[f].FileLength, g.screen.FrameAttr, "",
             PrintTarget::Printer);
}

} // namespace dv
