// Every menu, box and window of the running program at 80 x 24 and 120 x 40
// against 80 x 25: each page shows all the texts and hints it shows at
// 80 x 25 (menus under their titles; boxes centred, whole on 24 rows, a
// page of all 25 rows leaving out one row that holds no text or one its
// other page shows), a click on a hint does what its key does, a model
// terminal fed the frames shows the same, and closing the overlay gives
// back every cell under it.
#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/startup.h"
#include "base/state.h"
#include "platform/faults.h"
#include "platform/glyphs.h"
#include "platform/headless_console.h"
#include "platform/keycodes.h"
#include "platform/term_output.h"
#include "platform/vt_model.h"
#include "screen/screen.h"
#include "support/fixture.h"
#include "support/forwarding_console.h"
#include "text/offsets.h"

namespace dv {
namespace {

struct Size {
  int rows, cols;
};

std::string SizeName(Size s) { return std::to_string(s.cols) + " x " + std::to_string(s.rows); }

// Every cell of the screen at one moment.
struct Page {
  int rows = 0, cols = 0;
  std::vector<plat::Cell> cells;
  bool overlay = false; // a menu, box or window holds saved rows
  std::vector<std::pair<int, int>> held; // the rows each holds (first, last)
  bool onPlane = false; // the last one is drawn on the centred plane
  const plat::Cell& At(int row, int col) const { return cells[static_cast<size_t>((row - 1) * cols + col - 1)]; }
  std::string Row(int row) const {
    std::string s;
    for (int c = 1; c <= cols; ++c) s += static_cast<char>(At(row, c).ch);
    return s;
  }
  bool operator==(const Page& o) const { return rows == o.rows && cols == o.cols && cells == o.cells; }
};

Page Take(const plat::HeadlessConsole& con) {
  Page p{con.Rows(), con.Cols(), {}};
  for (int r = 1; r <= p.rows; ++r) {
    for (int c = 1; c <= p.cols; ++c) p.cells.push_back(con.ReadCell(r, c));
  }
  return p;
}

// The screen each time the program takes a key or a button press; each
// page is also sent as a frame to a model terminal, which must then show it.
class Recorder final : public test::ForwardingConsole {
 public:
  explicit Recorder(plat::HeadlessConsole& inner)
      : ForwardingConsole(inner), vt_(true, false, inner.Rows(), inner.Cols(), plat::OnePieceBytes) {
    plat::SetTerminalAbilities(view_, "xterm", false, true);
  }
  int ReadKey() override {
    const int k = in_.ReadKey();
    if (k != 0) Note();
    return k;
  }
  bool TakeEsc() override {
    const bool taken = in_.TakeEsc();
    if (taken) Note();
    return taken;
  }
  plat::MouseState MouseGetState() override {
    const plat::MouseState m = in_.MouseGetState();
    if (m.buttons != 0 && lastButtons_ == 0) Note();
    lastButtons_ = m.buttons;
    return m;
  }
  std::vector<Page> pages;
  std::function<void()> arm; // done when the first key is taken
  std::string vtFault; // the first cell the model terminal showed otherwise
  bool model = true; // the pages are sent to the model terminal

