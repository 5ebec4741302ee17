// Find: the nine-row window, its control keys and hot spots, and the search
// that reads ahead in the file without moving its window. Bringing a match
// into view is GoToOffset's work.
#include "tools/find.h"

#include <algorithm>
#include <cstring> // memcpy, and memmem of the C library

#include "base/messages.h"
#include "base/state.h"
#include "platform/console.h"
#include "screen/dialog.h"
#include "screen/editfield.h"
#include "screen/mouse.h"
#include "screen/message_rows.h"
#include "screen/ascii_chart.h"
#include "screen/screen.h"
#include "text/offsets.h"
#include "text/slots.h"
#include "tools/asciicode.h"
#include "tools/hotspot.h"

namespace dv {

namespace {

// The window's top row T: over the BOTTOM pane while TOP is ACTIVE, over
// the TOP pane otherwise. Its rows are T + 1 to T + 9.
constexpr int TopWhenTopActive = 15, TopWhenBottomActive = 2;
constexpr int WindowRows = 9;
constexpr int FirstMessage = 40; // "Enter the text you want to find ..." to "<Ctrl-A> - Enter ASCII Number ..."
constexpr int MessageColumn = 5;
constexpr int NameColumn = 62, CaseColumn = 52;
constexpr int CodeColumn = 36;
constexpr unsigned char EdgeChar = 0xC4;
constexpr int UnderlineFirst = 6, UnderlineLast = 7;

enum class Leaving { Redraw, Search, Leave }; // how the edit loop of an open window ended

int OtherTop(int top) { return top == TopWhenTopActive ? TopWhenBottomActive : TopWhenTopActive; }

FileSlot& ActiveSlot() { return g.text.slot[g.core.ActiveFile]; }


void DrawWindow(int top) {
  const int attr = g.screen.FrameAttr;
  const BoxLine lines[] = {
      {top + 1, 37, " FIND "},
      {top + 4, NameColumn, ActiveSlot().DisplayName},
  };
  DrawBox({top + 1, 1, top + WindowRows, plat::ScreenCols}, lines, attr);
  int number = FirstMessage;
  PutTextAt(top + 2, top + 7, MessageColumn, attr, number);
  WriteAt(top + 5, CaseColumn, g.find.FindIgnoreCase ? "<Ctrl-I> - Ignore Case-ON " : "<Ctrl-I> - Ignore Case-OFF",
          attr);
  const PaneState& pane = g.text.pane[g.core.ActiveFile];
  HighlightCells(top + 5, pane.PaneLeft, top + 7, pane.PaneRight, 0);
}

// The code of the character under the cursor (the last one when the cursor
// is at the end) on the bottom edge.
void ShowCodeUnderCursor(int top, const std::string& text, int position) {
  std::string shown;
  if (text.empty()) {
    shown.assign(5, static_cast<char>(EdgeChar));
  } else {
    const size_t at = std::min(static_cast<size_t>(position), text.size() - 1);
    shown = std::to_string(static_cast<unsigned char>(text[at])) + std::string(3, static_cast<char>(EdgeChar));
  }
  WriteAt(top + WindowRows, CodeColumn, shown, g.screen.FrameAttr);
}

// The bytes held after the cursor's byte: the file from start + 1 to the end
// of what the window holds.
std::string HeldAfter(int s, int64_t start) {
  const FileSlot& slot = g.text.slot[s];
  const LineRow& lines = g.text.LineTable[s];
  std::string held;
  for (int i = g.text.pane[s].CursorLine; i <= slot.LastLine && i < lines.size(); ++i) held += lines[i];
  const int64_t after = slot.NextReadPos + slot.ReadAdjust - 1 - start;
  const size_t keep = static_cast<size_t>(std::clamp<int64_t>(after, 0, static_cast<int64_t>(held.size())));
  return held.substr(held.size() - keep);
}

// What the search's reads change in the slot, put back afterwards.
struct ReadPlace {
  int64_t NextReadPos, ReadAdjust, LastReadLength;
  bool AtEndOfFile, EndSeen;
};

ReadPlace RememberReadPlace(int f) {
  const FileSlot& s = g.text.slot[f];
  return {s.NextReadPos, s.ReadAdjust, s.LastReadLength, s.AtEndOfFile, g.text.EndSeen};
}

void PutBack(int f, const ReadPlace& r) {
  FileSlot& s = g.text.slot[f];
  if (s.FileName.empty()) return; // a read error dropped the file: nothing to put back
  s.NextReadPos = r.NextReadPos;
  s.ReadAdjust = r.ReadAdjust;
  s.LastReadLength = r.LastReadLength;
  s.AtEndOfFile = r.AtEndOfFile;
  g.text.EndSeen = r.EndSeen;
}

// Reads every key typed so far, as the search does between its pieces:
// true when one of them is Esc. The others are used up, so that a long
// paste cannot hold back an Esc behind it, one key a piece.
bool EscAmongTyped() {
  for (int k = plat::Con().ReadKey(); k != 0; k = plat::Con().ReadKey()) {
    if (k == key::Esc) return true;
  }
  return false;
}

// Searches file s after its cursor byte; the offset of the match's first
// byte, 0 when the file ended or Esc was read first, -1 when a read failed
// (the error box told the user).
int64_t SearchFile(int s, int top, const std::string& text) {
  const int attr = g.screen.FrameAttr;
  const bool fold = g.find.FindIgnoreCase;
  const ReadPlace place = RememberReadPlace(s);
  const int64_t start = CursorOffset(s);
  g.screen.PaneMode = -1;
  const BoxLine lines[] = {{top + 4, 32, "Looking:"}, {top + 5, 32, "Press Esc to abort"}};
  DrawBox({top + 3, 29, top + 6, 51}, lines, attr);

  std::string pattern = text;
  if (fold) FoldCase(pattern);
  StreamSearch search(pattern);
  std::string piece = HeldAfter(s, start);
  if (fold) FoldCase(piece);
  bool found = search.Feed(piece);
  bool failed = false;
  while (!found) {
    const int64_t figure = start + search.Passed();
    if (!ReadChunk(s, piece, FindPieceSize)) {
      failed = true;
      break;
    }
    if (piece.empty()) break;
    if (fold) FoldCase(piece);
    found = search.Feed(piece);
    WriteAt(top + 4, 40, std::to_string(figure), attr);
    if (EscAmongTyped()) break;
  }
  PutBack(s, place);
  if (failed) return -1;
  return found ? start + search.Match() : 0;
}

void ShowNotFound(int top) {
  const BoxLine lines[] = {{top + 5, 32, "STRING NOT FOUND"}};
  DrawBox({top + 3, 30, top + 7, 49}, lines, g.screen.FrameAttr);
  WaitKeyOrClick();
}

// A key typed with Ctrl held (or a hint that stands for one). Tab counts as
// Ctrl-I: a terminal sends the one byte for both.
Leaving ControlKey(int code, int& top, std::string& text, int& position) {
  switch (code) {
    case key::Ctrl('A'): {
      const int c = AsciiCodeEntry(top);
      if (c >= 0 && static_cast<int>(text.size()) < FindTextMaximum) {
        position = std::clamp(position, 0, static_cast<int>(text.size()));
        text.insert(static_cast<size_t>(position), 1, static_cast<char>(c));
        ++position;
      }
      break;
    }
    case key::Ctrl('F'):
      if (!g.screen.FullView) g.core.ActiveFile = 1 - g.core.ActiveFile;
      break;
    case key::Ctrl('I'): g.find.FindIgnoreCase = !g.find.FindIgnoreCase; break;
    case key::Ctrl('L'):
      text = g.find.LastFindText;
      position = static_cast<int>(text.size());
      return Leaving::Search;
    case key::Ctrl('R'): top = OtherTop(top); break;
    case key::Ctrl('V'): AsciiChartCommand(); break;
    default: break;
  }
  return Leaving::Redraw;
}

// The edit loop of an open window, until a control key, Enter or Esc.
Leaving EditText(int& top, std::string& text, int& position) {
  const int attr = g.screen.FrameAttr;
  int fieldKey = RedrawField; // the key the field applies next
  for (;;) {
    EditField(text, field::FindMaximum, top + field::FindRowBelowTop, field::FindColumn, position, attr, fieldKey);
    ShowCodeUnderCursor(top, text, position);
    SetCursor(top + field::FindRowBelowTop, field::FindColumn + position, true, UnderlineFirst, UnderlineLast);
    const HotSpotKey k = WaitHotSpotKey(-top);
    MouseHidePointer();
    if (k.flag == hotspot::TextLine) {
      position = std::clamp(k.column - field::FindColumn, 0, static_cast<int>(text.size()));
      fieldKey = RedrawField;
      continue;
    }
    fieldKey = k.code;
    if (k.flag == hotspot::ControlFlag || k.code == key::Tab) return ControlKey(k.code, top, text, position);
    if (k.code == key::Enter) return Leaving::Search;
    if (k.code == key::Esc) return Leaving::Leave;
  }
}

} // namespace

void FoldCase(char* bytes, size_t n) {
  // Eight bytes at a time: a byte below 0x80 from 'a' to 'z' loses its 0x20 bit.
  constexpr uint64_t Ones = 0x0101010101010101u;
  constexpr uint64_t High = 0x80 * Ones;
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t x;
    std::memcpy(&x, bytes + i, 8);
    const uint64_t low = x & ~High;
    const uint64_t fromA = low + (0x80 - 'a') * Ones; // high bit: the byte is 'a' or more
    const uint64_t pastZ = low + (0x80 - 'z' - 1) * Ones; // high bit: the byte is past 'z'
    const uint64_t letters = fromA & ~pastZ & ~x & High;
    x ^= letters >> 2;
    std::memcpy(bytes + i, &x, 8);
  }
  for (; i < n; ++i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c >= 'a' && c <= 'z') bytes[i] = static_cast<char>(c - ('a' - 'A'));
  }
}

