// The key decoder: xterm, VT220, rxvt, Linux console and kitty keyboard
// sequences, SGR mouse reports and bracketed paste, turned into DOS key codes.
#include "platform/keydecode.h"

#include <array>

#include "platform/console.h"

namespace dv::plat {

namespace {

constexpr uint8_t Esc = 0x1B;
constexpr int ShiftBit = ShiftLeft;

// The keys that have an extended code, and their codes plain, with Shift,
// with Ctrl and with Alt. Shift and Alt with a cursor key keep its plain
// code (the shift state tells them apart), as a PC does for Shift.
enum Named { Up, Down, Left, Right, Home, End, PgUp, PgDn, Ins, Del,
             F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12, NamedCount };

struct ExtendedCodes {
  int plain, shift, ctrl, alt;
};

constexpr std::array<ExtendedCodes, NamedCount> Extended = {{
    {-72, -72, -141, -72},    // Up
    {-80, -80, -145, -80},    // Down
    {-75, -75, -115, -75},    // Left
    {-77, -77, -116, -77},    // Right
    {-71, -71, -119, -71},    // Home
    {-79, -79, -117, -79},    // End
    {-73, -73, -132, -73},    // PgUp
    {-81, -81, -118, -81},    // PgDn
    {-82, -82, -146, -82},    // Ins
    {-83, -83, -147, -83},    // Del
    {-59, -84, -94, -104},    // F1
    {-60, -85, -95, -105},    // F2
    {-61, -86, -96, -106},    // F3
    {-62, -87, -97, -107},    // F4
    {-63, -88, -98, -108},    // F5
    {-64, -89, -99, -109},    // F6
    {-65, -90, -100, -110},   // F7
    {-66, -91, -101, -111},   // F8
    {-67, -92, -102, -112},   // F9
    {-68, -93, -103, -113},   // F10
    {-133, -135, -137, -139}, // F11
    {-134, -136, -138, -140}, // F12
}};

int NamedCode(Named key, int mods) {
  const ExtendedCodes& c = Extended[key];
  if (key >= F1) {
    if (mods & ShiftAlt) return c.alt;
    if (mods & ShiftCtrl) return c.ctrl;
    if (mods & ShiftBit) return c.shift;
    return c.plain;
  }
  return (mods & ShiftCtrl) ? c.ctrl : c.plain;
}

// PC scan codes of the letter keys a..z.
constexpr std::array<int, 26> LetterScan = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                            49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

// Alt with a punctuation key: the PC's extended code, 0 when there is none.
int AltPunctuation(int ch) {
  switch (ch) {
    case '-': return -130;
    case '=': return -131;
    case '[': return -26;
    case ']': return -27;
    case ';': return -39;
    case '\'': return -40;
    case '`': return -41;
    case '\\': return -43;
    case ',': return -51;
    case '.': return -52;
    case '/': return -53;
    default: return 0;
  }
}

// A modifier parameter (1 + Shift 1, Alt 2, Ctrl 4, and a Meta bit that
// counts as Alt) as PC bits.
int ModsFromParam(int param, int metaBit) {
  if (param < 2) return 0;
  const int m = param - 1;
  int mods = 0;
  if (m & 1) mods |= ShiftBit;
  if (m & 2) mods |= ShiftAlt;
  if (m & 4) mods |= ShiftCtrl;
  if (m & metaBit) mods |= ShiftAlt;
  return mods;
}

// xterm: Meta is 8.
int XtermMods(int param) { return ModsFromParam(param, 8); }

// The kitty protocol: Super 8 and Hyper 16 are no PC keys, Meta is 32; Caps
// Lock 64 and Num Lock 128 are states, not keys.
int KittyMods(int param) { return ModsFromParam(param, 32); }

class Decoder {
 public:
  Decoder(DecoderState& state, std::vector<InputEvent>& out, bool timedOut)
      : st_(state), out_(out), timedOut_(timedOut) {}

