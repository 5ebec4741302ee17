// The headless console: screen grid, scripted input and the virtual clock.
#include "platform/headless_console.h"

#include <algorithm>

#include "platform/glyphs.h"

namespace dv::plat {

namespace {
// A program that keeps polling with an empty script, busy or not, is stuck.
constexpr int64_t MaxPollsAfterScript = 5'000'000;
} // namespace

HeadlessConsole::HeadlessConsole(int rows, int cols) {
  grid_.Resize(rows, cols);
  // Taking the present count as the baseline keeps activity noted before this console existed from
  // looking like work at its first poll.
  lastActivity_ = ActivityCount();
}

void HeadlessConsole::Add(const ScriptItem& item) {
  // New input ends the freeze that Exhausted set, so a test can catch the exception, extend the
  // script and see drawing again.
  frozen_ = false;
  script_.push_back(item);
}

void HeadlessConsole::Exhausted(const char* what) {
  // Set before the throw, because destructors and handlers that run during unwinding may still
  // make screen calls.
  frozen_ = true;
  throw ScriptExhausted(what);
}

HeadlessConsole& HeadlessConsole::Key(int code, int shift) {
  Add({ScriptItem::Key, code, shift});
  return *this;
}

HeadlessConsole& HeadlessConsole::Keys(const std::string& text) {
  // The unsigned type keeps bytes from 128 up positive; as negative numbers they would read as
  // extended key codes.
  for (unsigned char c : text) Key(c);
  return *this;
}

HeadlessConsole& HeadlessConsole::Paste(const std::string& text) {
  for (unsigned char c : text) Add({ScriptItem::PastedKey, c});
  return *this;
}

HeadlessConsole& HeadlessConsole::SetShift(int shift) {
  Add({ScriptItem::Shift, shift});
  return *this;
}

HeadlessConsole& HeadlessConsole::MoveTo(int row, int col) {
  // Cells count from 1 and mouse positions from 0 in steps of 8 per cell: row 3, column 5 becomes
  // x 32, y 16.
  Add({ScriptItem::Move, 0, 0, (col - 1) * 8, (row - 1) * 8});
  return *this;
}

HeadlessConsole& HeadlessConsole::Press(int row, int col, int button) {
  Add({ScriptItem::Press, button, 0, (col - 1) * 8, (row - 1) * 8});
  return *this;
}

HeadlessConsole& HeadlessConsole::Release(int row, int col, int button) {
  Add({ScriptItem::Release, button, 0, (col - 1) * 8, (row - 1) * 8});
  return *this;
}

HeadlessConsole& HeadlessConsole::Click(int row, int col, int button) {
  return Press(row, col, button).Release(row, col, button);
}

HeadlessConsole& HeadlessConsole::Wheel(int row, int col, int notches, bool shift) {
  Add({ScriptItem::Wheel, notches, shift ? 1 : 0, (col - 1) * 8, (row - 1) * 8});
  return *this;
}

HeadlessConsole& HeadlessConsole::ResizeTo(int rows, int cols) {
  Add({ScriptItem::Resize, rows, cols});
  return *this;
}

HeadlessConsole& HeadlessConsole::WaitTicks(int ticks) {
  Add({ScriptItem::Wait, ticks});
  return *this;
}

HeadlessConsole& HeadlessConsole::WhenIdle() {
  Add({ScriptItem::Idle});
  return *this;
}

// A key leaves the script when it enters the buffer, so an empty script alone does not mean that
// the program has read everything.
bool HeadlessConsole::ScriptDone() const { return script_.empty() && pendingKey_ == 0; }

std::string HeadlessConsole::RowText(int row) const { return Text(row, 1, Cols()); }

std::string HeadlessConsole::Text(int row, int col, int n) const {
  std::string s;
  for (int i = 0; i < n; ++i) s += static_cast<char>(ReadCell(row, col + i).ch);
  return s;
}

uint8_t HeadlessConsole::AttrAt(int row, int col) const { return ReadCell(row, col).attr; }

uint32_t HeadlessConsole::CodePointAt(int row, int col) const {
  const Cell c = ReadCell(row, col);
  return c.cp != 0 ? c.cp : Cp437CodePoint(c.ch);
}

std::string HeadlessConsole::ShownText(int row, int col, int n) const {
  std::string s;
  for (int i = 0; i < n; ++i) {
    const Cell c = ReadCell(row, col + i);
    // A right half is skipped only when its left half is in the range too. With a wide character
    // in columns 4 and 5, asking for both gives it once, and asking for column 5 alone still gives
    // it.
    if (c.half == Half::Right && i > 0 && ReadCell(row, col + i - 1).half == Half::Left) continue;
    AppendUtf8(s, CodePointAt(row, col + i));
  }
  return s;
}

// One input poll: the clock moves on a tick and at most one script item due
// by now takes effect.
void HeadlessConsole::Poll() {
  ++clock_;
  const uint64_t now = ActivityCount();
  // Any activity noted since the previous poll restarts the count, so it measures consecutive
  // polls without work.
  idlePolls_ = (now == lastActivity_) ? idlePolls_ + 1 : 0;
  lastActivity_ = now;

  if (script_.empty()) {
    // An unread key is still input, so neither limit below advances while one is waiting.
    if (pendingKey_ != 0) return;
    ++pollsAfterScript_;
    if (idlePolls_ > idleLimit) {
      Exhausted("headless console: the script ran out while the program waited for input");
    }
    // A program that draws between polls keeps resetting idlePolls_ and would never reach
    // idleLimit; this count ignores activity.
    if (pollsAfterScript_ > MaxPollsAfterScript) {
      Exhausted("headless console: the script ran out and the program kept busy without waiting");
    }
    return;
  }
  pollsAfterScript_ = 0;
  if (clock_ < dueAt_) return;
  // A copy, since pop_front destroys the element before Apply uses it.
  ScriptItem item = script_.front();
  // The buffer holds one key. The next one stays at the head until it is read, and holds back the
  // items behind it, which keeps the script in order.
  if ((item.kind == ScriptItem::Key || item.kind == ScriptItem::PastedKey) && pendingKey_ != 0) return;
  if (item.kind == ScriptItem::Idle && idlePolls_ < IdlePollsBeforeInput) return;
  script_.pop_front();
  Apply(item);
}

void HeadlessConsole::Apply(const ScriptItem& item) {
  // Only Press and Release use this index; it keeps other button numbers inside the two-element
  // arrays, so button 2 counts as 1.
  const int b = std::clamp(item.value, 0, 1);
  idlePolls_ = 0; // input is news: the program is busy with it until it waits again
  switch (item.kind) {
    case ScriptItem::Key:
    case ScriptItem::PastedKey:
      pendingKey_ = item.value;
      pendingPasted_ = item.kind == ScriptItem::PastedKey;
      shift_ = item.shift;
      unseenReads_ = 0;
      altShown_ = false;
      break;
    case ScriptItem::Shift:
      shift_ = item.value;
      break;
    case ScriptItem::Wait:
      // Applied at tick 100 with a value of 5, this holds the next item until a poll finds the
      // clock at 105 or later.
      dueAt_ = clock_ + item.value;
      break;
    case ScriptItem::Idle:
      break;
    case ScriptItem::Resize:
      // For this kind, value carries the rows and shift the columns.
      grid_.Resize(item.value, item.shift);
      dirty_ = true;
      break;
    case ScriptItem::Move:
      mouse_.x = item.x;
      mouse_.y = item.y;
      break;
    case ScriptItem::Press:
      mouse_.x = item.x;
      mouse_.y = item.y;
      mouse_.buttons |= 1 << b;
      ++presses_[b].count;
      presses_[b].x = item.x;
      presses_[b].y = item.y;
      break;
    case ScriptItem::Wheel:
      mouse_.x = item.x;
      mouse_.y = item.y;
      wheel_.Add(item.value, item.x, item.y, item.shift != 0);
      break;
    case ScriptItem::Release:
      mouse_.x = item.x;
      mouse_.y = item.y;
      mouse_.buttons &= ~(1 << b);
      ++releases_[b].count;
      releases_[b].x = item.x;
      releases_[b].y = item.y;
      break;
  }
}

int HeadlessConsole::ReadKey() {
  Poll();
  wheel_.KeyRead();
  // As on the terminal, a key whose Shift, Ctrl or Alt differs from what the
  // program saw last comes only after it has seen the new shift state, or
  // after one more read for a program that does not ask; a key with Alt
  // first shows Alt held on one read that gives no key, as on a PC.
  if (pendingKey_ != 0) {
    // The count rises only while the shift states differ. For an Alt key and a program that never
    // calls ShiftState, the first read returns 0 here, the second returns 0 for Alt below, and the
    // third gives the key.
    if (shift_ != reportedShift_ && ++unseenReads_ < 2) return 0;
    if ((shift_ & ShiftAlt) && !altShown_) {
      altShown_ = true;
      return 0;
    }
  }
  const int key = pendingKey_;
  pendingKey_ = 0;
  // A refused pasted key has already left the buffer, so the script moves on although the caller
  // sees no key.
  return pendingPasted_ && !pastesAccepted_ ? 0 : key;
}

bool HeadlessConsole::TakeEsc() {
  Poll();
  wheel_.KeyRead();
  // Any other key stays in the buffer for ReadKey.
  if (pendingKey_ != 27) return false;
  pendingKey_ = 0;
  return true;
}

int HeadlessConsole::ShiftState() {
  Poll();
  // Recording the answer lets ReadKey deliver a key it was holding back for this shift state.
  reportedShift_ = shift_;
  return shift_;
}

void HeadlessConsole::MouseReset() {
  mouse_ = MouseState{};
  presses_[0] = presses_[1] = MouseCount{};
  releases_[0] = releases_[1] = MouseCount{};
  mouseLevel_ = -1;
}

void HeadlessConsole::MouseShow() {
  // The level never rises above 0, so extra shows are not saved up, while hides nest: after two
  // hides from 0 it takes two shows to return.
  if (mouseLevel_ < 0) ++mouseLevel_;
}

void HeadlessConsole::MouseHide() { --mouseLevel_; }

MouseState HeadlessConsole::MouseGetState() {
  Poll();
  return mouse_;
}

WheelReport HeadlessConsole::MouseWheel() { return wheel_.Take(); }

void HeadlessConsole::MouseSetPosition(int x, int y) {
  mouse_.x = x;
  mouse_.y = y;
}

MouseCount HeadlessConsole::MousePressInfo(int button) {
  Poll();
  const int b = std::clamp(button, 0, 1);
  MouseCount info = presses_[b];
  info.buttons = mouse_.buttons;
  // Reading clears the count but keeps the position: after two presses the first call reports 2,
  // and the next reports 0 with the same x and y.
  presses_[b].count = 0;
  return info;
}

MouseCount HeadlessConsole::MouseReleaseInfo(int button) {
  Poll();
  const int b = std::clamp(button, 0, 1);
  MouseCount info = releases_[b];
  info.buttons = mouse_.buttons;
  releases_[b].count = 0;
  return info;
}

void HeadlessConsole::MouseSetTextPointer(int screenMask, int cursorMask) {
  screenMask_ = screenMask;
  cursorMask_ = cursorMask;
}

void HeadlessConsole::Pause(int ticks) {
  // Time passes without a poll, so items that fall due meanwhile wait for later polls, one at
  // each. Ignoring negative values keeps the clock from running back.
  if (ticks > 0) clock_ += ticks;
}

void HeadlessConsole::Tone(int frequency, int ticks) {
  tones.emplace_back(frequency, ticks);
  Pause(ticks);
}

} // namespace dv::plat
