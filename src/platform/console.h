// The console: the cell screen (any size from 80 x 24 up), the keyboard, the shift state, the
// mouse driver, the tick timer and the speaker, behind one interface with a
// terminal and a headless implementation. Nothing above platform/ sees how.
#pragma once

#include <cstdint>
#include <string>

namespace dv::plat {

// The plane the boxes, dialogs and help pages are drawn for: 80 x 25.
constexpr int ScreenRows = 25;
constexpr int ScreenCols = 80;
// The sizes a screen may have. A larger terminal uses MaxRows x MaxCols of itself.
constexpr int MinRows = 24, MinCols = 80;
constexpr int MaxRows = 100, MaxCols = 300;

// Which half of a wide character a cell shows: a wide character takes its
// cell (Left) and the next one (Right), both with its code point and one
// attribute; a cell of a broken pair shows the glyph of its byte.
enum class Half : uint8_t { None, Left, Right };

struct Cell {
  uint8_t ch = ' ';    // code page 437 byte
  uint8_t attr = 0x07; // bits 0-3 foreground, 4-6 background, 7 blink
  Half half = Half::None;
  uint32_t cp = 0;     // the Unicode character shown instead of ch's glyph; 0: ch's glyph
  bool operator==(const Cell&) const = default;
};

// Bits of the PC's shift-state byte, as ShiftState returns them.
constexpr int ShiftRight = 0x01;
constexpr int ShiftLeft = 0x02;
constexpr int ShiftCtrl = 0x04;
constexpr int ShiftAlt = 0x08;

// Mouse buttons as the driver numbers them; state bits are 1 << button.
constexpr int MouseLeft = 0;
constexpr int MouseRight = 1;

struct MouseState {
  int buttons = 0; // bit 0 left, bit 1 right
  int x = 0;       // pixels, 8 per cell: column = x / 8 + 1
  int y = 0;       // pixels, 8 per cell: row = y / 8 + 1
};

// What the press and release queries answer: the current button state, the
// number of presses (releases) of that button since the last query, which the
// query resets, and where the last one happened.
struct MouseCount {
  int buttons = 0;
  int count = 0;
  int x = 0;
  int y = 0;
};

// The mouse wheel: notches turned (negative up, towards the start of a
// file; positive down), the pixel position of the last one, and Shift (or
// Ctrl, which terminals leave to the program) held.
struct WheelReport {
  int notches = 0;
  int x = 0;
  int y = 0;
  bool shift = false;
};

// Wheel notches waiting to be asked for. Notches nobody asks for are
// dropped after a few key reads, so that a wheel turned over a box that
// ignores it does not act on the screen shown after the box.
class WheelTally {
 public:
  static constexpr int MaxNotches = 100;
  static constexpr int KeyReadsKept = 4;
  void Add(int notches, int x, int y, bool shift);
  void KeyRead();
  WheelReport Take();

 private:
  WheelReport pending_;
  int keyReads_ = 0; // key reads since the notches came
};

class Console {
 public:
  virtual ~Console() = default;

  // --- screen (rows 1-Rows(), columns 1-Cols()) ---
  virtual int Rows() const = 0;
  virtual int Cols() const = 0;
  // Writes n cells from (row, col) on; cells past the last column go on at
  // column 1 of the next row, cells past the last row are dropped.
  virtual void WriteCells(int row, int col, const Cell* cells, int n) = 0;
  virtual Cell ReadCell(int row, int col) const = 0;
  // Copies the Cols() cells of a row into out.
  virtual void ReadRow(int row, Cell* out) const = 0;
  // Moves the rectangle rows top..bottom, columns left..right by one row:
  // up (the top row is lost, the bottom row keeps its old cells) or down.
  virtual void MoveRect(int top, int bottom, int left, int right, bool up) = 0;
  virtual void SetCursorPos(int row, int col) = 0;
  virtual void SetCursorVisible(bool visible) = 0;
  virtual void SetCursorShape(int firstLine, int lastLine) = 0;
  virtual int CursorRow() const = 0;
  virtual int CursorCol() const = 0;
  virtual bool CursorVisible() const = 0;
  // The display adapter's class, 1 to 11; 3, 5, 7, 9, 10 and 11 are colour.
  virtual int DisplayClass() const = 0;
  // The attribute in effect on the screen before the program drew anything.
  virtual uint8_t StartAttribute() const = 0;
  // Everything on the screen must be drawn anew (after a shell, a resize).
  virtual void Invalidate() = 0;

