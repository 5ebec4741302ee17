// The block comparison of two files from two start positions: positioned
// reads of large pieces on a few reader threads, holes in both files passed
// over, and the exact start of the first unequal 5000-byte block. The
// "Checking" box and the repositioning around it belong to FastCompare.
#include "compare/blockcompare.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <limits>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/console.h"
#include "platform/files.h"
#include "platform/system.h"

namespace dv {

namespace {

constexpr int64_t NoPosition = std::numeric_limits<int64_t>::max();
// Bytes compared at a time once a piece is known to differ somewhere.
constexpr int64_t MismatchStep = 4096;
// Pieces handed out ahead of the first one not yet taken back, per reader:
// a piece held up does not leave the other readers idle, and costs no
// memory, as a reader holds only its read step.
constexpr int PiecesAheadPerReader = 16;

// An open file that is closed on every way out.
struct OpenFile {
  plat::FileHandle handle = -1;
  OpenFile() = default;
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  ~OpenFile() {
    if (handle >= 0) plat::CloseFile(handle);
  }
};

// The offset of the first byte that differs in a[0, n) and b[0, n); -1 when none does.
int64_t FirstDifference(const char* a, const char* b, int64_t n) {
  if (std::memcmp(a, b, static_cast<size_t>(n)) == 0) return -1;
  for (int64_t at = 0;; at += MismatchStep) {
    const int64_t k = std::min(MismatchStep, n - at);
    if (std::memcmp(a + at, b + at, static_cast<size_t>(k)) != 0)
      return at + (std::mismatch(a + at, a + at + k, b + at).first - (a + at));
  }
}

// A stretch of the compared range; positions count from the two starts.
struct Piece {
  int64_t at = 0;
  int64_t size = 0;
  bool skip = false;      // a hole in both files: equal without being read
  bool done = false;      // compared (or skipped); guarded by the readers' mutex
  int64_t unequalAt = -1; // the first byte that differs, or where a file ended early
  int error = 0;          // a read that failed
  int errorFile = -1;
};

// The two open files and what is compared of them.
struct Job {
  plat::FileHandle handle[2] = {-1, -1};
  int64_t from[2] = {0, 0};   // 0-based start positions
  int64_t length[2] = {0, 0}; // the file lengths at the open
  int64_t common = 0;         // bytes present after both starts
  int64_t pieceBytes = 0;
  int64_t bufferBytes = 0;    // the most a read step holds of each file: less for small files
};

// Reads a piece of both files, a step of job.bufferBytes at a time, into
// a and b and compares it.
void ComparePiece(const Job& job, Piece& p, char* a, char* b) {
  char* bufs[2] = {a, b};
  for (int64_t done = 0; done < p.size;) {
    const int64_t want = std::min(job.bufferBytes, p.size - done);
    int64_t got[2] = {0, 0};
    for (int f = 0; f < 2; ++f) {
      const int e = plat::ReadAt(job.handle[f], bufs[f], want, job.from[f] + p.at + done, got[f]);
      if (e != plat::ErrNone) {
        p.error = e;
        p.errorFile = f;
        return;
      }
    }
    const int64_t n = std::min(got[0], got[1]);
    const int64_t diff = FirstDifference(a, b, n);
    // A file that ends early has been cut since it was measured: it is no longer the same.
    if (diff >= 0 || n < want) {
      p.unequalAt = p.at + done + (diff >= 0 ? diff : n);
      return;
    }
    done += want;
  }
}

// Cuts the compared range into pieces, asking the file system where each
// file has data and holes as the pieces reach new ranges.
class Planner {
 public:
  explicit Planner(const Job& job) : job_(job) {}

  // The piece that starts at `at` (below job.common); never empty.
  Piece Next(int64_t at) {
    const Extent& e0 = ExtentFor(0, at);
    const Extent& e1 = ExtentFor(1, at);
    Piece p;
    p.at = at;
    int64_t end = at + std::min(job_.pieceBytes, job_.common - at);
    if (e0.hole && e1.hole) {
      p.skip = true;
      end = std::min({e0.end, e1.end, job_.common});
    } else {
      // Up to where the data of both has ended one of them has data at every byte.
      end = std::min(end, std::max(e0.hole ? at : e0.end, e1.hole ? at : e1.end));
    }
    p.size = end - at;
    return p;
  }

 private:
  struct Extent {
    int64_t from = 0, end = 0; // relative to the file's start position
    bool hole = false;
  };

