// The safe rewrite: a new file in the same directory, unnamed while it is
// written where the file system allows, renamed over the old one.
#include "platform/rewrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <random>
#include <utility>
#include <vector>

#include "platform/files.h"

namespace dv::plat {

namespace {

constexpr int64_t CopyPiece = 1 << 20;
constexpr std::string_view NewFileMark = ".duoview-"; // in the new file's name, after the old name's start
constexpr int RandomLetters = 6;
constexpr int NameTries = 100;
constexpr long DefaultNameMax = 255;
constexpr std::string_view FdDirectory = "/proc/self/fd/"; // how an unnamed file is given a name

struct Fault {
  int64_t afterBytes = 0;
  int err = 0; // 0: no fault
};
Fault injected;
bool namedOnly = false;

int64_t ModifiedNs(const struct stat& st) {
  return static_cast<int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
}

bool Matches(const struct stat& st, const FileIdentity& id) {
  return static_cast<uint64_t>(st.st_dev) == id.device && static_cast<uint64_t>(st.st_ino) == id.inode &&
         st.st_size == id.size && ModifiedNs(st) == id.modifiedNs;
}

FileIdentity IdentityOf(const struct stat& st, const std::string& target) {
  return {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino), st.st_size, ModifiedNs(st), target};
}

// The name with every link resolved; the errno of the failure, or 0.
int Resolve(const std::string& path, std::string& target) {
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (resolved == nullptr) return errno;
  target = resolved;
  std::free(resolved);
  return 0;
}

std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A name for the new file that fits the directory's longest name whatever
// the old name's length: "." and as much of the old name as fits, the mark
// and random letters.
std::string NewName(const std::string& dir, const std::string& base) {
  long nameMax = ::pathconf(dir.c_str(), _PC_NAME_MAX);
  if (nameMax <= 0) nameMax = DefaultNameMax;
  const long room = nameMax - 1 - static_cast<long>(NewFileMark.size()) - RandomLetters;
  std::string name = dir + "/." + base.substr(0, static_cast<size_t>(std::clamp<long>(room, 0, static_cast<long>(base.size()))));
  name += NewFileMark;
  constexpr std::string_view Letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::random_device random;
  for (int i = 0; i < RandomLetters; ++i) name += Letters[random() % Letters.size()];
  return name;
}

int DiskError(int err) { return err == ENOSPC ? ErrDiskFull : ErrorFromErrno(err); }

// The new file: written whole, flushed, then put in the old one's place. Until
// then a failure or the destructor leaves nothing of it behind.
class NewFile {
 public:
  NewFile(Fault fault, RewriteProgress progress, int64_t total)
      : fault_(fault), progress_(std::move(progress)), total_(total) {}
  ~NewFile() { Discard(); }
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;

  // In dir, without a name where the file system can make one so (a killed
  // program then leaves nothing), else with a fresh name.
  int Create(const std::string& dir, const std::string& base) {
    dir_ = dir;
    base_ = base;
    if (!namedOnly && ::access(FdDirectory.data(), X_OK) == 0) {
      fd_ = ::open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
      if (fd_ >= 0) return ErrNone;
    }
    for (int tries = 0; tries < NameTries; ++tries) {
      std::string name = NewName(dir, base);
      fd_ = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
      if (fd_ >= 0) {
        name_ = std::move(name);
        return ErrNone;
      }
      if (errno == EACCES || errno == EPERM || errno == EROFS) return ErrReadOnlyDirectory;
      if (errno != EEXIST) return ErrorFromErrno(errno);
    }
    return ErrorFromErrno(EEXIST);
  }

  int Write(const char* data, int64_t count) {
    while (count > 0) {
      int64_t want = count;
      if (fault_.err != 0) {
        if (written_ >= fault_.afterBytes) return DiskError(fault_.err);
        want = std::min(want, fault_.afterBytes - written_);
      }
      const ssize_t n = ::write(fd_, data, static_cast<size_t>(std::min<int64_t>(want, SSIZE_MAX)));
      if (n < 0) {
        if (errno == EINTR) continue;
        return DiskError(errno);
      }
      if (n == 0) return ErrDiskFull;
      data += n;
      count -= n;
      written_ += n;
      done_ += n;
    }
    return progress_ && !progress_(done_, total_) ? ErrGivenUp : ErrNone;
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
        done_ += gap;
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

  // Gives the file its length (a file may end in a hole), the old file's
  // owner and mode (or, for a file made anew, 0666 less the umask), and
  // flushes it; fresh is its identity then.
  int Finish(const struct stat* old, FileIdentity& fresh) {
    if (::ftruncate(fd_, total_) != 0) return DiskError(errno);
    // An owner that cannot be kept is a refusal rather than a file that
    // changed hands.
    if (old != nullptr && (old->st_uid != ::geteuid() || old->st_gid != ::getegid()) &&
        ::fchown(fd_, old->st_uid, old->st_gid) != 0) {
      return ErrAccessDenied;
    }
    mode_t mode = 0;
    if (old != nullptr) {
      mode = old->st_mode & 07777;
    } else {
      const mode_t mask = ::umask(0);
      ::umask(mask);
      mode = 0666 & ~mask;
    }
    if (::fchmod(fd_, mode) != 0) return ErrorFromErrno(errno);
    if (::fsync(fd_) != 0) return DiskError(errno);
    struct stat st {};
    if (::fstat(fd_, &st) != 0) return ErrorFromErrno(errno);
    fresh = IdentityOf(st, "");
    return ErrNone;
  }

  // Puts the file in target's place: an unnamed file is given a name first.
  int Publish(const std::string& target) {
    if (name_.empty()) {
      const std::string self = std::string(FdDirectory) + std::to_string(fd_);
      for (int tries = 0; tries < NameTries && name_.empty(); ++tries) {
        std::string name = NewName(dir_, base_);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
          name_ = std::move(name);
        } else if (errno != EEXIST) {
          return DiskError(errno);
        }
      }
      if (name_.empty()) return ErrorFromErrno(EEXIST);
    }
    const int closed = ::close(fd_);
    fd_ = -1;
    if (closed != 0) return DiskError(errno);
    if (::rename(name_.c_str(), target.c_str()) != 0) return ErrorFromErrno(errno);
    name_.clear();
    // The rename itself reaches the disk with the directory.
    const int dirFd = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
      ::fsync(dirFd);
      ::close(dirFd);
    }
    return ErrNone;
  }

