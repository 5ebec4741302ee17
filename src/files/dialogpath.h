// The file dialog's paths worked out as text: what a typed or listed name
// stands for, from the directory the dialog shows. Nothing here reads the
// disk, so each rule can be checked on its own.
#pragma once

#include <string>

namespace dv {

// The absolute form of given, named from dir (the directory shown, with its
// trailing "/"): given itself when it begins with "/".
std::string DialogTarget(const std::string& dir, const std::string& given);

// An absolute path cut at its last "/": the directory part ("/" when that
// slash is the first character, so that a file directly in the root can be
// chosen) and the name after it. A path without "/" has no directory part.
struct DialogPathParts {
  std::string directory;
  std::string name;
};
DialogPathParts SplitDialogPath(const std::string& target);

// The directory title over the list: the directory when it fits in 36
// characters, otherwise its first three, ".." and its tail from a "/".
std::string DialogDirectoryTitle(const std::string& dir);

// The path text without its leading and trailing blanks.
std::string TrimmedPath(const std::string& text);

// "~" and "~/..." in the path text name the home place (home: its
// directory with a trailing "/", "" when there is none).
std::string ExpandHome(const std::string& path, const std::string& home);

} // namespace dv
