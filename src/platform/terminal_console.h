// The terminal console: the program's 80 x 25 screen, keyboard, mouse, timer
// and speaker on a Linux terminal, through escape sequences.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/cellgrid.h"
#include "platform/console.h"
#include "platform/keydecode.h"
#include "platform/term_output.h"

namespace dv::plat {

class TerminalConsole final : public Console {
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

  // --- Console ---
  void WriteCells(int row, int col, const Cell* cells, int n) override;
  Cell ReadCell(int row, int col) const override { return grid_.Read(row, col); }
  void ReadRow(int row, Cell out[ScreenCols]) const override { grid_.ReadRow(row, out); }
  void MoveRect(int top, int bottom, int left, int right, bool up) override;
  void SetCursorPos(int row, int col) override;
  void SetCursorVisible(bool visible) override;
  void SetCursorShape(int firstLine, int lastLine) override;
  int CursorRow() const override { return grid_.cursorRow; }
  int CursorCol() const override { return grid_.cursorCol; }
  bool CursorVisible() const override { return grid_.cursorVisible; }
  int DisplayClass() const override { return displayClass_; }
  uint8_t StartAttribute() const override { return 0x07; }
  void Invalidate() override;
  int ReadKey() override;
  int ShiftState() override;
  bool MouseInstalled() const override { return true; }
  void MouseReset() override;
  void MouseShow() override;
  void MouseHide() override { --pointerLevel_; }
  MouseState MouseGetState() override;
  void MouseSetPosition(int x, int y) override;
  MouseCount MousePressInfo(int button) override;
  MouseCount MouseReleaseInfo(int button) override;
  void MouseSetTextPointer(int, int) override {}
  void MouseSetRatio(int, int) override {}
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
  void HandleSignals();

  // term_input.cpp: reading, decoding and handing out input
  void Poll();
  void ReadAndDecode(int waitMs);
  void Take(const InputEvent& ev);
  void ApplyModifiers(bool keysMayPass);
  void ApplyMouse();
  MouseCount CountInfo(MouseCount* counts, int button);

  CellGrid grid_;
  TermView view_;              // what the terminal shows
  bool dirty_ = true;          // the grid or cursor changed since the last frame
  ColourMode colourMode_ = ColourMode::Ansi16;
  int displayClass_ = 9;       // 9 colour, 1 monochrome
  bool active_ = false;        // the terminal is in the program's mode
  bool started_ = false;       // Start succeeded and Stop has not run
  bool kitty_ = false;         // the kitty keyboard protocol is in use
  bool kittyAnswered_ = false; // the terminal answered the kitty query
  bool daAnswered_ = false;    // the terminal answered the device attributes query
  bool tooSmall_ = false;      // the terminal is smaller than 80 x 25: only the message shows
  int termCols_ = 0, termRows_ = 0;
  int64_t startNs_ = 0;        // the tick clock's zero
  int64_t dirtySinceNs_ = -1;  // when a change first waited for a frame, -1 none waits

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

  // mouse driver
  std::deque<InputEvent> mouseEvents_;
  bool mouseChangeSeen_ = true;   // the last button change has been reported
  MouseState mouse_;
  MouseCount presses_[3];
  MouseCount releases_[3];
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
