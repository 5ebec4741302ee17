// The file selection dialog: the one place where the user chooses a file,
// for opening, for a setup file and for a print target.
#pragma once

#include <string_view>

namespace dv {

// What the dialog is opened for; the value is also the code its callers pass.
enum class DialogPurpose : int {
  OpenTop = 0,      // "the TOP" file, into slot 0 (Ctrl-F switches to BOTTOM)
  OpenBottom = 1,   // "the BOTTOM" file, into slot 1 (Ctrl-F switches to TOP)
  SaveSetup = 2,    // choose or create the setup file to save to, into slot 2
  RestoreSetup = 3, // the setup file to restore from, into slot 2
  PrintToFile = 4,  // choose or create the file to print to, into slot 2
  AppendToFile = 5, // the file to append to, into slot 2
};

// Shows the dialog over the whole screen until the user chooses a file or
// abandons it. What the caller learns:
// - KeyCode: 27 when the dialog was abandoned (the receiving slot is then
//   unchanged); 'Y' or 'y' when a create confirmation (SaveSetup,
//   PrintToFile) ended it: the file then exists, and is empty unless it
//   was an existing setup file (its writer replaces it whole); otherwise 13
//   (Enter) or key::DoubleClick, for a file that could be opened for reading.
// - the receiving slot, only on success: FileName (the full path) and
//   DisplayName, and for the purposes without a create confirmation
//   FileLength and NextReadPos = 1; ExitCode := 0 for those purposes.
// - for TOP and BOTTOM, ActiveFile := the receiving slot on every way out,
//   also after Esc; the other purposes leave ActiveFile as it was.
// PrintToFile never creates or empties the file being printed (the slot
// that was ACTIVE when the dialog opened): choosing it closes the dialog
// with KeyCode 13 and the name in slot 2 and nothing created, so that the
// print's own check refuses it.
// The process's current directory is the start-up one afterwards; the
// directory shown last and the list's pattern are kept for the next opening.
void FileDialog(DialogPurpose purpose);

// The dialog's title word for a purpose ("the TOP", "or create the SAVE" ...).
std::string_view PurposeWord(DialogPurpose purpose);

} // namespace dv
