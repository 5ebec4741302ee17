// HELP: the help pages opened from the main screen: five pages of the
// program's own, then a sixth with the keys this version adds.
#pragma once

namespace dv {

constexpr int HelpPages = 6;

// Shows the pages from the first: F1 goes on to the next page, any other key
// (or F1 on the last page) leaves. Saves and restores the whole screen;
// KeyCode is left as it was.
void ShowHelp(int textAttr, int frameAttr);

// Draws help page 1 to 6 over the whole screen. Page 1 is the main screen's
// own frame with callouts around it.
void DrawHelpPage(int page, int textAttr, int frameAttr);

// F1 and ?: the pages in the pane text and frame colours.
void HelpCommand();

} // namespace dv
