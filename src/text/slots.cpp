// File slots and chunk loading: reading chunks, the forward and backward
// moves of the window, clearing a slot and writing quick edit's text back.
// How a chunk is cut into lines is linetable.cpp.
#include "text/slots.h"

#include <algorithm>

#include "screen/errorbox.h"
#include "base/state.h"
#include "platform/files.h"
#include "platform/rewrite.h"
#include "text/pane.h"
#include "screen/screen.h"
#include "text/hexview.h"
#include "text/linetable.h"
#include "text/offsets.h"
#include "text/status.h"
#include "text/writeback.h"

namespace dv {

namespace {
constexpr int StatusNameColumn = 2;

bool Failed() { return plat::Failed(g.error.ErrorNumber); }

void Report(const std::string& fileName) {
  std::string name = fileName;
  ErrorBox(name);
}

bool HasLineEnd(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

int64_t HeldBytes(int slot) {
  const LineRow& lines = g.text.LineTable[slot];
  int64_t total = 0;
  for (int i = 0; i <= g.text.slot[slot].LastLine && i < lines.size(); ++i) {
    total += static_cast<int64_t>(lines[i].size());
  }
  return total;
}

void EmptyLines(LineRow& lines, int from, int to) {
  for (int i = std::max(from, 0); i <= to && i < lines.size(); ++i) lines[i].clear();
}

// Reads count bytes at a 0-based position; a failure is left in ErrorNumber.
// at, when given, is where the file stands now (-1 unknown): a read that
// goes on where the last one ended needs no positioning; it is updated.
std::string ReadAt(plat::FileHandle h, int64_t position, int64_t count, int64_t* at = nullptr) {
  std::string bytes;
  if (count <= 0) return bytes;
  if (at == nullptr || *at != position) {
    if (at != nullptr) *at = -1;
    g.error.ErrorNumber = plat::SeekTo(h, position);
    if (Failed()) return bytes;
  }
  bytes.resize(static_cast<size_t>(count));
  int64_t got = 0;
  g.error.ErrorNumber = plat::ReadBytes(h, bytes.data(), count, got);
  bytes.resize(static_cast<size_t>(std::max<int64_t>(got, 0)));
  if (at != nullptr) *at = Failed() ? -1 : position + got;
  return bytes;
}

// Writes the held text of slot s over the bytes it was read from,
// p being the NextReadPos the text was read up to: the file is rewritten
// through a new file, so that it holds either its old or its new content
// whatever fails. A failure is told with the error box; Enter tries again,
// Esc gives up (false) and leaves the file as it was. A file that another
// program changed since the edit loaded or last wrote it is never written:
// a box says so and the write-back is given up, as it is by Esc during a
// long write-back.
bool WriteBack(int s, int64_t p) {
  FileSlot& slot = g.text.slot[s];
  const LineRow& lines = g.text.LineTable[s];
  const int64_t total = HeldBytes(s);
  const int64_t start = p + slot.ReadAdjust - total - 1; // 0-based first held byte
  const int64_t tail = p - 1;                            // 0-based first byte after the held text, as it was read
  std::string held;
  held.reserve(static_cast<size_t>(total));
  for (int i = 0; i <= slot.LastLine && i < lines.size(); ++i) held += lines[i];
  for (;;) {
    {
      WriteBackProgress progress;
      g.error.ErrorNumber = plat::ReplaceRange(g.edit.FileName, start, tail, held, g.edit.Loaded,
                                              [&progress](int64_t done, int64_t all) { return progress.Tell(done, all); });
    }
    if (!Failed()) {
      // The file now holds the edits: its bytes after the held text start
      // ReadAdjust further on, which NextReadPos takes over, so that a second
      // write-back before the next read starts from the file as it is now.
      slot.NextReadPos = p + slot.ReadAdjust;
      slot.ReadAdjust = 0;
      return true;
    }
    if (g.error.ErrorNumber == plat::ErrGivenUp || g.error.ErrorNumber == plat::ErrNotTheLoadedFile) {
      if (g.error.ErrorNumber == plat::ErrNotTheLoadedFile) ShowFileChanged(g.edit.FileName);
      // Given up as an error box answered with Esc leaves it.
      g.error.ErrorNumber = plat::ErrNone;
      g.core.KeyCode = key::Esc;
      g.error.ErrorFlag = true;
      return false;
    }
    Report(g.edit.FileName);
    if (g.core.KeyCode == key::Esc) return false;
  }
}

// Forgets the file slot s keeps open, closing it unless a close-all did.
void DropKept(int s) {
  KeptFile& kept = g.text.Kept[static_cast<size_t>(s)];
  if (kept.Handle >= 0 && kept.CloseAllMark == plat::CloseAllCount()) plat::CloseFile(kept.Handle);
  kept = KeptFile{};
}

} // namespace

int OpenSlotFile(int s, plat::FileHandle& h, int64_t& length) {
  const FileSlot& slot = g.text.slot[static_cast<size_t>(s)];
  KeptFile& kept = g.text.Kept[static_cast<size_t>(s)];
  if (kept.Handle >= 0 && (kept.CloseAllMark != plat::CloseAllCount() || kept.Name != slot.FileName)) DropKept(s);
  if (kept.Handle >= 0) {
    h = kept.Handle;
    length = kept.Length;
    return plat::ErrNone;
  }
  h = -1;
  const int e = plat::OpenRead(slot.FileName, h, length);
  if (plat::Failed(e)) {
    plat::CloseFile(h);
    return e;
  }
  if (g.text.KeepFilesOpen) kept = KeptFile{h, slot.FileName, plat::CloseAllCount(), length};
  return e;
}

void ReleaseSlotFile(int s, plat::FileHandle& h) {
  if (g.text.Kept[static_cast<size_t>(s)].Handle == h && h >= 0) return;
  plat::CloseFile(h);
}

void ForgetSlotFilePosition(int s) { g.text.Kept[static_cast<size_t>(s)].Position = -1; }

void RenameSlotFile(int s, const std::string& name) {
  KeptFile& kept = g.text.Kept[static_cast<size_t>(s)];
  if (kept.Handle >= 0 && kept.Name == g.text.slot[static_cast<size_t>(s)].FileName) kept.Name = name;
  g.text.slot[static_cast<size_t>(s)].FileName = name;
}

namespace {

// The file became empty: the slot holds no bytes, its pane is blank.
void EmptyWindow(int s) {
  FileSlot& slot = g.text.slot[static_cast<size_t>(s)];
  slot.FileLength = 0;
  slot.NextReadPos = 1;
  slot.ReadAdjust = 0;
  slot.AtEndOfFile = true;
  slot.LastLine = 0;
  LineRow& lines = g.text.LineTable[static_cast<size_t>(s)];
  EmptyLines(lines, 0, lines.size() - 1);
  PaneStep(s, 0, pane::Redraw);
}

// The file of slot s now has length bytes, not FileLength: the
// window keeps only bytes the file holds and the cursor stays inside it (a
// cursor past the new end goes to the last byte).
void FollowLength(int s, int64_t length) {
  FileSlot& slot = g.text.slot[static_cast<size_t>(s)];
  if (length == 0) return EmptyWindow(s);
  const int64_t lastHeld = slot.NextReadPos + slot.ReadAdjust - 1;
  slot.FileLength = length;
  if (lastHeld < 1) { // nothing was held: the file is read from its start
    slot.NextReadPos = 1;
    LoadPreviousChunk(s);
    PaneStep(s, 0, pane::Redraw);
    return;
  }
  if (lastHeld <= length) {
    slot.AtEndOfFile = lastHeld == length; // a grown file is read on as far as it goes now
    return;
  }
  const int64_t offset = std::clamp<int64_t>(CursorOffset(s), 1, length);
  slot.NextReadPos = offset + g.text.ChunkSize;
  slot.ReadAdjust = 0;
  LoadPreviousChunk(s);
  PaneStep(s, 0, pane::Redraw);
  GoToOffset(s, offset);
}

// The same for a file the full view does not show: only what is known
// changes now; when it is shown, its window is rebuilt at its cursor, which
// then keeps only bytes the file holds.
void NoteLength(int s, int64_t length) {
  FileSlot& slot = g.text.slot[static_cast<size_t>(s)];
  const int64_t lastHeld = slot.NextReadPos + slot.ReadAdjust - 1;
  slot.FileLength = length;
  if (lastHeld < length) slot.AtEndOfFile = false;
  if (length != 0) return;
  slot.NextReadPos = 1;
  slot.ReadAdjust = 0;
  slot.AtEndOfFile = true;
  slot.LastLine = 0;
  LineRow& lines = g.text.LineTable[static_cast<size_t>(s)];
  EmptyLines(lines, 0, lines.size() - 1);
  PaneState& p = g.text.pane[static_cast<size_t>(s)];
  p.CursorLine = p.ViewTopLine = p.ViewBottomLine = 0;
}

// A failed backward move leaves the window as it was.
void Abandon(int s, int64_t nextReadPos, int64_t readAdjust) {
  FileSlot& slot = g.text.slot[s];
  g.text.ChunkBuffer.clear();
  if (slot.FileName.empty()) return; // the error box dropped the file
  slot.NextReadPos = nextReadPos;
  slot.ReadAdjust = readAdjust;
}
} // namespace

bool ReadChunk(int s, std::string& text) { return ReadChunk(s, text, g.text.ChunkSize); }

bool ReadChunk(int s, std::string& text, int64_t size) {
  FileSlot& slot = g.text.slot[s];
  int& err = g.error.ErrorNumber;
  for (;;) {
    if (slot.FileName.empty()) return false;
    InstallCriticalErrorHandler();
    plat::FileHandle h = -1;
    int64_t length = 0;
    err = OpenSlotFile(s, h, length);
    if (Failed()) {
      Report(slot.FileName);
      g.core.KeyCode = key::Esc;
      return false;
    }
    slot.FileLength = length;
    slot.AtEndOfFile = false;
    const int64_t position = std::max<int64_t>(slot.NextReadPos + slot.ReadAdjust, 1);
    int64_t n = length - position + 1;
    if (n > size) {
      n = size;
    } else {
      slot.AtEndOfFile = g.text.EndSeen = true;
      n = std::max<int64_t>(n, 0);
    }
    slot.LastReadLength = n;
    KeptFile& kept = g.text.Kept[static_cast<size_t>(s)];
    std::string bytes = ReadAt(h, position - 1, n, kept.Handle == h ? &kept.Position : nullptr);
    if (Failed()) {
      if (kept.Handle == h) DropKept(s); // a failed read opens the file afresh
      else plat::CloseFile(h);
      Report(slot.FileName);
      if (g.core.KeyCode == key::Esc) return false;
      continue;
    }
    const int64_t got = static_cast<int64_t>(bytes.size());
    if (got < n) slot.AtEndOfFile = g.text.EndSeen = true; // the file shrank under us
    text = std::move(bytes);
    slot.NextReadPos = position + got;
    slot.ReadAdjust = 0;
    ReleaseSlotFile(s, h);
    RemoveCriticalErrorHandler();
    ++g.text.ChunkReads;
    return true;
  }
}

int LoadNextChunk(int s) {
  auto& t = g.text;
  FileSlot& slot = t.slot[s];
  LineRow& lines = t.LineTable[s];
  if (slot.FileName.empty()) {
    g.core.KeyCode = key::Esc;
    return 0;
  }
  if (slot.AtEndOfFile) return 0;
  if (!t.PositioningActive && g.core.EditMode && !WriteBackEdits(s, slot.NextReadPos)) return 0;
  const int last = std::clamp(slot.LastLine, 0, LineCapacity(lines) - 1);
  const int k = std::min(g.screen.KeepLines + 1, last);
  const int shift = last - k;
  for (int i = 0; shift > 0 && i <= k; ++i) std::swap(lines[i], lines[shift + i]);

  std::string& buffer = t.ChunkBuffer;
  if (!ReadChunk(s, buffer)) buffer.clear();
  if (slot.FileName.empty()) { // dropped by the error box, which cleared the table
    buffer.clear();
    return 0;
  }
  // The old last line may have been cut at the chunk's end: cut it again
  // together with the bytes that follow it.
  buffer.insert(0, lines[k]);
  int index = k - 1;
  if (!SplitChunk(s, index)) return 0;
  slot.LastLine = index;
  EmptyLines(lines, index + 1, std::max(last, index + 1));
  return shift;
}

bool LoadPreviousChunk(int s) {
  auto& t = g.text;
  FileSlot& slot = t.slot[s];
  LineRow& lines = t.LineTable[s];
  if (!t.PositioningActive && g.core.EditMode && !WriteBackEdits(s, slot.NextReadPos)) return false;
  const int64_t entryPos = slot.NextReadPos, entryAdjust = slot.ReadAdjust;
  const int chunk = t.ChunkSize;
  // A window that ends at the end of the file ends in the file's last block;
  // the move goes back to the block before that one. (When the length is a
  // whole number of blocks, one more block would give the same window again
  // and the cursor could never move up out of it.)
  int extra = 0;
  if (slot.NextReadPos > slot.FileLength) {
    slot.NextReadPos = slot.FileLength;
    extra = (slot.FileLength % chunk != 0) ? 1 : 0;
  }
  // The start of the block the window ends in.
  slot.NextReadPos = (slot.NextReadPos / chunk) * chunk - (chunk - 1);
  const int64_t target = slot.NextReadPos + extra;

  // Step back a block at a time until a block with a line end, so that the
  // window starts in text that has line breaks; give up after a bounded
  // number of blocks and start at the one reached. Hex rows need no line
  // ends: the window starts at the row that holds the block's first byte.
  std::string& buffer = t.ChunkBuffer;
  for (int blocks = 0; blocks < LookBackBlocks; ++blocks) {
    slot.NextReadPos -= 2 * chunk;
    if (slot.NextReadPos <= 1) break;
    const int lead = RowLead(s, slot.NextReadPos);
    slot.NextReadPos -= lead;
    if (!ReadChunk(s, buffer, chunk + lead)) {
      Abandon(s, entryPos, entryAdjust);
      return false;
    }
    if (HexRowsOf(s) || HasLineEnd(buffer)) break;
  }
  if (slot.NextReadPos <= 1) {
    slot.NextReadPos = 1;
    if (!ReadChunk(s, buffer)) {
      Abandon(s, entryPos, entryAdjust);
      return false;
    }
  }

  const int oldLast = slot.LastLine;
  slot.LastLine = -1;
  int index = -1;
  if (!SplitChunk(s, index)) return true; // error 98 dropped the file
  slot.LastLine = std::max(index, 0);
  EmptyLines(lines, slot.LastLine + 1, std::max(oldLast, slot.LastLine + 1));

  int& keyCode = g.core.KeyCode;
  while (slot.NextReadPos < target && !slot.AtEndOfFile) {
    const int64_t before = slot.NextReadPos;
    LoadNextChunk(s);
    if (slot.FileName.empty()) return true;
    if (keyCode != key::Esc) keyCode = plat::Con().TakeEsc() ? key::Esc : 0;
    if (keyCode == key::Esc || slot.NextReadPos == before) break;
  }
  buffer.clear();
  return true;
}

bool LoadWindowBefore(int s, int64_t nextReadPos) {
  FileSlot& slot = g.text.slot[s];
  const int64_t pos = slot.NextReadPos, adjust = slot.ReadAdjust;
  slot.NextReadPos = nextReadPos;
  if (LoadPreviousChunk(s)) return true;
  if (!slot.FileName.empty()) {
    slot.NextReadPos = pos;
    slot.ReadAdjust = adjust;
  }
  return false;
}

bool SlotHoldsFile(int s) {
  const FileSlot& slot = g.text.slot[s];
  return !slot.FileName.empty() && slot.DisplayName.find_first_not_of(' ') != std::string::npos;
}

void ClearSlot(int s) {
  FileSlot& slot = g.text.slot[s];
  slot.FileName.clear();
  slot.DisplayName = std::string(14, ' ');
  // The status rows exist only in the split view; in the full view rows 13
  // and 14 belong to the pane.
  if (s < ListSlot && !g.screen.FullView) {
    SetCursor(13 + s, StatusNameColumn);
    PutText(slot.DisplayName, g.screen.FrameAttr);
  }
  ClearStatus(s);
  slot.FileLength = 0;
  slot.NextReadPos = 1;
  slot.ReadAdjust = 0;
  slot.AtEndOfFile = false;
  slot.LastLine = 0;
  slot.SplitEnd = 0;
  EmptyLines(g.text.LineTable[s], 0, g.text.LineTable[s].size() - 1);
  if (g.text.pane[s].PaneTop >= 1) PaneStep(s, 0, pane::Redraw);
}

bool WriteBackEdits(int s, int64_t nextReadPos) {
  if (g.edit.Slot != s || !g.edit.Dirty) return true;
  DropKept(g.edit.Slot); // the length changes: the next read measures it again
  InstallCriticalErrorHandler();
  const bool written = WriteBack(s, nextReadPos);
  RemoveCriticalErrorHandler();
  g.edit.Dirty = !written;
  return written;
}

int64_t WindowStart(int s) {
  const FileSlot& slot = g.text.slot[s];
  return slot.NextReadPos + slot.ReadAdjust - HeldBytes(s);
}

int64_t LineOffset(int s, int i) {
  const LineRow& lines = g.text.LineTable[s];
  int64_t at = WindowStart(s);
  for (int k = 0; k < i && k < lines.size(); ++k) at += static_cast<int64_t>(lines[k].size());
  return at;
}

bool FitWindowToScreen(int rows, int cols) {
  auto& t = g.text;
  const int chunk = ChunkSizeFor(rows, cols);
  if (chunk == t.ChunkSize) return false;
  t.ChunkSize = chunk;
  const int capacity = LineCapacityFor(chunk);
  for (int s = 0; s < ListSlot; ++s) {
    FileSlot& slot = t.slot[static_cast<size_t>(s)];
    LineRow& lines = t.LineTable[static_cast<size_t>(s)];
    if (slot.LastLine < capacity) {
      lines.Resize(capacity + SpareLines);
      continue;
    }
    // A window of more lines than the smaller table holds keeps its first
    // lines and ends after them.
    const int64_t start = WindowStart(s);
    lines.Resize(capacity + SpareLines);
    EmptyLines(lines, capacity, lines.size() - 1);
    slot.LastLine = slot.SplitEnd = capacity - 1;
    slot.NextReadPos = start + HeldBytes(s);
    slot.ReadAdjust = 0;
    slot.AtEndOfFile = slot.NextReadPos > slot.FileLength;
    PaneState& p = t.pane[static_cast<size_t>(s)];
    p.CursorLine = std::min(p.CursorLine, slot.LastLine);
    p.ViewTopLine = std::min(p.ViewTopLine, p.CursorLine);
    p.ViewBottomLine = std::min(p.ViewBottomLine, slot.LastLine);
  }
  return true;
}

CommandFiles::CommandFiles(bool measure) {
  auto& t = g.text;
  t.KeepFilesOpen = true;
  if (!measure) return;
  // Following a file polls the keyboard; the command's own key and pane
  // mode are what it runs with afterwards.
  const int active = g.core.ActiveFile, keyCode = g.core.KeyCode, paneMode = g.screen.PaneMode;
  for (int s = 0; s < ListSlot; ++s) {
    const FileSlot& slot = t.slot[static_cast<size_t>(s)];
    // Quick edit changes its file's length itself.
    if (!SlotHoldsFile(s) || g.core.EditMode || (g.edit.Slot == s && g.edit.Dirty)) continue;
    plat::FileHandle h = -1;
    int64_t length = 0;
    // A file that cannot be opened now is reported by the read that needs it.
    if (plat::Failed(OpenSlotFile(s, h, length)) || length == slot.FileLength) continue;
    // The full view shows one file; the other follows when it is shown.
    if (g.screen.FullView && s != active) {
      NoteLength(s, length);
      continue;
    }
    FollowLength(s, length);
    g.core.KeyCode = keyCode;
    g.screen.PaneMode = paneMode;
  }
}

CommandFiles::~CommandFiles() {
  for (int s = 0; s < SlotCount; ++s) DropKept(s);
  g.text.KeepFilesOpen = false;
}

void InstallSlotAccess() {
  SlotAccess access;
  access.FileName = [](int s) { return g.text.slot[s].FileName; };
  access.ClearSlot = [](int s) { ClearSlot(s); };
  SetSlotAccess(access);
}

} // namespace dv
