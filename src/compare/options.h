// The comparison options switched from the keyboard or the Options menu.
#pragma once

namespace dv {

// F2 and F4: switch the option and rewrite its label on row 1. Strip High
// (F3) reloads the files and lives with the line table.
void ToggleWhitespace();
void ToggleIgnoreCase();

} // namespace dv
