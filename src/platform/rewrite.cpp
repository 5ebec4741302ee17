// The safe rewrite: a new file in the same directory, renamed over the old.
#include "platform/rewrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

#include "platform/files.h"

namespace dv::plat {

namespace {

constexpr int64_t CopyPiece = 1 << 20;

struct Fault {
  int64_t afterBytes = 0;
  int err = 0; // 0: no fault
};
Fault injected;

// Writes every byte of the new file, counting them for the injected fault.
class NewFile {
 public:
  NewFile(int fd, Fault fault) : fd_(fd), fault_(fault) {}
  int Write(const char* data, int64_t count) {
    while (count > 0) {
      int64_t want = count;
      if (fault_.err != 0) {
        if (written_ >= fault_.afterBytes) return Fail(fault_.err);
        want = std::min(want, fault_.afterBytes - written_);
      }
      const ssize_t n = ::write(fd_, data, static_cast<size_t>(std::min<int64_t>(want, SSIZE_MAX)));
      if (n < 0) {
        if (errno == EINTR) continue;
        return Fail(errno);
      }
      if (n == 0) return ErrDiskFull;
      data += n;
      count -= n;
      written_ += n;
    }
    return ErrNone;
  }
  // Copies the old file's bytes [from, to); a hole of the old file stays a
  // hole of the new one.
  int CopyFrom(int oldFd, int64_t from, int64_t to) {
    std::vector<char> piece(static_cast<size_t>(std::min(CopyPiece, std::max<int64_t>(to - from, 1))));
    for (int64_t at = from; at < to;) {
      off_t data = ::lseek(oldFd, at, SEEK_DATA);
      if (data < 0) data = errno == ENXIO ? to : at; // no data left, or holes not told: copy
      if (data > at) {
        const int64_t gap = std::min<int64_t>(data, to) - at;
        if (::lseek(fd_, gap, SEEK_CUR) < 0) return ErrorFromErrno(errno);
        at += gap;
        continue;
      }
      off_t hole = ::lseek(oldFd, at, SEEK_HOLE);
      const int64_t end = hole > at ? std::min<int64_t>(hole, to) : to;
      while (at < end) {
        const ssize_t n = ::pread(oldFd, piece.data(), static_cast<size_t>(std::min<int64_t>(end - at, static_cast<int64_t>(piece.size()))), at);
        if (n < 0) {
          if (errno == EINTR) continue;
          return ErrorFromErrno(errno);
        }
        if (n == 0) return ErrPastEnd;
        if (const int err = Write(piece.data(), n); err != ErrNone) return err;
        at += n;
      }
    }
    return ErrNone;
  }

 private:
  static int Fail(int err) { return err == ENOSPC ? ErrDiskFull : ErrorFromErrno(err); }
  int fd_;
  Fault fault_;
  int64_t written_ = 0;
};

std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

void InjectRewriteFault(int64_t afterBytes, int err) { injected = {afterBytes, err}; }

int ReplaceRange(const std::string& path, int64_t from, int64_t to, std::string_view text) {
  const Fault fault = injected;
  injected = {};
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (resolved == nullptr) return ErrorForPath(errno, path);
  const std::string target = resolved;
  std::free(resolved);

  const int oldFd = ::open(target.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (oldFd < 0) return ErrorForPath(errno, target);
  struct stat st {};
  if (::fstat(oldFd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink > 1 || from < 0 || to < from ||
      to > st.st_size) {
    ::close(oldFd);
    if (S_ISREG(st.st_mode) && st.st_nlink > 1) return ErrHasOtherNames;
    // Shorter than the text in hand: another program cut it.
    if (S_ISREG(st.st_mode) && from >= 0 && to >= from && to > st.st_size) return ErrChangedElsewhere;
    return ErrAccessDenied;
  }

  std::string temp = DirectoryOf(target) + "/." + BaseOf(target) + ".duoview-XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    const int err = errno;
    ::close(oldFd);
    return err == EACCES || err == EPERM || err == EROFS ? ErrReadOnlyDirectory : ErrorFromErrno(err);
  }
  NewFile out(fd, fault);
  int err = out.CopyFrom(oldFd, 0, from);
  if (err == ErrNone) err = out.Write(text.data(), static_cast<int64_t>(text.size()));
  if (err == ErrNone) err = out.CopyFrom(oldFd, to, st.st_size);
  // A file that ends in a hole gets its length from the cut.
  const int64_t length = from + static_cast<int64_t>(text.size()) + (st.st_size - to);
  if (err == ErrNone && ::ftruncate(fd, length) != 0) err = ErrorFromErrno(errno);
  // The new file takes the old one's owner and mode; an owner that cannot
  // be kept is a refusal rather than a file that changed hands.
  if (err == ErrNone && (st.st_uid != ::geteuid() || st.st_gid != ::getegid()) &&
      ::fchown(fd, st.st_uid, st.st_gid) != 0) {
    err = ErrAccessDenied;
  }
  if (err == ErrNone && ::fchmod(fd, st.st_mode & 07777) != 0) err = ErrorFromErrno(errno);
  if (err == ErrNone && ::fsync(fd) != 0) err = errno == ENOSPC ? ErrDiskFull : ErrorFromErrno(errno);
  if (::close(fd) != 0 && err == ErrNone) err = ErrorFromErrno(errno);
  ::close(oldFd);
  if (err == ErrNone && ::rename(temp.c_str(), target.c_str()) != 0) err = ErrorFromErrno(errno);
  if (err != ErrNone) {
    ::unlink(temp.c_str());
    return err;
  }
  // The rename itself reaches the disk with the directory.
  const int dirFd = ::open(DirectoryOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return ErrNone;
}

} // namespace dv::plat