  // --- keyboard ---
  // Returns at once: 0 when no key is waiting, 1-255 for a character, the
  // negated scan code for an extended key.
  virtual int ReadKey() = 0;
  // True when a key waits to be read; it stays there. Polls nothing.
  virtual bool KeyWaiting() = 0;
  // Returns at once: takes the first Esc among the keys typed and not yet
  // read and returns true; every other key stays where it is, in order, for
  // the reads after a long operation that looks for Esc.
  virtual bool TakeEsc() = 0;
  // The shift-state byte (ShiftRight | ShiftLeft | ShiftCtrl | ShiftAlt).
  virtual int ShiftState() = 0;
  // A bracketed paste is text: its keys reach the program only while pastes
  // are accepted (a text field or quick edit reads keys, see PasteScope);
  // otherwise ReadKey drops them and KeyWaiting does not count them.
  // Returns the setting before.
  virtual bool AcceptPastes(bool accept) = 0;

  // --- mouse driver ---
  virtual bool MouseInstalled() const = 0;
  virtual void MouseReset() = 0;
  virtual void MouseShow() = 0;
  virtual void MouseHide() = 0;
  virtual MouseState MouseGetState() = 0;
  virtual void MouseSetPosition(int x, int y) = 0;
  virtual MouseCount MousePressInfo(int button) = 0;
  virtual MouseCount MouseReleaseInfo(int button) = 0;
  virtual void MouseSetTextPointer(int screenMask, int cursorMask) = 0;
  virtual void MouseSetRatio(int horizontal, int vertical) = 0;
  // Takes every button held as let go, for a release that never came: the
  // state shows no button down until the next press.
  virtual void MouseLetGo() = 0;
  // The wheel notches turned since the last call (see WheelTally); polls
  // nothing: the notches come with the other input polls.
  virtual WheelReport MouseWheel() = 0;

  // --- timer and speaker ---
  // Timer ticks, 18.2 per second, counted from the console's start.
  virtual int64_t Ticks() = 0;
  virtual void Pause(int ticks) = 0;
  virtual void Tone(int frequency, int ticks) = 0;

  // --- leaving the screen for a while ---
  // Gives the terminal back to the user (shell) and takes it again; Resume
  // redraws the whole screen.
  virtual void Suspend() = 0;
  virtual void Resume() = 0;
};

// The console the program uses; set once at start-up or by a test.
Console& Con();
void SetConsole(Console* console);

// Pastes are accepted (or not) while one lives: a text field's loop, quick
// edit's key read.
class PasteScope {
 public:
  explicit PasteScope(bool accept = true) : before_(Con().AcceptPastes(accept)) {}
  ~PasteScope() { Con().AcceptPastes(before_); }
  PasteScope(const PasteScope&) = delete;
  PasteScope& operator=(const PasteScope&) = delete;

 private:
  bool before_;
};

// The program starts on an off-screen console and moves to the user's
// terminal when it first needs the user. The entry point installs the
// function that makes that move; without one (tests) nothing changes.
using InteractiveStarter = bool (*)(std::string& error);
void SetInteractiveStarter(InteractiveStarter starter);
// Makes the console interactive once; false (with a message) when it cannot be.
bool EnsureInteractive(std::string& error);

// Device work other than input polling (file access, screen writes, cursor
// moves) is noted here, so a console can tell an idle wait loop from a long operation
// that polls once per step.
void NoteActivity();
uint64_t ActivityCount();

} // namespace dv::plat
