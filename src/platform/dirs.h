// Directory services: current directory, change directory, directory search
// and the two places (the root and the home directory).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace dv::plat {

// Attribute bits of a directory entry, as the design's directory search uses.
constexpr int AttrReadOnly = 0x01;
constexpr int AttrHidden = 0x02;
constexpr int AttrSystem = 0x04;
constexpr int AttrDirectory = 0x10;
constexpr int AttrArchive = 0x20;

struct DirEntry {
  std::string name;     // the full name
  int attr = 0;         // AttrDirectory, AttrHidden (a name starting with "."), AttrReadOnly
  int64_t size = 0;
  uint16_t date = 0;    // DOS date word: (year - 1980) << 9 | month << 5 | day
  uint16_t time = 0;    // DOS time word: hour << 11 | minute << 5 | second / 2
  int year = 1980;      // the full local date and time of the modification
  int month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

// The absolute current directory with a trailing "/" ("/" for the root).
int GetCurrentDirectory(std::string& dir);
int ChangeDirectory(const std::string& dir);
// Entries of dir whose names match pattern ("*" and "?", case-insensitive;
// "*.*" matches every name). "." is never listed; ".." is listed except in
// "/". Hidden entries come only when includeHidden; directories only when
// includeDirs. The order is the system's.
int SearchDirectory(const std::string& dir, const std::string& pattern, bool includeDirs,
                    bool includeHidden, std::vector<DirEntry>& out);
// The home directory with a trailing "/", or "" when $HOME names no
// directory other than the root.
std::string HomeDirectory();
bool DirectoryExists(const std::string& dir);
// An absolute, normalised form of path ("." and ".." resolved as text,
// relative to the current directory), without a trailing "/" unless it is "/".
std::string AbsolutePath(const std::string& path);

} // namespace dv::plat
