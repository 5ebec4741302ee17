// Benchmarks of the text model, run on demand: far GoToOffset in a 1 GiB
// file, line-by-line Down through 100 MiB of text, and page keys and
// GoToOffset in a 1 GiB file without line ends. Prints chunk reads and times.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "base/state.h"
#include "platform/headless_console.h"
#include "text/pane.h"
#include "screen/screen.h"
#include "text/offsets.h"
#include "text/slots.h"
#include "bench_support.h"

namespace fs = std::filesystem;
using bench::Clock;
using bench::Ms;

namespace {

// Made from an int64_t so that the shift and later products are done in 64 bits.
constexpr int64_t GiB = int64_t{1} << 30;
constexpr int64_t MiB = int64_t{1} << 20;

std::string TextBlock(int64_t length) {
  std::string s;
  for (int i = 0; static_cast<int64_t>(s.size()) < length; ++i) {
    s += "line " + std::to_string(i) + " of the benchmark text " + std::string(static_cast<size_t>(i % 40), '=') + "\r\n";
  }
  s.resize(static_cast<size_t>(length));
  return s;
}

// A sparse file of length bytes; head and tail, when given, are written at
// its start and its end.
void MakeSparse(const fs::path& p, int64_t length, const std::string& head, const std::string& tail) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(head.data(), static_cast<std::streamsize>(head.size()));
  // Seeking past the end does not lengthen a file; a write there does. With no tail, one zero byte
  // goes to length - 1, so a 1 GiB file gets its last byte at index 1073741823. The gap reads as
  // zeros. head and tail together must fit in length.
  out.seekp(length - static_cast<int64_t>(std::max<size_t>(tail.size(), 1)));
  if (tail.empty()) {
    out.put('\0');
  } else {
    out.write(tail.data(), static_cast<std::streamsize>(tail.size()));
  }
}

// Puts one file in slot 0 of a fresh State, leaving slot 1 empty. Loading the first chunk may
// already count in ChunkReads, so the callers measure differences of that counter, not its value.
void Open(const fs::path& p) {
  dv::g = dv::State{};
  dv::LoadColourScheme(false);
  dv::g.core.ActiveFile = 0;
  auto& s = dv::g.text.slot[0];
  s.FileName = p.string();
  s.FileLength = static_cast<int64_t>(fs::file_size(p));
  s.NextReadPos = 1;
  dv::LoadPreviousChunk(dv::g.core.ActiveFile);
  dv::PaneStep(dv::g.core.ActiveFile, 0, dv::pane::Redraw);
  dv::g.screen.PaneMode = dv::pane::Normal;
}

// Byte offsets count from 1, so FileLength is itself the offset of the last byte. Between the two
// ends of text lie about 1022 MiB of zeros, which a jump should not have to read through; the
// chunk reads show whether it does.
void FarGoTo(const fs::path& p) {
  Open(p);
  const int64_t last = dv::g.text.slot[0].FileLength;
  std::printf("GoToOffset, 1 GiB file with text at both ends (%lld bytes):\n", static_cast<long long>(last));
  for (int run = 0; run < 5; ++run) {
    // Returns to the start before the counter and the clock are read, so each run times the same
    // jump and not the way back.
    dv::GoToOffset(dv::g.core.ActiveFile, 1);
    const int64_t reads = dv::g.text.ChunkReads;
    const auto t0 = Clock::now();
    dv::GoToOffset(dv::g.core.ActiveFile, last);
    const auto t1 = Clock::now();
    std::printf("  byte 1 -> byte %lld: %lld chunk reads, %.2f ms, cursor on %lld\n", static_cast<long long>(last),
                static_cast<long long>(dv::g.text.ChunkReads - reads), Ms(t0, t1),
                static_cast<long long>(dv::CursorOffset(dv::g.core.ActiveFile)));
  }
  // The last run left the cursor on the last byte, so this measures the jump in the other
  // direction.
  const int64_t reads = dv::g.text.ChunkReads;
  const auto t0 = Clock::now();
  dv::GoToOffset(dv::g.core.ActiveFile, 1);
  const auto t1 = Clock::now();
  std::printf("  back to byte 1: %lld chunk reads, %.2f ms\n", static_cast<long long>(dv::g.text.ChunkReads - reads),
              Ms(t0, t1));
}

// Presses Down until nothing moves. The step that finds the end is in the time but not in lines.
void DownThrough(const fs::path& p) {
  Open(p);
  int64_t lines = 0;
  const int64_t reads = dv::g.text.ChunkReads;
  const auto t0 = Clock::now();
  for (;;) {
    const auto& pane = dv::g.text.pane[0];
    // pane is a reference and shows the new position after PaneStep, so the old one has to be
    // copied first.
    const int line = pane.CursorLine, row = pane.CursorRow;
    const int64_t next = dv::g.text.slot[0].NextReadPos;
    dv::PaneStep(dv::g.core.ActiveFile, dv::pane::Down);
    // All three must be unchanged to stop: a step that moves the cursor or reads on in the file
    // has still made progress.
    if (pane.CursorLine == line && pane.CursorRow == row && dv::g.text.slot[0].NextReadPos == next) break;
    ++lines;
  }
  const auto t1 = Clock::now();
  const double s = Ms(t0, t1) / 1000;
  std::printf("PaneStep Down through %lld MiB of text: %lld lines in %.2f s, %.0f lines/s, %lld chunk reads, ends on %lld\n",
              static_cast<long long>(fs::file_size(p) / MiB), static_cast<long long>(lines), s, lines / s,
              static_cast<long long>(dv::g.text.ChunkReads - reads), static_cast<long long>(dv::CursorOffset(dv::g.core.ActiveFile)));
}

