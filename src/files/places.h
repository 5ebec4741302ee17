// Places (the drives of this system), the current directory text,
// file-name resolution, display names and the wildcard test.
#pragma once

#include <string>
#include <string_view>

namespace dv {

// The places: the root "/" and, when $HOME names
// a directory other than the root, the home directory "~".
constexpr int PlaceRoot = 0;
constexpr int PlaceHome = 1;
constexpr int PlaceCount = 2;

// The marker "***" that ResolveFileName answers when the directory part of a
// name cannot be entered.
constexpr std::string_view UnresolvedName = "***";

// Width of a DisplayName.
constexpr int DisplayNameWidth = 14;

// The place's text, "/" or "~"; "" when d names no existing place.
std::string PlaceText(int d);
// The place a text names by its first character ("/" or "~"), or -1.
int PlaceOf(std::string_view text);
// The directory a place stands for, with a trailing "/"; "" when it does not exist.
std::string PlaceDirectory(int d);

// PlaceHome when the current directory is the home directory or lies below
// it, PlaceRoot otherwise.
int GetCurrentDrive();
// True when place d exists; nothing changes.
bool DriveExists(int d);

// The directory text (absolute, trailing "/", the root is "/") of a place:
// the current directory for the current place, the place's own directory for
// the other one. An empty text (or one naming no place) means the current
// place, and an empty text is replaced by that place's text.
std::string GetCurrentDir(std::string& driveText);
// The current directory text.
std::string GetCurrentDir();

// Splits given at its last "/" into a directory part and a name, enters the
// directory part to learn its absolute form and returns the DisplayName of
// the name, with fullPath set to that directory followed by the name. When
// the directory part cannot be entered the answer is UnresolvedName and
// fullPath is left alone. The current directory is the same afterwards.
std::string ResolveFileName(std::string_view given, std::string& fullPath);

// True when text holds "*" or "?".
bool HasWildcard(std::string_view text);

// The base name of path (the part after its last "/") in exactly 14
// characters: padded with blanks, or when longer shortened to its start, a
// "~" where characters were left out, and its extension when that is short
// enough to leave the start recognisable.
std::string DisplayName(std::string_view path);

} // namespace dv
