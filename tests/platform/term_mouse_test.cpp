// The terminal console's mouse driver, fed with decoded mouse reports.
#include "platform/term_mouse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dv::plat {
namespace {

// Rows and columns count from 1. A Move passes 0 as its button, and the cases expect no press from
// it.
InputEvent M(MouseAction action, int button, int row, int col) {
  InputEvent e{InputEvent::Mouse, button, 0, row, col, action};
  return e;
}

struct Case {
  std::string name;
  std::vector<InputEvent> reports;
  // One bit for each button, at the button's number: the right button held is 1 << R.
  int buttons;        // held after all reports
  int row, col;       // the pointer's cell after all reports
  int presses[2];     // left, right presses counted
  int releases[2];
};

// The screen is 25 rows by 80 columns. A press or move outside it changes nothing, so the pointer
// keeps its last cell, or 1, 1 at the start; it is not clamped to the edge, as the drag to column
// 90 that stays at column 10 shows. A release outside still counts when the button was held. A
// release of AnyButton counts for the button that is down, and for none when nothing is held.
std::vector<Case> Cases() {
  using A = MouseAction;
  constexpr int L = MouseLeft, R = MouseRight;
  return {
      {"click", {M(A::Press, L, 5, 10), M(A::Release, L, 5, 10)}, 0, 5, 10, {1, 0}, {1, 0}},
      {"press outside the screen", {M(A::Press, L, 5, 85)}, 0, 1, 1, {0, 0}, {0, 0}},
      {"click below the screen", {M(A::Press, L, 26, 40), M(A::Release, L, 26, 40)}, 0, 1, 1, {0, 0}, {0, 0}},
      {"drag off the screen",
       {M(A::Press, L, 5, 10), M(A::Drag, L, 5, 90), M(A::Release, L, 5, 90)}, 0, 5, 10, {1, 0}, {1, 0}},
      {"move outside", {M(A::Move, 0, 3, 3), M(A::Move, 0, 40, 3)}, 0, 3, 3, {0, 0}, {0, 0}},
      {"held across the edge", {M(A::Press, R, 2, 2), M(A::Drag, R, 2, 81)}, 1 << R, 2, 2, {0, 1}, {0, 0}},
      {"any-button release", {M(A::Press, R, 4, 4), M(A::Release, InputEvent::AnyButton, 4, 4)},
       0, 4, 4, {0, 1}, {0, 1}},
      {"any-button release, nothing held", {M(A::Release, InputEvent::AnyButton, 4, 4)}, 0, 4, 4, {0, 0}, {0, 0}},
  };
}

// Each report is followed by a query, as the program polls.
TEST(TermMouse, ReportsOutsideTheScreenAreIgnoredButReleasesLetGo) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    TermMouse mouse;
    int presses[2] = {0, 0}, releases[2] = {0, 0};
    for (const InputEvent& ev : c.reports) {
      mouse.Queue(ev);
      for (int b = 0; b < 2; ++b) {
        // Each query gives the presses since the one before and clears them, hence the sum. For
        // "click" the two queries give 1 and 0; a count that was not cleared would add up to 2.
        presses[b] += mouse.PressInfo(b).count;
        releases[b] += mouse.ReleaseInfo(b).count;
      }
    }
    const MouseState s = mouse.State();
    EXPECT_EQ(s.buttons, c.buttons);
    // The state is in units of 8 to a cell, counted from 0: row 5 starts at y = 32, and 32 / 8 + 1
    // = 5.
    EXPECT_EQ(s.y / 8 + 1, c.row);
    EXPECT_EQ(s.x / 8 + 1, c.col);
    for (int b = 0; b < 2; ++b) {
      EXPECT_EQ(presses[b], c.presses[b]) << "button " << b;
      EXPECT_EQ(releases[b], c.releases[b]) << "button " << b;
    }
  }
}

// A click that arrives in one read still shows the button down to one query.
TEST(TermMouse, AClickReadInOnePieceShowsTheButtonDownOnce) {
  TermMouse mouse;
  // Both reports wait in the queue before the first query. Applying them together would show 0 at
  // once, and a program that polls would miss the click.
  mouse.Queue(M(MouseAction::Press, MouseLeft, 5, 10));
  mouse.Queue(M(MouseAction::Release, MouseLeft, 5, 10));
  EXPECT_EQ(mouse.State().buttons, 1);
  EXPECT_EQ(mouse.State().buttons, 0);
}

TEST(TermMouse, AButtonLetGoStaysUpUntilTheNextPress) {
  TermMouse mouse;
  mouse.Queue(M(MouseAction::Press, MouseLeft, 5, 10));
  EXPECT_EQ(mouse.State().buttons, 1);
  // Frees the button without a release report. The late release then finds nothing held and is not
  // counted, and the next press works as usual.
  mouse.LetGo();
  EXPECT_EQ(mouse.State().buttons, 0);
  mouse.Queue(M(MouseAction::Release, MouseLeft, 5, 10)); // the release that came late after all
  EXPECT_EQ(mouse.ReleaseInfo(MouseLeft).count, 0);
  mouse.Queue(M(MouseAction::Press, MouseLeft, 6, 10));
  EXPECT_EQ(mouse.State().buttons, 1);
}

TEST(TermMouse, AFloodOfReportsIsBounded) {
  TermMouse mouse;
  // The rows run from 1 to 25, so every move is on the screen and none is dropped for lying
  // outside it.
  for (size_t i = 0; i < 10 * TermMouse::MaxQueued; ++i) mouse.Queue(M(MouseAction::Move, 0, 1 + i % 25, 1));
  int queries = 0;
  while (mouse.Queued()) {
    mouse.State();
    ++queries;
  }
  // However many moves arrive in a row, a single State call empties the queue.
  EXPECT_EQ(queries, 1);
}

} // namespace
} // namespace dv::plat
