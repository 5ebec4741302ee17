// The write-back's boxes: its progress and the file changed by another
// program. The write-back itself is slots.cpp.
#include "text/writeback.h"

#include <algorithm>
#include <string_view>

#include "base/state.h"
#include "platform/console.h"
#include "platform/keycodes.h"
#include "screen/mouse.h"
#include "screen/screen.h"

namespace dv {

namespace {

constexpr int QuietTicks = 10;  // the first tick count past half a second
constexpr Rect ProgressBox{7, 25, 10, 55};
// The dots fill columns 27 to 52, inside the frame's right edge at 55.
constexpr int ProgressRow = 9, ProgressCol = 27, ProgressWidth = 26;
constexpr std::string_view ProgressText = "Saving-Press Esc to abort";

constexpr Rect ChangedBox{8, 14, 14, 67};
constexpr int ChangedCol = 16, ChangedTitleCol = 31;
constexpr std::string_view ChangedTitle = " QUICK & DIRTY EDIT ";
constexpr std::string_view ChangedText = "The file was changed by another program:";
constexpr std::string_view NotWrittenText = "your edits are not written to it.";
constexpr std::string_view AnyKeyText = "Any key to continue";

} // namespace

// The quiet time counts from construction, not from the first call of Tell.
WriteBackProgress::WriteBackProgress() : start_(plat::Con().Ticks()) {}

// Until the box is up, Tell returns true without looking for Esc, so a short write-back can't be
// given up.
bool WriteBackProgress::Tell(int64_t done, int64_t total) {
  if (!box_) {
    if (plat::Con().Ticks() - start_ < QuietTicks) return true;
    // The scope takes the rows before the box is drawn over them, and holds them until this object
    // goes.
    box_.emplace(ProgressBox.top, ProgressBox.bottom, DialogScope::HidePointer);
    const BoxLine lines[] = {{ProgressBox.top + 1, ProgressCol, ProgressText}};
    DrawBox(ProgressBox, lines, g.screen.FrameAttr);
  }
  // A total of 0 counts as finished, which also avoids dividing by it. Otherwise the share is
  // rounded down: 50 of 200 gives 50 * 26 / 200 = 6 dots.
  const int dots = total <= 0 || done >= total ? ProgressWidth
                                               : static_cast<int>(std::max<int64_t>(done, 0) * ProgressWidth / total);
  // Only the dots beyond those already shown are written, so a smaller done never takes any back.
  if (dots > shown_) PutRun(ProgressRow, ProgressCol + shown_, '.', dots - shown_, g.screen.FrameAttr);
  shown_ = std::max(shown_, dots);
  return !plat::Con().TakeEsc(); // other keys wait for after the write-back
}

void ShowFileChanged(const std::string& name) {
  DialogScope scope(ChangedBox.top, ChangedBox.bottom, DialogScope::HidePointer);
  // A long name is cut to 67 - 16 = 51 bytes, columns 16 to 66, so that it stays off the frame's
  // right edge.
  const std::string_view shown = std::string_view(name).substr(0, static_cast<size_t>(ChangedBox.right - ChangedCol));
  const BoxLine lines[] = {{ChangedBox.top, ChangedTitleCol, ChangedTitle},
                           {ChangedBox.top + 1, ChangedCol, ChangedText},
                           {ChangedBox.top + 2, ChangedCol, shown, g.screen.CursorLineAttr},
                           {ChangedBox.top + 3, ChangedCol, NotWrittenText},
                           {ChangedBox.top + 5, CentreOn40, AnyKeyText}};
  DrawBox(ChangedBox, lines, g.screen.FrameAttr);
  WaitKeyOrClick();
}

} // namespace dv
