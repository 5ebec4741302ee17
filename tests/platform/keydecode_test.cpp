// The key decoder, the code page 437 glyph table, the attribute colours and
// the frame of changed cells of the terminal console.
#include "platform/keydecode.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/term_output.h"

namespace dv::plat {
namespace {

// Short names for the modifier bits keep the tables below readable. They are combined with |, as
// in C | S.
constexpr int S = ShiftLeft;
constexpr int C = ShiftCtrl;
constexpr int A = ShiftAlt;

// A key's code is positive for characters and control keys and negative for keys without a
// character, such as -72 for Up. Modifiers are reported separately, even where the code already
// differs because of them.
InputEvent K(int code, int mods = 0) { return {InputEvent::Key, code, mods}; }
// Row comes before column here, the other way round from the mouse sequences: "\x1b[<0;5;3M" is
// column 5, row 3, and is written M(..., 3, 5).
InputEvent M(MouseAction action, int button, int row, int col, int mods = 0) {
  InputEvent e{InputEvent::Mouse, button, mods, row, col, action};
  return e;
}
// Builds the events that are neither keys nor mouse actions. Code and modifiers stay 0 unless the
// event carries them.
InputEvent Ev(InputEvent::Kind kind, int code = 0, int mods = 0) { return {kind, code, mods}; }

// One call of DecodeInput: the bytes offered, whether the wait for more has run out, the events
// expected and how many bytes must be reported as used. Bytes not used are those the caller has to
// offer again.
struct Case {
  std::string name;
  std::string bytes;
  bool timedOut;
  std::vector<InputEvent> expect;
  size_t used; // npos: all bytes
};
constexpr size_t All = std::string::npos;

// One cursor or function key: its codes plain, with Shift, Ctrl and Alt, and
// how each terminal family sends it. An empty sequence: the family has none.
struct KeyFamilies {
  const char* name;
  // For the cursor and editing keys, Shift and Alt give the plain code and only Ctrl has its own.
  // The function keys have four different codes.
  int plain, shift, ctrl, alt;
  std::string xterm;      // plain
  std::string xtermMod;   // with "%" standing for the modifier parameter
  std::string rxvt, rxvtShift, rxvtCtrl;
  std::string linux;
};

// The form must contain a "%", otherwise find returns npos and replace throws. Fill("\x1b[1;%A",
// 5) gives "\x1b[1;5A", which is Ctrl+Up.
std::string Fill(std::string form, int mod) {
  const size_t at = form.find('%');
  return form.replace(at, 1, std::to_string(mod));
}

const std::vector<KeyFamilies>& Keys() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const std::vector<KeyFamilies> keys = {
      {"Up", -72, -72, -141, -72, "\x1b[A", "\x1b[1;%A", "\x1b[A", "\x1b[a", "\x1bOa", "\x1b[A"},
      {"Down", -80, -80, -145, -80, "\x1b[B", "\x1b[1;%B", "\x1b[B", "\x1b[b", "\x1bOb", "\x1b[B"},
      {"Right", -77, -77, -116, -77, "\x1b[C", "\x1b[1;%C", "\x1b[C", "\x1b[c", "\x1bOc", "\x1b[C"},
      {"Left", -75, -75, -115, -75, "\x1b[D", "\x1b[1;%D", "\x1b[D", "\x1b[d", "\x1bOd", "\x1b[D"},
      {"Home", -71, -71, -119, -71, "\x1b[H", "\x1b[1;%H", "\x1b[7~", "\x1b[7$", "\x1b[7^", "\x1b[1~"},
      {"End", -79, -79, -117, -79, "\x1b[F", "\x1b[1;%F", "\x1b[8~", "\x1b[8$", "\x1b[8^", "\x1b[4~"},
      {"PgUp", -73, -73, -132, -73, "\x1b[5~", "\x1b[5;%~", "\x1b[5~", "\x1b[5$", "\x1b[5^", "\x1b[5~"},
      {"PgDn", -81, -81, -118, -81, "\x1b[6~", "\x1b[6;%~", "\x1b[6~", "\x1b[6$", "\x1b[6^", "\x1b[6~"},
      {"Ins", -82, -82, -146, -82, "\x1b[2~", "\x1b[2;%~", "\x1b[2~", "\x1b[2$", "\x1b[2^", "\x1b[2~"},
      {"Del", -83, -83, -147, -83, "\x1b[3~", "\x1b[3;%~", "\x1b[3~", "\x1b[3$", "\x1b[3^", "\x1b[3~"},
      {"F1", -59, -84, -94, -104, "\x1bOP", "\x1b[1;%P", "\x1b[11~", "", "\x1b[11^", "\x1b[[A"},
      {"F2", -60, -85, -95, -105, "\x1bOQ", "\x1b[1;%Q", "\x1b[12~", "", "\x1b[12^", "\x1b[[B"},
      {"F3", -61, -86, -96, -106, "\x1bOR", "\x1b[1;%R", "\x1b[13~", "\x1b[25~", "\x1b[13^", "\x1b[[C"},
      {"F4", -62, -87, -97, -107, "\x1bOS", "\x1b[1;%S", "\x1b[14~", "\x1b[26~", "\x1b[14^", "\x1b[[D"},
      {"F5", -63, -88, -98, -108, "\x1b[15~", "\x1b[15;%~", "\x1b[15~", "\x1b[28~", "\x1b[15^", "\x1b[[E"},
      {"F6", -64, -89, -99, -109, "\x1b[17~", "\x1b[17;%~", "\x1b[17~", "\x1b[29~", "\x1b[17^", "\x1b[17~"},
      {"F7", -65, -90, -100, -110, "\x1b[18~", "\x1b[18;%~", "\x1b[18~", "\x1b[31~", "\x1b[18^", "\x1b[18~"},
      {"F8", -66, -91, -101, -111, "\x1b[19~", "\x1b[19;%~", "\x1b[19~", "\x1b[32~", "\x1b[19^", "\x1b[19~"},
      {"F9", -67, -92, -102, -112, "\x1b[20~", "\x1b[20;%~", "\x1b[20~", "\x1b[33~", "\x1b[20^", "\x1b[20~"},
      {"F10", -68, -93, -103, -113, "\x1b[21~", "\x1b[21;%~", "\x1b[21~", "\x1b[34~", "\x1b[21^", "\x1b[21~"},
      {"F11", -133, -135, -137, -139, "\x1b[23~", "\x1b[23;%~", "\x1b[23~", "\x1b[23$", "\x1b[23^", "\x1b[23~"},
      {"F12", -134, -136, -138, -140, "\x1b[24~", "\x1b[24;%~", "\x1b[24~", "\x1b[24$", "\x1b[24^", "\x1b[24~"},
  };
  return keys;
}

// Collects the whole table of cases: first those generated from Keys(), then single ones for what
// does not follow that pattern.
std::vector<Case> Cases() {
  std::vector<Case> cases;
  for (const KeyFamilies& k : Keys()) {
    const std::string n = k.name;
    cases.push_back({n + " xterm", k.xterm, false, {K(k.plain)}, All});
    // The modifier parameter is 1 plus the sum of Shift 1, Alt 2 and Ctrl 4. Shift is therefore 2,
    // Alt 3, Ctrl 5, and Ctrl with Shift 1 + 4 + 1 = 6.
    cases.push_back({"S-" + n + " xterm", Fill(k.xtermMod, 2), false, {K(k.shift, S)}, All});
    cases.push_back({"A-" + n + " xterm", Fill(k.xtermMod, 3), false, {K(k.alt, A)}, All});
    cases.push_back({"C-" + n + " xterm", Fill(k.xtermMod, 5), false, {K(k.ctrl, C)}, All});
    // With both held, Ctrl decides the code, while the event still reports both modifiers.
    cases.push_back({"C-S-" + n + " xterm", Fill(k.xtermMod, 6), false, {K(k.ctrl, C | S)}, All});
    cases.push_back({n + " rxvt", k.rxvt, false, {K(k.plain)}, All});
    // F1 and F2 have no shifted form in the table. An empty byte string would test nothing, so
    // they are left out.
    if (!k.rxvtShift.empty()) cases.push_back({"S-" + n + " rxvt", k.rxvtShift, false, {K(k.shift, S)}, All});
    cases.push_back({"C-" + n + " rxvt", k.rxvtCtrl, false, {K(k.ctrl, C)}, All});
    // The rxvt form of Alt is an extra ESC in front. "\x1b\x1b[A" must become one Alt+Up, not an
    // Esc key followed by Up.
    cases.push_back({"A-" + n + " rxvt", "\x1b" + k.rxvt, false, {K(k.alt, A)}, All});
    cases.push_back({n + " linux", k.linux, false, {K(k.plain)}, All});
  }
  // VT220 keys where xterm sends letters; keys in application cursor mode.
  cases.push_back({"Home vt220", "\x1b[1~", false, {K(-71)}, All});
  cases.push_back({"End vt220", "\x1b[4~", false, {K(-79)}, All});
  cases.push_back({"C-Home vt220", "\x1b[1;5~", false, {K(-119, C)}, All});
  cases.push_back({"F1 vt220", "\x1b[11~", false, {K(-59)}, All});
  cases.push_back({"Up application", "\x1bOA", false, {K(-72)}, All});
  cases.push_back({"Home application", "\x1bOH", false, {K(-71)}, All});

  // Alt+letters, Ctrl-letters and the plain control keys.
  cases.push_back({"M-f", "\x1b" "f", false, {K(-33, A)}, All});
  cases.push_back({"M-o", "\x1bo", false, {K(-24, A)}, All});
  // The literal is split because a hex escape takes in every hex digit that follows, and "\x1bF"
  // would be read as one number. Alt+F has the code of Alt+f and differs only by the added Shift.
  cases.push_back({"M-F", "\x1b" "F", false, {K(-33, A | S)}, All});
  cases.push_back({"M-q M-m", "\x1bq\x1bm", false, {K(-16, A), K(-50, A)}, All});
  cases.push_back({"M-1", "\x1b" "1", false, {K(-120, A)}, All});
  // Alt wins over the control byte: the code is that of Alt+a, -30, and not 1, with both modifiers
  // reported.
  cases.push_back({"C-M-a", "\x1b\x01", false, {K(-30, A | C)}, All});
  // The control bytes for letters keep their value as the code, 1 for Ctrl+A up to 26 for Ctrl+Z,
  // and gain the Ctrl modifier.
  cases.push_back({"C-a C-z", "\x01\x1a", false, {K(1, C), K(26, C)}, All});
  cases.push_back({"BSpace 7F", "\x7f", false, {K(8)}, All});
  cases.push_back({"BSpace 08", "\x08", false, {K(8)}, All});
  cases.push_back({"Enter", "\r", false, {K(13)}, All});
  cases.push_back({"Tab", "\t", false, {K(9)}, All});
  cases.push_back({"BTab", "\x1b[Z", false, {K(-15, S)}, All});
  // ESC followed by Tab would be Alt+Tab by the usual rule, but it is read as Shift+Tab.
  cases.push_back({"BTab linux", "\x1b\t", false, {K(-15, S)}, All});
  cases.push_back({"text", "aZ ~", false, {K('a'), K('Z'), K(' '), K('~')}, All});
  // Text beyond ASCII comes as the bytes of its UTF-8 encoding, one key each.
  cases.push_back({"UTF-8 e acute", "\xc3\xa9", false, {K(0xC3), K(0xA9)}, All});
  cases.push_back({"UTF-8 box", "\xe2\x94\x8c", false, {K(0xE2), K(0x94), K(0x8C)}, All});
  cases.push_back({"UTF-8 four bytes", "\xf0\x9f\x98\x80", false, {K(0xF0), K(0x9F), K(0x98), K(0x80)}, All});

  // Lone Esc against sequences that begin with ESC.
  cases.push_back({"ESC waits", "\x1b", false, {}, 0});
  // The same single byte as in the case before. Only timedOut turns it into an Esc key, because
  // until then it may be the start of a sequence.
  cases.push_back({"ESC timed out", "\x1b", true, {K(27)}, All});
  cases.push_back({"CSI waits", "\x1b[", false, {}, 0});
  // Once "[" has arrived, a timeout no longer yields an Esc key. The fragment is used up without
  // any event, so it cannot show up as typed text.
  cases.push_back({"CSI cut off", "\x1b[", true, {}, All});
  cases.push_back({"CSI params wait", "\x1b[1;5", false, {}, 0});
  cases.push_back({"CSI params cut off", "\x1b[1;5", true, {}, All});
  cases.push_back({"SS3 waits", "\x1bO", false, {}, 0});
  // "\x1bO" is both the start of an SS3 sequence and Alt+Shift+O. Only the timeout can settle
  // which one it was.
  cases.push_back({"SS3 alone is M-O", "\x1bO", true, {K(-24, A | S)}, All});
  // The finished key is delivered at once and counted as 1 used byte, and the ESC after it stays
  // with the caller.
  cases.push_back({"key then ESC", "a\x1b", false, {K('a')}, 1});
  cases.push_back({"sequence then ESC", "\x1b[B\x1b", false, {K(-80)}, 3});
  cases.push_back({"ESC ESC", "\x1b\x1b", true, {K(27), K(27)}, All});
  // Two ESC bytes may still grow into an rxvt Alt sequence, so without a timeout not even the
  // first one is reported.
  cases.push_back({"ESC ESC waits", "\x1b\x1b", false, {}, 0});
  // The third byte settles it: "f" does not continue a sequence for a special key, so the first
  // ESC is a real Esc and the rest is Alt+f.
  cases.push_back({"Esc then letter", "\x1b\x1b" "f", false, {K(27), K(-33, A)}, All});
  cases.push_back({"linux F-key waits", "\x1b[[", false, {}, 0});
  cases.push_back({"UTF-8 waits", "\xc3", false, {}, 0});
  // A lead byte whose continuation never came is dropped, not passed on as a key.
  cases.push_back({"UTF-8 cut off", "\xc3", true, {}, All});

  // SGR mouse: press, drag, release, wheel, right button, modifiers; X10.
  cases.push_back({"mouse press", "\x1b[<0;5;3M", false, {M(MouseAction::Press, MouseLeft, 3, 5)}, All});
  // 32 is the flag for motion, so 32 + 0 means a drag with the left button. Release is marked by
  // the final "m" instead of "M".
  cases.push_back({"mouse drag", "\x1b[<32;8;3M", false, {M(MouseAction::Drag, MouseLeft, 3, 8)}, All});
  cases.push_back({"mouse release", "\x1b[<0;8;5m", false, {M(MouseAction::Release, MouseLeft, 5, 8)}, All});
  // Codes 64 and 65 are wheel steps and name no button, so the event carries 0.
  cases.push_back({"wheel up", "\x1b[<64;8;5M", false, {M(MouseAction::WheelUp, 0, 5, 8)}, All});
  cases.push_back({"wheel down", "\x1b[<65;8;5M", false, {M(MouseAction::WheelDown, 0, 5, 8)}, All});
  cases.push_back({"right press", "\x1b[<2;80;25M", false, {M(MouseAction::Press, MouseRight, 25, 80)}, All});
  // 16 is the flag for Ctrl and is taken out of the code, leaving 0 for the left button.
  cases.push_back({"ctrl press", "\x1b[<16;1;2M", false, {M(MouseAction::Press, MouseLeft, 2, 1, C)}, All});
  cases.push_back({"mouse cut off", "\x1b[<0;5", false, {}, 0});
  // After "\x1b[M" come three raw bytes, each raised by 32: space is button 0, "!" (33) is column
  // 1 and the quote (34) is row 2.
  cases.push_back({"x10 press", "\x1b[M !\"", false, {M(MouseAction::Press, MouseLeft, 2, 1)}, All});
  cases.push_back({"x10 right press", "\x1b[M\"!\"", false, {M(MouseAction::Press, MouseRight, 2, 1)}, All});
  // "#" is 35 - 32 = 3, which means a release without saying which button. The event reports
  // AnyButton, so a release must not be matched to one button here.
  cases.push_back({"x10 release: any button", "\x1b[M#!\"", false,
                   {M(MouseAction::Release, InputEvent::AnyButton, 2, 1)}, All});
  // The number does not fit a signed 32-bit int. It must not wrap to some valid button; the whole
  // sequence is dropped, and the "q" after it proves that decoding resumes at the right byte.
  cases.push_back({"button code overflow", "\x1b[<4294967295;1;1Mq", false, {K('q')}, All});
  cases.push_back({"button 8", "\x1b[<128;1;1Mq", false, {K('q')}, All});

  // Bracketed paste: sequences inside are text.
  cases.push_back({"paste",
                   "\x1b[200~a\x1b[B\r\nb\x1b[201~c",
                   false,
                   {Ev(InputEvent::PasteBegin), K('a'), K('['), K('B'), K(13), K('b'), Ev(InputEvent::PasteEnd), K('c')},
                   All});
  // In the paste above, the ESC of "\x1b[B" is dropped and "[" and "B" arrive as keys, so pasted
  // bytes cannot move the cursor. CR LF there becomes a single Enter. UTF-8 keeps its one key per
  // byte inside a paste as well.
  cases.push_back({"pasted UTF-8", "\x1b[200~\xc3\xa9\x1b[201~", false,
                   {Ev(InputEvent::PasteBegin), K(0xC3), K(0xA9), Ev(InputEvent::PasteEnd)}, All});

  // Kitty keyboard protocol.
  cases.push_back({"kitty alt press", "\x1b[57443;3u", false, {Ev(InputEvent::ModifierPress, A, A)}, All});
  // The second parameter is modifiers, then a colon and the event type: 1 means no modifiers and 3
  // means release. The modifier key is named in the code, while mods stays 0.
  cases.push_back({"kitty alt release", "\x1b[57443;1:3u", false, {Ev(InputEvent::ModifierRelease, A)}, All});
  cases.push_back({"kitty shift press", "\x1b[57441;2u", false, {Ev(InputEvent::ModifierPress, S, S)}, All});
  // The protocol names the key by its character, 102 for "f". The result must equal that of the
  // plain bytes "\x1b" "f", so the rest of the program need not know which protocol is in use.
  cases.push_back({"kitty M-f", "\x1b[102;3u", false, {K(-33, A)}, All});
  cases.push_back({"kitty C-a", "\x1b[97;5u", false, {K(1, C)}, All});
  // The first parameter holds the key and its shifted form, 102:70, and the last one the text, 70.
  // The event carries the shifted character "F" and also Shift.
  cases.push_back({"kitty F", "\x1b[102:70;2;70u", false, {K('F', S)}, All});
  cases.push_back({"kitty Esc", "\x1b[27u", false, {K(27)}, All});
  cases.push_back({"kitty Enter", "\x1b[13u", false, {K(13)}, All});
  // Ordinary keys give an event on press only. Reporting the release too would double each key.
  cases.push_back({"kitty key release", "\x1b[97;1:3u", false, {}, All});
  cases.push_back({"kitty S-Down", "\x1b[1;2:1B", false, {K(-80, S)}, All});
  cases.push_back({"kitty Down release", "\x1b[1;1:3B", false, {}, All});
  cases.push_back({"kitty F3", "\x1b[13~", false, {K(-61)}, All});
  // As recorded from foot 1.13 and kitty 0.26 with every flag pushed: each key
  // pressed and released, with the events of its modifier keys around it.
  const auto press = InputEvent::ModifierPress, release = InputEvent::ModifierRelease;
  cases.push_back({"foot Down", "\x1b[1;1:1B\x1b[1;1:3B", false, {K(-80)}, All});
  cases.push_back({"foot c and its text", "\x1b[99;1:1;99u\x1b[99;1:3u", false, {K('c')}, All});
  cases.push_back({"foot Esc", "\x1b[27;1:1u\x1b[27;1:3u", false, {K(27)}, All});
  // The mods of a modifier event are what the terminal sent, not what follows from the key itself.
  // Here foot sends 1 with the press of Ctrl, so mods is 0, and 5 with its release, so mods still
  // holds Ctrl.
  cases.push_back({"foot C-Down", "\x1b[57442;1:1u\x1b[1;5:1B\x1b[57442;5:3u\x1b[1;1:3B", false,
                   {Ev(press, C), K(-145, C), Ev(release, C, C)}, All});
  cases.push_back({"foot X", "\x1b[57441;1:1u\x1b[120:88;2:1;88u\x1b[57441;2:3u\x1b[120;1:3u", false,
                   {Ev(press, S), K('X', S), Ev(release, S, S)}, All});
  // Home itself never arrives, only the modifier events around it. Parameter 6 is 1 + 1 + 4, so
  // the release of Shift still reports both Shift and Ctrl.
  cases.push_back({"kitty C-S-Home, kept by kitty", "\x1b[57442u\x1b[57441;5u\x1b[57441;6:3u\x1b[57442;5:3u", false,
                   {Ev(press, C), Ev(press, S, C), Ev(release, S, S | C), Ev(release, C, C)}, All});
  // 81 is 64 + 16 + 1: a wheel step, Ctrl held, direction down.
  cases.push_back({"kitty C-wheel", "\x1b[57442u\x1b[<81;30;8M\x1b[57442;5:3u", false,
                   {Ev(press, C), M(MouseAction::WheelDown, 0, 8, 30, C), Ev(release, C, C)}, All});
  // The reply to a query for the active flags. 31 is 1 + 2 + 4 + 8 + 16, all five flags of the
  // protocol.
  cases.push_back({"kitty flags", "\x1b[?31u", false, {Ev(InputEvent::KittyFlags, 31)}, All});
  // Only the fact that a reply came is reported; its parameters are not passed on.
  cases.push_back({"device attributes", "\x1b[?62;22c", false, {Ev(InputEvent::DeviceAttributes)}, All});

  // Garbage: unknown, overlong and broken sequences are dropped whole.
  cases.push_back({"unknown ~ key", "\x1b[99~x", false, {K('x')}, All});
  // The unknown sequence ends at its final byte "x", so only "y" is a key. Each garbage case with
  // such a trailing letter shows that neither too much nor too little is dropped.
  cases.push_back({"unknown final", "\x1b[5xy", false, {K('y')}, All});
  cases.push_back({"focus report", "\x1b[I", false, {}, All});
  cases.push_back({"private reply", "\x1b[>1;2;3c", false, {}, All});
  // The final "A" belongs to the overlong sequence. It must come out neither as Up nor as a
  // letter.
  cases.push_back({"overlong", "\x1b[" + std::string(300, '1') + "Ax", false, {K('x')}, All});
  // An ESC inside an unfinished sequence abandons it and starts a new one, so the Down that
  // follows is not lost.
  cases.push_back({"ESC inside CSI", "\x1b[1;\x1b[B", false, {K(-80)}, All});
  // A control byte also ends the broken sequence but is a key in its own right and is kept.
  cases.push_back({"control inside CSI", "\x1b[12\x01", false, {K(1, C)}, All});
  cases.push_back({"stray continuation", "\x80\xbfq", false, {K('q')}, All});
  // "q" cannot continue the character, so the two bytes before it are dropped and "q" itself
  // survives.
  cases.push_back({"broken UTF-8", "\xe2\x94q", false, {K('q')}, All});
  return cases;
}

TEST(KeyDecoder, DecodesEveryFamilyAndSurvivesGarbage) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    // The decoder keeps state between calls, such as being inside a paste, so each case starts
    // with a fresh one.
    DecoderState state;
    std::vector<InputEvent> out;
    const auto* bytes = reinterpret_cast<const uint8_t*>(c.bytes.data());
    const size_t used = DecodeInput(state, bytes, c.bytes.size(), c.timedOut, out);
    EXPECT_EQ(used, c.used == All ? c.bytes.size() : c.used);
    EXPECT_EQ(out.size(), c.expect.size());
    // The loop below indexes both lists together, so it needs equal sizes. The next case still
    // runs.
    if (out.size() != c.expect.size()) continue;
    for (size_t i = 0; i < out.size(); ++i) {
      EXPECT_EQ(out[i].kind, c.expect[i].kind) << "event " << i;
      EXPECT_EQ(out[i].code, c.expect[i].code) << "event " << i;
      EXPECT_EQ(out[i].mods, c.expect[i].mods) << "event " << i;
      // Action, row and column have a meaning for mouse events only.
      if (out[i].kind == InputEvent::Mouse) {
        EXPECT_EQ(out[i].action, c.expect[i].action) << "event " << i;
        EXPECT_EQ(out[i].row, c.expect[i].row) << "event " << i;
        EXPECT_EQ(out[i].col, c.expect[i].col) << "event " << i;
      }
    }
  }

  // Random bytes, rich in sequence bytes, fed in random pieces: the decoder
  // always makes progress, keeps only a bounded unfinished tail, and never
  // makes an Esc key out of an ESC that starts a sequence (the input has no
  // doubled or trailing ESC, the only sources of a real Esc).
  std::mt19937 rng(20240601);
  // Characters listed more than once are drawn more often. ESC and "[" appear three times each, so
  // many inputs come close to real sequences.
  const std::string alphabet = "\x1b\x1b\x1b[[[O<?;;:0123456789ABCDHFPQRS~~$^@Mm\x7f\x01\r\t\xc3\xa9\xe2";
  for (int round = 0; round < 3000; ++round) {
    std::string input;
    const int len = static_cast<int>(rng() % 60) + 1;
    for (int i = 0; i < len; ++i) {
      // One character in four is any byte at all, the others come from the alphabet.
      char ch = (rng() % 4 == 0) ? static_cast<char>(rng() % 256) : alphabet[rng() % alphabet.size()];
      if (ch == 'u') { ch = 'v'; } // CSI 27u is the kitty protocol's Esc
      // The skipped ESC still uses up a turn of the loop, so the input may end up shorter than
      // len.
      if (ch == '\x1b' && !input.empty() && input.back() == '\x1b') continue;
      input += ch;
    }
    while (!input.empty() && input.back() == '\x1b') input.pop_back();
    if (input.find("\x1b[27") != std::string::npos) continue; // kitty and modifyOtherKeys Esc

    DecoderState state;
    std::vector<InputEvent> out;
    // Plays the part of the caller's buffer: bytes the decoder did not use stay here and are
    // offered again together with the next piece.
    std::string pending;
    size_t pos = 0;
    while (pos < input.size()) {
      // Pieces of 1 to 7 bytes split sequences at arbitrary places, and the minimum keeps the last
      // one inside the input.
      const size_t piece = std::min<size_t>(rng() % 7 + 1, input.size() - pos);
      pending += input.substr(pos, piece);
      pos += piece;
      const size_t used = DecodeInput(state, reinterpret_cast<const uint8_t*>(pending.data()), pending.size(), false, out);
      ASSERT_LE(used, pending.size());
      // Only the used bytes may go. Dropping more would lose the start of a sequence, and keeping
      // more would decode the same key twice.
      pending.erase(0, used);
      // Without this bound, an endless sequence could make the buffer grow for as long as input
      // arrives.
      ASSERT_LE(pending.size(), MaxSequenceLength + 8) << "round " << round;
    }
    // With the timeout set nothing may be left waiting, so every remaining byte must be used, with
    // or without an event.
    const size_t used = DecodeInput(state, reinterpret_cast<const uint8_t*>(pending.data()), pending.size(), true, out);
    ASSERT_EQ(used, pending.size()) << "round " << round;
    for (const InputEvent& e : out) {
      // Other kinds use code for buttons, modifiers or flags, where 27 would not mean Esc.
      if (e.kind == InputEvent::Key) {
        ASSERT_NE(e.code, 27) << "round " << round;
      }
    }
  }
}

