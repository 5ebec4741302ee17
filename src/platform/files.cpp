// File services on POSIX: the errno table, the handles the program holds and
// every byte-level file operation. Directory walking lives in dirs.cpp.
#define _FILE_OFFSET_BITS 64

#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <set>
#include <vector>

#include "platform/console.h"
#include "platform/pathat.h"

static_assert(sizeof(off_t) == 8, "file positions must be 64-bit");

namespace dv::plat {

namespace {

// Every descriptor the services opened and have not closed yet.
std::set<int> openHandles;
// Calls of CloseAllFiles so far.
uint64_t closeAllCount = 0;
uint64_t fileOpenCount = 0; // files opened by name, for FileOpenCount

struct ErrnoEntry {
  int err;
  int number;
};

constexpr ErrnoEntry ErrnoTable[] = {
    {ENOENT, ErrFileNotFound},     {ENOTDIR, ErrPathNotFound},    {ENAMETOOLONG, ErrPathNotFound},
    {EACCES, ErrAccessDenied},     {EPERM, ErrAccessDenied},      {EROFS, ErrAccessDenied},
    {EISDIR, ErrAccessDenied},     {ENOSPC, ErrDiskFull},         {EDQUOT, ErrDiskFull},
    {EMFILE, ErrTooManyFiles},     {ENFILE, ErrTooManyFiles},     {EIO, ErrDiskNotReady},
    {ENXIO, ErrDeviceUnavailable}, {ENODEV, ErrDeviceUnavailable}, {ETXTBSY, ErrFileAlreadyOpen},
    {EBUSY, ErrFileAlreadyOpen},   {ELOOP, ErrPathNotFound},      {EFBIG, ErrDiskFull},
};

// stat() and open() that reach paths too long for one call or inside a
// current directory whose parents cannot be searched.
int StatPath(const std::string& path, struct stat& st) {
  return CallAtPath(path, [&st](int dir, const char* name) { return ::fstatat(dir, name, &st, 0); });
}
int OpenPath(const std::string& path, int flags) {
  return CallAtPath(path, [flags](int dir, const char* name) { return ::openat(dir, name, flags, 0666); });
}

bool IsOpen(FileHandle handle) { return openHandles.count(handle) != 0; }

// Regular file, or a link to one; anything else opened as a file is refused.
bool IsRegular(const struct stat& st) { return S_ISREG(st.st_mode); }

// A regular file whose size reads 0 may still hold bytes (as the files in
// /proc do): its length is what it gives when read to its end. A handle not
// open for reading gives nothing, so length 0.
int LengthByReading(int fd, int64_t& length) {
  std::vector<char> piece(64 * 1024);
  length = 0;
  for (;;) {
    const ssize_t n = ::pread(fd, piece.data(), piece.size(), length);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno == EBADF ? ErrNone : ErrorFromErrno(errno);
    if (n == 0) return ErrNone;
    length += n;
  }
}

// The refusal of something that is not a regular file.
int NotAFile(const struct stat& st) { return S_ISDIR(st.st_mode) ? ErrIsDirectory : ErrAccessDenied; }

// Opens path with flags; refuses everything that is not a regular file
// without ever blocking on a FIFO or device.
int OpenChecked(const std::string& path, int flags, FileHandle& handle, int64_t* length = nullptr) {
  NoteActivity();
  handle = -1;
  if (path.empty()) return ErrFileNotFound;
  struct stat st {};
  if (StatPath(path, st) == 0 && !IsRegular(st)) return NotAFile(st);
  int fd;
  do {
    fd = OpenPath(path, flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return ErrorForPath(errno, path);
  if (::fstat(fd, &st) != 0 || !IsRegular(st)) {
    ::close(fd);
    return NotAFile(st);
  }
  // F_SETFL changes only the status flags, of which flags holds all but O_NONBLOCK.
  ::fcntl(fd, F_SETFL, flags);
  if (length != nullptr) {
    *length = st.st_size;
    // A regular file whose size reads 0 (as in /proc) is measured by reading it.
    if (*length == 0 && S_ISREG(st.st_mode) && LengthByReading(fd, *length) != ErrNone) *length = 0;
  }
  ++fileOpenCount;
  openHandles.insert(fd);
  handle = fd;
  return ErrNone;
}

std::string DirectoryPart(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

} // namespace

int ErrorFromErrno(int err) {
  if (err == 0) return ErrNone;
  for (const auto& e : ErrnoTable)
    if (e.err == err) return e.number;
  return 100 + err;
}

int ErrorForPath(int err, const std::string& path) {
  if (err == ENOENT) {
    struct stat st {};
    const std::string dir = DirectoryPart(path);
    if (StatPath(dir, st) != 0 || !S_ISDIR(st.st_mode)) return ErrPathNotFound;
  }
  return ErrorFromErrno(err);
}

bool FileExists(const std::string& path) {
  NoteActivity();
  struct stat st {};
  return !path.empty() && StatPath(path, st) == 0 && IsRegular(st);
}

int OpenRead(const std::string& path, FileHandle& handle) {
  return OpenChecked(path, O_RDONLY, handle);
}

int OpenRead(const std::string& path, FileHandle& handle, int64_t& length) {
  length = 0;
  return OpenChecked(path, O_RDONLY, handle, &length);
}

int OpenReadWrite(const std::string& path, FileHandle& handle) {
  return OpenChecked(path, O_RDWR, handle);
}

int CreateOrEmpty(const std::string& path, FileHandle& handle) {
  return OpenChecked(path, O_RDWR | O_CREAT | O_TRUNC, handle);
}

int OpenAppend(const std::string& path, FileHandle& handle) {
  return OpenChecked(path, O_WRONLY | O_CREAT | O_APPEND, handle);
}

int SeekTo(FileHandle handle, int64_t position) {
  NoteActivity();
  if (!IsOpen(handle)) return ErrBadFileNumber;
  if (::lseek(handle, static_cast<off_t>(position), SEEK_SET) < 0) return ErrorFromErrno(errno);
  return ErrNone;
}

int Tell(FileHandle handle, int64_t& position) {
  NoteActivity();
  position = 0;
  if (!IsOpen(handle)) return ErrBadFileNumber;
  const off_t at = ::lseek(handle, 0, SEEK_CUR);
  if (at < 0) return ErrorFromErrno(errno);
  position = at;
  return ErrNone;
}

int ReadBytes(FileHandle handle, void* buffer, int64_t count, int64_t& got) {
  NoteActivity();
  got = 0;
  if (!IsOpen(handle)) return ErrBadFileNumber;
  auto* out = static_cast<char*>(buffer);
  while (got < count) {
    const auto want = static_cast<size_t>(std::min<int64_t>(count - got, SSIZE_MAX));
    const ssize_t n = ::read(handle, out + got, want);
    if (n < 0) {
      if (errno == EINTR) continue;
      // EBADF on a tracked handle: it was opened for appending only.
      return errno == EBADF ? ErrAccessDenied : ErrorFromErrno(errno);
    }
    if (n == 0) break; // the end of the file
    got += n;
  }
  return ErrNone;
}

int ReadAt(FileHandle handle, void* buffer, int64_t count, int64_t position, int64_t& got) {
  got = 0;
  auto* out = static_cast<char*>(buffer);
  while (got < count) {
    const auto want = static_cast<size_t>(std::min<int64_t>(count - got, SSIZE_MAX));
    const ssize_t n = ::pread(handle, out + got, want, static_cast<off_t>(position + got));
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno == EBADF ? ErrBadFileNumber : ErrorFromErrno(errno);
    }
    if (n == 0) break; // the end of the file
    got += n;
  }
  return ErrNone;
}

void ExtentAt(FileHandle handle, int64_t position, int64_t length, bool& hole, int64_t& end) {
  NoteActivity();
  hole = false;
  end = length;
  const off_t data = ::lseek(handle, static_cast<off_t>(position), SEEK_DATA);
  if (data < 0) {
    // ENXIO: no data from here to the end; anything else: the file system cannot tell.
    hole = errno == ENXIO;
    return;
  }
  if (data > position) {
    hole = true;
    end = std::min<int64_t>(data, length);
    return;
  }
  const off_t gap = ::lseek(handle, static_cast<off_t>(position), SEEK_HOLE);
  if (gap > position) end = std::min<int64_t>(gap, length);
}

int WriteBytes(FileHandle handle, const void* buffer, int64_t count) {
  NoteActivity();
  if (!IsOpen(handle)) return ErrBadFileNumber;
  const auto* in = static_cast<const char*>(buffer);
  int64_t done = 0;
  while (done < count) {
    const auto want = static_cast<size_t>(std::min<int64_t>(count - done, SSIZE_MAX));
    const ssize_t n = ::write(handle, in + done, want);
    if (n < 0) {
      if (errno == EINTR) continue;
      // EBADF on a tracked handle: it was opened for reading only.
      return errno == EBADF ? ErrAccessDenied : ErrorFromErrno(errno);
    }
    if (n == 0) return ErrDiskFull;
    done += n;
  }
  return ErrNone;
}

int FileLengthOf(FileHandle handle, int64_t& length) {
  NoteActivity();
  length = 0;
  if (!IsOpen(handle)) return ErrBadFileNumber;
  struct stat st {};
  if (::fstat(handle, &st) != 0) return ErrorFromErrno(errno);
  length = st.st_size;
  if (length == 0 && S_ISREG(st.st_mode)) return LengthByReading(handle, length);
  return ErrNone;
}

int CutHere(FileHandle handle) {
  NoteActivity();
  if (!IsOpen(handle)) return ErrBadFileNumber;
  const off_t at = ::lseek(handle, 0, SEEK_CUR);
  if (at < 0) return ErrorFromErrno(errno);
  int rc;
  do {
    rc = ::ftruncate(handle, at);
  } while (rc != 0 && errno == EINTR);
  // A descriptor opened only for appending cannot be cut: that is access denied.
  if (rc != 0) return errno == EBADF || errno == EINVAL ? ErrAccessDenied : ErrorFromErrno(errno);
  return ErrNone;
}

int CloseFile(FileHandle& handle) {
  NoteActivity();
  if (handle == -1) return ErrNone;
  if (!IsOpen(handle)) return ErrBadFileNumber;
  openHandles.erase(handle);
  // On Linux the descriptor is gone even when close reports EINTR, so it is
  // never retried; an error here is a deferred write failure.
  const int rc = ::close(handle);
  const int err = rc != 0 && errno != EINTR ? ErrorFromErrno(errno) : ErrNone;
  handle = -1;
  return err;
}

void CloseAllFiles() {
  NoteActivity();
  for (int fd : openHandles) ::close(fd);
  openHandles.clear();
  ++closeAllCount;
}

uint64_t CloseAllCount() { return closeAllCount; }

int OpenFileCount() { return static_cast<int>(openHandles.size()); }

uint64_t FileOpenCount() { return fileOpenCount; }

int DeleteFile(const std::string& path) {
  NoteActivity();
  if (path.empty()) return ErrFileNotFound;
  struct stat st {};
  if (StatPath(path, st) != 0) return ErrorForPath(errno, path);
  if (!IsRegular(st)) return ErrAccessDenied;
  const int rc = CallAtPath(path, [](int dir, const char* name) { return ::unlinkat(dir, name, 0); });
  if (rc != 0) return ErrorForPath(errno, path);
  return ErrNone;
}

bool SameFile(const std::string& a, const std::string& b) {
  NoteActivity();
  struct stat sa {}, sb {};
  if (a.empty() || b.empty()) return false;
  if (StatPath(a, sa) != 0 || StatPath(b, sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

} // namespace dv::plat
