// HELP: the help pages, drawn from the message catalogue, and the key loop
// that turns them. The ASCII chart is in ascii_chart.cpp.
#include "screen/help.h"

#include <initializer_list>
#include <string>
#include <string_view>

#include "base/layout.h"
#include "base/messages.h"
#include "base/state.h"
#include "platform/console.h"
#include "screen/dialog.h"
#include "screen/frame.h"
#include "screen/message_rows.h"
#include "screen/plane.h"
#include "screen/screen.h"

namespace dv {

namespace {

// Page 1: the main screen with sample values in its status rows.
constexpr int MainPageFirstMessage = 96;
constexpr int SampleThumbRow = 8;
constexpr std::string_view SampleTopStatus = "D:TOPFILE.NAM   9999      ASCII  123";
constexpr std::string_view SampleBottomStatus = "E:BOTMFILE.NAM  9998      ASCII  234";
constexpr std::string_view BothCallout = "\xB3" "ABOVE + Shift Key controls BOTH Files";
constexpr int BothCalloutRow = 20;

// Pages 2 to 5: text in a box the size of the screen.
constexpr int TextColumn = 3;
constexpr std::string_view Title = " DUOVIEW! ";
constexpr int TitleColumn = 37;
constexpr std::string_view MoreOrExit = " F1 for more or Any Key to Exit ";
constexpr int MoreOrExitColumn = 23;
constexpr std::string_view AnyKeyToExit = "          Any Key to Exit          ";
constexpr int AnyKeyToExitColumn = 22;
constexpr int UsingTitleMessage = 166; // "... USING DUOVIEW! " over the box's top edge

static_assert(MoreOrExit.size() == 32 && AnyKeyToExit.size() == 35 && BothCallout.size() == 38);

// Messages number, number + 1, ... on rows first to last; a number the
// catalogue has no text for leaves its row as it was.
void WriteMessages(int first, int last, int column, int attr, int number) {
  PutTextAt(first, last, column, attr, number);
}

void DrawMainScreenPage(int textAttr, int frameAttr) {
  // The frame of the split view, whichever view is on: its status rows are part of the picture.
  const bool fullView = g.screen.FullView;
  g.screen.FullView = false;
  DrawFrame();
  g.screen.FullView = fullView;
  WriteMessages(2, 25, 1, textAttr, MainPageFirstMessage);
  PutCell(SampleThumbRow, layout::ScrollBarColumn(), ' ', frameAttr);
  WriteAt(13, 2, SampleTopStatus, frameAttr);
  WriteAt(14, 2, SampleBottomStatus, frameAttr);
  WriteAt(BothCalloutRow, 1, BothCallout, frameAttr);
  WriteAt(25, MoreOrExitColumn, MoreOrExit, frameAttr);
}

constexpr Rect ScreenBox = {1, 1, 25, 80};

void DrawTextBox(int textAttr) {
  const BoxLine lines[] = {{1, TitleColumn, Title}};
  DrawBox(ScreenBox, lines, textAttr);
}

void DrawFeaturesPage(int textAttr, int frameAttr) {
  DrawTextBox(textAttr);
  WriteMessages(3, 23, TextColumn, textAttr, 121);
  WriteAt(25, MoreOrExitColumn, MoreOrExit, frameAttr);
}

void DrawMoreFeaturesPage(int textAttr, int frameAttr) {
  DrawTextBox(textAttr);
  WriteMessages(2, 24, TextColumn, textAttr, 142);
  WriteAt(25, MoreOrExitColumn, MoreOrExit, frameAttr);
}

void DrawUsingPage(int textAttr, int frameAttr) {
  DrawTextBox(textAttr);
  WriteMessages(1, 24, TextColumn, textAttr, UsingTitleMessage);
  WriteAt(25, MoreOrExitColumn, MoreOrExit, frameAttr);
  // The two <...> sentences and "<Ctrl-L>" in the frame colour, the sample H as a hint.
  const int hint = g.screen.HintAttr;
  g.screen.HintAttr = frameAttr;
  HighlightCells(6, 2, 7, 79, -2);
  HighlightCells(23, 2, 23, 10, -2);
  g.screen.HintAttr = hint;
  HighlightCells(21, 55, 21, 60, -1);
}

void DrawHighlightPage(int textAttr, int frameAttr) {
  const BoxLine lines[] = {{1, TextColumn, GetMessage(UsingTitleMessage)}};
  DrawBox(ScreenBox, lines, textAttr);
  WriteMessages(2, 8, TextColumn, textAttr, 190);
  HighlightCells(6, 38, 6, 44, -2);
  WriteAt(25, AnyKeyToExitColumn, AnyKeyToExit, frameAttr);
}

// Page 6: the keys this version adds, a heading and its keys per section.
// A new command is one more line of a section (or one more section).
struct KeyLine {
  std::string_view keys, text;
};
struct KeySection {
  std::string_view heading;
  std::initializer_list<KeyLine> lines;
};
constexpr std::string_view OwnKeysTitle = " MORE KEYS ";
constexpr int OwnKeysTitleColumn = 35;
constexpr int KeysWidth = 26; // the keys, dotted out to the text
constexpr int OwnKeysFirstRow = 3, OwnKeysLastRow = 24;
const KeySection OwnKeys[] = {
    {"Both files move with these keys too:",
     {{"Ctrl-Up, Ctrl-Down", "one line, as Shift-Up / Shift-Down"},
      {"Ctrl-Left, Ctrl-Right", "as Shift-Left / Shift-Right"},
      {"Ctrl-PgUp, Ctrl-PgDn", "one page, as Shift-PgUp / Shift-PgDn"},
      {"Ctrl-F11, Ctrl-F12", "as Shift-Home / Shift-End"},
      {"F11, F12", "first / last byte, as Ctrl-Shift-Home/End"},
      {"Ctrl + mouse wheel", "as Shift + mouse wheel"}}},
    {"Terminals keep some Shift keys for themselves:",
     {{"", "xterm and rxvt-unicode: Shift-PgUp, Shift-PgDn, Shift + wheel"},
      {"", "kitty: Ctrl-Shift-Home, Ctrl-Shift-End"},
      {"", "tmux passes on what its own terminal sends"}}},
    {"Our own commands on the main screen, in either letter case:",
     {{"", "L   The difference list: the next differences after the cursors, as C"},
      {"", "    finds them; Up, Down, PgUp, PgDn move, Enter or a click goes there."},
      {"", "D   Difference marks on/off (on at start): bytes that differ from the"},
      {"", "    other file's byte at the same distance from its cursor, in colour."},
      {"", "R   Back in step: both cursors to the nearest place within 64 KiB after"},
      {"", "    them where 32 bytes agree in both files; C then goes on from there."},
      {"", "U   The UTF-8 view on/off: UTF-8 text shown as its characters."},
      {"", "X   The hex view on/off: 16 bytes a row, in hex and as glyphs."}}},
};

// A line with keys: the keys dotted out to the text; without: the text alone.
std::string KeyLineText(const KeyLine& l) {
  if (l.keys.empty()) return "  " + std::string(l.text);
  std::string keys = std::string(l.keys) + ' ';
  keys.append(static_cast<size_t>(KeysWidth) - keys.size(), '.');
  return "  " + keys + ' ' + std::string(l.text);
}

void DrawOwnKeysPage(int textAttr, int frameAttr) {
  DrawBorder(1, 1, 25, 80, textAttr);
  WriteAt(1, OwnKeysTitleColumn, OwnKeysTitle, textAttr);
  int row = OwnKeysFirstRow;
  auto line = [&](std::string_view text) {
    if (row <= OwnKeysLastRow) WriteAt(row, TextColumn, text, textAttr);
    ++row;
  };
  for (const KeySection& s : OwnKeys) {
    line(s.heading);
    for (const KeyLine& l : s.lines) line(KeyLineText(l));
    ++row;
  }
  WriteAt(25, AnyKeyToExitColumn, AnyKeyToExit, frameAttr);
}

using PageDrawer = void (*)(int textAttr, int frameAttr);
constexpr PageDrawer PageDrawers[HelpPages] = {DrawMainScreenPage, DrawFeaturesPage, DrawMoreFeaturesPage,
                                               DrawUsingPage, DrawHighlightPage, DrawOwnKeysPage};

// The help reads keys only; the mouse is not asked.
int WaitForKey() {
  int k = 0;
  while (k == 0) k = plat::Con().ReadKey();
  return k;
}

} // namespace

// The row each page can spare on a screen of 24 rows: one without text or
// hints (a rule, a blank row of the box).
constexpr int FoldRows[HelpPages] = {12, 2, 2, 19, 8, 2};

void DrawHelpPage(int page, int textAttr, int frameAttr) {
  if (page < 1 || page > HelpPages) return;
  SetPlaneFold(FoldRows[page - 1]);
  PageDrawers[page - 1](textAttr, frameAttr);
}

void ShowHelp(int textAttr, int frameAttr) {
  DialogScope scope(1, 25, DialogScope::KeepPointer, DialogScope::OnPlane, FoldRows[0]);
  if (!scope.Saved()) return; // both save areas taken: nothing could be put back
  for (int page = 1; page <= HelpPages; ++page) {
    DrawHelpPage(page, textAttr, frameAttr);
    if (WaitForKey() != key::F1) break;
  }
}

void HelpCommand() { ShowHelp(g.screen.PaneTextAttr, g.screen.FrameAttr); }

} // namespace dv
