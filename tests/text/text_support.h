// Helpers for the text-model tests: files put into slots as the file dialog
// does, and the window invariant checked against the file's bytes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/state.h"
#include "screen/pane.h"
#include "support/fixture.h"
#include "text/slots.h"

namespace dv::test {

// Puts a file into a slot, reads its first chunk and draws its pane.
inline void OpenInSlot(int slot, const std::string& path, int64_t length) {
  g.core.ActiveFile = slot;
  FileSlot& s = g.text.slot[slot];
  s.FileName = path;
  s.DisplayName = "TESTFILE      ";
  s.FileLength = length;
  s.NextReadPos = 1;
  LoadPreviousChunk();
  PaneStep(0, pane::Redraw);
}

inline std::string HeldText(int slot) {
  std::string text;
  for (int i = 0; i <= g.text.slot[slot].LastLine; ++i) text += g.text.LineTable[slot][i];
  return text;
}

// The held text is the file's bytes that end just before NextReadPos; no
// held line is empty and none after LastLine holds anything.
inline ::testing::AssertionResult WindowMatches(int slot, const std::string& file) {
  const FileSlot& s = g.text.slot[slot];
  const LineRow& lines = g.text.LineTable[slot];
  const std::string held = HeldText(slot);
  const int64_t end = s.NextReadPos + s.ReadAdjust - 1; // last held byte, 1-based
  const int64_t start = end - static_cast<int64_t>(held.size()) + 1;
  if (start < 1 || end > static_cast<int64_t>(file.size())) {
    return ::testing::AssertionFailure() << "window " << start << ".." << end << " outside the file";
  }
  if (file.compare(static_cast<size_t>(start - 1), held.size(), held) != 0) {
    return ::testing::AssertionFailure() << "held text differs from the file at " << start << ".." << end;
  }
  for (int i = 0; i <= s.LastLine; ++i) {
    if (lines[i].empty() && !(i == 0 && file.empty())) return ::testing::AssertionFailure() << "line " << i << " is empty";
    if (lines[i].size() > static_cast<size_t>(MaxLineLength)) return ::testing::AssertionFailure() << "line " << i << " too long";
  }
  for (int i = s.LastLine + 1; i < LineTableSize; ++i) {
    if (!lines[i].empty()) return ::testing::AssertionFailure() << "line " << i << " after LastLine holds text";
  }
  return ::testing::AssertionSuccess();
}

class TextTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    InstallSlotAccess();
  }
  // Writes a file and opens it in a slot.
  std::string Open(int slot, const std::string& name, const std::string& bytes) {
    const std::string path = dir.Write(name, bytes);
    OpenInSlot(slot, path, static_cast<int64_t>(bytes.size()));
    return path;
  }
  TempDir dir;
};

} // namespace dv::test
