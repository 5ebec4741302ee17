// A console that records the screen each time the program takes a key or a
// mouse press, so a test sees every page of a modal window as the user did.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/term_output.h"
#include "support/forwarding_console.h"

namespace dv::test {

// Code page 437 bytes as the UTF-8 glyphs a terminal shows for them.
inline std::string Glyphs(std::string_view bytes) {
  std::string s;
  for (unsigned char ch : bytes) s += plat::Cp437Utf8(ch);
  return s;
}

struct Page {
  std::array<std::string, plat::ScreenRows + 1> text;  // [1..25]: the row as UTF-8 glyphs
  std::array<std::string, plat::ScreenRows + 1> bytes; // [1..25]: the 80 character bytes
  std::array<std::string, plat::ScreenRows + 1> attrs; // [1..25]: the 80 attribute bytes
};

class PageRecorder final : public ForwardingConsole {
 public:
  explicit PageRecorder(plat::HeadlessConsole& inner) : ForwardingConsole(inner) {}

  int ReadKey() override {
    const Page now = Take();
    const int k = in_.ReadKey();
    if (k != 0) pages.push_back(now);
    return k;
  }
  bool TakeEsc() override {
    const Page now = Take();
    const bool taken = in_.TakeEsc();
    if (taken) pages.push_back(now);
    return taken;
  }
  plat::MouseState MouseGetState() override {
    const Page now = Take();
    const plat::MouseState m = in_.MouseGetState();
    if (m.buttons != 0 && lastButtons_ == 0) pages.push_back(now);
    lastButtons_ = m.buttons;
    return m;
  }

  // The screen that was up when each key or press was taken.
  std::vector<Page> pages;

  static std::string Utf8Row(const plat::HeadlessConsole& con, int row) {
    return Glyphs(con.Text(row, 1, plat::ScreenCols));
  }

 private:
  Page Take() const {
    Page p;
    for (int r = 1; r <= plat::ScreenRows; ++r) {
      p.bytes[r] = in_.RowText(r);
      p.text[r] = Glyphs(p.bytes[r]);
      for (int c = 1; c <= plat::ScreenCols; ++c) p.attrs[r] += static_cast<char>(in_.AttrAt(r, c));
    }
    return p;
  }
  int lastButtons_ = 0;
};

} // namespace dv::test