bool StreamSearch::Feed(std::string_view part) {
  if (match_ != 0) return true;
  const size_t length = text_.size();
  if (length == 0) {
    if (!part.empty()) match_ = fed_ + 1;
    fed_ += static_cast<int64_t>(part.size());
    return match_ != 0;
  }
  const auto find = [this, length](std::string_view in) -> const char* {
    return static_cast<const char*>(memmem(in.data(), in.size(), text_.data(), length));
  };
  // A match that begins in the kept bytes and ends in this part.
  if (!carry_.empty()) {
    const std::string joint = carry_ + std::string(part.substr(0, length - 1));
    if (const char* at = find(joint); at != nullptr && static_cast<size_t>(at - joint.data()) < carry_.size()) {
      match_ = fed_ - static_cast<int64_t>(carry_.size()) + (at - joint.data()) + 1;
      return true;
    }
  }
  if (const char* at = find(part); at != nullptr) {
    match_ = fed_ + (at - part.data()) + 1;
    return true;
  }
  const size_t keep = length - 1;
  if (part.size() >= keep) {
    carry_.assign(part.substr(part.size() - keep));
  } else {
    carry_.append(part);
    if (carry_.size() > keep) carry_.erase(0, carry_.size() - keep);
  }
  fed_ += static_cast<int64_t>(part.size());
  return false;
}

