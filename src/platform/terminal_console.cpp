// The terminal console: taking and giving back the terminal, the screen grid
// and its frames, the size check, signals, timer and speaker. Input lives in
// term_input.cpp, glyphs and colours in term_output.cpp, OS calls in term_sys.cpp.
#include "platform/terminal_console.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "platform/term_sys.h"

namespace dv::plat {

namespace {

// Alternate screen, metaSendsEscape (its old value saved), mouse button
// events in SGR form, bracketed paste.
constexpr std::string_view EnterModes =
    "\x1b[?1049h\x1b[H\x1b[2J\x1b[?1036s\x1b[?1036h\x1b[?1000h\x1b[?1002h\x1b[?1006h\x1b[?2004h";
constexpr std::string_view KittyQuery = "\x1b[?u\x1b[c";
// Disambiguate, event types, alternate keys, every key as an escape code, text.
constexpr std::string_view KittyPush = "\x1b[>31u";
constexpr std::string_view KittyPop = "\x1b[<u";
// G0 (ASCII) back in use, in case a frame was cut short in the line-drawing
// set; the scroll region the frames leave set back to the whole screen.
constexpr std::string_view ResetPen = "\x0f\x1b[0m\x1b[r\x1b[?25h\x1b[0 q";
constexpr std::string_view ModesOff = "\x1b[?1006l\x1b[?1002l\x1b[?1000l\x1b[?2004l";
constexpr std::string_view LeaveScreen = "\x1b[?1036r\x1b[?1049l";

constexpr int64_t NsPerMs = 1'000'000;
constexpr int64_t FrameIntervalNs = 16 * NsPerMs; // about 60 frames a second while busy
constexpr int KittyAnswerWaitMs = 300;
constexpr int64_t BellLatencyNs = 100 * NsPerMs;   // a bell waits for the program to settle at most this long

TerminalConsole* liveConsole = nullptr;    // for the exit hook
bool exitHookInstalled = false;
std::unique_ptr<TerminalConsole> installed; // the one StartTerminalConsole made

constexpr int MonochromeClass = 1, ColourClass = 9;

void RestoreAtExit() {
  if (liveConsole != nullptr) liveConsole->Stop();
}

bool MonochromeTerminal(const std::string& term) {
  static constexpr std::string_view Mono[] = {"vt52", "vt100", "vt102", "vt220", "vt320", "vt420"};
  for (std::string_view m : Mono) {
    if (term == m || term.starts_with(std::string(m) + "-")) return true;
  }
  return term.ends_with("-m") || term.ends_with("-mono");
}

std::string EnvText(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr ? v : "";
}

// Exit order: pen, scroll region, cursor, mouse and paste off, kitty flags popped, main screen.
std::string RestoreSequence(bool kitty) {
  std::string s(ResetPen);
  s += ModesOff;
  if (kitty) s += KittyPop;
  s += LeaveScreen;
  return s;
}

} // namespace

std::string WrapAtBlanks(const std::string& text, int width) {
  const size_t w = static_cast<size_t>(std::max(width, 1));
  std::string out;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = std::min(at + w, text.size());
    if (end < text.size() && text[end] != ' ') {
      const size_t blank = text.rfind(' ', end);
      if (blank != std::string::npos && blank > at) end = blank;
    }
    if (!out.empty()) out += "\r\n";
    out.append(text, at, end - at);
    at = end;
    while (at < text.size() && text[at] == ' ') ++at;
  }
  return out;
}

int TerminalDisplayClass() {
  const bool mono = !EnvText("NO_COLOR").empty() || MonochromeTerminal(EnvText("TERM"));
  return mono ? MonochromeClass : ColourClass;
}

TerminalConsole::TerminalConsole() = default;

TerminalConsole::~TerminalConsole() { Stop(); }

