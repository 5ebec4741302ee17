// The mouse on the main screen: the regions that act as buttons, the scroll
// bars in column 80 with the thumb drag, and the auto-repeat of a held button.
#pragma once

namespace dv {

constexpr int RepeatPauseTicks = 6; // a held button acts once, waits this long, then repeats

// Called by the main loop on every poll after the key was read. With the left
// button down it sets KeyCode to the key the click stands for (70 or 79 with
// AltDown 1 for the menu titles, 67, 63) or to key::MouseHandled for an action
// it carried out, and sets PaneMode to Normal; the right button shows both
// markers, which in the split view switches the ACTIVE file.
void MainScreenClick();

// A left click on row of column 80 for slot s: returns the pane key (Up,
// Down, PgUp, PgDn as positive scan codes) the caller applies, or 0 when the
// thumb was dragged and the file already moved to the thumb's place.
int ScrollBarClick(int s, int row);

} // namespace dv