TEST(TermOutput, Cp437GlyphsAsUtf8) {
  struct {
    uint8_t ch;
    const char* utf8;
  } const glyphs[] = {
      {0x00, " "}, {0x01, "\u263A"}, {0x09, "\u25CB"}, {0x0A, "\u25D9"}, {0x0D, "\u266A"}, {0x1B, "\u2190"},
      {'A', "A"},  {0x7F, "\u2302"}, {0x82, "\u00E9"}, {0xB3, "\u2502"}, {0xC4, "\u2500"}, {0xDA, "\u250C"},
      {0xBF, "\u2510"}, {0xC0, "\u2514"}, {0xD9, "\u2518"}, {0xB2, "\u2593"}, {0xFF, "\u00A0"},
  };
  for (const auto& g : glyphs) {
    EXPECT_EQ(Cp437Utf8(g.ch), g.utf8) << int(g.ch);
    // The way back is checked only for codes that are not control characters. Below 0x20 and at
    // 0x7F the byte means a key, not its glyph, as the smiley check at the end shows.
    if (g.ch >= 0x20 && g.ch != 0x7F) {
      EXPECT_EQ(Cp437FromUnicode(Cp437CodePoint(g.ch)), g.ch) << int(g.ch);
    }
  }
  for (int ch = 0; ch < 256; ++ch) {
    // All 256 codes are tried, because a raw control byte in the output would move the cursor or
    // start an escape sequence instead of drawing a cell.
    for (char byte : Cp437Utf8(static_cast<uint8_t>(ch))) {
      // Where char is signed, UTF-8 bytes from 0x80 up are negative and would count as below 0x20
      // without the cast.
      EXPECT_FALSE(static_cast<unsigned char>(byte) < 0x20 || byte == 0x7F) << "raw control byte for " << ch;
    }
  }
  EXPECT_EQ(Cp437FromUnicode(0x263A), -1); // typing a smiley is not Ctrl-A
}

