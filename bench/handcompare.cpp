// The yardstick for batch mode, run on demand: the plainest fast compare of
// two files by hand. THREADS threads take 1 MiB pieces in turn, pread them
// from both files and memcmp them; ranges that are holes in both files
// (SEEK_DATA) are passed over. Exit 0 when the files are equal, 1 when they
// differ, 2 on an error, as cmp -s does.
//
//   handcompare A B [THREADS]        (default: one thread per processor)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr int64_t Piece = 1 << 20;

// The start of the next data at or after `at` in fd, or `length` when only a hole follows.
int64_t NextData(int fd, int64_t at, int64_t length) {
  const off_t d = ::lseek(fd, at, SEEK_DATA);
  if (d < 0) return errno == ENXIO ? length : at;
  return d;
}

} // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: handcompare A B [THREADS]\n");
    return 2;
  }
  const int fa = ::open(argv[1], O_RDONLY | O_CLOEXEC);
  const int fb = ::open(argv[2], O_RDONLY | O_CLOEXEC);
  struct stat sa {}, sb {};
  if (fa < 0 || fb < 0 || ::fstat(fa, &sa) != 0 || ::fstat(fb, &sb) != 0) return 2;
  if (sa.st_size != sb.st_size) return 1;
  const int64_t length = sa.st_size;
  const int64_t pieces = (length + Piece - 1) / Piece;
  int threads = argc > 3 ? std::atoi(argv[3]) : static_cast<int>(std::thread::hardware_concurrency());
  threads = static_cast<int>(std::clamp<int64_t>(threads, 1, std::max<int64_t>(pieces, 1)));

  std::atomic<int64_t> next{0};
  std::atomic<int> result{0}; // 0 equal so far, 1 differ, 2 error
  auto work = [&] {
    const auto a = std::make_unique_for_overwrite<char[]>(Piece);
    const auto b = std::make_unique_for_overwrite<char[]>(Piece);
    for (;;) {
      const int64_t i = next.fetch_add(1);
      if (i >= pieces || result.load(std::memory_order_relaxed) != 0) return;
      const int64_t at = i * Piece;
      const int64_t n = std::min(Piece, length - at);
      // A piece that is a hole in both files is equal unread.
      if (NextData(fa, at, length) >= at + n && NextData(fb, at, length) >= at + n) continue;
      if (::pread(fa, a.get(), static_cast<size_t>(n), at) != n || ::pread(fb, b.get(), static_cast<size_t>(n), at) != n) {
        result = 2;
        return;
      }
      if (std::memcmp(a.get(), b.get(), static_cast<size_t>(n)) != 0) result = 1;
    }
  };
  std::vector<std::thread> pool;
  for (int t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();
  return result.load();
}
