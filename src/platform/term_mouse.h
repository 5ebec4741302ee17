// The terminal console's mouse driver: decoded mouse reports in, the
// driver's button state, position and press / release counts out. Pure
// bookkeeping, tested with events.
#pragma once

#include <cstddef>
#include <deque>

#include "platform/console.h"
#include "platform/keydecode.h"

namespace dv::plat {

class TermMouse {
 public:
  // Reports queued beyond this are dropped: a flood cannot grow the queue.
  static constexpr size_t MaxQueued = 256;

  void Queue(const InputEvent& ev);
  bool Queued() const { return !events_.empty(); }
  bool Held() const { return state_.buttons != 0; }

  // The driver's queries: each applies the reports queued so far and counts
  // as the program having seen the last button change.
  MouseState State();
  MouseCount PressInfo(int button) { return CountInfo(presses_, button); }
  MouseCount ReleaseInfo(int button) { return CountInfo(releases_, button); }

  void Reset();
  // Every button held counts as up, without a release; a release report
  // that comes later changes nothing.
  void LetGo();
  void SetPosition(int x, int y);
  // The screen the reports are taken on: rows x cols cells.
  void SetScreen(int rows, int cols) {
    rows_ = rows;
    cols_ = cols;
  }

 private:
  bool OnScreen(const InputEvent& ev) const { return ev.row >= 1 && ev.row <= rows_ && ev.col >= 1 && ev.col <= cols_; }
  void Apply();
  void Change(const InputEvent& ev, int button);
  MouseCount CountInfo(MouseCount* counts, int button);

  std::deque<InputEvent> events_;
  bool changeSeen_ = true;   // the last button change has been reported
  MouseState state_;
  MouseCount presses_[3];
  MouseCount releases_[3];
  int rows_ = ScreenRows, cols_ = ScreenCols;
};

} // namespace dv::plat