// The low four bits of an attribute are the foreground, the next three the background and the top
// bit blinking. 0x9C is bright red (12, sent as 91) on blue (1, sent as 44) with blink (5). The
// numbers need reordering, since bit 0 is blue in the attribute but red in the ANSI colours.
TEST(TermOutput, AttributesAsSgr) {
  struct {
    uint8_t attr;
    const char* ansi;
    const char* truecolour;
    const char* mono;
  } const attrs[] = {
      {0x07, "\x1b[0;37;40m", "\x1b[0;38;2;170;170;170;48;2;0;0;0m", "\x1b[0m"},
      {0x1F, "\x1b[0;97;44m", "\x1b[0;38;2;255;255;255;48;2;0;0;170m", "\x1b[0;7;1m"},
      {0x5B, "\x1b[0;96;45m", "\x1b[0;38;2;85;255;255;48;2;170;0;170m", "\x1b[0;7;1m"},
      {0x1C, "\x1b[0;91;44m", "\x1b[0;38;2;255;85;85;48;2;0;0;170m", "\x1b[0;7;1m"},
      {0x9C, "\x1b[0;5;91;44m", "\x1b[0;5;38;2;255;85;85;48;2;0;0;170m", "\x1b[0;7;1;5m"},
      {0x75, "\x1b[0;35;47m", "\x1b[0;38;2;170;0;170;48;2;170;170;170m", "\x1b[0;7m"},
      {0x5F, "\x1b[0;97;45m", "\x1b[0;38;2;255;255;255;48;2;170;0;170m", "\x1b[0;7;1m"},
      {0x06, "\x1b[0;33;40m", "\x1b[0;38;2;170;85;0;48;2;0;0;0m", "\x1b[0m"},
      {0x70, "\x1b[0;30;47m", "\x1b[0;38;2;0;0;0;48;2;170;170;170m", "\x1b[0;7m"},
      {0x0F, "\x1b[0;97;40m", "\x1b[0;38;2;255;255;255;48;2;0;0;0m", "\x1b[0;1m"},
  };
  for (const auto& a : attrs) {
    EXPECT_EQ(AttrSgr(a.attr, ColourMode::Ansi16), a.ansi) << int(a.attr);
    // Each colour is sent as explicit red, green and blue, so it does not depend on the terminal's
    // palette. Foreground 6 becomes 170;85;0, a brown with half the green.
    EXPECT_EQ(AttrSgr(a.attr, ColourMode::TrueColour), a.truecolour) << int(a.attr);
    // Without colour, any background but black turns into reverse video, a bright foreground into
    // bold, and blink stays. 0x06 and 0x07 therefore look the same.
    EXPECT_EQ(AttrSgr(a.attr, ColourMode::Mono), a.mono) << int(a.attr);
  }
}

