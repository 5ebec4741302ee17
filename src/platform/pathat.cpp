// Paths the system calls can take: relative to the current directory where
// the absolute form cannot be used, and in pieces where it is too long.
#include "platform/pathat.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string_view>

#include "platform/dirs.h"

namespace dv::plat {

namespace {

// Longest text one system call takes as a path, the ending NUL excluded.
constexpr size_t LongestPath = PATH_MAX - 1;

struct FdCloser {
  int fd = -1;
  ~FdCloser() {
    if (fd >= 0) ::close(fd);
  }
};

// Calls op on rest below base, opening a directory part that is too long
// for one call a piece at a time.
int CallInPieces(int base, std::string_view rest, const std::function<int(int, const char*)>& op) {
  FdCloser held;
  int dir = base;
  while (rest.size() > LongestPath) {
    size_t cut = rest.rfind('/', LongestPath);
    if (cut == std::string_view::npos || cut == 0) {
      errno = ENAMETOOLONG;
      return -1;
    }
    const std::string piece(rest.substr(0, cut));
    const int next = ::openat(dir, piece.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (next < 0) return -1;
    if (held.fd >= 0) ::close(held.fd);
    held.fd = next;
    dir = next;
    while (cut < rest.size() && rest[cut] == '/') ++cut;
    rest.remove_prefix(cut);
  }
  const std::string name(rest.empty() ? "." : rest);
  const int rc = op(dir, name.c_str());
  const int saved = errno;
  if (held.fd >= 0) ::close(held.fd);
  held.fd = -1;
  errno = saved;
  return rc;
}

} // namespace

int CallAtPath(const std::string& path, const std::function<int(int, const char*)>& op) {
  if (path.size() <= LongestPath) {
    const int rc = op(AT_FDCWD, path.c_str());
    if (rc >= 0 || (errno != ENAMETOOLONG && errno != EACCES)) return rc;
  }
  const int first = errno;
  std::string_view rest = path;
  std::string cwd;
  if (!path.empty() && path[0] == '/' && GetCurrentDirectory(cwd) == 0 && cwd != "/" &&
      path.compare(0, cwd.size(), cwd) == 0) {
    rest.remove_prefix(cwd.size());
  } else if (path.size() <= LongestPath) {
    errno = first; // nothing else to try
    return -1;
  }
  return CallInPieces(AT_FDCWD, rest, op);
}

} // namespace dv::plat