 private:
  void Discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!name_.empty()) ::unlink(name_.c_str());
    name_.clear();
  }

  Fault fault_;
  RewriteProgress progress_;
  int64_t total_;
  int fd_ = -1;
  std::string dir_, base_;
  std::string name_; // the new file's name while it has one of its own
  int64_t written_ = 0;
  int64_t done_ = 0; // bytes of the new file accounted for, holes included
};

// The old file, open for the copy.
class OldFile {
 public:
  ~OldFile() {
    if (fd >= 0) ::close(fd);
  }
  int fd = -1;
  struct stat st {};
};

// Opens the file to be replaced and checks that it may be: a regular file
// with one name, which the user may write.
int OpenOld(const std::string& target, OldFile& old) {
  old.fd = ::open(target.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (old.fd < 0) return ErrorForPath(errno, target);
  if (::fstat(old.fd, &old.st) != 0) return ErrorFromErrno(errno);
  if (!S_ISREG(old.st.st_mode)) return ErrAccessDenied;
  if (old.st.st_nlink > 1) return ErrHasOtherNames;
  if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return ErrAccessDenied;
  return ErrNone;
}

// The name still leads to the file loaded.
bool StillLoaded(const std::string& path, const FileIdentity& loaded) {
  std::string target;
  struct stat st {};
  return Resolve(path, target) == 0 && target == loaded.target && ::stat(target.c_str(), &st) == 0 &&
         Matches(st, loaded);
}

Fault TakeFault() {
  const Fault fault = injected;
  injected = {};
  return fault;
}

} // namespace

void InjectRewriteFault(int64_t afterBytes, int err) { injected = {afterBytes, err}; }

void UseNamedNewFiles(bool named) { namedOnly = named; }

int IdentifyFile(const std::string& path, FileIdentity& identity) {
  std::string target;
  if (const int err = Resolve(path, target); err != 0) return ErrorForPath(err, path);
  struct stat st {};
  if (::stat(target.c_str(), &st) != 0) return ErrorForPath(errno, target);
  if (!S_ISREG(st.st_mode)) return ErrAccessDenied;
  identity = IdentityOf(st, target);
  return ErrNone;
}

int ReplaceRange(const std::string& path, int64_t from, int64_t to, std::string_view text, FileIdentity& loaded,
                 const RewriteProgress& progress) {
  const Fault fault = TakeFault();
  if (!StillLoaded(path, loaded)) return ErrNotTheLoadedFile;
  const std::string target = loaded.target;
  OldFile old;
  if (const int err = OpenOld(target, old); err != ErrNone) return err;
  if (!Matches(old.st, loaded)) return ErrNotTheLoadedFile;
  // Shorter than the text in hand: another program cut it.
  if (from >= 0 && to >= from && to > old.st.st_size) return ErrChangedElsewhere;
  if (from < 0 || to < from) return ErrAccessDenied;

  const int64_t length = from + static_cast<int64_t>(text.size()) + (old.st.st_size - to);
  NewFile out(fault, progress, length);
  FileIdentity fresh;
  int err = out.Create(DirectoryOf(target), BaseOf(target));
  if (err == ErrNone) err = out.CopyFrom(old.fd, 0, from);
  if (err == ErrNone) err = out.Write(text.data(), static_cast<int64_t>(text.size()));
  if (err == ErrNone) err = out.CopyFrom(old.fd, to, old.st.st_size);
  if (err == ErrNone) err = out.Finish(&old.st, fresh);
  // Whatever another program did to the file while it was copied is not
  // overwritten.
  if (err == ErrNone && !StillLoaded(path, loaded)) err = ErrNotTheLoadedFile;
  if (err == ErrNone) err = out.Publish(target);
  if (err != ErrNone) return err;
  fresh.target = target;
  loaded = fresh;
  return ErrNone;
}

int ReplaceFile(const std::string& path, std::string_view text) {
  const Fault fault = TakeFault();
  std::string target;
  OldFile old;
  bool exists = true;
  if (const int e = Resolve(path, target); e != 0) {
    struct stat st {};
    // Only a name that is not there at all is made anew (not a link to nothing).
    if (e != ENOENT || ::lstat(path.c_str(), &st) == 0) return ErrorForPath(e, path);
    target = path;
    exists = false;
  }
  if (exists) {
    if (const int err = OpenOld(target, old); err != ErrNone) return err;
  }
  NewFile out(fault, {}, static_cast<int64_t>(text.size()));
  FileIdentity fresh;
  int err = out.Create(DirectoryOf(target), BaseOf(target));
  if (err == ErrNone) err = out.Write(text.data(), static_cast<int64_t>(text.size()));
  if (err == ErrNone) err = out.Finish(exists ? &old.st : nullptr, fresh);
  if (err == ErrNone) err = out.Publish(target);
  return err;
}

} // namespace dv::plat