// The same grid and view go through every step. BuildFrame records in the view what the terminal
// now shows, so each expected string depends on the frames built before it.
TEST(TermOutput, FrameSendsOnlyChangedCellsAndCursor) {
  CellGrid grid;
  TermView view;
  std::string first;
  BuildFrame(grid, view, ColourMode::Ansi16, first);
  EXPECT_NE(first.find("\x1b[2J"), std::string::npos); // an unknown screen is drawn whole

  std::string none;
  BuildFrame(grid, view, ColourMode::Ansi16, none);
  // Nothing changed since the last frame, so not even a cursor sequence may be sent.
  EXPECT_EQ(none, "");

  const Cell cell{0xDA, 0x1F};
  // Rows and columns count from 1, and the last argument is the number of cells.
  grid.Write(3, 10, &cell, 1);
  std::string one;
  BuildFrame(grid, view, ColourMode::Ansi16, one);
  EXPECT_NE(one.find("\x1b[97;44m\u250C"), std::string::npos) << one; // the pen of the last frame is known
  EXPECT_EQ(one.find("\x1b[2J"), std::string::npos);
  EXPECT_EQ(one.find("\x1b[?2026"), std::string::npos) << one; // one write: drawn whole without mode 2026

  grid.cursorRow = 5;
  grid.cursorCol = 7;
  // The cursor's shape follows from its first and last scan line: 1 to 10 gives the steady block,
  // "2 q", and 6 to 7 below gives the steady underline, "4 q".
  grid.cursorFirst = 1;
  grid.cursorLast = 10;
  std::string cursor;
  BuildFrame(grid, view, ColourMode::Ansi16, cursor);
  EXPECT_EQ(cursor, "\x1b[5;7H\x1b[2 q"); // already shown: moved and reshaped only
  grid.cursorFirst = 6;
  grid.cursorLast = 7;
  std::string underline;
  BuildFrame(grid, view, ColourMode::Ansi16, underline);
  EXPECT_NE(underline.find("\x1b[4 q"), std::string::npos);

  // A frame longer than one write is one synchronised update, drawn with the cursor hidden.
  Cell row[ScreenCols];
  for (int r = 1; r <= ScreenRows; ++r) {
    // The attribute r + c changes with every column, so each cell needs a new colour sequence.
    // This makes the frame long enough to pass the limit for one write.
    for (int c = 0; c < ScreenCols; ++c) row[c] = Cell{static_cast<uint8_t>('a' + (r * c) % 26), static_cast<uint8_t>(r + c)};
    grid.Write(r, 1, row, ScreenCols);
  }
  std::string whole;
  BuildFrame(grid, view, ColourMode::Ansi16, whole);
  // The checks below hold only for a frame above this size, so the test stops here if the frame is
  // too short.
  ASSERT_GT(whole.size(), OnePieceBytes);
  // The update has to open before the cursor is hidden, at the very start of the frame. The end
  // mirrors this: the cursor is shown again first, then the update is closed, so the terminal
  // presents everything at once.
  EXPECT_EQ(whole.find("\x1b[?2026h\x1b[?25l"), 0u);
  EXPECT_TRUE(whole.ends_with("\x1b[?25h\x1b[?2026l"));
}

} // namespace
} // namespace dv::plat