bool TerminalConsole::Start(std::string& error) {
  if (started_) return true;
  if (!term::HaveTerminal()) {
    error = "DUOVIEW! needs a terminal on standard input and output.";
    return false;
  }
  const std::string termName = EnvText("TERM");
  if (termName.empty() || termName == "dumb") {
    error = std::string("DUOVIEW! needs a terminal that can show its screen; TERM is ") +
            (termName.empty() ? "not set." : "dumb.");
    return false;
  }
  const std::string colourTerm = EnvText("COLORTERM");
  displayClass_ = TerminalDisplayClass();
  const bool mono = displayClass_ == MonochromeClass;
  SetTerminalAbilities(view_, EnvText("TERM"), !EnvText("STY").empty(), term::LocaleIsUtf8(),
                       !EnvText("TMUX").empty());
  colourMode_ = mono ? ColourMode::Mono
                     : (colourTerm == "truecolor" || colourTerm == "24bit") ? ColourMode::TrueColour
                                                                            : ColourMode::Ansi16;
  startNs_ = term::MonotonicNs();
  lastActivity_ = ActivityCount();
  term::InstallSignalHandlers();
  if (!TakeTerminal(error)) {
    term::RemoveSignalHandlers();
    return false;
  }
  started_ = true;
  liveConsole = this;
  if (!exitHookInstalled) {
    std::atexit(RestoreAtExit);
    exitHookInstalled = true;
  }
  ProbeKitty();
  linuxShift_ = term::LinuxConsoleShiftState();
  return true;
}

void TerminalConsole::Stop() {
  if (!started_) return;
  ReleaseTerminal();
  term::RemoveSignalHandlers();
  started_ = false;
  if (liveConsole == this) liveConsole = nullptr;
}

bool TerminalConsole::TakeTerminal(std::string& error) {
  if (!term::EnterRawMode(error)) return false;
  std::string setup(EnterModes);
  if (kitty_) setup += KittyPush;
  term::WriteAll(setup);
  term::SetRestoreSequence(RestoreSequence(kitty_));
  active_ = true;
  view_.valid = false;
  view_.cursorStyle = -1;
  dirty_ = true;
  CheckSize();
  return true;
}

void TerminalConsole::ReleaseTerminal() {
  if (!active_) return;
  term::SetRestoreSequence("");
  term::WriteAll(RestoreSequence(kitty_));
  term::LeaveRawMode();
  active_ = false;
}

// The kitty keyboard protocol is used when the terminal answers its query
// before the device attributes that every terminal sends.
void TerminalConsole::ProbeKitty() {
  term::WriteAll(std::string(KittyQuery));
  kittyAnswered_ = daAnswered_ = false;
  const int64_t deadline = term::MonotonicNs() + KittyAnswerWaitMs * NsPerMs;
  while (!daAnswered_) {
    const int64_t left = deadline - term::MonotonicNs();
    if (left <= 0) break;
    HandleSignals(); // a signal noted ends every wait for input until it is acted on
    ReadAndDecode(static_cast<int>(left / NsPerMs) + 1);
  }
  if (kittyAnswered_ && active_) {
    kitty_ = true;
    view_.backColourErase = false; // none of the terminals with the protocol erase with the pen (kitty, foot, ...)
    term::WriteAll(std::string(KittyPush));
    term::SetRestoreSequence(RestoreSequence(true));
  }
}

void TerminalConsole::CheckSize() {
  int cols = 0, rows = 0;
  if (!term::WindowSize(cols, rows)) {
    cols = termCols_ > 0 ? termCols_ : ScreenCols;
    rows = termRows_ > 0 ? termRows_ : ScreenRows;
  }
  const bool wasSmall = tooSmall_;
  const bool changed = cols != termCols_ || rows != termRows_;
  termCols_ = cols;
  termRows_ = rows;
  tooSmall_ = cols < MinCols || rows < MinRows;
  if (!tooSmall_) {
    grid_.Resize(rows, cols); // a terminal larger than MaxRows x MaxCols shows the screen in its top-left part
    mouse_.SetScreen(grid_.Rows(), grid_.Cols());
  }
  if (tooSmall_ && !wasSmall) {
    // What was typed for the screen that is gone is not acted on unseen.
    keys_.clear();
    mouse_.Reset();
  }
  if (tooSmall_ && (changed || !wasSmall)) {
    term::WriteAll(std::string(RegionOff) + "\x1b[0m\x1b[?25l\x1b[H\x1b[2J" +
                   WrapAtBlanks("DUOVIEW! needs a terminal of at least " + std::to_string(MinCols) + " x " +
                                    std::to_string(MinRows) + "; this one is " + std::to_string(cols) +
                                    "x" + std::to_string(rows) + ". Please enlarge it.",
                                cols));
  }
  if (tooSmall_ || changed || wasSmall) Invalidate();
}

