// SKIP: the skip-list window, its entry fields, control keys and hot spots.
// What the rules mean is the comparison's business; this edits their texts.
#include "tools/skip.h"

#include <algorithm>
#include <string>

#include "base/layout.h"
#include "base/state.h"
#include "platform/keycodes.h"
#include "screen/dialog.h"
#include "screen/editfield.h"
#include "screen/frame.h"
#include "screen/mouse.h"
#include "screen/message_rows.h"
#include "screen/ascii_chart.h"
#include "screen/screen.h"
#include "tools/asciicode.h"
#include "tools/hotspot.h"

namespace dv {

namespace {

// The window covers rows W + 1 to W + 13: over the BOTTOM pane's half while
// TOP is ACTIVE (W = 12), over the top half otherwise (W = 0).
constexpr int LowerWindow = 12, UpperWindow = 0;
constexpr int WindowRows = 13;
constexpr int TitleColumn = 37;
constexpr int FirstMessage = 46, LastMessage = 54; // "Enter differences to skip ..." to "<Ctrl-A> ..."
constexpr int MessageColumn = 5;
constexpr int FirstHintRow = 7, LastHintRow = 10;  // window rows whose key hints are repainted
constexpr int LabelColumn = 2;
constexpr int TextRowBelowTop = 11;                // TOP's text; BOTTOM's on the row after
constexpr int CodeColumn = 36;
constexpr unsigned char EdgeChar = 0xC4;
constexpr unsigned char RightEdgeChar = 0xB3;
constexpr int CursorFirst = 5, CursorLast = 7;
constexpr int AsciiInsertBelow = 59;               // Ctrl-A inserts only into a text shorter than this
constexpr int SwitchHintCode = 80;                 // "< ↓↑ >" clicked

// The dialog's state, fresh at every opening.
struct SkipDialog {
  int entry = 1;              // the entry shown, 1 to SkipListSize
  int edited = Top;           // the file whose text is edited
  int position[2] = {0, 0};   // each text's insertion point
  int w = LowerWindow;        // the window's top offset W
  int openedOn = Top;         // the ACTIVE file at opening: its pane's columns take the hints
};

enum class Next { Edit, Redraw, Close };

std::string& TextOf(const SkipDialog& d, int f) {
  return g.compare.SkipList[static_cast<size_t>(d.entry)].text[static_cast<size_t>(f)];
}

int TextRow(const SkipDialog& d, int f) { return d.w + TextRowBelowTop + f; }

void WriteText(const SkipDialog& d, int f) {
  const std::string& text = TextOf(d, f);
  WriteAt(TextRow(d, f), field::SkipEntryColumn, text.substr(0, field::SkipEntryMaximum), g.screen.FrameAttr);
}

void DrawWindow(const SkipDialog& d) {
  const int attr = g.screen.FrameAttr;
  const BoxLine title[] = {{d.w + 1, TitleColumn, " SKIP "}};
  DrawBox({d.w + 1, 1, d.w + WindowRows, plat::ScreenCols}, title, attr);
  int number = FirstMessage;
  PutTextAt(d.w + 2, d.w + 2 + LastMessage - FirstMessage, MessageColumn, attr, number);
  for (int f : {Top, Bottom}) {
    const std::string label = g.text.slot[f].DisplayName + std::to_string(d.entry) + ":";
    WriteAt(TextRow(d, f), LabelColumn, label, attr);
    WriteText(d, f);
  }
  const PaneState& pane = g.text.pane[d.openedOn];
  HighlightCells(d.w + FirstHintRow, pane.PaneLeft, d.w + LastHintRow, pane.PaneRight, 0);
}

// The code of the character under the edited text's cursor (the last one
// when the cursor is at the end) on the bottom edge.
void ShowCodeUnderCursor(const SkipDialog& d) {
  const std::string& text = TextOf(d, d.edited);
  std::string shown;
  if (text.empty()) {
    shown.assign(5, static_cast<char>(EdgeChar));
  } else {
    const size_t at = std::min(static_cast<size_t>(d.position[d.edited]), text.size() - 1);
    shown = std::to_string(static_cast<unsigned char>(text[at])) + std::string(3, static_cast<char>(EdgeChar));
  }
  WriteAt(d.w + WindowRows, CodeColumn, shown, g.screen.FrameAttr);
}

bool Unused(int entry) {
  const auto& text = g.compare.SkipList[static_cast<size_t>(entry)].text;
  return text[Top].empty() && text[Bottom].empty();
}

void CursorsToEnds(SkipDialog& d) {
  for (int f : {Top, Bottom}) d.position[f] = static_cast<int>(TextOf(d, f).size());
}

void Refuse() { Beep(RefuseBeepFrequency, RefuseBeepTicks); }

// A key typed with Ctrl held, or a hint that stands for one; Edit when the
// key is none of the window's and goes to the editor.
Next ControlKey(SkipDialog& d, int code) {
  switch (code) {
    case key::Ctrl('A'): {
      const int c = AsciiCodeEntry(d.w);
      std::string& text = TextOf(d, d.edited);
      if (c >= 0 && static_cast<int>(text.size()) < AsciiInsertBelow) {
        int& p = d.position[d.edited];
        p = std::clamp(p, 0, static_cast<int>(text.size()));
        text.insert(static_cast<size_t>(p), 1, static_cast<char>(c));
        ++p;
      }
      return Next::Redraw;
    }
    case key::Ctrl('B'):
      if (d.entry > 1) {
        --d.entry;
      } else {
        Refuse();
      }
      CursorsToEnds(d);
      return Next::Redraw;
    case key::Ctrl('E'):
      for (SkipRule& rule : g.compare.SkipList) rule.text = {};
      d.position[Top] = d.position[Bottom] = 0;
      d.entry = 1;
      g.opt.SkipOn = false;
      return Next::Redraw;
    case key::Ctrl('N'):
      if (d.entry < SkipListSize) {
        ++d.entry;
      } else {
        Refuse();
      }
      CursorsToEnds(d);
      return Next::Redraw;
    case key::Ctrl('O'):
      g.opt.SkipOn = false;
      return Next::Close;
    case key::Ctrl('R'):
      d.w = d.w == LowerWindow ? UpperWindow : LowerWindow;
      return Next::Redraw;
    case key::Ctrl('U'): {
      int e = 1;
      while (e < SkipListSize && !Unused(e)) ++e;
      d.entry = e;
      d.position[Top] = d.position[Bottom] = 0;
      return Next::Redraw;
    }
    case key::Ctrl('V'):
      AsciiChartCommand();
      return Next::Redraw;
    default: return Next::Edit;
  }
}

// The edit loop of the drawn window, until a control key redraws it or a key
// closes it.
Next EditTexts(SkipDialog& d, const decltype(CompareState::SkipList)& atOpening) {
  const int attr = g.screen.FrameAttr;
  int fieldKey = RedrawField; // the key the field applies next
  for (;;) {
    const int row = TextRow(d, d.edited);
    EditField(TextOf(d, d.edited), field::SkipEntryMaximum, row, field::SkipEntryColumn, d.position[d.edited], attr,
              fieldKey);
    // A full text's trailing blank lands on the frame.
    PutCell(row, plat::ScreenCols, RightEdgeChar, attr);
    WriteText(d, 1 - d.edited);
    ShowCodeUnderCursor(d);
    SetCursor(row, field::SkipEntryColumn + d.position[d.edited], true, CursorFirst, CursorLast);

    const HotSpotKey k = WaitHotSpotKey(hotspot::SkipWindowRowBias - d.w);
    MouseHidePointer();
    if (k.flag == hotspot::TextLine) {
      d.edited = k.row - d.w - TextRowBelowTop == Bottom ? Bottom : Top;
      d.position[d.edited] = std::min(k.column - field::SkipEntryColumn, static_cast<int>(TextOf(d, d.edited).size()));
      fieldKey = RedrawField;
      continue;
    }
    if (k.code == key::Up || k.code == key::Down || (k.code == SwitchHintCode && k.flag == hotspot::ControlFlag)) {
      d.edited = 1 - d.edited;
      fieldKey = RedrawFieldToo;
      continue;
    }
    fieldKey = k.code;
    if (k.flag == hotspot::ControlFlag) {
      const Next next = ControlKey(d, k.code);
      if (next != Next::Edit) return next;
    }
    if (k.code == key::Enter) {
      g.opt.SkipOn = true;
      return Next::Close;
    }
    if (k.code == key::Esc) {
      g.compare.SkipList = atOpening;
      return Next::Close;
    }
  }
}

} // namespace

void SkipListDialog() {
  const plat::PasteScope pastes; // pasted text goes into the field
  SkipDialog d;
  d.openedOn = g.core.ActiveFile == Bottom ? Bottom : Top;
  d.edited = d.openedOn;
  d.w = d.openedOn == Top ? LowerWindow : UpperWindow;
  const auto atOpening = g.compare.SkipList;
  for (;;) {
    DialogScope scope(d.w + 1, d.w + WindowRows, DialogScope::HidePointer);
    DrawWindow(d);
    if (EditTexts(d, atOpening) == Next::Close) {
      // The label after the rows come back: the upper window covers row 1.
      scope.Restore();
      ShowOnOff(g.opt.SkipOn, layout::SkipOnColumn);
      SetCursor(CursorRow(), CursorCol(), false);
      return;
    }
  }
}

} // namespace dv