  const Extent& ExtentFor(int f, int64_t at) {
    Extent& e = extent_[f];
    if (at >= e.from && at < e.end) return e;
    int64_t end = 0;
    plat::ExtentAt(job_.handle[f], job_.from[f] + at, job_.length[f], e.hole, end);
    e.from = at;
    e.end = std::max(end - job_.from[f], at + 1);
    return e;
  }

  const Job& job_;
  Extent extent_[2];
};

// Reader threads that take pieces from a queue, for the length of one
// comparison; with none, the pieces are read on the calling thread.
class Readers {
 public:
  Readers(const Job& job, int most) : job_(job), most_(most) {}
  Readers(const Readers&) = delete;
  Readers& operator=(const Readers&) = delete;
  // Pieces still queued are dropped; those being read are finished first.
  ~Readers() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      closing_ = true;
    }
    work_.notify_all();
    for (std::thread& t : threads_) t.join();
  }

  // Reads and compares p now or on a reader; Wait tells when it is done.
  void Hand(Piece& p) {
    if (most_ > 1 && static_cast<int>(threads_.size()) < most_) {
      std::thread t;
      if (plat::StartThread(t, [this] { Work(); })) threads_.push_back(std::move(t));
    }
    if (threads_.empty()) {
      if (!own_) own_ = std::make_unique_for_overwrite<char[]>(static_cast<size_t>(2 * job_.bufferBytes));
      ComparePiece(job_, p, own_.get(), own_.get() + job_.bufferBytes);
      p.done = true;
      return;
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      queue_.push_back(&p);
    }
    work_.notify_one();
  }

  void Wait(const Piece& p) {
    std::unique_lock<std::mutex> lock(mutex_);
    waited_ = &p;
    done_.wait(lock, [&] { return p.done; });
    waited_ = nullptr;
  }

 private:
  void Work() {
    const auto buf = std::make_unique_for_overwrite<char[]>(static_cast<size_t>(2 * job_.bufferBytes));
    for (;;) {
      Piece* p = nullptr;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        work_.wait(lock, [&] { return closing_ || !queue_.empty(); });
        if (closing_) return;
        p = queue_.front();
        queue_.pop_front();
      }
      ComparePiece(job_, *p, buf.get(), buf.get() + job_.bufferBytes);
      bool waited = false;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        p->done = true;
        waited = p == waited_;
      }
      // Only the piece waited for wakes the calling thread.
      if (waited) done_.notify_one();
    }
  }

  const Job& job_;
  const int most_;
  std::vector<std::thread> threads_;
  std::unique_ptr<char[]> own_; // the calling thread's buffers when no reader runs
  std::mutex mutex_;
  std::condition_variable work_, done_;
  std::deque<Piece*> queue_;
  const Piece* waited_ = nullptr; // the piece the calling thread waits for
  bool closing_ = false;
};

// Readers for a comparison: one per processor (or as tuned), but never more
// than there are pieces, and by default only one for each
// BytesPerCompareThread bytes, so that a short pair starts no thread at all.
int ThreadsFor(const BlockCompareTuning& tuning, int64_t common, int64_t pieceBytes) {
  const int64_t pieces = (common + pieceBytes - 1) / pieceBytes;
  if (pieces <= 1) return 1;
  if (tuning.threads > 0) return static_cast<int>(std::min<int64_t>(tuning.threads, pieces));
  const int64_t paying = std::max<int64_t>(1, common / BytesPerCompareThread);
  return static_cast<int>(std::max<int64_t>(1, std::min<int64_t>({plat::ProcessorCount(), pieces, paying})));
}

// True when file f now holds bytes past the length it had at the open.
bool HoldsMore(const Job& job, int f) {
  char byte = 0;
  int64_t got = 0;
  return plat::ReadAt(job.handle[f], &byte, 1, job.length[f], got) == plat::ErrNone && got > 0;
}

int64_t BlockStart(int64_t at) { return at - at % CompareBlockSize; }

// How the walk over the pieces ended.
struct Walk {
  int64_t equal = 0; // everything before is equal
  int64_t unequalAt = NoPosition;
  int error = 0;
  int errorFile = -1;
  bool cancelled = false;
  int64_t skipped = 0;
};