// A frame goes when the program waits (force), or while it keeps drawing
// once the first change has waited a frame interval: the rows that one key
// changes go in one frame.
void TerminalConsole::Flush(bool force) {
  if (!active_) return;
  const int64_t now = term::MonotonicNs();
  const bool bellDue = bellPending_ && (force || now - bellSinceNs_ >= BellLatencyNs);
  std::string frame;
  if (!tooSmall_ && (dirty_ || !view_.valid)) {
    if (dirtySinceNs_ < 0) dirtySinceNs_ = now;
    if (force || now - dirtySinceNs_ >= FrameIntervalNs) {
      dirtySinceNs_ = -1;
      BuildFrame(grid_, view_, colourMode_, frame);
      dirty_ = false;
    }
  }
  if (bellDue) {
    frame += '\a';
    bellPending_ = false;
  }
  if (!frame.empty()) term::WriteAll(frame);
}

// Acts on the signals noted by the handlers. Interrupt and quit are left to
// the shell while the terminal is given away.
bool TerminalConsole::HandleSignals() {
  if (const int ending = term::TakeEndingSignal(active_); ending != 0) {
    Stop();
    std::exit(128 + ending);
  }
  int bits = term::TakeSignals();
  if (suspendKey_) bits |= term::SigTstp;
  suspendKey_ = false;
  if (bits == 0 || !active_) return false;
  std::string error;
  if (bits & term::SigTstp) {
    ReleaseTerminal();
    term::StopProcess();
    TakeTerminal(error);
  } else if (bits & term::SigCont) {
    // Stopped by someone else: whoever ran meanwhile may have changed the modes.
    ReleaseTerminal();
    TakeTerminal(error);
  }
  if (bits & term::SigWinch) CheckSize();
  return true;
}

// --- screen ---

void TerminalConsole::Invalidate() {
  view_.valid = false;
  view_.cursorStyle = -1;
  dirty_ = true;
}

// --- timer and speaker ---

// A program that reads the clock waits for a moment: the idle wait then
// ends at the next tick (see Poll).
int64_t TerminalConsole::Ticks() {
  const int64_t now = term::MonotonicNs();
  clockAskedNs_ = now;
  tickRead_ = (now - startNs_) / NsPerTick;
  return tickRead_;
}

void TerminalConsole::Pause(int ticks) {
  HandleSignals();
  Flush(true);
  const int64_t end = term::MonotonicNs() + std::max(ticks, 0) * NsPerTick;
  for (int64_t now = term::MonotonicNs(); now < end; now = term::MonotonicNs()) {
    term::SleepNs(end - now);
    HandleSignals();
    Flush(true);
  }
}

// The bell never holds the program up: it rings with the next frame that
// goes out once the program waits (so that what the program drew with the
// beep, a difference's status rows, is on the screen by then), or after
// BellLatencyNs at the latest.
void TerminalConsole::Tone(int /*frequency*/, int ticks) {
  if (ticks <= 0 || bellPending_) return;
  bellPending_ = true;
  bellSinceNs_ = term::MonotonicNs();
}

// --- leaving the screen for a while ---

void TerminalConsole::Suspend() {
  HandleSignals();
  Flush(true);
  ReleaseTerminal();
}

void TerminalConsole::Resume() {
  if (!started_ || active_) return;
  HandleSignals(); // while given away: only the requests to end count
  std::string error;
  TakeTerminal(error);
  Invalidate();
  Flush(true);
}

bool StartTerminalConsole(std::string& error) {
  auto console = std::make_unique<TerminalConsole>();
  const Console& before = Con();
  std::vector<Cell> row(static_cast<size_t>(before.Cols()));
  for (int r = 1; r <= before.Rows(); ++r) {
    before.ReadRow(r, row.data());
    for (int c = 1; c <= before.Cols(); ++c) console->WriteCells(r, c, &row[static_cast<size_t>(c - 1)], 1);
  }
  console->SetCursorPos(before.CursorRow(), before.CursorCol());
  console->SetCursorVisible(before.CursorVisible());
  if (!console->Start(error)) return false;
  installed = std::move(console);
  SetConsole(installed.get());
  return true;
}

} // namespace dv::plat
