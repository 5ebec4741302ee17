// A seeded property test over generated files: after any sequence of pane
// keys, GoToOffset calls, clicks, window rebuilds and view switches, the
// cursor's byte is the file's byte at CursorOffset, the held text is the
// file's bytes where the window says, and the pane shows exactly its view.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>

#include "text/pane.h"
#include "screen/screen.h"
#include "text/offsets.h"
#include "text/status.h"
#include "text_support.h"

namespace dv::test {
namespace {

constexpr int Cases = 2000;        // DUOVIEW_PROPERTY_CASES runs more on demand
constexpr int OpsPerCase = 10;
// Case c seeds its generator with Seed + c, so case 3 draws the same numbers whether 4 or 40000
// cases run. A draw added anywhere in a case shifts what every later draw of that case gives.
constexpr uint32_t Seed = 20240503;

class Gen {
 public:
  explicit Gen(uint32_t seed) : rng_(seed) {}
  int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  // Pick gives 1 to 100, so Chance(20) holds for the draws 1 to 20.
  bool Chance(int percent) { return Pick(1, 100) <= percent; }
  char Letter() { return static_cast<char>('a' + rng_() % 26); }
  char Byte() { return static_cast<char>(rng_() & 0xFF); }

  // Lengths near multiples of the chunk size, small files and others; text
  // lines of 0 to 200 bytes with every kind of line end, binary runs, long
  // runs without line ends and runs of empty lines.
  std::string File() {
    int64_t length = 0;
    // The draws 2 and 3 both fall to the default, so about half of the files have 301 to 32000
    // bytes, a quarter at most 300, and a quarter end near a chunk boundary. With chunks of 5000
    // bytes, the draws 2 and -90 give 9910.
    switch (Pick(0, 3)) {
      case 0: length = Pick(0, 300); break;
      case 1: length = Pick(1, 6) * g.text.ChunkSize + Pick(-90, 90); break;
      default: length = Pick(301, 32000); break;
    }
    std::string s;
    while (static_cast<int64_t>(s.size()) < length) {
      const int kind = Pick(1, 100);
      if (kind <= 70) {
        const int n = Pick(0, 200);
        for (int i = 0; i < n; ++i) s += (rng_() % 100 < 15) ? ' ' : Letter();
        static constexpr const char* Ends[] = {"\n", "\r", "\r\n", "\n\r", ""};
        s += Ends[Pick(0, 4)];
      } else if (kind <= 85) {
        for (int i = Pick(1, 300); i > 0; --i) s += Byte();
      } else if (kind <= 90) {
        s += std::string(static_cast<size_t>(Pick(1000, 12000)), Chance(50) ? 'x' : '\0');
      } else {
        s += std::string(static_cast<size_t>(Pick(1, 60)), Chance(50) ? '\n' : '\r');
      }
    }
    // The last piece may run past the drawn length but never falls short of it, so this cuts and
    // does not pad. The cut can leave the \r of a \r\n as the last byte.
    s.resize(static_cast<size_t>(length));
    return s;
  }

 private:
  std::mt19937 rng_;
};

class PropertyTest : public TextTest {
 protected:
  // A fresh program state without building the line tables anew, which
  // would cost more than the case itself.
  void Reset(const std::array<PaneState, SlotCount>& panes, const ScreenState& screen) {
    g.core = CoreState{};
    g.error = ErrorState{};
    g.outcome = OutcomeState{};
    g.opt = CompareOptions{};
    // The panes and the screen state were copied before the first case, so a view switched in one
    // case does not carry over into the next.
    g.screen = screen;
    auto& t = g.text;
    t.slot = {};
    t.pane = panes;
    for (auto& row : t.LineTable) {
      for (auto& line : row) line.clear();
    }
    t.ChunkBuffer.clear();
    t.EndSeen = t.PositioningActive = false;
    g.edit = EditState{};
  }