// Hands out the pieces in order, a few ahead of the first one not yet taken
// back, and takes them back in order, so that the first difference found is
// the first in the files whichever reader finds it.
Walk WalkPieces(const Job& job, int threads, const BlockComparePoll& poll, int64_t topStart) {
  Walk w;
  std::deque<Piece> pending; // handed out, not yet taken back, in file order; outlives the readers
  Planner planner(job);
  Readers readers(job, threads);
  const size_t ahead = static_cast<size_t>(threads > 1 ? PiecesAheadPerReader * threads : 1);
  int64_t next = 0, polledAt = 0;
  for (;;) {
    while (next < job.common && pending.size() < ahead) {
      pending.push_back(planner.Next(next));
      Piece& p = pending.back();
      next += p.size;
      if (p.skip) p.done = true;
      else readers.Hand(p);
    }
    if (pending.empty()) return w;
    const Piece& p = pending.front();
    if (!p.skip) readers.Wait(p);
    plat::NoteActivity();
    if (p.error != 0) {
      w.error = p.error;
      w.errorFile = p.errorFile;
      return w;
    }
    if (p.unequalAt >= 0) {
      w.unequalAt = p.unequalAt;
      return w;
    }
    w.equal = p.at + p.size;
    if (p.skip) w.skipped += p.size;
    pending.pop_front();
    if (poll && w.equal - polledAt >= job.pieceBytes) {
      polledAt = w.equal;
      // Once everything is compared a request to stop comes too late.
      if (poll(topStart + w.equal) && w.equal < job.common) {
        w.cancelled = true;
        return w;
      }
    }
  }
}

} // namespace

namespace {

// The comparison once both files are open and measured.
BlockCompareResult CompareOpen(Job& job, int64_t topStart, int64_t bottomStart, const BlockComparePoll& poll,
                               BlockCompareTuning tuning) {
  BlockCompareResult r;
  int64_t rest[2] = {0, 0};
  for (int f = 0; f < 2; ++f) rest[f] = std::max<int64_t>(job.length[f] - job.from[f], 0);
  job.common = std::min(rest[0], rest[1]);
  job.pieceBytes = std::max<int64_t>(tuning.pieceBlocks, 1) * CompareBlockSize;
  const int threads = ThreadsFor(tuning, job.common, job.pieceBytes);
  // Pieces are read in steps: small buffers cost fewer page faults than
  // the extra reads cost, and stay in the processor's cache for the compare.
  job.bufferBytes = std::min({CompareReadStep, job.pieceBytes, job.common});
  const Walk w = WalkPieces(job, threads, poll, topStart);
  r.skipped = w.skipped;
  r.error = w.error;
  r.errorFile = w.errorFile;
  r.cancelled = w.cancelled;
  int64_t noted = BlockStart(w.equal);
  if (w.unequalAt != NoPosition) {
    r.unequal = true;
    noted = BlockStart(w.unequalAt);
  } else if (w.error == 0 && !w.cancelled) {
    // Everything both files hold is equal: they are the same only if neither
    // holds more, not even bytes that came after the open.
    r.unequal = rest[0] != rest[1] || HoldsMore(job, 0) || HoldsMore(job, 1);
    noted = r.unequal ? BlockStart(job.common) : job.common;
  }
  r.notedTop = topStart + noted;
  r.notedBottom = bottomStart + noted;
  return r;
}

} // namespace

BlockCompareResult CompareBlocks(const std::string& top, int64_t topStart, const std::string& bottom,
                                 int64_t bottomStart, const BlockComparePoll& poll,
                                 BlockCompareTuning tuning) {
  topStart = std::max<int64_t>(topStart, 1);
  bottomStart = std::max<int64_t>(bottomStart, 1);
  OpenFile files[2];
  const std::string* names[2] = {&top, &bottom};
  Job job;
  job.from[0] = topStart - 1;
  job.from[1] = bottomStart - 1;
  for (int f = 0; f < 2; ++f) {
    const int e = plat::OpenRead(*names[f], files[f].handle, job.length[f]);
    if (e != plat::ErrNone) {
      BlockCompareResult r;
      r.notedTop = topStart;
      r.notedBottom = bottomStart;
      r.error = e;
      r.errorFile = f;
      r.openFailed = true;
      return r;
    }
    job.handle[f] = files[f].handle;
  }
  return CompareOpen(job, topStart, bottomStart, poll, tuning);
}

BlockCompareResult CompareBlocks(BlockCompareFile top, int64_t topStart, BlockCompareFile bottom,
                                 int64_t bottomStart, const BlockComparePoll& poll,
                                 BlockCompareTuning tuning) {
  topStart = std::max<int64_t>(topStart, 1);
  bottomStart = std::max<int64_t>(bottomStart, 1);
  Job job;
  job.from[0] = topStart - 1;
  job.from[1] = bottomStart - 1;
  job.handle[0] = top.handle;
  job.handle[1] = bottom.handle;
  job.length[0] = top.length;
  job.length[1] = bottom.length;
  return CompareOpen(job, topStart, bottomStart, poll, tuning);
}

} // namespace dv