 private:
  void Note() {
    if (arm) {
      arm();
      arm = nullptr;
    }
    pages.push_back(Take(in_));
    pages.back().onPlane = g.screen.PlaneOn;
    for (const SavedRows& area : g.screen.SaveArea) {
      if (area.last < area.first) continue;
      pages.back().overlay = true;
      pages.back().held.push_back({area.first, area.last});
    }
    // A page as the one before needs no frame (the terminal shows it already).
    if (!model || (pages.size() > 1 && pages.back() == pages[pages.size() - 2])) return;
    std::string out;
    plat::BuildFrame(in_.Grid(), view_, plat::ColourMode::Ansi16, out);
    vt_.Feed(out);
    if (!vtFault.empty()) return;
    if (!vt_.Errors().empty()) vtFault = vt_.Errors().front();
    const Page& p = pages.back();
    for (int r = 1; r <= p.rows && vtFault.empty(); ++r) {
      for (int c = 1; c <= p.cols && vtFault.empty(); ++c) {
        if (!test::LooksSame(vt_.At(r - 1, c - 1), Shown(p.At(r, c)))) {
          vtFault = "page " + std::to_string(pages.size()) + " row " + std::to_string(r) + " col " + std::to_string(c) +
                    " shows U+" + std::to_string(vt_.At(r - 1, c - 1).cp);
        }
      }
    }
  }
  // A cell of the program's text (one cell wide) as the terminal shows it in the 16 ANSI colours.
  static test::VtCell Shown(const plat::Cell& cell) {
    static constexpr int AnsiOrder[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    test::VtCell v;
    v.cp = cell.cp != 0 ? cell.cp : plat::Cp437CodePoint(cell.ch);
    const int fg = cell.attr & 15, bg = (cell.attr >> 4) & 7;
    v.pen.fg = AnsiOrder[fg & 7] + (fg & 8);
    v.pen.bg = AnsiOrder[bg];
    v.pen.blink = (cell.attr & 0x80) != 0;
    return v;
  }
  test::VtModel vt_;
  plat::TermView view_;
  int lastButtons_ = 0;
};

// One input of a script: a key, or (in the click run) a click on the text
// of the hint that stands for the key.
struct Input {
  int key = 0;
  std::string hint;
  int shift = 0;
};
Input K(int key) { return {key, {}}; }
Input H(std::string hint, int key) { return {key, std::move(hint)}; }
Input Alt(int key) { return {key, {}, plat::ShiftAlt}; }
std::vector<Input> Typed(const std::string& text) {
  std::vector<Input> in;
  for (char ch : text) in.push_back(K(static_cast<unsigned char>(ch)));
  return in;
}

// Lines of words longer than the widest pane; line 3 differs.
std::string Words(char mark) {
  std::string text;
  for (int i = 0; i < 300; ++i) {
    std::string line = (i == 3 ? std::string(1, mark) : "w") + "ord" + std::to_string(i);
    while (line.size() < 420) line += " some words of line " + std::to_string(i);
    text += line + "\n";
  }
  return text;
}

struct Files {
  std::string top = Words('X'), bottom = Words('Y');
};

struct Case {
  const char* name;
  std::function<std::vector<Input>(const std::string& dir)> script; // dir: a directory to write to
  bool restores = true; // the screen after the script is the screen before it
  bool statusRows = false; // the overlay is the status rows, where they are
  Files files{};
  std::function<void()> arm{}; // done when the first key is taken
  std::function<void(const std::string& dir, const std::string& where)> check{}; // after each run
  // The cursors end where they end at 80 x 25. Not so where the script ends
  // in the middle of a move whose reads keep failing: how far it had gone
  // depends on the chunks it reads, which grow with the screen.
  bool sameOffsets = true;
};

std::vector<Input> Join(std::vector<std::vector<Input>> parts) {
  std::vector<Input> all;
  for (auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// The file dialog's name typed in its text area and chosen.
std::vector<Input> ChooseInDialog(const std::string& path) {
  std::vector<Input> in{K(key::Tab), K(key::Tab), K(key::Home)};
  for (int i = 0; i < 120; ++i) in.push_back(K(key::Del));
  return Join({in, Typed(path), {K(key::Enter)}});
}

// Where the 80 x 25 page's cells show on a screen: moved by (dr, dc), the
// row fold (0: none) left out.
struct Placement {
  int dr = 0, dc = 0, fold = 0;
  bool Map(int& row, int& col, Size s) const {
    if (row == fold) return false;
    if (fold != 0 && row > fold) --row;
    row += dr;
    col += dc;
    return row >= 1 && row <= s.rows && col >= 1 && col <= s.cols;
  }
};

// The first cell where two pages differ, for a failure's message.
std::string FirstDifference(const Page& a, const Page& b) {
  if (a.rows != b.rows || a.cols != b.cols) return "another size";
  for (int r = 1; r <= a.rows; ++r) {
    for (int c = 1; c <= a.cols; ++c) {
      if (!(a.At(r, c) == b.At(r, c))) {
        return "row " + std::to_string(r) + " col " + std::to_string(c) + " (attr " + std::to_string(a.At(r, c).attr) +
               " / " + std::to_string(b.At(r, c).attr) + "):\n" + a.Row(r) + "\n" + b.Row(r);
      }
    }
  }
  return "none";
}

std::string Shown(const Page& p) {
  std::string s;
  for (int r = 1; r <= p.rows; ++r) s += p.Row(r) + "\n";
  return s;
}

bool IsText(uint8_t ch) { return std::isalnum(ch) || ch == '<' || ch == '>'; }

// Whether the overlays up on a page of the design run drew cell (r, c):
// in the rows they hold, the cell differs from the screen without them.
bool Drawn(const Page& design, const Page& before, int r, int c) {
  bool held = design.held.empty();
  for (const auto& [first, last] : design.held) held = held || (r >= first && r <= last);
  return held && !(design.At(r, c) == before.At(r, c));
}

// Where an overlay may show on a screen of size s: as at 80 x 25 (a menu
// under its title), or, drawn on the plane, centred, on a screen of 24 rows
// whole or with one row left out; the status rows where the split view
// puts them.
std::vector<Placement> Places(Size s, bool onPlane, bool statusRows) {
  // The status rows: where the split view puts them.
  if (statusRows) return {{1 + (s.rows - 2) / 2 + 1 - 13, 0, 0}};
  if (!onPlane) return {{}};
  std::vector<Placement> all{{s.rows > 25 ? (s.rows - 25) / 2 : 0, (s.cols - 80) / 2, 0}};
  for (int fold = 1; fold <= 25 && s.rows < 25; ++fold) all.push_back({0, 0, fold});
  return all;
}

// Whether page (of a run at size s) shows every cell the overlay drew on
// the design page, placed at; only a page of all 25 rows may leave a row
// out, one with text only where another page of the run shows it. Why not
// in why.
bool Shows(const Page& design, const Page& before, const Page& after, const Page& page, const std::vector<Page>& pages,
           Size s, const Placement& at, std::string& why) {
  bool full = false; // an overlay of all 25 rows is up
  for (const auto& [first, last] : design.held) full = full || (first <= 1 && last >= 25);
  for (int r = 1; r <= 25; ++r) {
    for (int c = 1; c <= 80; ++c) {
      if (!Drawn(design, before, r, c) || !Drawn(design, after, r, c)) continue;
      // The menu bar's row changes where it is, under a box that follows a menu.
      if (r == 1 && page.At(1, c) == design.At(1, c)) continue;
      int row = r, col = c;
      if (!at.Map(row, col, s)) {
        // Only a page of all 25 rows leaves one out; a smaller box moves up whole.
        if (!full) {
          why = "row " + std::to_string(r) + " col " + std::to_string(c) + " of a box not shown: " + design.Row(r);
          return false;
        }
        if (!IsText(design.At(r, c).ch)) continue;
        // A row with text may go where another page of the overlay shows it.
        const std::string text = design.Row(r);
        bool elsewhere = false;
        for (const Page& other : pages) {
          if (&other == &page) continue;
          for (int k = 1; k <= other.rows && !elsewhere; ++k) elsewhere = other.Row(k).find(text) != std::string::npos;
        }
        if (elsewhere) continue;
        why = "row " + std::to_string(r) + " col " + std::to_string(c) + " not shown: " + text;
        return false;
      }
      if (!(page.At(row, col) == design.At(r, c))) {
        why = "row " + std::to_string(r) + " col " + std::to_string(c) + " shows '" +
              std::string(1, static_cast<char>(page.At(row, col).ch)) + "' at " + std::to_string(row) + "," +
              std::to_string(col) + ": " + design.Row(r);
        return false;
      }
    }
  }
  return true;
}

struct Outcome {
  std::vector<Page> pages;
  Page end;
  int64_t offsets[2] = {0, 0};
  int active = 0;
};

class OverlaySizeTest : public ::testing::Test {
 protected:
  void TearDown() override {
    plat::ClearFaults();
    plat::SetConsole(nullptr);
  }

  // Runs the program on the case's files with its script: each input a key,
  // or, where clicks gives a cell for it, a click there.
  Outcome Run(const Case& c, Size s, const std::vector<Input>& script, const std::vector<std::pair<int, int>>* clicks) {
    plat::ClearFaults();
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) std::filesystem::remove_all(e.path());
    plat::HeadlessConsole con(s.rows, s.cols);
    g = State{};
    Recorder rec(con);
    plat::SetConsole(&rec);
    LoadColourScheme(false);
    rec.arm = c.arm;
    rec.model = clicks == nullptr; // a run with clicks is held against the run with keys
    const std::string top = dir.Write("top.txt", c.files.top), bottom = dir.Write("bottom.txt", c.files.bottom);
    for (size_t i = 0; i < script.size(); ++i) {
      con.WhenIdle();
      const auto [row, col] = clicks != nullptr ? (*clicks)[i] : std::pair{0, 0};
      if (row != 0) {
        con.Press(row, col).WaitTicks(10).Release(row, col); // held for a few polls, as a hand does
      } else {
        const int k = script[i].key;
        const bool ctrl = k >= 1 && k <= 26 && k != key::Tab && k != key::Enter && k != key::Backspace;
        con.Key(k, script[i].shift != 0 ? script[i].shift : ctrl ? plat::ShiftCtrl : 0);
      }
    }
    try {
      RunProgram({top, bottom});
    } catch (const plat::ScriptExhausted&) {
    }
    plat::ClearFaults();
    if (c.check) {
      c.check(dir.path().string(), std::string(c.name) + " at " + SizeName(s) + (clicks ? " with clicks" : ""));
    }
    Outcome o;
    o.pages = rec.pages;
    o.end = Take(con);
    o.offsets[0] = CursorOffset(0);
    o.offsets[1] = CursorOffset(1);
    o.active = g.core.ActiveFile;
    EXPECT_EQ(rec.vtFault, "") << c.name << " at " << SizeName(s) << ": the model terminal";
    plat::SetConsole(nullptr);
    return o;
  }

  void Check(const Case& c);

  test::TempDir dir;
};

void OverlaySizeTest::Check(const Case& c) {
  // A key that does nothing first: the screen before the overlay, before any Alt held shows.
  const std::vector<Input> script = Join({{K('z')}, c.script(dir.path().string())});
  const Outcome design = Run(c, {25, 80}, script, nullptr);
  ASSERT_EQ(design.pages.size(), script.size()) << c.name << ": each input is taken once at 80 x 25";
  for (const Size s : {Size{25, 80}, Size{24, 80}, Size{40, 120}}) {
    const std::string where = std::string(c.name) + " at " + SizeName(s);
    const Outcome keyed = s.rows == 25 && s.cols == 80 ? design : Run(c, s, script, nullptr);
    ASSERT_EQ(keyed.pages.size(), script.size()) << where;
    if (c.restores) {
      EXPECT_TRUE(keyed.end == keyed.pages[0])
          << where << ": the screen is not as before at " << FirstDifference(keyed.pages[0], keyed.end);
    }
    if (c.sameOffsets || s.cols == 80) {
      EXPECT_EQ(keyed.offsets[0], design.offsets[0]) << where;
      EXPECT_EQ(keyed.offsets[1], design.offsets[1]) << where;
    }
    EXPECT_EQ(keyed.active, design.active) << where;
    // Each page shows the overlay's cells of 80 x 25; each hint is clicked where it shows.
    std::vector<std::pair<int, int>> clicks(script.size());
    bool anyHint = false;
    size_t under = 0; // the last page without an overlay: the screen under the next one
    for (size_t p = 1; p < script.size(); ++p) {
      if (!design.pages[p].overlay) {
        under = p;
        if (script[p].hint.empty()) continue;
      }
      const Page& before = design.pages[under];
      size_t next = p + 1; // the first page after it without an overlay: the screen it leaves
      while (next < design.pages.size() && design.pages[next].overlay) ++next;
      const Page& after = next < design.pages.size() ? design.pages[next] : design.end;
      std::string why;
      const Placement* found = nullptr;
      const std::vector<Placement> places = Places(s, design.pages[p].onPlane, c.statusRows);
      for (const Placement& at : places) {
        if (Shows(design.pages[p], before, after, keyed.pages[p], keyed.pages, s, at, why)) {
          found = &at;
          break;
        }
      }
      if (found == nullptr) {
        std::string first;
        Shows(design.pages[p], before, after, keyed.pages[p], keyed.pages, s, places.back(), first);
        ADD_FAILURE() << where << ", page " << p + 1 << ": " << first;
        continue;
      }
      if (script[p].hint.empty()) continue;
      anyHint = true;
      int hr = 0, hc = 0;
      for (int r = 1; r <= 25 && hr == 0; ++r) {
        const std::string row = design.pages[p].Row(r);
        for (size_t at = row.find(script[p].hint); at != std::string::npos && hr == 0;
             at = row.find(script[p].hint, at + 1)) {
          const int col = static_cast<int>(at) + 1;
          if (Drawn(design.pages[p], before, r, col) || r == 1) {
            hr = r;
            hc = col + static_cast<int>(script[p].hint.size()) / 2;
          }
        }
      }
      ASSERT_NE(hr, 0) << where << ": no hint " << script[p].hint << " on page " << p + 1 << "\n"
                       << Shown(design.pages[p]);
      int row = hr, col = hc;
      ASSERT_TRUE(found->Map(row, col, s)) << where << ": the hint " << script[p].hint << " is not shown";
      clicks[p] = {row, col};
    }
    if (!anyHint) continue;
    const Outcome clicked = Run(c, s, script, &clicks);
    ASSERT_EQ(clicked.pages.size(), keyed.pages.size()) << where << " with clicks";
    for (size_t p = 0; p < keyed.pages.size(); ++p) {
      if (clicked.pages[p] == keyed.pages[p]) continue;
      ADD_FAILURE() << where << ": page " << p + 1 << " after clicks differs at "
                    << FirstDifference(keyed.pages[p], clicked.pages[p]);
      break;
    }
    EXPECT_TRUE(clicked.end == keyed.end)
        << where << ": the screen at the end after clicks differs at " << FirstDifference(keyed.end, clicked.end);
    EXPECT_EQ(clicked.offsets[0], keyed.offsets[0]) << where << " with clicks";
    EXPECT_EQ(clicked.offsets[1], keyed.offsets[1]) << where << " with clicks";
  }
}

const Case Menus[] = {
    {"the File menu",
     [](const std::string&) {
       return std::vector{Alt(key::AltF), K(key::Esc)};
     }},
    {"the File menu's Open file clicked",
     [](const std::string&) {
       return std::vector{Alt(key::AltF), H(" Open file", 'O'), K(key::Esc)};
     }},
    {"the Options menu's Find clicked",
     [](const std::string&) {
       return std::vector{Alt(key::AltO), H(" Find ", 'F'), K(key::Esc)};
     }},
    {"the Goto menu's Gotobyte clicked",
     [](const std::string&) {
       return std::vector{Alt(key::AltO), H(" Goto ", 'G'), H(" Gotobyte", 'G'), K(key::Esc)};
     }},
    {"the Print menu",
     [](const std::string&) {
       return std::vector{K(key::F10), K(key::Esc)};
     }},
};

TEST_F(OverlaySizeTest, Menus) {
  for (const Case& c : Menus) Check(c);
}

const Case FindAndGoto[] = {
    {"Find typed into, its case rule and place switched",
     [](const std::string&) {
       return Join({{K(key::F9)},
                    Typed("so"),
                    {H("<Ctrl-I>", key::Ctrl('I')), H("<Ctrl-R>", key::Ctrl('R')), H("<Esc>", key::Esc)}});
     }},
    {"Find in the other file, found",
     [](const std::string&) {
       return Join({{K(key::F9), H("<Ctrl-F>", key::Ctrl('F'))}, Typed("some"), {H("<Enter>", key::Enter)}});
     },
     false},
    {"Find, STRING NOT FOUND",
     [](const std::string&) {
       return Join({{K(key::F9)}, Typed("zqzq"), {K(key::Enter), K(' '), K(key::Esc)}});
     },
     false},
    {"Find's last text again",
     [](const std::string&) {
       return Join(
           {{K(key::F9)}, Typed("some"), {K(key::Enter), K(key::F9), H("<Ctrl-L>", key::Ctrl('L')), K(key::Enter)}});
     },
     false},
    {"Goto typed into, Esc clicked",
     [](const std::string&) {
       return Join({{K(key::F8)}, Typed("12"), {H("<Esc>", key::Esc)}});
     }},
    {"Goto in the other file, landed",
     [](const std::string&) {
       return Join({{K(key::F8), H("<Ctrl-F>", key::Ctrl('F'))}, Typed("5000"), {K(key::Enter)}});
     },
     false,
     false,
     {},
     {},
     [](const std::string&, const std::string& where) { EXPECT_EQ(CursorOffset(g.core.ActiveFile), 5000) << where; }},
    {"Goto refused",
     [](const std::string&) {
       return Join({{K(key::F8)}, Typed("99999999"), {K(key::Enter), K(' '), K(key::Esc)}});
     }},
};

TEST_F(OverlaySizeTest, FindAndGoto) {
  for (const Case& c : FindAndGoto) Check(c);
}

const Case SkipList[] = {
    {"the skip list edited, its hints clicked, Esc",
     [](const std::string&) {
       return Join({{K(key::F5)},
                    Typed("ab"),
                    {K(key::Down)},
                    Typed("cd"),
                    {H("<Ctrl-N>", key::Ctrl('N')), H("<Ctrl-B>", key::Ctrl('B')), H("< \x19\x18 >", key::Down),
                     H("<Ctrl-U>", key::Ctrl('U')), H("<Esc>", key::Esc)}});
     }},
    {"the skip list moved and kept",
     [](const std::string&) {
       return Join({{K(key::F5), H("<Ctrl-R>", key::Ctrl('R'))}, Typed("ab"), {H("<Enter>", key::Enter)}});
     },
     false},
    {"the skip list's code entry and chart",
     [](const std::string&) {
       return Join({{K(key::F5), K(key::Ctrl('A'))},
                    Typed("65"),
                    {K(key::Enter), K(key::Ctrl('V')), K(key::PgDn), K(' '), K(key::Esc)}});
     }},
};

TEST_F(OverlaySizeTest, SkipList) {
  for (const Case& c : SkipList) Check(c);
}

Files Unrelated() {
  Files f;
  f.top = std::string(3000, 'a');
  f.bottom = std::string(3000, 'b');
  return f;
}

// Differences on lines 3, 20 and 40.
Files Several() {
  Files f;
  for (const char* line : {"word20 ", "word40 "}) f.top.replace(f.top.find(line), 1, "Q");
  return f;
}

const Case Boxes[] = {
    {"the quit box, Continue clicked",
     [](const std::string&) {
       return std::vector{K(key::Esc), H("<Continue>", 'C')};
     }},
    {"the quit box, Quit clicked",
     [](const std::string&) {
       return std::vector{K(key::Esc), H("<Quit>", 'Q')};
     },
     false},
    {"the error box of a file that cannot be read",
     [](const std::string&) {
       return std::vector{K(key::CtrlEnd), K(key::Enter)};
     },
     false,
     false,
     {},
     [] { plat::PlanFault({.op = plat::FileOp::Read, .file = "top.txt", .times = 0, .err = EIO}); },
     {},
     false},
    {"the end of the files",
     [](const std::string&) {
       return std::vector{K('C'), H("Press any Key", ' ')};
     },
     false},
    {"the end of TOP",
     [](const std::string&) {
       return std::vector{K('C'), H("Press any Key", ' ')};
     },
     false,
     false,
     {Words('X').substr(0, Words('X').find('\n', 50000) + 1), Words('Y')}},
    {"the block marks",
     [](const std::string&) {
       return std::vector{K(key::Ctrl('B')), H("Any key to continue", ' '), K(key::Ctrl('E')),
                          H("Any key to continue", ' ')};
     }},
    {"the difference list",
     [](const std::string&) {
       return std::vector{K('L'), K(key::Esc)};
     }},
    {"the difference list's choice",
     [](const std::string&) {
       return std::vector{K('L'), K(key::Down), K(key::Enter)};
     },
     false, false, Several()},
    {"the difference list's entry clicked",
     [](const std::string&) {
       return std::vector{K('L'), H("Qord20", key::Enter)};
     },
     false, false, Several()},
    {"back in step finding none",
     [](const std::string&) {
       return std::vector{K('R'), K(' ')};
     },
     true, false, Unrelated()},
    {"the full names",
     [](const std::string&) {
       return std::vector{K('F'), K(' ')};
     },
     true, true},
    {"the deLete box",
     [](const std::string&) {
       return std::vector{Alt(key::AltF), K('L'), K(key::Esc)};
     }},
    {"quick edit's warning",
     [](const std::string&) {
       return std::vector{Alt(key::AltF), K('E'), K(key::Esc)};
     }},
    {"quick edit's boxes",
     [](const std::string&) {
       return std::vector{Alt(key::AltF), K('E'), K(' '),     K(key::F1),  K(' '),     K(key::F3),
                          K(key::PgDn),   K(' '), K(key::F2), K(key::Esc), K(key::Esc)};
     }},
};

TEST_F(OverlaySizeTest, Boxes) {
  for (const Case& c : Boxes) Check(c);
}

const Case PrintAndSetup[] = {
    {"the file dialog's help",
     [](const std::string&) {
       return std::vector{Alt(key::AltF), K('O'), K(key::F1), H("(any key to continue)", ' '), K(' '), K(key::Esc)};
     }},
    {"print to a file, all of it",
     [](const std::string& dir) {
       return Join({{K(key::F10), K('D')}, ChooseInDialog(dir + "/printed.txt"), {K('y'), H("<A-print all>", 'A')}});
     },
     false,
     false,
     {},
     {},
     [](const std::string& dir, const std::string& where) {
       EXPECT_EQ(test::ReadFileBytes(dir + "/printed.txt"), Files{}.top) << where;
     }},
    {"print, Esc clicked",
     [](const std::string& dir) {
       return Join({{K(key::F10), K('D')}, ChooseInDialog(dir + "/printed.txt"), {K('y'), H("<ESC-abort>", key::Esc)}});
     }},
    {"print without a block",
     [](const std::string& dir) {
       return Join({{K(key::F10), K('D')},
                    ChooseInDialog(dir + "/printed.txt"),
                    {K('y'), H("<B-print block>", 'B'), H("<?>", '?'), K(' ')}});
     }},
    {"print without a block, continued by a click",
     [](const std::string& dir) {
       return Join({{K(key::F10), H(" to Disk", 'D')},
                    ChooseInDialog(dir + "/printed.txt"),
                    {K('y'), K('B'), H("<Press any key to continue>", key::Enter)}});
     }},
    {"setup saved",
     [](const std::string& dir) {
       return Join({{Alt(key::AltF), K('S')}, ChooseInDialog(dir + "/saved.set"), {K('y'), K(' ')}});
     }},
    {"setup restored from a file that is none",
     [](const std::string& dir) {
       return Join({{Alt(key::AltF), K('R')}, ChooseInDialog(dir + "/top.txt"), {K(' '), K(key::Esc)}});
     }},
};

TEST_F(OverlaySizeTest, PrintAndSetup) {
  for (const Case& c : PrintAndSetup) Check(c);
}

} // namespace
} // namespace dv
