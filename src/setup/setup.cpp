// Save setup and Restore setup: the working state to and from a setup file,
// the boxes that report the outcome, and the reload of both files.
// The file's format is setupfile.cpp.
#include "setup/setup.h"

#include <algorithm>

#include "base/layout.h"
#include "base/state.h"
#include "files/filedialog.h"
#include "platform/files.h"
#include "platform/rewrite.h"
#include "screen/dialog.h"
#include "screen/errorbox.h"
#include "screen/frame.h"
#include "screen/mouse.h"
#include "screen/screen.h"
#include "setup/setupfile.h"
#include "text/pane.h"
#include "text/slots.h"
#include "text/status.h"

namespace dv {

namespace {

constexpr int ErrBadFileName = 64;
constexpr int LetterMask = 0xDF;          // a name that cannot be stored
constexpr int64_t MaxSetupBytes = 1 << 20;  // read no more of a file that claims to be a setup file
constexpr int BoxRowsFirst = 7, BoxRowsLast = 15;
constexpr int BoxTop = 8, BoxBottom = 11, MessageRow = 9, AnyKeyRow = 10, AnyKeyCol = 31;
constexpr std::string_view AnyKeyText = "Any key to continue";

SetupRecord RecordFromState() {
  SetupRecord r;
  for (int f = 0; f < 2; ++f) {
    r.FileName[f] = g.text.slot[f].FileName;
    r.DisplayName[f] = g.text.slot[f].DisplayName;
  }
  const DiffHistory& h = g.compare.History;
  r.LastDifference = h.LastDifference;
  r.StripHigh = g.opt.StripHigh;
  r.Whitespace = g.opt.Whitespace;
  r.IgnoreCase = g.opt.IgnoreCase;
  r.SkipOn = g.opt.SkipOn;
  r.HistoryIndex = h.HistoryIndex;
  r.BlackAndWhite = g.screen.BlackAndWhite;
  r.History = h.Entries;
  for (int e = 1; e <= SkipListSize; ++e) r.SkipText[e] = g.compare.SkipList[e].text;
  return r;
}

// The first name or skip text that a setup file cannot hold, or nullptr.
const std::string* UnstorableText() {
  for (int f = 0; f < 2; ++f) {
    if (NameUnstorable(g.text.slot[f].FileName)) return &g.text.slot[f].FileName;
  }
  for (int e = 1; e <= SkipListSize; ++e) {
    for (const std::string& text : g.compare.SkipList[e].text) {
      if (SkipTextUnstorable(text)) return &text;
    }
  }
  return nullptr;
}

// Reads the head of path into bytes; the error number.
int ReadSetupBytes(const std::string& path, std::string& bytes) {
  plat::FileHandle h = -1;
  int err = plat::OpenRead(path, h);
  int64_t length = 0;
  if (!plat::Failed(err)) err = plat::FileLengthOf(h, length);
  if (!plat::Failed(err)) {
    bytes.resize(static_cast<size_t>(std::clamp<int64_t>(length, 0, MaxSetupBytes)));
    int64_t got = 0;
    err = plat::ReadBytes(h, bytes.data(), static_cast<int64_t>(bytes.size()), got);
    bytes.resize(static_cast<size_t>(std::max<int64_t>(got, 0)));
  }
  plat::CloseFile(h);
  return err;
}

// The restore's box for one message, centred on column 40.
void RestoreMessage(std::string_view message) {
  DialogScope scope(BoxRowsFirst, BoxRowsLast);
  const int half = static_cast<int>(message.size() / 2);
  const BoxLine lines[] = {{MessageRow, 40 - half, message}, {AnyKeyRow, AnyKeyCol, AnyKeyText}};
  DrawBox({BoxTop, 38 - half, BoxBottom, 42 + half}, lines, g.screen.FrameAttr);
  WaitKeyOrClick();
}

// The split view as the View command sets it, with its frame.
void ResetToSplitView() {
  g.screen.FullView = false;
  SetPaneGeometry();
  DrawFrame();
}

void ApplyRecord(const SetupRecord& r) {
  for (int s = 0; s < SlotCount; ++s) {
    for (std::string& line : g.text.LineTable[s]) line.clear();
  }
  for (int f = 0; f < 2; ++f) {
    g.text.slot[f].FileName = r.FileName[f];
    g.text.slot[f].DisplayName = r.DisplayName[f];
  }
  DiffHistory& h = g.compare.History;
  h.LastDifference = r.LastDifference;
  h.HistoryIndex = r.HistoryIndex;
  h.Entries = r.History;
  g.opt.StripHigh = r.StripHigh;
  g.opt.Whitespace = r.Whitespace;
  g.opt.IgnoreCase = r.IgnoreCase;
  g.opt.SkipOn = r.SkipOn;
  g.screen.BlackAndWhite = r.BlackAndWhite;
  for (int e = 1; e <= SkipListSize; ++e) g.compare.SkipList[e].text = r.SkipText[e];
}

// Opens file f's name to measure it; the error number.
int MeasureFile(int f, int64_t& length) {
  InstallCriticalErrorHandler();
  plat::FileHandle h = -1;
  int err = plat::OpenRead(g.text.slot[f].FileName, h);
  if (!plat::Failed(err)) err = plat::FileLengthOf(h, length);
  plat::CloseFile(h);
  return err;
}

// Loads file f from its first byte and shows it; a file that cannot be
// opened is tried again after Enter in the error box and dropped after Esc.
void ReloadFile(int f) {
  FileSlot& slot = g.text.slot[f];
  for (;;) {
    slot.NextReadPos = 1;
    slot.ReadAdjust = 0;
    slot.FileLength = 0;
    slot.LastLine = 0;
    for (std::string& line : g.text.LineTable[f]) line.clear();
    if (slot.FileName.empty()) {
      PaneStep(f, 0, pane::Redraw);
      return;
    }
    int64_t length = 0;
    g.error.ErrorNumber = MeasureFile(f, length);
    if (!plat::Failed(g.error.ErrorNumber)) {
      PaneState& p = g.text.pane[f];
      p.WantedColumn = p.CursorColumn = p.PaneLeft;
      slot.AtEndOfFile = false;
      slot.FileLength = length;
      LoadPreviousChunk(f);
      WriteAt(layout::StatusRow(f), layout::StatusNameColumn, slot.DisplayName, g.screen.FrameAttr);
      PaneStep(f, pane::Home, pane::Redraw);
      return;
    }
    std::string name = slot.FileName;
    const int answer = ErrorBox(name);
    plat::CloseAllFiles();
    if (answer == key::Enter && !slot.FileName.empty()) continue;
    slot.FileName.clear();
    slot.DisplayName = std::string(14, ' ');
  }
}

// At start every compared file must open before anything is restored: false
// when the user gave up on one with Esc.
bool NamedFilesOpen(const SetupRecord& r) {
  for (int f = 0; f < 2; ++f) {
    if (r.FileName[f].empty()) continue;
    for (;;) {
      plat::FileHandle h = -1;
      g.error.ErrorNumber = plat::OpenRead(r.FileName[f], h);
      plat::CloseFile(h);
      if (!plat::Failed(g.error.ErrorNumber)) break;
      std::string name = r.FileName[f];
      if (ErrorBox(name) != key::Enter) return false;
    }
  }
  return true;
}

} // namespace

void SaveSetup() {
  auto& c = g.core;
  // Refused before the dialog, which would already empty the chosen file.
  if (const std::string* bad = UnstorableText()) {
    g.error.ErrorNumber = ErrBadFileName;
    std::string name = *bad;
    ErrorBox(name);
    return;
  }
  for (;;) {
    FileDialog(DialogPurpose::SaveSetup);
    if (c.KeyCode == key::Esc) break;
    DialogScope scope(BoxRowsFirst, BoxRowsLast, DialogScope::HidePointer);
    if ((c.KeyCode & LetterMask) != 'Y') break;
    const std::string path = g.text.slot[ListSlot].FileName;
    g.error.ErrorNumber = WriteSetupFile(path);
    if (plat::Failed(g.error.ErrorNumber)) {
      std::string name = path;
      const int answer = ErrorBox(name);
      scope.Restore();
      if (answer == key::Esc) break;
      continue;
    }
    const BoxLine lines[] = {{MessageRow, 34, "SETUP IS SAVED"}, {AnyKeyRow, AnyKeyCol, AnyKeyText}};
    DrawBox({BoxTop, 28, BoxBottom, 52}, lines, g.screen.FrameAttr);
    WaitKeyOrClick();
    break;
  }
  RemoveCriticalErrorHandler();
}

void RestoreSetup() {
  auto& c = g.core;
  const int active = c.ActiveFile; // the user's choice outlasts the redraw of a restore
  for (;;) {
    FileDialog(DialogPurpose::RestoreSetup);
    if (c.KeyCode == key::Esc) break;
    const std::string path = g.text.slot[ListSlot].FileName;
    if (RestoreSetupFile(path, false) != RestoreOutcome::Unchanged) break;
  }
  c.ActiveFile = active;
  plat::CloseAllFiles();
  RemoveCriticalErrorHandler();
}

int WriteSetupFile(const std::string& path) {
  if (UnstorableText() != nullptr) return ErrBadFileName;
  const std::string bytes = FormatSetup(RecordFromState());
  InstallCriticalErrorHandler();
  // A new file renamed over the old one: a failure leaves the old setup whole.
  return plat::ReplaceFile(path, bytes);
}

RestoreOutcome RestoreSetupFile(const std::string& path, bool commandLine) {
  auto& c = g.core;
  InstallCriticalErrorHandler();
  MouseHidePointer();
  std::string bytes;
  g.error.ErrorNumber = ReadSetupBytes(path, bytes);
  MouseShowPointer();
  if (plat::Failed(g.error.ErrorNumber)) {
    std::string name = path;
    return ErrorBox(name) == key::Esc ? RestoreOutcome::Abandoned : RestoreOutcome::Unchanged;
  }
  SetupRecord record;
  if (!ParseSetup(bytes, record)) {
    RestoreMessage("THIS IS NOT A DUOVIEW! SETUP FILE");
    return RestoreOutcome::Unchanged;
  }
  if (commandLine && !NamedFilesOpen(record)) return RestoreOutcome::Abandoned;
  ResetToSplitView();
  ApplyRecord(record);
  for (int f = 0; f < 2; ++f) ReloadFile(f);
  c.ActiveFile = 0;
  g.screen.BlackAndWhite = !g.screen.BlackAndWhite;
  ToggleColourScheme();
  RestoreMessage("SETUP IS RESTORED");
  return RestoreOutcome::Restored;
}

int LoadSetupForBatch(const std::string& path, bool& isSetup) {
  isSetup = false;
  std::string bytes;
  const int err = ReadSetupBytes(path, bytes);
  if (plat::Failed(err)) return err;
  SetupRecord record;
  if (!ParseSetup(bytes, record)) return plat::ErrNone;
  isSetup = true;
  ApplyRecord(record);
  // The interactive start toggles the scheme once, into the one saved.
  g.screen.BlackAndWhite = !record.BlackAndWhite;
  return plat::ErrNone;
}

void RestoreSetupAtStart(const std::string& name) {
  const int active = g.core.ActiveFile; // as in RestoreSetup
  RestoreSetupFile(name, true);
  g.core.ActiveFile = active;
  plat::CloseAllFiles();
  RemoveCriticalErrorHandler();
}

} // namespace dv
