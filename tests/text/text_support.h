// Helpers for the text-model tests: files put into slots as the file dialog
// does, and the window invariant checked against the file's bytes.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "base/state.h"
#include "text/pane.h"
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
  LoadPreviousChunk(g.core.ActiveFile);
  PaneStep(g.core.ActiveFile, 0, pane::Redraw);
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
  int64_t held = 0;
  for (int i = 0; i <= s.LastLine; ++i) held += static_cast<int64_t>(lines[i].size());
  const int64_t end = s.NextReadPos + s.ReadAdjust - 1; // last held byte, 1-based
  const int64_t start = end - held + 1;
  if (start < 1 || end > static_cast<int64_t>(file.size())) {
    return ::testing::AssertionFailure() << "window " << start << ".." << end << " outside the file";
  }
  size_t at = static_cast<size_t>(start - 1);
  for (int i = 0; i <= s.LastLine; ++i) {
    const std::string& line = lines[i];
    if (line.empty() && !(i == 0 && file.empty())) return ::testing::AssertionFailure() << "line " << i << " is empty";
    if (line.size() > static_cast<size_t>(slot == ListSlot ? MaxLineLength : g.text.LineWidth)) return ::testing::AssertionFailure() << "line " << i << " too long";
    if (file.compare(at, line.size(), line) != 0) {
      return ::testing::AssertionFailure() << "line " << i << " differs from the file at " << at + 1;
    }
    at += line.size();
  }
  for (int i = s.LastLine + 1; i < lines.size(); ++i) {
    if (!lines[i].empty()) return ::testing::AssertionFailure() << "line " << i << " after LastLine holds text";
  }
  return ::testing::AssertionSuccess();
}

// The pane shows exactly its view: each row from PaneTop to LastTextRow holds
// its line in the right attribute and blanks after it, and the cursor's row
// and line agree.
inline ::testing::AssertionResult ViewMatches(int slot, const plat::HeadlessConsole& con) {
  const PaneState& p = g.text.pane[slot];
  const LineRow& lines = g.text.LineTable[slot];
  const int last = g.text.slot[slot].LastLine;
  if (p.CursorRow - p.PaneTop != p.CursorLine - p.ViewTopLine) {
    return ::testing::AssertionFailure() << "cursor row " << p.CursorRow << " and line " << p.CursorLine
                                         << " disagree with view top " << p.ViewTopLine;
  }
  if (p.ViewTopLine < 0 || p.ViewTopLine > p.CursorLine || p.CursorLine > p.ViewBottomLine || p.ViewBottomLine > last) {
    return ::testing::AssertionFailure() << "view " << p.ViewTopLine << ".." << p.ViewBottomLine << " cursor "
                                         << p.CursorLine << " last " << last;
  }
  if (p.ViewBottomLine - p.ViewTopLine != p.LastTextRow - p.PaneTop) {
    return ::testing::AssertionFailure() << "view bottom " << p.ViewBottomLine << " not on row " << p.LastTextRow;
  }
  for (int row = p.PaneTop; row <= p.LastTextRow; ++row) {
    const int i = p.ViewTopLine + row - p.PaneTop;
    const std::string& line = lines[i];
    const int attr = (i == p.CursorLine && !line.empty()) ? g.screen.CursorLineAttr : g.screen.PaneTextAttr;
    std::vector<plat::Cell> cells(static_cast<size_t>(con.Cols()));
    con.ReadRow(row, cells.data());
    for (int col = p.PaneLeft; col <= p.PaneRight; ++col) {
      const size_t k = static_cast<size_t>(col - p.PaneLeft);
      const plat::Cell cell = cells[static_cast<size_t>(col - 1)];
      const uint8_t ch = k < line.size() ? static_cast<uint8_t>(line[k]) : ' ';
      const int want = k < line.size() ? attr : g.screen.PaneTextAttr;
      if (cell.ch != ch || (cell.attr & 0x7F) != want) {
        return ::testing::AssertionFailure() << "row " << row << " column " << col << " does not show line " << i
                                             << ": [" << con.Text(row, p.PaneLeft, p.PaneRight - p.PaneLeft + 1)
                                             << "] vs [" << line << "]";
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// The byte the cursor stands on, as the held text has it; -1 on an empty line.
inline int ByteUnderCursor(int slot) {
  const PaneState& p = g.text.pane[slot];
  const std::string& line = g.text.LineTable[slot][p.CursorLine];
  if (line.empty()) return -1;
  const int col = std::min(p.WantedColumn - p.PaneLeft + 1, static_cast<int>(line.size()));
  return static_cast<unsigned char>(line[static_cast<size_t>(std::max(col, 1) - 1)]);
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
