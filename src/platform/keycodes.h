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
// Ctrl with a letter: Ctrl-A is 1 ... Ctrl-Z is 26.
constexpr int Ctrl(char letter) { return letter - 'A' + 1; }
constexpr int ShiftTab = -15;
constexpr int AltF = -33, AltO = -24;
constexpr int DoubleClick = -13;   // a mouse double click (file dialog)
constexpr int MouseHandled = -499; // a mouse action already carried out
} // namespace key

} // namespace dv
