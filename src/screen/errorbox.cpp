// ErrorBox, the standard error texts and the critical-error handler calls.
// The message texts the box shows live in the catalogue (messages.cpp).
#include "screen/errorbox.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "base/messages.h"
#include "base/state.h"
#include "platform/console.h"
#include "platform/files.h"
#include "screen/dialog.h"
#include "screen/screen.h"

namespace dv {

namespace {

constexpr int ErrBadFileMode = 54; // no service produces it on Linux; the box still explains it

struct ErrorTextEntry {
  int number;
  std::string_view text;
};

constexpr ErrorTextEntry ErrorTexts[] = {
    {plat::ErrBadFileNumber, "Bad file number"},
    {plat::ErrFileNotFound, "File not found"},
    {ErrBadFileMode, "Bad file mode"},
    {plat::ErrFileAlreadyOpen, "File already open"},
    {plat::ErrDiskFull, "Disk is full"},
    {plat::ErrPastEnd, "Input past end"},
    {plat::ErrTooManyFiles, "Directory is full"},
    {plat::ErrDeviceUnavailable, "Device unavailable"},
    {plat::ErrDiskNotReady, "Disk not ready"},
    {plat::ErrAccessDenied, "Access denied"},
    {plat::ErrPathNotFound, "Path not found"},
    {plat::ErrIsDirectory, "Is a directory"},
    {plat::ErrHasOtherNames, "File has other names"},
    {plat::ErrChangedElsewhere, "File was changed"},
    {plat::ErrReadOnlyDirectory, "Directory is read only"},
};

// The box: rows 8 to 16, columns 20 to 61; texts start at column 22.
constexpr int BoxTop = 8, BoxLeft = 20, BoxBottom = 16, BoxRight = 61;
constexpr int TextCol = 22;
constexpr int TitleRow = 9, ErrorTextRow = 10, NameRow = 12, LastMessageRow = 14, NumberRow = 15;
constexpr int ExtraCol = 37;
constexpr int Reported = 4; // ErrorNumber once the box has told the user

// Which catalogue messages explain an error: numbers first.. on rows firstRow to 14.
struct Block {
  int first;
  int firstRow;
  bool extra;    // " or name. Close files/" follows the error text on row 10
  bool showName; // the name is written on row 12
};

struct BlockEntry {
  int e;
  Block block;
};

constexpr BlockEntry Blocks[] = {
    {53, {1, 11, false, true}},  {52, {5, 11, true, true}},   {54, {5, 11, true, true}},
    {64, {5, 11, true, false}},  {55, {90, 11, false, true}}, {61, {9, 11, false, false}},
    {67, {9, 11, false, false}}, {71, {13, 11, false, false}}, {75, {17, 11, false, true}},
    {76, {21, 11, false, true}}, {98, {85, 10, false, false}}, {99, {25, 10, false, false}},
    {77, {236, 11, false, true}}, {78, {240, 11, false, true}}, {79, {244, 11, false, true}},
    {80, {248, 11, false, true}},
};
constexpr Block Unanticipated = {30, 11, false, false};

const Block& BlockFor(int e) {
  const auto* it = std::find_if(std::begin(Blocks), std::end(Blocks),
                                [e](const BlockEntry& b) { return b.e == e; });
  return it == std::end(Blocks) ? Unanticipated : it->block;
}

// A name runs on over the box's right edge, but a path written on one row is
// cut at the end of that row rather than wrapped into the next.
std::string_view ClipToBox(std::string_view name) {
  const size_t room = static_cast<size_t>(plat::ScreenCols - (TextCol - 1));
  return name.substr(0, std::min(name.size(), room));
}

void DrawErrorBox(int e, const std::string& name) {
  const std::string number = "                    Error number: " + std::to_string(e);
  const Block& block = BlockFor(e);
  std::vector<BoxLine> lines = {{TitleRow, TextCol, "           There is an error"},
                                {ErrorTextRow, TextCol, ErrorText(e)},
                                {NumberRow, TextCol, number}};
  for (int row = block.firstRow, m = block.first; row <= LastMessageRow; ++row, ++m) {
    lines.push_back({row, TextCol, GetMessage(m)});
  }
  if (block.extra) lines.push_back({ErrorTextRow, ExtraCol, " or name. Close files/"});
  if (block.showName) lines.push_back({NameRow, TextCol, ClipToBox(name), g.screen.CursorLineAttr});
  DrawBox({BoxTop, BoxLeft, BoxBottom, BoxRight}, lines, g.screen.FrameAttr);
}

// Only Enter and Esc answer the box; every other key and the mouse are ignored.
bool IsEnterOrEsc(int key) { return key == key::Enter || key == key::Esc; }

SlotAccess slotAccess;

// A file that has vanished leaves every slot that shows it. An empty name
// concerns no file, so it never matches an empty slot.
void DropVanishedFile(std::string& name) {
  if (name.empty() || !slotAccess.FileName || !slotAccess.ClearSlot) return;
  if (plat::FileExists(name)) return;
  const std::string vanished = name;
  for (int slot = 0; slot <= 1; ++slot) {
    if (slotAccess.FileName(slot) != vanished) continue;
    slotAccess.ClearSlot(slot);
    name.clear();
    g.error.ErrorFlag = true;
  }
}

} // namespace

std::string_view ErrorText(int e) {
  const auto* it = std::find_if(std::begin(ErrorTexts), std::end(ErrorTexts),
                                [e](const ErrorTextEntry& t) { return t.number == e; });
  return it == std::end(ErrorTexts) ? std::string_view("Undefined error") : it->text;
}

int ErrorBox(std::string& name) {
  int e = g.error.ErrorNumber;
  DialogScope scope(BoxTop, BoxBottom);
  if (name == PrinterErrName) e = plat::ErrPrinter;
  DrawErrorBox(e, name);
  // Nobody can answer a box while the program has no terminal: that is Esc.
  std::string noTerminal;
  if (plat::EnsureInteractive(noTerminal)) {
    g.core.KeyCode = WaitForAnswer({}, IsEnterOrEsc);
  } else {
    g.core.KeyCode = key::Esc;
  }
  if (g.core.KeyCode == key::Esc) g.error.ErrorFlag = true;
  scope.Restore();
  DropVanishedFile(name);
  plat::CloseAllFiles();
  g.error.ErrorNumber = Reported;
  return g.core.KeyCode;
}

void SetSlotAccess(const SlotAccess& access) { slotAccess = access; }

void InstallCriticalErrorHandler() { g.critical.Installed = true; }

void RemoveCriticalErrorHandler() { g.critical.Installed = false; }

bool CriticalErrorHandlerInstalled() { return g.critical.Installed; }

} // namespace dv
