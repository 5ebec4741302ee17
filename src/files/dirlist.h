// The directory listing of the file dialog: one DirEntryLine per entry of
// the current directory, sorted, directories first, held as the lines of the
// ListSlot with the entries' full names beside them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/dirs.h"

namespace dv {

constexpr int DirEntryLineLength = 38; // positions 1 to 38
constexpr int ListedNameWidth = 12;    // positions 1 to 12 hold the name
constexpr unsigned char ListSeparator = 0xBA;
constexpr std::string_view NoFilesLine = "              - NO FILES -              ";

// The DirEntryLine of one entry, NULs in the unused positions: the name
// (a longer one as its first 11 characters and "~"), a separator, " <DIR>"
// or the size ending in position 22 (9 digits or more as a rounded figure
// with K, M, G or T), a separator, month/day/year ending in position 31 (two
// digits of year; position 24 a blank unless the date fills it), a
// separator and the 12-hour time ending in "a" or "p" in position 38. An
// entry that could not be examined shows its name and " <DIR>" only.
std::string FormatDirEntryLine(const plat::DirEntry& e);

// True when a DirEntryLine is a directory's.
bool IsDirectoryLine(std::string_view line);

// The passes over a directory: an empty pattern keeps every entry; any other
// pattern first keeps the directories that are not hidden, then the files
// (hidden ones too) whose names match it.
enum class ListPass { Everything, Directories, MatchingFiles };
std::vector<ListPass> PassesFor(std::string_view pattern);
// False when the pass can leave the name out without examining it.
bool PassMayKeep(ListPass pass, std::string_view pattern, const plat::DirName& n);
// True when the pass keeps the examined entry.
bool PassKeeps(ListPass pass, std::string_view pattern, const plat::DirEntry& e);

// Sorts by full name, byte by byte (so a name sorts before a longer one that
// starts with it), ".." first; then moves the directories before the files,
// both groups keeping their order.
void SortListing(std::vector<plat::DirEntry>& entries);

// Lists the current directory under pattern into the ListSlot: its lines
// from index 0 (the no-entries line when nothing is kept), LastLine := the
// number of entries, ListNames := their full names.
// At most BaseLineCapacity entries are kept: the first one that does not fit
// shows the caution box and ends its pass.
void DirectoryListing(std::string_view pattern);
// The same for the directory dir instead of the current one; a directory
// that cannot be read lists as empty.
void DirectoryListing(std::string_view pattern, const std::string& dir);

// The full name of listed entry index; "" for the no-entries line or an
// index that holds no entry.
std::string_view ListedName(int index);

} // namespace dv
