// Boxes and windows on a screen of another size than 80 x 25: each page is
// the 80 x 25 design centred on a larger screen, and on a screen of 24 rows
// it leaves out one row that holds no text (or one another page shows); its
// hints take clicks where they show.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/state.h"
#include "compare/compare.h"
#include "files/filedialog.h"
#include "platform/keycodes.h"
#include "screen/ascii_chart.h"
#include "screen/help.h"
#include "screen/screen.h"
#include "support/forwarding_console.h"

namespace dv {
namespace {

// The screen's rows each time the program takes a key or a button press.
class Snapshots final : public test::ForwardingConsole {
 public:
  using ForwardingConsole::ForwardingConsole;
  int ReadKey() override {
    const std::vector<std::string> now = Take();
    const int k = in_.ReadKey();
    if (k != 0) pages.push_back(now);
    return k;
  }
  plat::MouseState MouseGetState() override {
    const std::vector<std::string> now = Take();
    const plat::MouseState m = in_.MouseGetState();
    if (m.buttons != 0 && lastButtons_ == 0) pages.push_back(now);
    lastButtons_ = m.buttons;
    return m;
  }
  std::vector<std::vector<std::string>> pages; // [page][row - 1]: the row's bytes

 private:
  std::vector<std::string> Take() const {
    std::vector<std::string> rows;
    for (int r = 1; r <= in_.Rows(); ++r) rows.push_back(in_.RowText(r));
    return rows;
  }
  int lastButtons_ = 0;
};

struct Overlay {
  const char* name;
  std::function<void(plat::HeadlessConsole&, int rowOffset, int colOffset)> script; // the keys and clicks
  std::function<void()> show;
};

const Overlay Overlays[] = {
    {"help",
     [](plat::HeadlessConsole& c, int, int) { c.Key(key::F1).Key(key::F1).Key(key::F1).Key(key::F1).Key('x'); },
     [] { ShowHelp(g.screen.PaneTextAttr, g.screen.FrameAttr); }},
    // The hints clicked where the screen shows them: <Page Down>, <Page Up>, <Any key to quit>.
    {"chart",
     [](plat::HeadlessConsole& c, int dr, int dc) {
       for (int col : {32, 21, 50}) c.Press(25 + dr, col + dc).WaitTicks(2).Release(25 + dr, col + dc);
     },
     [] { AsciiChartCommand(); }},
    {"the box of a comparison without files", [](plat::HeadlessConsole& c, int, int) { c.Key('x').Key('y'); },
     [] {
       CompareCommand();
       CompareCommand();
     }},
    {"file dialog", [](plat::HeadlessConsole& c, int, int) { c.Key(key::Tab).Key(key::Esc); },
     [] { FileDialog(DialogPurpose::OpenTop); }},
};

// Records each page of an overlay on a screen of rows x cols.
std::vector<std::vector<std::string>> Pages(const Overlay& o, int rows, int cols) {
  plat::HeadlessConsole con(rows, cols);
  g = State{};
  g.screen.Rows = rows;
  g.screen.Cols = cols;
  Snapshots shots(con);
  plat::SetConsole(&shots);
  LoadColourScheme(false);
  g.input.MousePresent = true;
  const int dr = rows > 25 ? (rows - 25) / 2 : rows == 24 ? -1 : 0; // where a hint on row 25 shows
  o.script(con, dr, (cols - 80) / 2);
  o.show();
  plat::SetConsole(nullptr);
  return shots.pages;
}

bool HasText(const std::string& row) {
  for (unsigned char ch : row) {
    if (std::isalnum(ch)) return true;
  }
  return false;
}

// The screen shows the design rows at the plane's place, all but at most
// one (fold) on a screen of 24 rows; returns the fold, -1 when none fits.
int Fold(const std::vector<std::string>& design, const std::vector<std::string>& screen, int rows, int cols) {
  const int top = rows > 25 ? (rows - 25) / 2 : 0, left = (cols - 80) / 2;
  for (int fold = 0; fold <= 25; ++fold) {
    if ((rows < 25) != (fold != 0)) continue;
    bool all = true;
    for (int r = 1; r <= 25 && all; ++r) {
      if (r == fold) continue;
      const int at = top + (fold != 0 && r > fold ? r - 1 : r);
      all = screen[static_cast<size_t>(at - 1)].substr(static_cast<size_t>(left), 80) == design[static_cast<size_t>(r - 1)];
    }
    if (all) return fold;
  }
  return -1;
}

TEST(PlaneTest, EachPageShowsItsTextsAndTakesItsClicksAtEverySize) {
  struct Size {
    int rows, cols;
  };
  for (const Overlay& o : Overlays) {
    const auto design = Pages(o, 25, 80);
    ASSERT_GT(design.size(), 1u) << o.name;
    for (const Size s : {Size{24, 80}, Size{40, 120}, Size{60, 200}}) {
      const std::string where = std::string(o.name) + " at " + std::to_string(s.cols) + " x " + std::to_string(s.rows);
      const auto pages = Pages(o, s.rows, s.cols);
      ASSERT_EQ(pages.size(), design.size()) << where << ": the same keys and clicks turn the same pages";
      for (size_t p = 0; p < pages.size(); ++p) {
        const int fold = Fold(design[p], pages[p], s.rows, s.cols);
        ASSERT_GE(fold, 0) << where << ", page " << p + 1;
        if (fold > 0) {
          // A row left out holds no text, or a text another page shows on this screen.
          const std::string& left = design[p][static_cast<size_t>(fold - 1)];
          bool elsewhere = false;
          for (size_t q = 0; q < pages.size(); ++q) {
            if (q == p) continue;
            for (const std::string& row : pages[q]) elsewhere = elsewhere || row.substr(static_cast<size_t>((s.cols - 80) / 2), 80) == left;
          }
          EXPECT_TRUE(!HasText(left) || elsewhere) << where << ", page " << p + 1 << " leaves out row " << fold << ": " << left;
        }
      }
    }
  }
}

} // namespace
} // namespace dv
