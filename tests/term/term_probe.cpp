// A small program on the terminal console for the real-terminal tests: it
// draws known cells, then polls like the main loop and logs every key with
// its shift state, every shift-state change, every mouse change and the wheel.
//   q: exit with status 7    a: abort    s: suspend for a second and resume
//   w: log how many polls have blocked for input so far (and with a resize)
//   b: beep as a difference does and log how long the call took
//   l: log a line of one letter, another each time (the log scrolls by whole rows)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <thread>

#include "platform/terminal_console.h"

namespace {

using dv::plat::Cell;
using dv::plat::TerminalConsole;

constexpr int LogTop = 12;
constexpr int LogRows = 12;

void Put(TerminalConsole& con, int row, int col, const std::string& text, uint8_t attr = 0x07) {
  for (size_t i = 0; i < text.size(); ++i) {
    const Cell cell{static_cast<uint8_t>(text[i]), attr};
    con.WriteCells(row, col + static_cast<int>(i), &cell, 1);
  }
}

void DrawKnownCells(TerminalConsole& con) {
  Put(con, 1, 1, "\xDA\xC4\xC4\xBF");
  Put(con, 2, 1, "\xB3  \xB3");
  Put(con, 3, 1, "\xC0\xC4\xC4\xD9");
  Put(con, 4, 1, "\x01\x0D\x0A\x09\x7F");
  const uint8_t attrs[] = {0x5B, 0x1F, 0x1C, 0x9C, 0x75, 0x5F, 0x07, 0x70, 0x0F};
  for (int i = 0; i < 9; ++i) Put(con, 5, 1 + i, std::string(1, static_cast<char>('A' + i)), attrs[i]);
  Put(con, 7, 1, "class=" + std::to_string(con.DisplayClass()));
  Put(con, 10, 1, "READY");
}

class Log {
 public:
  explicit Log(TerminalConsole& con) : con_(con) {}
  void Add(const std::string& line) {
    ++count_;
    lines_.push_back(std::to_string(count_) + " " + line);
    if (lines_.size() > LogRows) lines_.pop_front();
    for (int i = 0; i < LogRows; ++i) {
      std::string text = i < static_cast<int>(lines_.size()) ? lines_[i] : "";
      text.resize(40, ' ');
      Put(con_, LogTop + i, 1, text);
    }
  }

 private:
  TerminalConsole& con_;
  std::deque<std::string> lines_;
  int count_ = 0;
};

} // namespace

int main() {
  TerminalConsole con;
  std::string error;
  if (!con.Start(error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 3;
  }
  con.MouseReset();
  DrawKnownCells(con);
  con.SetCursorPos(10, 7);
  con.SetCursorShape(6, 7);
  Log log(con);
  int lastShift = 0;
  int lastButtons = 0;
  int lastRows = con.Rows(), lastCols = con.Cols();
  int lettersLogged = 0;
  for (;;) {
    con.MouseShow();
    const int shift = con.ShiftState();
    const int key = con.ReadKey();
    // "idle": the shift state changed on a poll that read no key.
    if (shift != lastShift) log.Add("shift " + std::to_string(shift) + (key == 0 ? " idle" : ""));
    lastShift = shift;
    if (key != 0) log.Add("key " + std::to_string(key) + " " + std::to_string(shift));
    // A resize, as the program sees it after a poll, with the waits blocked so far.
    if (con.Rows() != lastRows || con.Cols() != lastCols) {
      lastRows = con.Rows();
      lastCols = con.Cols();
      log.Add("size " + std::to_string(lastCols) + "x" + std::to_string(lastRows) + " waits " +
              std::to_string(con.IdleWaits()));
    }
    const dv::plat::MouseState m = con.MouseGetState();
    if (m.buttons != lastButtons) {
      const auto info = m.buttons != 0 ? con.MousePressInfo(0) : con.MouseReleaseInfo(0);
      log.Add("mouse " + std::to_string(m.buttons) + " " + std::to_string(m.x) + " " + std::to_string(m.y) +
              " n" + std::to_string(info.count));
      lastButtons = m.buttons;
    }
    const dv::plat::WheelReport w = con.MouseWheel();
    if (w.notches != 0) {
      log.Add("wheel " + std::to_string(w.notches) + " " + std::to_string(w.x) + " " + std::to_string(w.y) +
              (w.shift ? " shift" : ""));
    }
    con.MouseHide();
    if (key == 'w') log.Add("waits " + std::to_string(con.IdleWaits()));
    if (key == 'b') {
      const auto t0 = std::chrono::steady_clock::now();
      con.Tone(2000, 3);
      const auto us = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0);
      log.Add("tone " + std::to_string(us.count()) + " us");
    }
    if (key == 'l') log.Add(std::string(36, static_cast<char>('A' + lettersLogged++ % 26)));
    if (key == 'q') break;
    if (key == 'a') std::abort();
    if (key == 's') {
      con.Suspend();
      std::this_thread::sleep_for(std::chrono::seconds(1));
      con.Resume();
    }
  }
  con.Stop();
  return 7;
}