  size_t Run(const uint8_t* p, size_t n);

 private:
  // Each returns the bytes used, or 0 when more bytes are needed.
  size_t Escape(const uint8_t* p, size_t n, int extraMods);
  size_t Csi(const uint8_t* p, size_t n, int extraMods);
  size_t Ss3(const uint8_t* p, size_t n, int extraMods);
  size_t Utf8(const uint8_t* p, size_t n, int mods, bool paste);
  size_t Paste(const uint8_t* p, size_t n);

  struct Params {
    static constexpr int Max = 8;
    int value[Max][3] = {};   // parameter, sub-parameters after ':'
    int subCount[Max] = {};   // sub-parameters present per parameter
    bool given[Max] = {};     // the parameter had digits
    int count = 0;
    int Get(int i, int def = 0) const { return (i < count && given[i]) ? value[i][0] : def; }
    int Sub(int i, int s, int def = 0) const { return (i < count && s < subCount[i]) ? value[i][s] : def; }
  };
  void DispatchCsi(uint8_t privateMark, const Params& params, uint8_t intermediate, uint8_t final, int extraMods);
  void Numbered(int number, int mods, bool release);
  void Kitty(const Params& params, int extraMods);
  void SgrMouse(const Params& params, bool release);
  void X10Mouse(const uint8_t* p);

  void Emit(int code, int mods) { out_.push_back({InputEvent::Key, code, mods}); }
  void EmitNamed(Named key, int mods) { Emit(NamedCode(key, mods), mods); }
  void Control(uint8_t b);
  void AltByte(uint8_t b, int mods);
  void Character(uint32_t codePoint, int mods);
  void TextBytes(uint32_t codePoint, int mods);

