// Two files in the TOP and BOTTOM slots on the headless console, with the
// comparison's end box answered by a blank, for the tests of the commands
// that move both cursors.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/state.h"
#include "compare/compare.h"
#include "screen/screen.h"
#include "support/fixture.h"
#include "support/forwarding_console.h"
#include "text/offsets.h"
#include "text/pane.h"
#include "text/slots.h"

namespace dv::test {

// Puts a file written into dir into a slot the way the file dialog does.
inline void LoadLikeTheDialog(const TempDir& dir, int slot, const std::string& name, const std::string& bytes) {
  FileSlot& s = g.text.slot[slot];
  s.FileName = dir.Write(name, bytes);
  s.DisplayName = name;
  s.DisplayName.resize(14, ' ');
  s.FileLength = static_cast<int64_t>(bytes.size());
  s.NextReadPos = 1;
  g.core.ActiveFile = slot;
  LoadPreviousChunk(g.core.ActiveFile);
  PaneStep(g.core.ActiveFile, pane::Home, pane::Redraw);
}

// Both cursors to file offsets, TOP ACTIVE afterwards.
inline void PlaceCursors(int64_t top, int64_t bottom) {
  g.core.ActiveFile = 0;
  GoToOffset(g.core.ActiveFile, top);
  g.core.ActiveFile = 1;
  GoToOffset(g.core.ActiveFile, bottom);
  g.core.ActiveFile = 0;
}

// Answers "Press any Key" with a blank and keeps the box's text.
class EndBoxAnswer final : public ForwardingConsole {
 public:
  explicit EndBoxAnswer(plat::HeadlessConsole& c) : ForwardingConsole(c) {}
  std::vector<std::string> messages;
  int ReadKey() override {
    if (in_.Text(11, 34, 13) == "Press any Key") {
      std::string text = in_.Text(10, 2, 78);
      text.erase(0, text.find_first_not_of(" \xB3"));
      text.erase(text.find_last_not_of(" \xB3") + 1);
      messages.push_back(text);
      return ' ';
    }
    return in_.ReadKey();
  }
};

class TwoFilesTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    InstallSlotAccess();
    answer = std::make_unique<EndBoxAnswer>(con);
    plat::SetConsole(answer.get());
  }
  void Reset() {
    g = State{};
    LoadColourScheme(false);
    answer->messages.clear();
  }
  void Load(int slot, const std::string& name, const std::string& bytes) { LoadLikeTheDialog(dir, slot, name, bytes); }
  void Files(const std::string& top, const std::string& bottom) {
    Load(0, "TOP.TXT", top);
    Load(1, "BOTTOM.TXT", bottom);
    g.core.ActiveFile = 0;
    g.screen.PaneMode = -1; // as the main loop leaves it for a command
  }
  void Place(int64_t top, int64_t bottom) { PlaceCursors(top, bottom); }
  // C in the main screen: the comparison from the two cursor lines.
  void PressC() {
    g.core.KeyCode = 'C';
    CompareCommand();
  }
  static std::pair<int64_t, int64_t> Cursors() { return {CursorOffset(0), CursorOffset(1)}; }

  TempDir dir;
  std::unique_ptr<EndBoxAnswer> answer;
};

} // namespace dv::test
