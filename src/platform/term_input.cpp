// The terminal console's input: reading and decoding the terminal's bytes,
// the key queue with its shift state, the mouse driver, and the idle wait.
#include <algorithm>

#include "platform/term_sys.h"
#include "platform/terminal_console.h"

namespace dv::plat {

namespace {

constexpr int64_t EscapeWaitNs = 25'000'000; // a lone ESC is Esc after this long without a follow-up
constexpr int IdlePollsBeforeWait = 200;     // polls in a row with nothing to do before waiting
constexpr int IdleWaitMs = 10;               // one idle wait for input
constexpr int WheelStep = 3;                 // cursor keys per wheel notch

} // namespace

// One input poll: signals, the frame if due, and whatever input arrived.
// After many polls in a row with no input and no device work the program is
// waiting idle; then the poll blocks for input a few milliseconds.
void TerminalConsole::Poll() {
  HandleSignals();
  if (!active_) return;
  const uint64_t activity = ActivityCount();
  if (activity != lastActivity_) {
    lastActivity_ = activity;
    idlePolls_ = 0;
  }
  int waitMs = 0;
  if (idlePolls_ >= IdlePollsBeforeWait && keys_.empty() && mouseEvents_.empty()) {
    waitMs = IdleWaitMs;
    if (!inBytes_.empty()) {
      const int64_t left = inBytesSinceNs_ + EscapeWaitNs - term::MonotonicNs();
      waitMs = static_cast<int>(std::clamp<int64_t>(left / 1'000'000 + 1, 0, IdleWaitMs));
    }
  }
  Flush(waitMs > 0);
  const size_t before = keys_.size() + mouseEvents_.size();
  ReadAndDecode(waitMs);
  if (keys_.size() + mouseEvents_.size() != before) idlePolls_ = 0;
  else ++idlePolls_;
}

void TerminalConsole::ReadAndDecode(int waitMs) {
  const int64_t now = term::MonotonicNs();
  if (term::ReadInput(inBytes_, waitMs) > 0) inBytesSinceNs_ = term::MonotonicNs();
  if (inBytes_.empty()) return;
  const bool timedOut = now - inBytesSinceNs_ >= EscapeWaitNs;
  decoded_.clear();
  const size_t used = DecodeInput(decoder_, reinterpret_cast<const uint8_t*>(inBytes_.data()), inBytes_.size(),
                                  timedOut, decoded_);
  inBytes_.erase(0, used);
  for (const InputEvent& ev : decoded_) Take(ev);
}

void TerminalConsole::Take(const InputEvent& ev) {
  switch (ev.kind) {
    case InputEvent::Key:
    case InputEvent::ModifierPress:
    case InputEvent::ModifierRelease:
      keys_.push_back(ev);
      break;
    case InputEvent::Mouse:
      if (ev.action == MouseAction::WheelUp || ev.action == MouseAction::WheelDown) {
        const int code = ev.action == MouseAction::WheelUp ? -72 : -80;
        for (int i = 0; i < WheelStep; ++i) keys_.push_back({InputEvent::Key, code, 0});
      } else {
        mouseEvents_.push_back(ev);
      }
      break;
    case InputEvent::KittyFlags: kittyAnswered_ = true; break;
    case InputEvent::DeviceAttributes: daAnswered_ = true; break;
    case InputEvent::PasteBegin:
    case InputEvent::PasteEnd: break;
  }
}

// Lone modifier events at the head of the queue change the held modifiers.
// A release waits until ShiftState has reported the press, so that a quick
// tap of Alt is still seen as Alt held, unless a key waits behind it.
void TerminalConsole::ApplyModifiers(bool keysMayPass) {
  while (!keys_.empty() && keys_.front().kind != InputEvent::Key) {
    const InputEvent ev = keys_.front();
    if (ev.kind == InputEvent::ModifierRelease && (heldMods_ & ev.code) && !heldSeen_) {
      const bool keyBehind = std::any_of(keys_.begin(), keys_.end(),
                                         [](const InputEvent& e) { return e.kind == InputEvent::Key; });
      if (!(keysMayPass && keyBehind)) return;
    }
    const int before = heldMods_;
    if (ev.kind == InputEvent::ModifierPress) heldMods_ |= ev.code;
    else heldMods_ &= ~ev.code;
    if (heldMods_ != before) heldSeen_ = false;
    keys_.pop_front();
  }
}

// A key that comes with modifiers waits until the program can have seen
// them: ShiftState has reported them, or one read has come back empty. An
// Alt key also needs one empty read after ShiftState has shown Alt (the menu
// bar is entered on that read), or a few empty reads from a program that
// does not ask for the shift state.
int TerminalConsole::ReadKey() {
  Poll();
  ApplyModifiers(true);
  lastKeyMods_ = 0;
  if (keys_.empty() || keys_.front().kind != InputEvent::Key) return 0;
  const InputEvent key = keys_.front();
  bool ready = key.mods == 0;
  if (key.mods & ShiftAlt) ready = headZeroReadsSeen_ >= 1 || headZeroReads_ >= 3;
  else if (key.mods != 0) ready = headShiftSeen_ || headZeroReads_ >= 1;
  if (!ready) {
    ++headZeroReads_;
    if (headShiftSeen_) ++headZeroReadsSeen_;
    return 0;
  }
  keys_.pop_front();
  headShiftSeen_ = false;
  headZeroReads_ = headZeroReadsSeen_ = 0;
  lastKeyMods_ = key.mods;
  return key.code;
}

// The modifiers of the key about to be read, else those of the key just
// read, together with the modifiers held (kitty protocol, Linux console).
int TerminalConsole::ShiftState() {
  Poll();
  ApplyModifiers(false);
  int mods = heldMods_;
  if (!keys_.empty() && keys_.front().kind == InputEvent::Key) {
    mods |= keys_.front().mods;
    headShiftSeen_ = true;
  } else {
    mods |= lastKeyMods_;
  }
  if (linuxShift_ >= 0) mods |= std::max(term::LinuxConsoleShiftState(), 0);
  heldSeen_ = true;
  return mods;
}

// --- mouse driver ---

// Mouse reports change the driver's state in order; a button change waits
// until the previous one has been reported, so that a click read in one
// piece still shows the button down to the next query.
void TerminalConsole::ApplyMouse() {
  while (!mouseEvents_.empty()) {
    const InputEvent ev = mouseEvents_.front();
    const bool change = ev.action == MouseAction::Press || ev.action == MouseAction::Release;
    if (change && !mouseChangeSeen_) return;
    mouseEvents_.pop_front();
    mouse_.x = (std::clamp(ev.col, 1, ScreenCols) - 1) * 8;
    mouse_.y = (std::clamp(ev.row, 1, ScreenRows) - 1) * 8;
    if (!change || ev.code < 0 || ev.code > 2) continue;
    const int bit = 1 << ev.code;
    MouseCount& count = ev.action == MouseAction::Press ? presses_[ev.code] : releases_[ev.code];
    if (ev.action == MouseAction::Press) mouse_.buttons |= bit;
    else mouse_.buttons &= ~bit;
    ++count.count;
    count.x = mouse_.x;
    count.y = mouse_.y;
    mouseChangeSeen_ = false;
  }
}

MouseState TerminalConsole::MouseGetState() {
  Poll();
  ApplyMouse();
  mouseChangeSeen_ = true;
  return mouse_;
}

MouseCount TerminalConsole::CountInfo(MouseCount* counts, int button) {
  Poll();
  ApplyMouse();
  mouseChangeSeen_ = true;
  MouseCount& c = counts[std::clamp(button, 0, 2)];
  MouseCount info = c;
  info.buttons = mouse_.buttons;
  c.count = 0;
  return info;
}

MouseCount TerminalConsole::MousePressInfo(int button) { return CountInfo(presses_, button); }

MouseCount TerminalConsole::MouseReleaseInfo(int button) { return CountInfo(releases_, button); }

void TerminalConsole::MouseReset() {
  mouseEvents_.clear();
  mouseChangeSeen_ = true;
  mouse_ = MouseState{};
  for (int b = 0; b < 3; ++b) presses_[b] = releases_[b] = MouseCount{};
  pointerLevel_ = -1;
}

void TerminalConsole::MouseShow() {
  if (pointerLevel_ < 0) ++pointerLevel_;
}

void TerminalConsole::MouseSetPosition(int x, int y) {
  mouse_.x = std::clamp(x, 0, (ScreenCols - 1) * 8);
  mouse_.y = std::clamp(y, 0, (ScreenRows - 1) * 8);
}

} // namespace dv::plat
