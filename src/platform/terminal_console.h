// The terminal console: the program's 80 x 25 screen, keyboard, mouse, timer
// and speaker on a Linux terminal, through escape sequences.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/grid_console.h"
#include "platform/keydecode.h"
#include "platform/term_mouse.h"
#include "platform/term_output.h"

namespace dv::plat {

// text broken into lines of at most width columns at its blanks (a word
// longer than a line is cut), joined by CR LF.
std::string WrapAtBlanks(const std::string& text, int width);

// Timer ticks: 65536 / 1193182 s, 18.2 a second.
constexpr int64_t NsPerTick = 54'925'494;

class TerminalConsole final : public GridConsole {
 public:
  TerminalConsole();
  ~TerminalConsole() override;
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;

  // Takes the terminal: raw mode, alternate screen, mouse and paste
  // reporting. False with a message when standard input and output are not
  // a terminal or its modes cannot be set; nothing is changed then.
  bool Start(std::string& error);
  // Gives the terminal back as it was; also done by the destructor, at exit
  // and on every signal that ends the process.
  void Stop();
  // Polls that blocked for input so far, for the idle measurement.
  uint64_t IdleWaits() const { return idleWaits_; }

  // --- Console ---
  int DisplayClass() const override { return displayClass_; }
  uint8_t StartAttribute() const override { return 0x07; }
  void Invalidate() override;
  int ReadKey() override;
  bool KeyWaiting() override;
  bool TakeEsc() override;
  int ShiftState() override;
  bool MouseInstalled() const override { return true; }
  void MouseReset() override;
  void MouseShow() override;
  void MouseHide() override { --pointerLevel_; }
  MouseState MouseGetState() override;
  void MouseSetPosition(int x, int y) override { mouse_.SetPosition(x, y); }
  MouseCount MousePressInfo(int button) override;
  MouseCount MouseReleaseInfo(int button) override;
  void MouseSetTextPointer(int, int) override {}
  void MouseSetRatio(int, int) override {}
  void MouseLetGo() override { mouse_.LetGo(); }
  WheelReport MouseWheel() override;
  int64_t Ticks() override;
  void Pause(int ticks) override;
  void Tone(int frequency, int ticks) override;
  void Suspend() override;
  void Resume() override;

 private:
  // terminal_console.cpp: modes, frames and signals
  bool TakeTerminal(std::string& error);
  void ReleaseTerminal();
  void ProbeKitty();
  void CheckSize();
  void Flush(bool force);
  bool HandleSignals(); // whether it acted on a signal

  // term_input.cpp: reading, decoding and handing out input
  void Poll();
  void ReadAndDecode(int waitMs);
  void Take(const InputEvent& ev);
  void QueueKey(const InputEvent& ev);
  void ApplyModifiers(bool keysMayPass);
  void DropPastes();

  TermView view_;              // what the terminal shows; dirty_: the grid changed since the last frame
  ColourMode colourMode_ = ColourMode::Ansi16;
  int displayClass_ = 9;       // 9 colour, 1 monochrome
  bool active_ = false;        // the terminal is in the program's mode
  bool started_ = false;       // Start succeeded and Stop has not run
  bool kitty_ = false;         // the kitty keyboard protocol is in use
  bool kittyAnswered_ = false; // the terminal answered the kitty query
  bool daAnswered_ = false;    // the terminal answered the device attributes query
  bool tooSmall_ = false;      // the terminal is smaller than 80 x 25: only the message shows
  bool suspendKey_ = false;    // Ctrl-Z was typed: suspend at the next poll
  bool inPaste_ = false;       // between the bracketed paste markers
  int termCols_ = 0, termRows_ = 0;
  int64_t startNs_ = 0;        // the tick clock's zero
  int64_t clockAskedNs_ = -(int64_t{1} << 62); // when the program last read the tick clock
  int64_t tickRead_ = 0;       // the tick it read then
  int64_t dirtySinceNs_ = -1;  // when a change first waited for a frame, -1 none waits
  bool bellPending_ = false;   // a beep waits to go out with the next frame
  int64_t bellSinceNs_ = 0;

  // input
  std::string inBytes_;        // undecoded bytes: the start of an unfinished sequence
  int64_t inBytesSinceNs_ = 0; // when the unfinished sequence arrived
  DecoderState decoder_;
  std::vector<InputEvent> decoded_;
  std::deque<InputEvent> keys_;   // keys and lone modifier events, in order
  bool headShiftSeen_ = false;    // ShiftState has reported the modifiers of the key at the head
  int headZeroReads_ = 0;         // empty reads while the key at the head waited
  int headZeroReadsSeen_ = 0;     // of these, the ones after ShiftState reported it
  int heldMods_ = 0;              // modifiers held, from lone modifier events
  bool heldSeen_ = true;          // heldMods_ has been reported by ShiftState
  int lastKeyMods_ = 0;           // modifiers of the key just handed out, until the next read
  int linuxShift_ = -1;           // the Linux console's shift state is readable (>= 0)
  uint64_t lastActivity_ = 0;
  int idlePolls_ = 0;             // polls in a row with nothing read and no device work
  uint64_t inputCount_ = 0;       // keys and mouse reports decoded so far
  int pollsSinceKeyRead_ = 0;     // polls since the program last asked for a key
  int pollsSinceMouseRead_ = 0;   // polls since the program last asked the mouse driver
  uint64_t idleWaits_ = 0;        // polls that blocked for input

  TermMouse mouse_;
  WheelTally wheel_;
  int pointerLevel_ = -1;         // the driver's pointer counter: shown at 0
};

// Starts the terminal console and makes it the console in use, carrying over
// the screen and cursor of the console used so far. Fits
// SetInteractiveStarter; false with a message when there is no terminal.
bool StartTerminalConsole(std::string& error);

// The display class of the terminal from its environment: 1 (monochrome)
// when NO_COLOR is set or TERM names a terminal without colours, 9 otherwise.
// Known before the terminal is taken over, so the program can choose its
// scheme from it at any time.
int TerminalDisplayClass();

} // namespace dv::plat
