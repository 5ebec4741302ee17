// The key codes the console delivers and the program acts on: characters
// 1-255 as themselves, extended keys as their negated BIOS scan codes.
#pragma once

namespace dv {

namespace key {
constexpr int Enter = 13, Esc = 27, Tab = 9, Backspace = 8, Space = 32;
constexpr int F1 = -59, F2 = -60, F3 = -61, F4 = -62, F5 = -63, F6 = -64, F7 = -65,
              F8 = -66, F9 = -67, F10 = -68;
constexpr int Up = -72, Down = -80, Left = -75, Right = -77, PgUp = -73, PgDn = -81,
              Home = -71, End = -79, Ins = -82, Del = -83;
constexpr int CtrlHome = -119, CtrlEnd = -117, CtrlLeft = -115, CtrlRight = -116,
              CtrlPgUp = -132, CtrlPgDn = -118;
constexpr int CtrlUp = -141, CtrlDown = -145, CtrlIns = -146, CtrlDel = -147;
constexpr int F11 = -133, F12 = -134, ShiftF11 = -135, ShiftF12 = -136, CtrlF11 = -137,
              CtrlF12 = -138, AltF11 = -139, AltF12 = -140;
// F1 to F10 (n 1 to 10) with Shift, Ctrl or Alt.
constexpr int ShiftFn(int n) { return -83 - n; }
constexpr int CtrlFn(int n) { return -93 - n; }
constexpr int AltFn(int n) { return -103 - n; }
constexpr int AltEnter = -28, AltBackspace = -14, CtrlAt = -3;
constexpr int AltMinus = -130, AltEquals = -131;
// Alt with a digit: Alt-1 -120 ... Alt-9 -128, Alt-0 -129.
constexpr int AltDigit(char digit) { return digit == '0' ? -129 : -(120 + digit - '1'); }
// Ctrl with a letter: Ctrl-A is 1 ... Ctrl-Z is 26.
constexpr int Ctrl(char letter) { return letter - 'A' + 1; }
constexpr int ShiftTab = -15;
constexpr int AltF = -33, AltO = -24;
constexpr int DoubleClick = -13;   // a mouse double click (file dialog)
constexpr int MouseHandled = -499; // a mouse action already carried out
} // namespace key

} // namespace dv
