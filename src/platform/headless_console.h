// The headless console for tests: an in-memory cell grid that tests read
// back, a script of keys, shift states and mouse events, and a virtual tick
// clock that advances one tick at every input poll.
#pragma once

#include <cstdint>
#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/grid_console.h"

namespace dv::plat {

// Thrown when the program waits for input and the script has nothing left,
// or keeps busy long after it ran out (what() says which): a test never hangs.
// The screen then stays as the program left it when it waited: what the
// unwinding program restores is not drawn, until the script is given more.
class ScriptExhausted : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ScriptItem {
  enum Kind { Key, PastedKey, Shift, Move, Press, Release, Wheel, Wait, Idle, Resize } kind = Key;
  int value = 0;  // key code, shift byte, button, wheel notches, ticks to wait, or rows
  int shift = 0;  // shift byte in force while a key is delivered, or columns
  int x = 0, y = 0;
};

class HeadlessConsole final : public GridConsole {
 public:
  // A screen of rows x cols cells (clamped to MinRows x MinCols .. MaxRows x MaxCols).
  explicit HeadlessConsole(int rows = ScreenRows, int cols = ScreenCols);

  // --- script ---
  HeadlessConsole& Key(int code, int shift = 0);
  HeadlessConsole& Keys(const std::string& text); // one key per character
  HeadlessConsole& Paste(const std::string& text); // a bracketed paste: one pasted key per character
  HeadlessConsole& SetShift(int shift);
  HeadlessConsole& MoveTo(int row, int col);
  HeadlessConsole& Press(int row, int col, int button = MouseLeft);
  HeadlessConsole& Release(int row, int col, int button = MouseLeft);
  HeadlessConsole& Click(int row, int col, int button = MouseLeft);
  // Wheel notches at a cell: negative up, positive down.
  HeadlessConsole& Wheel(int row, int col, int notches, bool shift = false);
  HeadlessConsole& WaitTicks(int ticks);
  // The next item waits until the program sits in an idle wait for input
  // (IdlePollsBeforeInput polls in a row with no screen or file work), as a
  // user's key arrives after a long operation has finished, not during it.
  HeadlessConsole& WhenIdle();
  // The terminal takes another size, as a window resized by its user; the
  // cells both sizes share stay.
  HeadlessConsole& ResizeTo(int rows, int cols);
  static constexpr int IdlePollsBeforeInput = 30;
  bool ScriptDone() const;
  // Draws again after a ScriptExhausted without adding to the script.
  void ResumeDrawing() { frozen_ = false; }
  // Idle polls with an empty script before ScriptExhausted is thrown.
  int idleLimit = 2000;

  // --- reading back ---
  std::string RowText(int row) const;            // the Cols() character bytes
  std::string Text(int row, int col, int n) const;
  uint8_t AttrAt(int row, int col) const;
  // The character a cell shows: its Unicode character (both halves of a
  // wide one give it), else its byte's code page 437 glyph.
  uint32_t CodePointAt(int row, int col) const;
  // n cells from (row, col) as the terminal shows them, in UTF-8: a wide
  // character once, for its two cells.
  std::string ShownText(int row, int col, int n) const;
  int CursorFirstLine() const { return grid_.cursorFirst; }
  int CursorLastLine() const { return grid_.cursorLast; }
  int MouseShowLevel() const { return mouseLevel_; }
  int ScreenMask() const { return screenMask_; }
  int CursorMask() const { return cursorMask_; }
  std::vector<std::pair<int, int>> tones;        // (frequency, ticks)
  int suspends = 0;
  int resumes = 0;
  int invalidations = 0;
  int displayClass = 9;
  uint8_t startAttribute = 0x07;
  bool mouseInstalled = true;
  int ticksPerClockRead = 0; // a slow operation: each reading of the clock also moves it on this much

  // --- Console ---
  int DisplayClass() const override { return displayClass; }
  uint8_t StartAttribute() const override { return startAttribute; }
  void Invalidate() override { ++invalidations; }
  int ReadKey() override;
  bool KeyWaiting() override { return pendingKey_ != 0 && (!pendingPasted_ || pastesAccepted_); }
  bool TakeEsc() override;
  int ShiftState() override;
  bool MouseInstalled() const override { return mouseInstalled; }
  void MouseReset() override;
  void MouseShow() override;
  void MouseHide() override;
  MouseState MouseGetState() override;
  void MouseSetPosition(int x, int y) override;
  MouseCount MousePressInfo(int button) override;
  MouseCount MouseReleaseInfo(int button) override;
  void MouseSetTextPointer(int screenMask, int cursorMask) override;
  void MouseSetRatio(int, int) override {}
  void MouseLetGo() override { mouse_.buttons = 0; }
  WheelReport MouseWheel() override;
  int64_t Ticks() override { return clock_ += ticksPerClockRead; }
  void Pause(int ticks) override;
  void Tone(int frequency, int ticks) override;
  void Suspend() override { ++suspends; }
  void Resume() override { ++resumes; }

 private:
  void Add(const ScriptItem& item);
  [[noreturn]] void Exhausted(const char* what);
  void Poll();
  void Apply(const ScriptItem& item);

  std::deque<ScriptItem> script_;
  int64_t clock_ = 0;
  int64_t dueAt_ = 0;       // the head of the script is not taken before this tick
  int pendingKey_ = 0;      // the keyboard buffer: one key
  bool pendingPasted_ = false; // it came from a paste
  int shift_ = 0;
  int reportedShift_ = 0;   // what ShiftState last answered
  int unseenReads_ = 0;     // reads that held back a key whose shift the program has not seen
  bool altShown_ = false;   // Alt of the pending key was shown on a read that gave no key
  uint64_t lastActivity_ = 0;
  int idlePolls_ = 0;
  int64_t pollsAfterScript_ = 0;

  MouseState mouse_;
  WheelTally wheel_;
  MouseCount presses_[2];
  MouseCount releases_[2];
  int mouseLevel_ = -1;     // the driver's pointer counter: shown at 0
  int screenMask_ = 0, cursorMask_ = 0;
};

} // namespace dv::plat
