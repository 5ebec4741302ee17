// Directory services: current directory, change directory, directory search
// and the two places (the root and the home directory).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dv::plat {

// Attribute bits of a directory entry, as the directory listing uses them.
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
  bool examined = true; // false: only the name and the directory bit are known
};

// What the directory itself says of an entry's type, before it is examined.
enum class NameKind { Directory, Other, Unknown }; // Unknown: a link, or a type not reported

struct DirName {
  std::string name;
  NameKind kind = NameKind::Unknown;
};

// An open directory, read one name at a time, so that a directory of any
// size costs only the entries a caller keeps.
class DirectoryReader {
 public:
  DirectoryReader();
  ~DirectoryReader();
  DirectoryReader(const DirectoryReader&) = delete;
  DirectoryReader& operator=(const DirectoryReader&) = delete;
  // Opens dir ("" is the current directory); a missing directory is 76.
  int Open(const std::string& dir);
  // The next name in the system's order; false at the end, on a read error
  // or when nothing is open. "." is never given, ".." is given except in "/".
  bool Next(DirName& out);
  // Starts again from the first name.
  void Rewind();
  // Examines one entry: the directory bit and the size and date of what a
  // link points to, AttrHidden for a name starting with "." other than "..",
  // never AttrReadOnly. A dangling link is a file with the link's own size
  // and date. An entry that exists but cannot be examined comes back with
  // examined false and the directory bit taken from its kind. An entry that
  // vanished is 53, and e is then left alone.
  int Describe(const DirName& entry, DirEntry& e) const;

 private:
  struct Handle;
  std::unique_ptr<Handle> handle_;
};

// The absolute current directory with a trailing "/" ("/" for the root).
int GetCurrentDirectory(std::string& dir);
// The absolute directory text (trailing "/") the system reports for dir once
// it is entered, links and ".." resolved as the system resolves them; the
// current directory is the same afterwards (it is held open and entered
// again; should that fail the process stops with LostCurrentDirectory). A
// missing directory is 76.
int DirectoryForm(const std::string& dir, std::string& form);
// True when the current directory can be named and entered again, so that
// every name can be resolved against it; otherwise a message on standard
// error says why.
bool CurrentDirectoryKept();
// Writes a clear message on standard error and ends the process with 3,
// before another file is touched in a directory that is not the user's.
[[noreturn]] void LostCurrentDirectory();
// A missing directory is 76.
int ChangeDirectory(const std::string& dir);
// Entries of dir ("" is the current directory) whose names match pattern
// (see MatchPattern). "." is never listed; ".." is listed except in "/" and
// is never hidden. Hidden entries come only when includeHidden; directories
// only when includeDirs. Links are followed for the type, size and date;
// entries that vanish or cannot be examined are left out. An entry the user
// cannot write is AttrReadOnly. The order is the system's; a missing
// directory is 76.
int SearchDirectory(const std::string& dir, const std::string& pattern, bool includeDirs,
                    bool includeHidden, std::vector<DirEntry>& out);
// The home directory with a trailing "/", or "" when $HOME names no
// directory other than the root.
std::string HomeDirectory();
bool DirectoryExists(const std::string& dir);
// An absolute, normalised form of path ("." and ".." resolved as text,
// relative to the current directory), without a trailing "/" unless it is "/".
// Repeated slashes count as one and "/.." is "/".
std::string AbsolutePath(const std::string& path);
// The same, relative to base (an absolute directory) instead.
std::string NormalisePath(const std::string& base, const std::string& path);

// The directory path names, with links and ".." resolved the way entering
// it would resolve them, absolute with a trailing "/" ("/" for the root),
// found without changing the current directory. A path that does not lead
// to a directory is 76; one that cannot be entered is 75.
int RealDirectory(const std::string& path, std::string& dir);
// True when path names an existing entry other than a directory (a file of
// any kind, or a link, even one that leads nowhere).
bool NameExists(const std::string& path);

// True when name matches pattern: "*" stands for any run of characters, "?"
// for exactly one, letters match in either case, and "*.*" matches every
// name, with or without a dot.
bool MatchPattern(std::string_view pattern, std::string_view name);

} // namespace dv::plat
