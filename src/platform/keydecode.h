// The key decoder: terminal input bytes to DOS key codes, mouse reports and
// lone modifier events. A pure function of its bytes and a small state; it
// does no I/O and keeps nothing between calls except DecoderState.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace dv::plat {

enum class MouseAction : uint8_t { Press, Release, Drag, Move, WheelUp, WheelDown };

struct InputEvent {
  enum Kind : uint8_t {
    Key,              // code: DOS key code; mods: PC shift bits held with it
    Mouse,            // code: driver button (0 left, 1 right, 2 middle, AnyButton); row, col, action, mods
    ModifierPress,    // code: the PC shift bit of the modifier key (kitty protocol)
    ModifierRelease,  // code: as ModifierPress
    PasteBegin,       // bracketed paste starts; the bytes up to PasteEnd come as plain keys
    PasteEnd,
    KittyFlags,       // answer to the kitty keyboard query; code: the flags
    DeviceAttributes, // primary device attributes answer (ends the kitty query)
  };
  // A release that does not say which button (X10 reports): every button held.
  static constexpr int AnyButton = -1;
  Kind kind = Key;
  int code = 0;
  int mods = 0;     // ShiftLeft / ShiftRight / ShiftCtrl / ShiftAlt of console.h
  int row = 0;      // Mouse: 1-based cell
  int col = 0;
  MouseAction action = MouseAction::Press;
  bool pasted = false; // Key: it came between the paste markers (marked by the console)
  bool operator==(const InputEvent&) const = default;
};

struct DecoderState {
  bool inPaste = false;    // between the paste markers: bytes are text, not sequences
  bool lastWasCr = false;  // in a paste: the previous byte was CR (CR LF is one Enter)
  bool skipping = false;   // inside an overlong control sequence: dropped up to its final byte
};

// The longest control sequence accepted; a longer one is dropped whole.
constexpr size_t MaxSequenceLength = 128;

// Decodes bytes[0..n) into events appended to out and returns how many bytes
// were used. Fewer than n means the rest is the start of a sequence that
// needs more bytes; call again with those bytes and whatever follows, or with
// timedOut set once no byte has followed for a while: then everything is
// used (a lone ESC is Esc, an unfinished sequence is dropped).
size_t DecodeInput(DecoderState& state, const uint8_t* bytes, size_t n, bool timedOut,
                   std::vector<InputEvent>& out);

// The code page 437 byte of a Unicode character typed or pasted, or -1 when
// the character has none (controls excepted: they never come from text).
int Cp437FromUnicode(uint32_t codePoint);

} // namespace dv::plat