// Gathers the cost of single moves. The largest values are kept beside the sums because one slow
// move among thousands hardly shows in the mean.
struct MoveStats {
  int64_t moves = 0, reads = 0, most = 0;
  double ms = 0, slowest = 0;
  void Add(int64_t r, double t) {
    ++moves;
    reads += r;
    most = std::max(most, r);
    ms += t;
    slowest = std::max(slowest, t);
  }
  // Needs at least one Add before it, since the means divide by moves. After a single move the
  // mean and the most are the same.
  void Print(const char* what) const {
    std::printf("  %-28s %6lld moves, chunk reads per move: mean %.2f, most %lld; time per move: mean %.3f ms, most %.3f ms\n",
                what, static_cast<long long>(moves), static_cast<double>(reads) / static_cast<double>(moves),
                static_cast<long long>(most), ms / static_cast<double>(moves), slowest);
  }
};

// Runs one move and adds its cost to stats. The counter is read outside the two clock readings, so
// only the move is timed.
template <typename F>
void Measure(MoveStats& stats, F move) {
  const int64_t reads = dv::g.text.ChunkReads;
  const auto t0 = Clock::now();
  move();
  const auto t1 = Clock::now();
  stats.Add(dv::g.text.ChunkReads - reads, Ms(t0, t1));
}

// Without line ends the position cannot be found by counting lines from a nearby one, so this
// shows what moves cost inside one line as long as the file. The moves follow on from each other,
// each starting where the one before ended.
void NoLineEnds(const fs::path& p) {
  Open(p);
  const int64_t length = dv::g.text.slot[0].FileLength;
  std::printf("1 GiB file without line ends (sparse zeros):\n");
  MoveStats far, down, up, mid;
  Measure(far, [&] { dv::GoToOffset(dv::g.core.ActiveFile, length / 2); });
  far.Print("GoToOffset to the middle");
  // Paging starts from the middle so that neither end of the file stops it: 3000 pages would need
  // about 178956 bytes each to reach the end. PgUp then goes back the same number of pages.
  for (int i = 0; i < 3000; ++i) Measure(down, [] { dv::PaneStep(dv::g.core.ActiveFile, dv::pane::PgDn); });
  down.Print("PgDn");
  for (int i = 0; i < 3000; ++i) Measure(up, [] { dv::PaneStep(dv::g.core.ActiveFile, dv::pane::PgUp); });
  up.Print("PgUp");
  // A fixed seed, so every run of the program visits the same offsets and the times can be
  // compared.
  std::mt19937_64 rng(7);
  MoveStats random;
  for (int i = 0; i < 200; ++i) {
    // The remainder is 0 to length - 1; adding 1 gives 1 to length, the range of valid offsets.
    const int64_t target = static_cast<int64_t>(rng() % static_cast<uint64_t>(length)) + 1;
    Measure(random, [&] { dv::GoToOffset(dv::g.core.ActiveFile, target); });
    // Checked after the clock has stopped: a quick jump to the wrong byte would make the times
    // worthless.
    if (dv::CursorOffset(dv::g.core.ActiveFile) != target) std::printf("  GoToOffset(g.core.ActiveFile, %lld) ended on %lld\n", static_cast<long long>(target),
                                                  static_cast<long long>(dv::CursorOffset(dv::g.core.ActiveFile)));
  }
  random.Print("GoToOffset to random offsets");
  // This jump starts from the last random offset, not from the start of the file.
  Measure(mid, [&] { dv::GoToOffset(dv::g.core.ActiveFile, length); });
  mid.Print("GoToOffset to the last byte");
}

} // namespace

int main() {
  dv::plat::HeadlessConsole con;
  dv::plat::SetConsole(&con);
  std::random_device rd;
  // A random number in the name keeps two runs at the same time out of each other's files.
  const fs::path dir = fs::temp_directory_path() / ("duoview-bench-" + std::to_string(rd()));
  fs::create_directories(dir);

  const fs::path ends = dir / "ends.txt";
  MakeSparse(ends, GiB, TextBlock(MiB), TextBlock(MiB));
  FarGoTo(ends);

  const fs::path text = dir / "text.txt";
  {
    // The inner block closes the stream, so all 100 MiB are written before DownThrough asks for
    // the file's size.
    std::ofstream out(text, std::ios::binary);
    const std::string block = TextBlock(MiB);
    for (int i = 0; i < 100; ++i) out.write(block.data(), static_cast<std::streamsize>(block.size()));
  }
  DownThrough(text);
  // Gives the 100 MiB back before the next file is made; the sparse ones can stay until the end.
  fs::remove(text);

  const fs::path zeros = dir / "zeros.bin";
  MakeSparse(zeros, GiB, "", "");
  NoLineEnds(zeros);

  fs::remove_all(dir);
  // con is a local of main, so the program lets go of it before it is destroyed.
  dv::plat::SetConsole(nullptr);
  return 0;
}
