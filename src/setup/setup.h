// Save setup and Restore setup: the working state written to a setup file
// and read back, from the File menu or, for a restore, the command line.
#pragma once

#include <string>

namespace dv {

// The File menu's commands: the file is chosen in the file dialog; a failed
// attempt brings the dialog back and Esc ends the command. ActiveFile is as
// it was afterwards.
void SaveSetup();
void RestoreSetup();

// A first argument "@name" at start: restores name; any failure ends the
// restore after its message with nothing restored.
void RestoreSetupAtStart(const std::string& name);

// Batch mode's restore ("@name /E"): reads path and brings the two names, the
// options, the skip list, the history and the colour choice into force,
// with no screen and no box. Returns the error number of the read (0 when
// read); isSetup is false, and nothing changed, when the file is not a setup
// file.
int LoadSetupForBatch(const std::string& path, bool& isSetup);

// The two halves of the commands, once a file is chosen.
//
// Writes the working state to path, which is created or replaced whole (a
// new file renamed over it, so that a failure leaves the old one as it
// was). Returns the error number (0 when written); path is not touched when
// a file name or a skip text cannot be stored (error 64).
int WriteSetupFile(const std::string& path);

enum class RestoreOutcome {
  Restored,  // the state came from the file and both files are shown
  Unchanged, // the file is not a setup file, or the user retries after an error: nothing changed
  Abandoned, // the user gave up with Esc in an error box: nothing changed
};
// Reads path and brings its state into force, telling the user about every
// failure; commandLine makes a compared file that cannot be opened end the
// restore (nothing restored) instead of being dropped.
RestoreOutcome RestoreSetupFile(const std::string& path, bool commandLine);

} // namespace dv
