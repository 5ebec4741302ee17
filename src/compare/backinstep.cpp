// Back in step: reading the two windows after the cursors, the search
// (resync.cpp), and the move of both cursors or the box that finds none.
#include "compare/backinstep.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "base/state.h"
#include "compare/resync.h"
#include "platform/files.h"
#include "screen/dialog.h"
#include "screen/errorbox.h"
#include "screen/mouse.h"
#include "text/offsets.h"
#include "text/pane.h"

namespace dv {

namespace {

constexpr unsigned char LowBits = 0x7F; // what Strip High leaves of a byte

// The box that tells there is no realignment, its lines centred on column 40.
constexpr Rect NoneFrame = {8, 20, 12, 60};
constexpr std::string_view NoneLines[] = {"No 32 bytes agree in both files", "within 64 KiB after the cursors.",
                                          "Press any Key"};

// One file open for the search: its reads, with Strip High in force as the
// held text has it. Closed when the search is over.
class OpenedFile {
 public:
  explicit OpenedFile(const std::string& name) : closeAllMark_(plat::CloseAllCount()) {
    error_ = plat::OpenRead(name, handle_);
  }
  // The error box closes every file: the handle is then no longer ours.
  ~OpenedFile() {
    if (closeAllMark_ == plat::CloseAllCount()) plat::CloseFile(handle_);
  }
  OpenedFile(const OpenedFile&) = delete;
  OpenedFile& operator=(const OpenedFile&) = delete;
  int Error() const { return error_; }
  ResyncReader Reader() {
    return [this](int64_t position, char* buffer, int64_t count) -> int64_t {
      int64_t got = 0;
      error_ = plat::ReadAt(handle_, buffer, count, position, got);
      if (plat::Failed(error_)) return -1;
      if (g.opt.StripHigh) {
        for (int64_t k = 0; k < got; ++k) buffer[k] = static_cast<char>(buffer[k] & LowBits);
      }
      return got;
    };
  }

 private:
  uint64_t closeAllMark_;
  plat::FileHandle handle_ = -1;
  int error_ = plat::ErrNone;
};

// Tells the user about a file that could not be read; false then.
bool Readable(const OpenedFile& file, int f) {
  if (!plat::Failed(file.Error())) return true;
  g.error.ErrorNumber = file.Error();
  std::string name = g.text.slot[f].FileName;
  ErrorBox(name);
  return false;
}

void ShowNoRealignment() {
  DialogScope scope(NoneFrame.top, NoneFrame.bottom);
  const BoxLine lines[] = {{NoneFrame.top + 1, CentreOn40, NoneLines[0]},
                           {NoneFrame.top + 2, CentreOn40, NoneLines[1]},
                           {NoneFrame.top + 3, CentreOn40, NoneLines[2]}};
  DrawBox(NoneFrame, lines, g.screen.FrameAttr);
  WaitKeyOrClick();
}

// Both cursors onto their targets. The full view shares one rectangle: the
// hidden file moves first and the shown one is drawn anew over it.
void MoveBoth(int64_t top, int64_t bottom) {
  const int64_t target[2] = {top, bottom};
  if (g.screen.FullView) {
    const int shown = g.core.ActiveFile;
    GoToOffset(1 - shown, target[1 - shown]);
    PaneStep(shown, 0, pane::Redraw);
    GoToOffset(shown, target[shown]);
  } else {
    GoToOffset(Top, target[Top]);
    GoToOffset(Bottom, target[Bottom]);
  }
}

} // namespace

void BackInStep() {
  if (g.text.slot[Top].FileName.empty() || g.text.slot[Bottom].FileName.empty()) return;
  const int64_t top = CursorOffset(Top), bottom = CursorOffset(Bottom);
  ResyncPoint found;
  {
    OpenedFile topFile(g.text.slot[Top].FileName), bottomFile(g.text.slot[Bottom].FileName);
    if (!Readable(topFile, Top) || !Readable(bottomFile, Bottom)) return;
    bool failed = false;
    found = FindResync(topFile.Reader(), top - 1, bottomFile.Reader(), bottom - 1, &failed);
    if (failed && (!Readable(topFile, Top) || !Readable(bottomFile, Bottom))) return;
  }
  if (!found.found) return ShowNoRealignment();
  MouseHidePointer();
  MoveBoth(top + found.top, bottom + found.bottom);
}

} // namespace dv
