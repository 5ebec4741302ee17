// The ASCII chart, its pages and its key-or-click loop.
#include "screen/ascii_chart.h"

#include <string_view>

#include "base/state.h"
#include "platform/console.h"
#include "screen/dialog.h"
#include "screen/plane.h"
#include "screen/mouse.h"
#include "screen/screen.h"

namespace dv {

namespace {

constexpr std::string_view RegularTitle =
    "                Regular ASCII Chart (character codes 0 - 127)                   ";
constexpr std::string_view ExtendedTitle =
    "                Extended ASCII Chart (character codes 128 - 255)                ";
// Its 81st character falls off the screen.
constexpr std::string_view HintLine =
    "                    <Page Up>  <Page Down> or <Any key to quit>                  ";
constexpr int HintRow = 25;
constexpr int PageRows = 23;           // chart rows a page shows, not counting legend and title
constexpr int LastRegularRow = 16;     // the row of codes 15, 31, ... 127
constexpr int CodesPerHalf = 128;

static_assert(RegularTitle.size() == 80 && ExtendedTitle.size() == 80 && HintLine.size() == 81);

// The three control characters in the legend are shown as their glyphs.
std::string Legend() {
  std::string s = "     009 ";
  s += '\x09';
  s += " = Tab   010 ";
  s += '\x0A';
  s += " = Line Feed  013 ";
  s += '\x0D';
  s += " = Carriage Return  032   = Space    ";
  return s;
}

std::string Entry(int code) {
  std::string s = "   000 x  ";
  s[3] = static_cast<char>('0' + code / 100);
  s[4] = static_cast<char>('0' + code / 10 % 10);
  s[5] = static_cast<char>('0' + code % 10);
  s[7] = static_cast<char>(code);
  return s;
}

void WriteRow(int row, std::string_view text, int attr) { WriteAt(row, 1, text, attr); }

// A left button down on a hint counts as its key.
constexpr ClickRegion ChartRegions[] = {
    {{HintRow, 21, HintRow, 29}, key::PgUp}, // <Page Up>
    {{HintRow, 32, HintRow, 42}, key::PgDn}, // <Page Down>
    {{HintRow, 47, HintRow, 63}, key::Esc},  // <Any key to quit>
};

// The key, or the key of the hint the left button went down on.
int RegionKey(const MouseCell& m) {
  if ((m.buttons & (1 << plat::MouseLeft)) == 0) return 0;
  for (const ClickRegion& r : ChartRegions) {
    const Rect& a = r.area;
    if (m.row >= a.top && m.row <= a.bottom && m.col >= a.left && m.col <= a.right) return r.key;
  }
  return 0;
}

int WaitKeyOrRegionClick() {
  MouseShowPointer();
  int k = 0;
  while (k == 0) {
    k = plat::Con().ReadKey();
    if (k != 0) break;
    k = RegionKey(MouseGetCell());
    // The click is spent here, not handed on to whatever comes after the chart.
    if (k != 0) WaitMouseUp();
  }
  MouseHidePointer();
  return k;
}

} // namespace

AsciiChart BuildAsciiChart() {
  AsciiChart chart;
  chart[0] = RegularTitle;
  for (int code = 0; code < 2 * CodesPerHalf; ++code) {
    const int firstRow = code < CodesPerHalf ? 1 : LastRegularRow + 1;
    chart[static_cast<size_t>(firstRow + code % 16)] += Entry(code);
  }
  return chart;
}

void DrawAsciiChartPage(const AsciiChart& chart, int start, int attr) {
  // On a screen of 24 rows a page leaves out a row the other page shows:
  // the first its last row, the second its first.
  SetPlaneFold(start == AsciiChartFirstPage ? PageRows + 1 : 1);
  int row = 1;
  for (int d = 0; d < PageRows; ++d, ++row) {
    const int index = start + d;
    if (index >= AsciiChartRows) break;
    WriteRow(row, chart[static_cast<size_t>(index)], attr);
    if (index == LastRegularRow) {
      WriteRow(++row, Legend(), attr);
      WriteRow(++row, ExtendedTitle, attr);
    }
  }
  WriteRow(HintRow, HintLine, attr);
  HighlightCells(HintRow, 1, HintRow, 80, -2);
}

void ShowAsciiChart(int attr) {
  const AsciiChart chart = BuildAsciiChart();
  int start = AsciiChartFirstPage;
  for (;;) {
    DrawAsciiChartPage(chart, start, attr);
    const int k = WaitKeyOrRegionClick();
    if (k == key::PgUp) {
      start = AsciiChartFirstPage;
    } else if (k == key::PgDn) {
      start = AsciiChartSecondPage;
    } else {
      return;
    }
  }
}

void AsciiChartCommand() {
  DialogScope scope(1, 25);
  ShowAsciiChart(g.screen.FrameAttr);
}

} // namespace dv
