// Directory services on POSIX: the current directory, directory search with
// its name patterns, the home place and textual path normalisation.
#define _FILE_OFFSET_BITS 64

#include "platform/dirs.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <memory>

#include "platform/console.h"
#include "platform/files.h"
#include "platform/pathat.h"
#include "platform/system.h"

namespace dv::plat {

namespace {

// Wraps POSIX directory calls so that callers get the program's error numbers and filled DirEntry
// records instead of errno and stat data. Listing comes in two forms: SearchDirectory collects the
// matching entries in one pass, while DirectoryReader hands out names and examines an entry only
// on request. Both open through OpenDirectory and examine entries relative to the open descriptor,
// so a listing does not depend on the path staying valid. Functions that move the process
// elsewhere hold the old directory open first; if returning fails, LostCurrentDirectory sets a
// flag that the exit handler reads.
constexpr int DosEpochYear = 1980;
constexpr int DosLastYear = DosEpochYear + 127; // the date word keeps 7 bits of year

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Follows links, so a dangling link fails here; on failure errno is left for the caller.
int StatPath(const std::string& path, struct stat& st) {
  return CallAtPath(path, [&st](int dir, const char* name) { return ::fstatat(dir, name, &st, 0); });
}

// A directory stream for dir, reached the way every path is.
DIR* OpenDirectory(const std::string& dir) {
  const int fd = CallAtPath(dir, [](int at, const char* name) {
    return ::openat(at, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  });
  if (fd < 0) return nullptr;
  // On success the stream owns fd and closedir closes it too, so fd is closed by hand only when
  // fdopendir fails.
  DIR* d = ::fdopendir(fd);
  if (d == nullptr) {
    // close may overwrite errno, which callers turn into an error number.
    const int saved = errno;
    ::close(fd);
    errno = saved;
  }
  return d;
}

// Compares device and inode rather than text, so a path such as "/usr/.." or a link to the root
// counts as the root. If either stat fails the answer is false.
bool IsRoot(const std::string& dir) {
  struct stat st {}, root {};
  return StatPath(dir, st) == 0 && ::stat("/", &root) == 0 && st.st_dev == root.st_dev &&
         st.st_ino == root.st_ino;
}

// Packs the local time into the two words: 2024-03-05 14:30:59 gives 44 << 9 | 3 << 5 | 5 = 22629
// and 14 << 11 | 30 << 5 | 29 = 29661. If the conversion fails, e keeps the values it had.
void SetDateTime(time_t mtime, DirEntry& e) {
  struct tm t {};
  if (::localtime_r(&mtime, &t) == nullptr) return;
  e.year = t.tm_year + 1900;
  e.month = t.tm_mon + 1;
  e.day = t.tm_mday;
  e.hour = t.tm_hour;
  e.minute = t.tm_min;
  e.second = t.tm_sec;
  // Only the packed word is clamped; e.year keeps the real year. A file from 1975 gets 1980 in the
  // word, with its own month and day.
  int year = e.year < DosEpochYear ? DosEpochYear : e.year > DosLastYear ? DosLastYear : e.year;
  e.date = static_cast<uint16_t>((year - DosEpochYear) << 9 | e.month << 5 | e.day);
  // A leap second of 60 would halve to 30, so it is held at 59, which gives 29.
  e.time = static_cast<uint16_t>(e.hour << 11 | e.minute << 5 | (e.second > 59 ? 59 : e.second) / 2);
}

// Fills e from the entry name in the open directory; false when the entry
// vanished or cannot be examined.
bool Describe(int dirFd, const std::string& name, DirEntry& e) {
  struct stat st {};
  if (::fstatat(dirFd, name.c_str(), &st, 0) != 0) return false;
  e.name = name;
  e.attr = 0;
  if (S_ISDIR(st.st_mode)) e.attr |= AttrDirectory;
  if (name[0] == '.' && name != "..") e.attr |= AttrHidden;
  // Any failure of the write test marks the entry read-only, not just a refusal of permission.
  if (::faccessat(dirFd, name.c_str(), W_OK, 0) != 0) e.attr |= AttrReadOnly;
  e.size = S_ISDIR(st.st_mode) ? 0 : static_cast<int64_t>(st.st_size);
  SetDateTime(st.st_mtime, e);
  return true;
}

bool lostDirectory = false;          // the process stops because its directory was lost
bool lostMessageRegistered = false; // TellLostDirectory runs at exit

void TellLostDirectory() {
  if (!lostDirectory) return;
  static constexpr char Message[] = "duoview: the way back to the current directory was lost; stopped\n";
  ssize_t ignored = ::write(STDERR_FILENO, Message, sizeof Message - 1);
  (void)ignored;
}

struct DirCloser {
  void operator()(DIR* d) const { ::closedir(d); }
};

} // namespace

// Greedy match that backs up only to the latest "*". With "*ab" against "aab", the star first
// takes nothing, "a" matches, then "b" fails on the second "a"; the star then takes one character
// and "ab" matches the rest.
bool MatchPattern(std::string_view pattern, std::string_view name) {
  if (pattern == "*.*") return true;
  size_t p = 0, n = 0;
  size_t starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    // Tested before the literal comparison, so a "*" in the name itself cannot use up the wildcard
    // as a plain character.
    if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() && (pattern[p] == '?' || Lower(pattern[p]) == Lower(name[n]))) {
      ++p;
      ++n;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

int GetCurrentDirectory(std::string& dir) {
  NoteActivity();
  dir.clear();
  std::string buf(256, '\0');
  for (;;) {
    if (::getcwd(buf.data(), buf.size()) != nullptr) break;
    // A current directory that was removed is a path that cannot be found.
    if (errno != ERANGE) return errno == ENOENT ? ErrPathNotFound : ErrorFromErrno(errno);
    buf.resize(buf.size() * 2);
  }
  dir = buf.c_str();
  if (dir.empty() || dir.back() != '/') dir += '/';
  return ErrNone;
}

// Both descriptors are opened before anything moves, and a target that refuses entry leaves the
// process where it was. O_PATH lets a directory be held without read permission on it.
int DirectoryForm(const std::string& dir, std::string& form) {
  NoteActivity();
  form.clear();
  if (dir.empty()) return ErrPathNotFound;
  const int target = CallAtPath(dir, [](int at, const char* name) {
    return ::openat(at, name, O_PATH | O_DIRECTORY | O_CLOEXEC);
  });
  if (target < 0) return errno == ENOENT ? ErrPathNotFound : ErrorFromErrno(errno);
  const int here = ::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
  int e = here < 0 ? ErrorFromErrno(errno) : ErrNone;
  // Entering the current directory again first proves that the way back is open.
  if (e == ErrNone && ::fchdir(here) != 0) e = ErrorFromErrno(errno);
  if (e == ErrNone) {
    if (::fchdir(target) != 0) {
      e = ErrorFromErrno(errno);
    } else {
      e = GetCurrentDirectory(form);
      // Runs whether or not the name could be read, and must come before here is closed, as that
      // descriptor is the way back.
      if (::fchdir(here) != 0) LostCurrentDirectory();
    }
  }
  if (here >= 0) ::close(here);
  ::close(target);
  return e;
}

bool CurrentDirectoryKept() {
  // Registered before the terminal console registers its own restore, so
  // the message comes after the terminal is back on its main screen.
  if (!lostMessageRegistered) std::atexit(TellLostDirectory);
  lostMessageRegistered = true;
  std::string cwd;
  int e = GetCurrentDirectory(cwd);
  const int here = ::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (e == ErrNone && here < 0) e = ErrorFromErrno(errno);
  if (e == ErrNone && ::fchdir(here) != 0) e = ErrorFromErrno(errno);
  if (here >= 0) ::close(here);
  if (e == ErrNone) return true;
  const std::string message = "duoview: the current directory cannot be named or entered again (error " +
                              std::to_string(e) + "); no file was touched\n";
  ssize_t ignored = ::write(STDERR_FILENO, message.data(), message.size());
  (void)ignored;
  return false;
}

// The flag is set before exiting because TellLostDirectory stays silent without it.
void LostCurrentDirectory() {
  lostDirectory = true;
  ExitProcess(3);
}

int ChangeDirectory(const std::string& dir) {
  NoteActivity();
  if (dir.empty()) return ErrPathNotFound;
  if (::chdir(dir.c_str()) != 0) return errno == ENOENT ? ErrPathNotFound : ErrorFromErrno(errno);
  return ErrNone;
}

int SearchDirectory(const std::string& dir, const std::string& pattern, bool includeDirs,
                    bool includeHidden, std::vector<DirEntry>& out) {
  NoteActivity();
  out.clear();
  const std::string where = dir.empty() ? "." : dir;
  std::unique_ptr<DIR, DirCloser> d(OpenDirectory(where));
  if (!d) return errno == ENOENT ? ErrPathNotFound : ErrorFromErrno(errno);
  const bool root = IsRoot(where);
  const int fd = ::dirfd(d.get());
  for (;;) {
    // readdir returns null both at the end and on an error. Clearing errno before each call tells
    // them apart, since Describe may have left a value behind.
    errno = 0;
    const dirent* ent = ::readdir(d.get());
    if (ent == nullptr) break;
    const std::string name = ent->d_name;
    if (name == "." || (name == ".." && root)) continue;
    // The name is tested first so that only matching entries cost a stat.
    if (!MatchPattern(pattern, name)) continue;
    DirEntry e;
    if (!Describe(fd, name, e)) continue;
    if ((e.attr & AttrDirectory) && !includeDirs) continue;
    if ((e.attr & AttrHidden) && !includeHidden) continue;
    out.push_back(std::move(e));
  }
  // After a read error, out still holds the entries collected so far.
  if (errno != 0) return ErrorFromErrno(errno);
  return ErrNone;
}

struct DirectoryReader::Handle {
  std::unique_ptr<DIR, DirCloser> dir;
  bool root = false;
};

DirectoryReader::DirectoryReader() = default;
// Defined here, where Handle is complete, because unique_ptr needs the full type to delete it.
DirectoryReader::~DirectoryReader() = default;

int DirectoryReader::Open(const std::string& dir) {
  NoteActivity();
  // The previous directory is closed first, so after a failed Open nothing is open and Next
  // returns false.
  handle_.reset();
  const std::string where = dir.empty() ? "." : dir;
  std::unique_ptr<DIR, DirCloser> d(OpenDirectory(where));
  if (!d) return errno == ENOENT ? ErrPathNotFound : ErrorFromErrno(errno);
  handle_ = std::make_unique<Handle>(Handle{std::move(d), IsRoot(where)});
  return ErrNone;
}

bool DirectoryReader::Next(DirName& out) {
  if (!handle_) return false;
  for (;;) {
    const dirent* ent = ::readdir(handle_->dir.get());
    if (ent == nullptr) return false;
    const std::string_view name = ent->d_name;
    if (name == "." || (name == ".." && handle_->root)) continue;
    out.name.assign(name);
    // The reported type is that of the link itself, so a link stays Unknown until Describe follows
    // it.
    out.kind = ent->d_type == DT_DIR                               ? NameKind::Directory
               : ent->d_type == DT_LNK || ent->d_type == DT_UNKNOWN ? NameKind::Unknown
                                                                    : NameKind::Other;
    return true;
  }
}

void DirectoryReader::Rewind() {
  if (handle_) ::rewinddir(handle_->dir.get());
}

int DirectoryReader::Describe(const DirName& entry, DirEntry& e) const {
  if (!handle_ || entry.name.empty()) return ErrFileNotFound;
  NoteActivity();
  const int fd = ::dirfd(handle_->dir.get());
  struct stat st {};
  const bool known = ::fstatat(fd, entry.name.c_str(), &st, 0) == 0 ||
                     ::fstatat(fd, entry.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
  // errno comes from the second call, which does not follow links, so ENOENT means the name itself
  // is gone, not merely a link's target.
  if (!known && errno == ENOENT) return ErrFileNotFound;
  // Clears leftovers from a reused e, but only after the vanished case has returned.
  e = DirEntry{};
  e.name = entry.name;
  e.examined = known;
  const bool directory = known ? S_ISDIR(st.st_mode) : entry.kind == NameKind::Directory;
  if (directory) e.attr |= AttrDirectory;
  if (entry.name[0] == '.' && entry.name != "..") e.attr |= AttrHidden;
  if (!known) return ErrNone;
  e.size = directory ? 0 : static_cast<int64_t>(st.st_size);
  SetDateTime(st.st_mtime, e);
  return ErrNone;
}

std::string HomeDirectory() {
  const char* home = std::getenv("HOME");
  // Refusing the root also keeps the added "/" from producing "//".
  if (home == nullptr || *home == '\0' || !DirectoryExists(home) || IsRoot(home)) return "";
  return AbsolutePath(home) + "/";
}

bool DirectoryExists(const std::string& dir) {
  NoteActivity();
  struct stat st {};
  return !dir.empty() && StatPath(dir, st) == 0 && S_ISDIR(st.st_mode);
}

// Works on text alone: base "/a/b/" with "../c//d/." splits to a, b, "..", c, d once empty parts
// and "." are dropped, giving "/a/c/d". Where links are involved, RealDirectory can give another
// answer.
std::string NormalisePath(const std::string& base, const std::string& path) {
  const std::string whole = !path.empty() && path[0] == '/' ? path : base + "/" + path;
  std::vector<std::string> parts;
  size_t i = 0;
  while (i < whole.size()) {
    size_t j = whole.find('/', i);
    if (j == std::string::npos) j = whole.size();
    const std::string part = whole.substr(i, j - i);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    i = j + 1;
  }
  std::string result;
  for (const auto& part : parts) result += "/" + part;
  return result.empty() ? "/" : result;
}

std::string AbsolutePath(const std::string& path) {
  std::string cwd;
  // An absolute path needs no current directory; a relative one is resolved against "/" when the
  // current directory cannot be read.
  if (path.empty() || path[0] != '/') GetCurrentDirectory(cwd);
  return NormalisePath(cwd.empty() ? "/" : cwd, path);
}

int RealDirectory(const std::string& path, std::string& dir) {
  NoteActivity();
  if (path.empty()) return ErrPathNotFound;
  std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
  if (!real) {
    const int err = errno;
    return err == ENOENT || err == ENOTDIR || err == ELOOP ? ErrPathNotFound : ErrorFromErrno(err);
  }
  struct stat st {};
  if (::stat(real.get(), &st) != 0 || !S_ISDIR(st.st_mode)) return ErrPathNotFound;
  if (::access(real.get(), X_OK) != 0) return ErrorFromErrno(errno);
  // dir is written only after all checks pass, so a failure leaves the caller's value alone.
  dir = real.get();
  if (dir.empty() || dir.back() != '/') dir += '/';
  return ErrNone;
}

bool NameExists(const std::string& path) {
  NoteActivity();
  struct stat st {};
  if (path.empty() || ::lstat(path.c_str(), &st) != 0) return false;
  if (!S_ISLNK(st.st_mode)) return !S_ISDIR(st.st_mode);
  // For a link, a failing stat means it leads nowhere, which still counts as an existing name; a
  // link to a directory does not.
  return ::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode);
}

} // namespace dv::plat