  DecoderState& st_;
  std::vector<InputEvent>& out_;
  bool timedOut_;
};

size_t Decoder::Run(const uint8_t* p, size_t n) {
  size_t i = 0;
  while (i < n) {
    const uint8_t b = p[i];
    if (st_.skipping) {
      if (b >= 0x20 && b <= 0x3F) {
        ++i;
      } else {
        st_.skipping = false;
        if (b >= 0x40 && b <= 0x7E) ++i;
      }
      continue;
    }
    if (st_.inPaste) {
      const size_t used = Paste(p + i, n - i);
      if (used == 0) return i;
      i += used;
      continue;
    }
    size_t used = 1;
    if (b == Esc) {
      used = Escape(p + i, n - i, 0);
    } else if (b < 0x20 || b == 0x7F) {
      Control(b);
    } else if (b < 0x80) {
      Emit(b, 0);
    } else {
      used = Utf8(p + i, n - i, 0, false);
    }
    if (used == 0) return i;
    i += used;
  }
  return n;
}

void Decoder::Control(uint8_t b) {
  switch (b) {
    case 0x7F:
    case 0x08: Emit(8, 0); return;
    case 0x09: Emit(9, 0); return;
    case 0x0D: Emit(13, 0); return;
    case 0x00: Emit(-3, ShiftCtrl); return; // Ctrl-2 / Ctrl-Space
    default: Emit(b, ShiftCtrl); return;    // Ctrl-letter 1..26, Ctrl-\ ] ^ _ 28..31, LF is Ctrl-J
  }
}

void Decoder::AltByte(uint8_t b, int mods) {
  mods |= ShiftAlt;
  if (b >= 'a' && b <= 'z') return Emit(-LetterScan[b - 'a'], mods);
  if (b >= 'A' && b <= 'Z') return Emit(-LetterScan[b - 'A'], mods | ShiftBit);
  if (b >= '1' && b <= '9') return Emit(-(120 + b - '1'), mods);
  if (b == '0') return Emit(-129, mods);
  switch (b) {
    case 0x09: return Emit(-15, ShiftBit); // the Linux console's Shift-Tab
    case 0x0D: return Emit(-28, mods);
    case 0x08:
    case 0x7F: return Emit(-14, mods);
    case 0x00: return Emit(-3, mods | ShiftCtrl);
    default: break;
  }
  if (b >= 1 && b <= 26) return Emit(-LetterScan[b - 1], mods | ShiftCtrl);
  if (b < 0x20) return; // Alt with Ctrl-\ and the like: no PC key
  if (const int code = AltPunctuation(b); code != 0) return Emit(code, mods);
  Emit(b, mods);
}

void Decoder::Character(uint32_t codePoint, int mods) {
  if (mods & ShiftCtrl) {
    uint32_t c = codePoint;
    if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
    if (c >= 'a' && c <= 'z') {
      if (mods & ShiftAlt) return Emit(-LetterScan[c - 'a'], mods);
      return Emit(static_cast<int>(c - 'a' + 1), mods);
    }
    if (c == '@' || c == ' ' || c == '2') return Emit(-3, mods);
    if (c >= '[' && c <= '_') return Emit(static_cast<int>(c - '@'), mods);
  }
  if ((mods & ShiftAlt) && codePoint < 0x80) {
    uint32_t c = codePoint;
    if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
    return AltByte(static_cast<uint8_t>(c), mods & ~ShiftAlt & ~ShiftCtrl);
  }
  if (codePoint >= 0x80) return TextBytes(codePoint, mods);
  const int ch = Cp437FromUnicode(codePoint);
  if (ch > 0) Emit(ch, mods);
}

// A character beyond ASCII typed or pasted: the bytes of its UTF-8 encoding,
// one key each, so that text fields hold what files and names on Linux hold.
void Decoder::TextBytes(uint32_t codePoint, int mods) {
  if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return; // no character
  uint8_t b[4];
  int n = 0;
  if (codePoint < 0x800) {
    b[n++] = static_cast<uint8_t>(0xC0 | (codePoint >> 6));
  } else if (codePoint < 0x10000) {
    b[n++] = static_cast<uint8_t>(0xE0 | (codePoint >> 12));
    b[n++] = static_cast<uint8_t>(0x80 | ((codePoint >> 6) & 0x3F));
  } else {
    b[n++] = static_cast<uint8_t>(0xF0 | (codePoint >> 18));
    b[n++] = static_cast<uint8_t>(0x80 | ((codePoint >> 12) & 0x3F));
    b[n++] = static_cast<uint8_t>(0x80 | ((codePoint >> 6) & 0x3F));
  }
  b[n++] = static_cast<uint8_t>(0x80 | (codePoint & 0x3F));
  for (int i = 0; i < n; ++i) Emit(b[i], mods & ~ShiftCtrl & ~ShiftAlt);
}

size_t Decoder::Utf8(const uint8_t* p, size_t n, int mods, bool paste) {
  const uint8_t b = p[0];
  size_t len = 0;
  uint32_t cp = 0;
  if (b >= 0xC2 && b <= 0xDF) {
    len = 2, cp = b & 0x1F;
  } else if (b >= 0xE0 && b <= 0xEF) {
    len = 3, cp = b & 0x0F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    len = 4, cp = b & 0x07;
  } else {
    return 1; // not a lead byte: dropped
  }
  for (size_t k = 1; k < len; ++k) {
    if (k >= n) return timedOut_ ? n : 0;
    if ((p[k] & 0xC0) != 0x80) return k; // broken character: dropped up to the offending byte
    cp = (cp << 6) | (p[k] & 0x3F);
  }
  if (paste) {
    TextBytes(cp, 0);
  } else {
    Character(cp, mods);
  }
  return len;
}

size_t Decoder::Paste(const uint8_t* p, size_t n) {
  static constexpr uint8_t End[] = {Esc, '[', '2', '0', '1', '~'};
  const uint8_t b = p[0];
  const bool afterCr = st_.lastWasCr;
  st_.lastWasCr = (b == 0x0D);
  if (b == Esc) {
    size_t k = 0;
    while (k < sizeof End && k < n && p[k] == End[k]) ++k;
    if (k == sizeof End) {
      st_.inPaste = false;
      out_.push_back({InputEvent::PasteEnd});
      return k;
    }
    if (k == n) return timedOut_ ? n : 0; // maybe the end marker, cut short
    return 1;                             // an ESC inside the text is dropped
  }
  if (b == 0x0D || (b == 0x0A && !afterCr)) {
    Emit(13, 0);
  } else if (b == 0x09) {
    Emit(9, 0);
  } else if (b >= 0x20 && b < 0x7F) {
    Emit(b, 0);
  } else if (b >= 0x80) {
    return Utf8(p, n, 0, true);
  }
  return 1; // other control bytes of a paste are dropped
}

size_t Decoder::Escape(const uint8_t* p, size_t n, int extraMods) {
  if (n < 2) {
    if (!timedOut_) return 0;
    Emit(27, extraMods);
    return 1;
  }
  const uint8_t b = p[1];
  if (b == '[') return Csi(p, n, extraMods);
  if (b == 'O') return Ss3(p, n, extraMods);
  if (b == Esc) {
    // ESC before a whole sequence is rxvt's Alt; ESC ESC alone is two Esc keys.
    if (n >= 3 && (p[2] == '[' || p[2] == 'O')) {
      const size_t used = Escape(p + 1, n - 1, extraMods | ShiftAlt);
      return used == 0 ? 0 : used + 1;
    }
    if (n < 3 && !timedOut_) return 0;
    Emit(27, extraMods);
    return 1;
  }
  if (b >= 0x80) return 1; // Alt with a non-ASCII character: the character alone follows
  AltByte(b, extraMods);
  return 2;
}

size_t Decoder::Ss3(const uint8_t* p, size_t n, int extraMods) {
  size_t j = 2;
  int mod = 0;
  while (j < n && ((p[j] >= '0' && p[j] <= '9') || p[j] == ';')) {
    if (p[j] == ';') mod = 0;
    else mod = mod * 10 + (p[j] - '0');
    if (++j > 8) return j; // no SS3 key is this long: dropped
  }
  if (j == n) {
    if (!timedOut_) return 0;
    if (j == 2) AltByte('O', extraMods); // ESC O alone is Alt-Shift-O
    return n;
  }
  const uint8_t final = p[j];
  if (final < 0x40 || final > 0x7E) {
    if (j == 2) {
      AltByte('O', extraMods);
      return 2;
    }
    return j;
  }
  const int mods = XtermMods(mod) | extraMods;
  switch (final) {
    case 'A': EmitNamed(Up, mods); break;
    case 'B': EmitNamed(Down, mods); break;
    case 'C': EmitNamed(Right, mods); break;
    case 'D': EmitNamed(Left, mods); break;
    case 'a': EmitNamed(Up, mods | ShiftCtrl); break;    // rxvt Ctrl+arrows
    case 'b': EmitNamed(Down, mods | ShiftCtrl); break;
    case 'c': EmitNamed(Right, mods | ShiftCtrl); break;
    case 'd': EmitNamed(Left, mods | ShiftCtrl); break;
    case 'H': EmitNamed(Home, mods); break;
    case 'F': EmitNamed(End, mods); break;
    case 'P': EmitNamed(F1, mods); break;
    case 'Q': EmitNamed(F2, mods); break;
    case 'R': EmitNamed(F3, mods); break;
    case 'S': EmitNamed(F4, mods); break;
    case 'M': Emit(13, mods); break;                     // keypad Enter in application mode
    case 'I': Emit(9, mods); break;
    default:
      if (final >= 'j' && final <= 'y') {                // keypad in application mode
        static constexpr char Keypad[] = "*+,-./0123456789";
        Emit(Keypad[final - 'j'], mods);
      }
      break;
  }
  return j + 1;
}

size_t Decoder::Csi(const uint8_t* p, size_t n, int extraMods) {
  size_t j = 2;
  if (j == n) return timedOut_ ? n : 0;
  // The Linux console's function keys: ESC [ [ A .. E.
  if (p[j] == '[') {
    if (n < 4) return timedOut_ ? n : 0;
    if (p[3] >= 'A' && p[3] <= 'E') {
      EmitNamed(static_cast<Named>(F1 + (p[3] - 'A')), extraMods);
      return 4;
    }
    return (p[3] >= 0x40 && p[3] <= 0x7E) ? 4 : 3;
  }
  uint8_t privateMark = 0;
  if (p[j] >= 0x3C && p[j] <= 0x3F) privateMark = p[j++];
  Params params;
  bool inNumber = false;
  int sub = 0;
  uint8_t intermediate = 0;
  for (;; ++j) {
    if (j >= MaxSequenceLength) {
      st_.skipping = true;
      return j;
    }
    if (j == n) return timedOut_ ? n : 0;
    const uint8_t c = p[j];
    if (c >= '0' && c <= '9' && intermediate == 0) {
      if (params.count == 0) params.count = 1;
      const int i = params.count - 1;
      if (i < Params::Max && sub < 3) {
        int& v = params.value[i][sub];
        if (v < 100000000) v = v * 10 + (c - '0');
        if (sub == 0) params.given[i] = true;
        if (params.subCount[i] < sub + 1) params.subCount[i] = sub + 1;
      }
      inNumber = true;
    } else if (c == ';' && intermediate == 0) {
      if (params.count == 0) params.count = 1;
      ++params.count;
      sub = 0;
      inNumber = false;
    } else if (c == ':' && intermediate == 0) {
      if (params.count == 0) params.count = 1;
      ++sub;
      const int i = params.count - 1;
      if (i < Params::Max && sub < 3 && params.subCount[i] < sub + 1) params.subCount[i] = sub + 1;
    } else if (c >= 0x20 && c <= 0x2F) {
      // rxvt's Shift keys end in '$', which the grammar calls an intermediate.
      if (c == '$' && privateMark == 0 && intermediate == 0 && inNumber) {
        DispatchCsi(0, params, 0, '$', extraMods);
        return j + 1;
      }
      intermediate = c;
    } else if (c >= 0x40 && c <= 0x7E) {
      if (c == 'M' && privateMark == 0 && params.count == 0 && intermediate == 0) {
        if (n < j + 4) return timedOut_ ? n : 0;
        X10Mouse(p + j + 1);
        return j + 4;
      }
      if (params.count > Params::Max) params.count = Params::Max;
      DispatchCsi(privateMark, params, intermediate, c, extraMods);
      return j + 1;
    } else {
      return j; // a byte that cannot be in a sequence ends it: the sequence is dropped
    }
  }
}

void Decoder::DispatchCsi(uint8_t privateMark, const Params& params, uint8_t intermediate, uint8_t final,
                          int extraMods) {
  if (privateMark == '<') {
    if ((final == 'M' || final == 'm') && intermediate == 0) SgrMouse(params, final == 'm');
    return;
  }
  if (privateMark == '?') {
    if (final == 'u') out_.push_back({InputEvent::KittyFlags, params.Get(0)});
    if (final == 'c') out_.push_back({InputEvent::DeviceAttributes});
    return;
  }
  if (privateMark != 0 || intermediate != 0) return;

  const bool release = params.Sub(1, 1) == 3; // kitty event type 3
  const int mods = XtermMods(params.Get(1, 1)) | extraMods;
  switch (final) {
    case '~':
      if (params.Get(0) == 27 && params.count >= 3) { // xterm's modifyOtherKeys
        if (!release) Character(static_cast<uint32_t>(params.Get(2)), mods);
        return;
      }
      return Numbered(params.Get(0), mods, release);
    case '$': return Numbered(params.Get(0), ShiftBit | extraMods, false);
    case '^': return Numbered(params.Get(0), ShiftCtrl | extraMods, false);
    case '@': return Numbered(params.Get(0), ShiftCtrl | ShiftBit | extraMods, false);
    case 'u': return Kitty(params, extraMods);
    default: break;
  }
  if (release) return;
  switch (final) {
    case 'A': return EmitNamed(Up, mods);
    case 'B': return EmitNamed(Down, mods);
    case 'C': return EmitNamed(Right, mods);
    case 'D': return EmitNamed(Left, mods);
    case 'a': return EmitNamed(Up, mods | ShiftBit); // rxvt Shift+arrows
    case 'b': return EmitNamed(Down, mods | ShiftBit);
    case 'c': return EmitNamed(Right, mods | ShiftBit);
    case 'd': return EmitNamed(Left, mods | ShiftBit);
    case 'H': return EmitNamed(Home, mods);
    case 'F': return EmitNamed(End, mods);
    case 'P': return EmitNamed(F1, mods);
    case 'Q': return EmitNamed(F2, mods);
    case 'R': return EmitNamed(F3, mods);
    case 'S': return EmitNamed(F4, mods);
    case 'Z': return Emit(-15, mods | ShiftBit);
    default: return; // focus reports, keypad 5 and the unknown are dropped
  }
}

void Decoder::Numbered(int number, int mods, bool release) {
  if (number == 200) {
    st_.inPaste = true;
    st_.lastWasCr = false;
    out_.push_back({InputEvent::PasteBegin});
    return;
  }
  if (number == 201) {
    out_.push_back({InputEvent::PasteEnd});
    return;
  }
  if (release) return;
  switch (number) {
    case 1: case 7: return EmitNamed(Home, mods);
    case 2: return EmitNamed(Ins, mods);
    case 3: return EmitNamed(Del, mods);
    case 4: case 8: return EmitNamed(End, mods);
    case 5: return EmitNamed(PgUp, mods);
    case 6: return EmitNamed(PgDn, mods);
    case 11: case 12: case 13: case 14: case 15:
      return EmitNamed(static_cast<Named>(F1 + number - 11), mods);
    case 17: case 18: case 19: case 20: case 21:
      return EmitNamed(static_cast<Named>(F6 + number - 17), mods);
    case 23: return EmitNamed(F11, mods);
    case 24: return EmitNamed(F12, mods);
    case 25: case 26: // rxvt and the Linux console: Shift-F3, Shift-F4 (F13, F14)
      return EmitNamed(static_cast<Named>(F3 + number - 25), mods | ShiftBit);
    case 28: case 29:
      return EmitNamed(static_cast<Named>(F5 + number - 28), mods | ShiftBit);
    case 31: case 32: case 33: case 34:
      return EmitNamed(static_cast<Named>(F7 + number - 31), mods | ShiftBit);
    default: return;
  }
}

// Kitty keyboard protocol: CSI code[:shifted[:base]] ; mods[:event] ; text u.
void Decoder::Kitty(const Params& params, int extraMods) {
  const int code = params.Get(0);
  const int mods = KittyMods(params.Get(1, 1)) | extraMods;
  const int event = params.Sub(1, 1, 1);
  const bool release = event == 3;

  int modifierBit = 0;
  switch (code) {
    case 57441: modifierBit = ShiftLeft; break;
    case 57447: modifierBit = ShiftRight; break;
    case 57442: case 57448: modifierBit = ShiftCtrl; break;
    case 57443: case 57449: case 57446: case 57452: modifierBit = ShiftAlt; break; // Alt, Meta
    default: break;
  }
  if (modifierBit != 0) {
    out_.push_back({release ? InputEvent::ModifierRelease : InputEvent::ModifierPress, modifierBit, mods});
    return;
  }
  if (release) return;

  switch (code) {
    case 27: return Emit(27, mods);
    case 13: case 57414: return Emit((mods & ShiftAlt) ? -28 : 13, mods);
    case 9: return Emit((mods & ShiftBit) ? -15 : 9, mods);
    case 8: case 127: return Emit((mods & ShiftAlt) ? -14 : 8, mods);
    default: break;
  }
  if (code >= 57399 && code <= 57416) { // keypad characters
    static constexpr char Keypad[] = "0123456789./*-+\r=,";
    return Character(static_cast<uint8_t>(Keypad[code - 57399]), mods);
  }
  if (code >= 57417 && code <= 57426) { // keypad cursor keys
    static constexpr Named Cursor[] = {Left, Right, Up, Down, PgUp, PgDn, Home, End, Ins, Del};
    return EmitNamed(Cursor[code - 57417], mods);
  }
  if (code >= 57344 || code < 0x20) return; // other functional keys, lock keys, media keys

  // Text: the associated text when given, else the shifted key, else the key.
  uint32_t ch = static_cast<uint32_t>(code);
  if (params.Get(2) >= 0x20 && !(mods & (ShiftCtrl | ShiftAlt))) {
    ch = static_cast<uint32_t>(params.Get(2));
  } else if ((mods & ShiftBit) && params.Sub(0, 1) != 0) {
    ch = static_cast<uint32_t>(params.Sub(0, 1));
  } else if ((mods & ShiftBit) && ch >= 'a' && ch <= 'z') {
    ch -= 'a' - 'A';
  }
  Character(ch, mods);
}

void Decoder::SgrMouse(const Params& params, bool release) {
  const int b = params.Get(0);
  const int col = params.Get(1);
  const int row = params.Get(2);
  if (col < 1 || row < 1 || params.count < 3) return;
  InputEvent ev{InputEvent::Mouse};
  ev.row = row;
  ev.col = col;
  if (b & 4) ev.mods |= ShiftBit;
  if (b & 8) ev.mods |= ShiftAlt;
  if (b & 16) ev.mods |= ShiftCtrl;
  const int button = b & 3;
  static constexpr int DriverButton[] = {MouseLeft, 2, MouseRight, -1};
  ev.code = DriverButton[button];
  if (b & 64) {
    if (release || button > 1) return; // horizontal wheel, wheel "releases"
    ev.action = button == 0 ? MouseAction::WheelUp : MouseAction::WheelDown;
    ev.code = 0;
  } else if (b & 32) {
    ev.action = button == 3 ? MouseAction::Move : MouseAction::Drag;
    if (button == 3) ev.code = 0;
  } else {
    if (button == 3) return;
    ev.action = release ? MouseAction::Release : MouseAction::Press;
  }
  out_.push_back(ev);
}

// The old X10 encoding: CSI M, then button, column and row each as 32 + value.
void Decoder::X10Mouse(const uint8_t* p) {
  const int b = p[0] - 32;
  const int col = p[1] - 32;
  const int row = p[2] - 32;
  if (b < 0 || col < 1 || row < 1) return;
  Params params;
  params.count = 3;
  params.value[0][0] = b & ~3;
  params.value[1][0] = col;
  params.value[2][0] = row;
  params.given[0] = params.given[1] = params.given[2] = true;
  params.subCount[0] = params.subCount[1] = params.subCount[2] = 1;
  if ((b & 3) == 3 && !(b & 64) && !(b & 32)) {
    // A release does not say which button; the left one is the likely one.
    SgrMouse(params, true);
    return;
  }
  params.value[0][0] = b;
  SgrMouse(params, false);
}

} // namespace

size_t DecodeInput(DecoderState& state, const uint8_t* bytes, size_t n, bool timedOut,
                   std::vector<InputEvent>& out) {
  Decoder decoder(state, out, timedOut);
  return decoder.Run(bytes, n);
}

} // namespace dv::plat