namespace {

void FindText(bool again) {
  const plat::PasteScope pastes; // pasted text goes into the field
  int top = g.core.ActiveFile == 0 ? TopWhenTopActive : TopWhenBottomActive;
  std::string text;
  int position = 0;
  Leaving next = Leaving::Redraw;
  if (again) {
    text = g.find.LastFindText;
    position = static_cast<int>(text.size());
    next = Leaving::Search;
  }
  for (;;) {
    DialogScope scope(top + 1, top + WindowRows);
    if (next != Leaving::Search) {
      DrawWindow(top);
      next = EditText(top, text, position);
    }
    if (next == Leaving::Leave) {
      scope.Restore();
      HideTextCursor();
      return;
    }
    if (next == Leaving::Search) {
      g.find.LastFindText = text;
      // The search reads the file: quick edit's changes must be in it first.
      const int s = g.core.ActiveFile; // the file the box names
      if (g.core.EditMode && !WriteBackEdits(s, g.text.slot[s].NextReadPos)) return;
      const int64_t at = SearchFile(s, top, text);
      // A failed read is no answer about the text: the error box said why.
      if (at < 0) {
        scope.Restore();
        HideTextCursor();
        return;
      }
      if (at > 0) {
        scope.Restore();
        GoToOffset(s, at);
        return;
      }
      ShowNotFound(top);
      text = g.find.LastFindText;
      next = Leaving::Redraw;
    }
  }
}

} // namespace

void Find() { FindText(false); }

void FindAgain() { FindText(true); }

} // namespace dv
