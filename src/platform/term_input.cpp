// The terminal console's input: reading and decoding the terminal's bytes,
// the key queue with its shift state, the mouse driver, and the idle wait.
#include <algorithm>
#include <deque>

#include "platform/keycodes.h"
#include "platform/term_sys.h"
#include "platform/term_wait.h"
#include "platform/terminal_console.h"

namespace dv::plat {

namespace {

constexpr int64_t EscapeWaitNs = 25'000'000; // a lone ESC is Esc after this long without a follow-up
constexpr int IdlePollsBeforeWait = 200;     // polls in a row with nothing to do before waiting
constexpr int64_t TimedWaitNs = 1'000'000'000; // the clock asked this recently: a timed wait
constexpr size_t MaxQueuedKeys = 4096;       // beyond this many waiting keys no more input is read

} // namespace

// One input poll: signals, the frame if due, and whatever input arrived.
// After many polls in a row with no input and no device work the program is
// waiting idle; then the poll blocks until input, a signal or the next
// moment the program waits for (IdleWaitMs). Input the program does not ask
// for (keys while it watches only the mouse) does not keep it from waiting.
void TerminalConsole::Poll() {
  // A signal acted on (a resize, a resume) is news: the program sees it before it waits.
  if (HandleSignals()) idlePolls_ = 0;
  if (!active_) return;
  const uint64_t activity = ActivityCount();
  if (activity != lastActivity_) {
    lastActivity_ = activity;
    idlePolls_ = 0;
  }
  const bool keysWanted = !keys_.empty() && pollsSinceKeyRead_ < IdlePollsBeforeWait;
  const bool mouseWanted = mouse_.Queued() && pollsSinceMouseRead_ < IdlePollsBeforeWait;
  pollsSinceKeyRead_ = std::min(pollsSinceKeyRead_ + 1, IdlePollsBeforeWait);
  pollsSinceMouseRead_ = std::min(pollsSinceMouseRead_ + 1, IdlePollsBeforeWait);
  int waitMs = 0;
  if (idlePolls_ >= IdlePollsBeforeWait) {
    const int64_t now = term::MonotonicNs();
    IdleWaitInputs in;
    in.inputPending = keysWanted || mouseWanted || suspendKey_;
    in.sequencePending = !inBytes_.empty();
    in.escapeLeftNs = inBytesSinceNs_ + EscapeWaitNs - now;
    in.buttonHeld = mouse_.Held();
    in.timedWait = now - clockAskedNs_ < TimedWaitNs;
    in.tickUnseen = (now - startNs_) / NsPerTick > tickRead_;
    in.shiftPolled = linuxShift_ >= 0;
    in.toNextTickNs = NsPerTick - (now - startNs_) % NsPerTick;
    waitMs = IdleWaitMs(in);
  }
  if (waitMs > 0) ++idleWaits_;
  Flush(waitMs > 0);
  const uint64_t before = inputCount_;
  ReadAndDecode(waitMs);
  if (inputCount_ != before) idlePolls_ = 0;
  else ++idlePolls_;
}

// While the key queue is full nothing more is read: what comes waits in the
// terminal (and its writer) until the program has taken keys, so that no
// key typed or pasted is lost. The wait then is a sleep of waitMs. Pasted
// keys that no text field takes now are dropped first: a loop that waits
// for a mouse release (which ends on a key waiting) must still get it.
void TerminalConsole::ReadAndDecode(int waitMs) {
  const int64_t now = term::MonotonicNs();
  if (keys_.size() >= MaxQueuedKeys && !pastesAccepted_) {
    std::erase_if(keys_, [](const InputEvent& e) { return e.pasted; });
  }
  if (keys_.size() >= MaxQueuedKeys) {
    term::SleepNs(int64_t{waitMs} * 1'000'000);
  } else if (term::ReadInput(inBytes_, waitMs) > 0) {
    inBytesSinceNs_ = term::MonotonicNs();
  }
  if (inBytes_.empty()) return;
  const bool timedOut = now - inBytesSinceNs_ >= EscapeWaitNs;
  decoded_.clear();
  const size_t used = DecodeInput(decoder_, reinterpret_cast<const uint8_t*>(inBytes_.data()), inBytes_.size(),
                                  timedOut, decoded_);
  inBytes_.erase(0, used);
  for (const InputEvent& ev : decoded_) Take(ev);
}

// Ctrl-Z typed (not pasted) suspends the program. While the terminal is too
// small only the message shows: keys and clicks would act unseen and are
// dropped, the only input ever dropped. Pasted keys are marked.
void TerminalConsole::Take(const InputEvent& event) {
  InputEvent ev = event;
  ev.pasted = inPaste_ && ev.kind == InputEvent::Key;
  if (ev.kind == InputEvent::Key && ev.code == key::Ctrl('Z') && !inPaste_) {
    suspendKey_ = true;
    return;
  }
  if (tooSmall_ && (ev.kind == InputEvent::Key || ev.kind == InputEvent::Mouse ||
                    ev.kind == InputEvent::ModifierPress)) {
    return;
  }
  switch (ev.kind) {
    case InputEvent::Key:
    case InputEvent::ModifierPress:
    case InputEvent::ModifierRelease:
      QueueKey(ev);
      break;
    case InputEvent::Mouse:
      ++inputCount_;
      if (ev.action == MouseAction::WheelUp || ev.action == MouseAction::WheelDown) {
        // Outside the screen the wheel is ignored like any report.
        if (ev.row >= 1 && ev.row <= Rows() && ev.col >= 1 && ev.col <= Cols()) {
          // Ctrl counts as Shift: xterm and rxvt-unicode keep Shift with the wheel.
          wheel_.Add(ev.action == MouseAction::WheelUp ? -1 : 1, (ev.col - 1) * 8, (ev.row - 1) * 8,
                     (ev.mods & (ShiftLeft | ShiftRight | ShiftCtrl)) != 0);
        }
      } else {
        mouse_.Queue(ev);
      }
      break;
    case InputEvent::KittyFlags: kittyAnswered_ = true; break;
    case InputEvent::DeviceAttributes: daAnswered_ = true; break;
    case InputEvent::PasteBegin: inPaste_ = true; break;
    case InputEvent::PasteEnd: inPaste_ = false; break;
  }
}

void TerminalConsole::QueueKey(const InputEvent& ev) {
  ++inputCount_;
  keys_.push_back(ev);
}

// Pasted keys at the head are dropped while pastes are not accepted.
void TerminalConsole::DropPastes() {
  for (;;) {
    ApplyModifiers(true);
    if (pastesAccepted_ || keys_.empty() || !keys_.front().pasted) return;
    keys_.pop_front();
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
  pollsSinceKeyRead_ = 0;
  wheel_.KeyRead();
  DropPastes();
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

bool TerminalConsole::TakeEsc() {
  Poll();
  const auto esc = std::find_if(keys_.begin(), keys_.end(),
                                [](const InputEvent& e) { return e.kind == InputEvent::Key && e.code == 27; });
  if (esc == keys_.end()) return false;
  keys_.erase(esc);
  return true;
}

bool TerminalConsole::KeyWaiting() {
  return std::any_of(keys_.begin(), keys_.end(), [this](const InputEvent& e) {
    return e.kind == InputEvent::Key && (pastesAccepted_ || !e.pasted);
  });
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

MouseState TerminalConsole::MouseGetState() {
  Poll();
  pollsSinceMouseRead_ = 0;
  return mouse_.State();
}

WheelReport TerminalConsole::MouseWheel() { return wheel_.Take(); }

MouseCount TerminalConsole::MousePressInfo(int button) {
  Poll();
  pollsSinceMouseRead_ = 0;
  return mouse_.PressInfo(button);
}

MouseCount TerminalConsole::MouseReleaseInfo(int button) {
  Poll();
  pollsSinceMouseRead_ = 0;
  return mouse_.ReleaseInfo(button);
}

void TerminalConsole::MouseReset() {
  mouse_.Reset();
  pointerLevel_ = -1;
}

void TerminalConsole::MouseShow() {
  if (pointerLevel_ < 0) ++pointerLevel_;
}

} // namespace dv::plat
