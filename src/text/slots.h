// File slots and chunk loading: the window of each file held in memory and
// its moves through the file. Every operation acts on the slot it is given.
#pragma once

#include <cstdint>
#include <string>

#include "platform/files.h"

namespace dv {

// Opens slot s's file for reading and measures it. During a command
// (CommandFiles) the open file is kept, so that the command's further reads
// neither open nor measure it again; ReleaseSlotFile ends each use.
int OpenSlotFile(int s, plat::FileHandle& h, int64_t& length);
// A use is over: outside a command the file is closed at once.
void ReleaseSlotFile(int s, plat::FileHandle& h);
// The kept file of slot s was moved by a seek of another reader: the next
// read seeks to its place again.
void ForgetSlotFilePosition(int s);
// Gives slot s's file another name for the same file (its full path); a
// file the command keeps open stays kept.
void RenameSlotFile(int s, const std::string& name);

// Reads up to a chunk (g.text.ChunkSize bytes) of slot s from NextReadPos + ReadAdjust into
// text and advances NextReadPos past them. Returns false when nothing could be read
// (no file, or an error the user was told about; KeyCode is then Esc).
bool ReadChunk(int s, std::string& text);
// The same for a piece of up to size bytes.
bool ReadChunk(int s, std::string& text, int64_t size);

// Moves slot s's window forward by one chunk, keeping the last KeepLines + 2
// lines. Returns how many lines the kept ones moved towards index 0 (0 when
// nothing moved); a line's index afterwards is its old index minus that.
int LoadNextChunk(int s);

// Moves slot s's window one block backward (or rebuilds it around the same block
// after NextReadPos was raised by the chunk size). Esc stops it early. False
// when a read failed before the window changed: it is as it was.
bool LoadPreviousChunk(int s);
// Rebuilds slot s's window as LoadPreviousChunk does once NextReadPos is
// nextReadPos. A read that fails before the window changed leaves it as it
// was, NextReadPos included, so its bytes stay the file's.
bool LoadWindowBefore(int s, int64_t nextReadPos);

// True when a file was opened into slot s and is shown: it has a name and
// the display name its opening gave it. A name only recorded (the single
// name of a command line) is no loaded file.
bool SlotHoldsFile(int s);

// Forgets slot s's file and blanks its pane.
void ClearSlot(int s);

// Writes the held text of quick edit's slot back into its file when it is
// slot s and has changes; nextReadPos is a copy of s's NextReadPos.
// False when the write failed and the user gave it up with Esc, or the file
// was changed by another program (and the user told so): the edits
// then stay in the held text, still to be written, and the file is as it
// was, so the window must not move.
bool WriteBackEdits(int s, int64_t nextReadPos);

// 1-based file offset of the first byte slot s holds.
int64_t WindowStart(int s);
// 1-based file offset of the first byte of held line i of slot s.
int64_t LineOffset(int s, int i);

// Sets the chunk size for a screen of rows x cols (ChunkSizeFor) and gives
// TOP's and BOTTOM's line tables the capacity it needs. A window with more
// lines than a smaller table holds is cut after the lines that fit. Returns
// whether the chunk size changed; the windows are then to be read anew.
bool FitWindowToScreen(int rows, int cols);

// The span of one command: each slot's file is opened at most once and kept
// open until the command ends, when it is closed (no file stays open between
// commands). On entry every shown file is measured again; one whose length
// changed since it was last read is followed: a grown file is read on, a
// shorter one keeps only the bytes it still holds with the cursor at most on
// its new last byte, and an emptied one leaves the slot without bytes.
class CommandFiles {
 public:
  // measure false: only the keeping open, for the mouse actions the main
  // loop's every poll may carry out (measuring there would open the files
  // at every poll of an idle program).
  explicit CommandFiles(bool measure = true);
  ~CommandFiles();
  CommandFiles(const CommandFiles&) = delete;
  CommandFiles& operator=(const CommandFiles&) = delete;
};

// Gives the error box its way to the slots (drop a file that vanished).
// Called once at start-up; the hooks survive a fresh State{}.
void InstallSlotAccess();

} // namespace dv