  ::testing::AssertionResult Holds(const std::string files[2], plat::HeadlessConsole& screen) {
    const int a = g.core.ActiveFile;
    const std::string& file = files[a];
    auto ok = WindowMatches(a, file);
    if (!ok) return ok;
    ok = ViewMatches(a, screen);
    if (!ok) return ok;
    const int64_t offset = CursorOffset(g.core.ActiveFile);
    const int64_t length = static_cast<int64_t>(file.size());
    if (length == 0) {
      return offset == 1 ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << "offset " << offset;
    }
    // Offsets count from 1, so file[offset - 1] below is in range just for 1 to length.
    if (offset < 1 || offset > length) return ::testing::AssertionFailure() << "cursor offset " << offset;
    if (ByteUnderCursor(a) != static_cast<unsigned char>(file[static_cast<size_t>(offset - 1)])) {
      return ::testing::AssertionFailure() << "the byte under the cursor is not the file's byte " << offset;
    }
    const int64_t held = static_cast<int64_t>(HeldText(a).size());
    // The window may hold one chunk, the lines kept across a move and two more. With KeepLines at
    // 10 the limit is ChunkSize + 12 * MaxLineLength. A window that kept growing would fail here
    // even though its bytes match the file.
    if (held > g.text.ChunkSize + (g.screen.KeepLines + 2) * MaxLineLength) {
      return ::testing::AssertionFailure() << held << " bytes held";
    }
    return ::testing::AssertionSuccess();
  }
};

TEST_F(PropertyTest, CursorWindowAndViewStayConsistent) {
  static constexpr int Keys[] = {pane::Up,   pane::Down,  pane::Up,   pane::Down, pane::PgUp, pane::PgDn,
                                 pane::Left, pane::Right, pane::Home, pane::End};
  const char* more = std::getenv("DUOVIEW_PROPERTY_CASES");
  // atoi gives 0 for text that is not a number, and max lifts that to 1, so the loop runs at least
  // one case.
  const int cases = more ? std::max(std::atoi(more), 1) : Cases;
  const auto panes = g.text.pane;
  const ScreenState startScreen = g.screen;
  for (int c = 0; c < cases; ++c) {
    Gen gen(Seed + static_cast<uint32_t>(c));
    plat::HeadlessConsole screen; // each case polls afresh
    Reset(panes, startScreen);
    plat::SetConsole(&screen);
    const std::string files[2] = {gen.File(), gen.File()};
    OpenInSlot(0, dir.Write("top.bin", files[0]), static_cast<int64_t>(files[0].size()));
    OpenInSlot(1, dir.Write("bottom.bin", files[1]), static_cast<int64_t>(files[1].size()));
    g.screen.PaneMode = pane::Normal;
    std::ostringstream log;
    for (int op = 0; op < OpsPerCase; ++op) {
      // Of 100 draws, 55 press keys, 17 go to an offset, 8 show both markers, 10 click, 5 rebuild
      // the window and 5 switch the view.
      const int kind = gen.Pick(1, 100);
      const int64_t length = static_cast<int64_t>(files[g.core.ActiveFile].size());
      if (kind <= 55) {
        const int k = Keys[gen.Pick(0, 9)];
        const int times = gen.Chance(20) ? gen.Pick(2, 40) : 1;
        log << " key" << k << "x" << times;
        for (int i = 0; i < times; ++i) PaneStep(g.core.ActiveFile, k);
      } else if (kind <= 72) {
        // length + 1 is one past the last byte. In a file of 300 bytes the target 301 must end at
        // 300; in an empty file the only target is 1, and the cursor stays at 1.
        const int64_t target = gen.Chance(10) ? length + 1 : gen.Pick(1, static_cast<int>(length) + 1);
        log << " goto" << target;
        GoToOffset(g.core.ActiveFile, target);
        const int64_t expected = length == 0 ? 1 : std::min(target, length);
        ASSERT_EQ(CursorOffset(g.core.ActiveFile), expected) << "case " << c << log.str();
      } else if (kind <= 80) {
        log << " both";
        ShowBothMarkers();
        PaneStep(g.core.ActiveFile, 0);
      } else if (kind <= 90) {
        const PaneState& p = g.text.pane[g.core.ActiveFile];
        // The row bounds are read at each click because a view switch changes them. Column 80 is
        // left out, as it holds the scroll bar and no text.
        const int row = gen.Pick(p.PaneTop, p.PaneBottom), col = gen.Pick(1, 79);
        log << " click" << row << "," << col;
        MoveCursorTo(g.core.ActiveFile, row, col);
      } else if (kind <= 95) {
        const int64_t before = CursorOffset(g.core.ActiveFile);
        log << " rebuild";
        RebuildAtCursor(g.core.ActiveFile);
        ASSERT_EQ(CursorOffset(g.core.ActiveFile), before) << "case " << c << log.str();
      } else {
        log << " view";
        ToggleView();
        PaneStep(g.core.ActiveFile, 0); // the next key's step takes the markers away
      }
      // The check follows each operation, so the one that broke the state is the last in the log.
      ASSERT_TRUE(Holds(files, screen)) << "case " << c << ", active " << g.core.ActiveFile << ":" << log.str();
    }
  }
  // The last case's console ended with its pass of the loop, so the fixture's own console is put
  // back.
  plat::SetConsole(&con);
}

} // namespace
} // namespace dv::test
