// The chart of all 256 character codes with their glyphs, on two pages.
#pragma once

#include <array>
#include <string>

namespace dv {

// Row 0 the title; rows 1-16 codes 0-127 and rows 17-32 codes 128-255, each
// row eight entries of "   nnn c  " whose codes differ by 16.
constexpr int AsciiChartRows = 33;
using AsciiChart = std::array<std::string, AsciiChartRows>;
AsciiChart BuildAsciiChart();

// Page starts: the first page begins at the title, the second eleven rows on.
constexpr int AsciiChartFirstPage = 0;
constexpr int AsciiChartSecondPage = 11;

// Draws the page that begins at chart row start over the whole screen in attr:
// the rows, with the legend and the extended title after the last row of
// codes 0-127, and the hint line on row 25.
void DrawAsciiChartPage(const AsciiChart& chart, int start, int attr);

// Shows the chart until a key other than PgUp or PgDn, or a click on
// "<Any key to quit>"; clicks on "<Page Up>" and "<Page Down>" turn the
// page. The caller saves and restores the screen; KeyCode is left as it was.
void ShowAsciiChart(int attr);

// Ctrl-V: the chart in FrameAttr over the whole screen, which is put back afterwards.
void AsciiChartCommand();

} // namespace dv
