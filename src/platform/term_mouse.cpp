// The terminal console's mouse driver. Reports outside the screen
// do not move the pointer or press a button; a release there still lets go.
#include "platform/term_mouse.h"

#include <algorithm>

namespace dv::plat {

namespace {
constexpr int Buttons = 3;
} // namespace

void TermMouse::Queue(const InputEvent& ev) {
  if (events_.size() < MaxQueued) events_.push_back(ev);
}

// Reports change the state in order; a button change waits until the
// previous one has been reported, so that a click read in one piece still
// shows the button down to the next query.
void TermMouse::Apply() {
  while (!events_.empty()) {
    const InputEvent ev = events_.front();
    const bool change = ev.action == MouseAction::Press || ev.action == MouseAction::Release;
    if (change && !changeSeen_) return;
    events_.pop_front();
    const bool release = ev.action == MouseAction::Release;
    if (!OnScreen(ev) && !release) continue;
    if (OnScreen(ev)) {
      state_.x = (ev.col - 1) * 8;
      state_.y = (ev.row - 1) * 8;
    }
    if (!change) continue;
    if (release && ev.code == InputEvent::AnyButton) {
      for (int b = 0; b < Buttons; ++b) {
        if (state_.buttons & (1 << b)) Change(ev, b);
      }
    } else if (ev.code >= 0 && ev.code < Buttons) {
      if (!release || (state_.buttons & (1 << ev.code))) Change(ev, ev.code);
    }
  }
}

void TermMouse::Change(const InputEvent& ev, int button) {
  const int bit = 1 << button;
  const bool press = ev.action == MouseAction::Press;
  MouseCount& count = press ? presses_[button] : releases_[button];
  if (press) state_.buttons |= bit;
  else state_.buttons &= ~bit;
  ++count.count;
  count.x = state_.x;
  count.y = state_.y;
  changeSeen_ = false;
}

MouseState TermMouse::State() {
  Apply();
  changeSeen_ = true;
  return state_;
}

MouseCount TermMouse::CountInfo(MouseCount* counts, int button) {
  Apply();
  changeSeen_ = true;
  MouseCount& c = counts[std::clamp(button, 0, Buttons - 1)];
  MouseCount info = c;
  info.buttons = state_.buttons;
  c.count = 0;
  return info;
}

void TermMouse::Reset() {
  events_.clear();
  changeSeen_ = true;
  state_ = MouseState{};
  for (int b = 0; b < Buttons; ++b) presses_[b] = releases_[b] = MouseCount{};
}

void TermMouse::LetGo() {
  Apply();
  state_.buttons = 0;
  changeSeen_ = true;
}

void TermMouse::SetPosition(int x, int y) {
  state_.x = std::clamp(x, 0, (cols_ - 1) * 8);
  state_.y = std::clamp(y, 0, (rows_ - 1) * 8);
}

} // namespace dv::plat
