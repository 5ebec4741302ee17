// Find and Goto byte in large files, run on demand. Find: a text that occurs
// only in the last 100 bytes of a 1 GiB file in the page cache, timed against
// `grep -F -c` (and `grep -F -i -c` for the ignore-case rule) on the same file
// in the same run, with the pieces read and the peak memory. Goto byte: the
// last byte of that file and of a 3 GiB sparse file, chunk reads and time.
// The files go to $TMPDIR (or /tmp) and are deleted at the end.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/state.h"
#include "platform/headless_console.h"
#include "screen/screen.h"
#include "text/offsets.h"
#include "text/pane.h"
#include "text/slots.h"
#include "tools/find.h"
#include "tools/goto.h"
#include "bench_support.h"

namespace fs = std::filesystem;
using bench::Clock;
using bench::Median;
using bench::Ms;

namespace {

constexpr int64_t GiB = int64_t{1} << 30;
constexpr int Runs = 5;
const std::string Needle = "Duoview-Needle-7f3a";


// Starts the peak resident memory count afresh (Linux 4.0 and later).
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// Peak resident memory of this process since the last ResetPeak, in KiB.
long PeakKiB() {
  std::ifstream in("/proc/self/status");
  std::string word;
  while (in >> word) {
    if (word == "VmHWM:") {
      long kib = 0;
      in >> kib;
      return kib;
    }
  }
  return -1;
}

void MakeTextFile(const fs::path& p, int64_t length) {
  std::string block;
  for (int i = 0; block.size() < (4u << 20); ++i) {
    block += "line " + std::to_string(i) + " of the benchmark text, needle-free " +
             std::string(static_cast<size_t>(i % 40), '=') + "\r\n";
  }
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  int64_t left = length;
  while (left > 0) {
    const int64_t n = std::min<int64_t>(left, static_cast<int64_t>(block.size()));
    out.write(block.data(), n);
    left -= n;
  }
  out.seekp(length - 60);
  out.write(Needle.data(), static_cast<std::streamsize>(Needle.size()));
}

void MakeSparse(const fs::path& p, int64_t length) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << "the first line\r\n";
  out.seekp(length - 1);
  out.put('Z');
}

void Open(const fs::path& p) {
  dv::g = dv::State{};
  dv::LoadColourScheme(false);
  dv::InstallSlotAccess();
  dv::g.core.ActiveFile = 0;
  auto& s = dv::g.text.slot[0];
  s.FileName = p.string();
  s.DisplayName = "BENCH         ";
  s.FileLength = static_cast<int64_t>(fs::file_size(p));
  s.NextReadPos = 1;
  dv::LoadPreviousChunk(dv::g.core.ActiveFile);
  dv::PaneStep(dv::g.core.ActiveFile, 0, dv::pane::Redraw);
  dv::g.screen.PaneMode = dv::pane::Normal;
}

double TimeCommand(const std::string& command) {
  const auto t0 = Clock::now();
  const int rc = std::system(command.c_str());
  const auto t1 = Clock::now();
  if (rc != 0) std::printf("  (%s exited with %d)\n", command.c_str(), rc);
  return Ms(t0, t1);
}

void FindRuns(const fs::path& p, bool ignoreCase) {
  std::vector<double> find, grep;
  int64_t reads = 0, at = 0;
  const std::string command = std::string("grep -F -c ") + (ignoreCase ? "-i " : "") + "'" + Needle + "' '" +
                              p.string() + "' > /dev/null";
  for (int run = 0; run < Runs; ++run) {
    Open(p);
    dv::g.find.FindIgnoreCase = ignoreCase;
    dv::g.find.LastFindText = Needle;
    dv::g.core.KeyCode = dv::key::Ctrl('L'); // searches at once, as Ctrl-L in the main view
    const int64_t before = dv::g.text.ChunkReads;
    const auto t0 = Clock::now();
    dv::Find();
    const auto t1 = Clock::now();
    find.push_back(Ms(t0, t1));
    reads = dv::g.text.ChunkReads - before;
    at = dv::CursorOffset(dv::g.core.ActiveFile);
    grep.push_back(TimeCommand(command));
  }
  const double f = Median(find), gr = Median(grep);
  std::printf("Find, ignore case %s: %.1f ms (median of %d), %lld reads, cursor on %lld; %s: %.1f ms; ratio %.2f\n",
              ignoreCase ? "ON " : "OFF", f, Runs, static_cast<long long>(reads), static_cast<long long>(at),
              ignoreCase ? "grep -F -i -c" : "grep -F -c", gr, f / gr);
}

void GotoLastByte(const fs::path& p, const char* what) {
  std::vector<double> times;
  int64_t reads = 0, at = 0;
  for (int run = 0; run < Runs; ++run) {
    Open(p);
    auto& con = static_cast<dv::plat::HeadlessConsole&>(dv::plat::Con());
    const int64_t length = dv::g.text.slot[0].FileLength;
    con.Keys(std::to_string(length));
    con.Key(dv::key::Enter);
    const int64_t before = dv::g.text.ChunkReads;
    const auto t0 = Clock::now();
    dv::GotoByte();
    const auto t1 = Clock::now();
    times.push_back(Ms(t0, t1));
    reads = dv::g.text.ChunkReads - before;
    at = dv::CursorOffset(dv::g.core.ActiveFile);
  }
  std::printf("Goto byte, last byte of %s: %.2f ms (median of %d), %lld chunk reads, cursor on %lld\n", what,
              Median(times), Runs, static_cast<long long>(reads), static_cast<long long>(at));
}

} // namespace

int main() {
  dv::plat::HeadlessConsole con;
  con.idleLimit = 1 << 30;
  dv::plat::SetConsole(&con);
  const char* tmp = std::getenv("TMPDIR");
  const fs::path dir = fs::path(tmp != nullptr ? tmp : "/tmp") / "duoview-find-bench";
  fs::create_directories(dir);
  const fs::path text = dir / "text-1g.txt";
  const fs::path sparse = dir / "sparse-3g.bin";
  std::printf("making %s (1 GiB) and %s (3 GiB sparse)\n", text.c_str(), sparse.c_str());
  MakeTextFile(text, GiB);
  MakeSparse(sparse, 3 * GiB);
  TimeCommand("cat '" + text.string() + "' > /dev/null"); // into the page cache
  Open(text);
  ResetPeak();
  const long resident = PeakKiB();
  FindRuns(text, false);
  FindRuns(text, true);
  std::printf("peak resident memory: %ld KiB with the file open, %ld KiB through the searches\n", resident,
              PeakKiB());
  GotoLastByte(text, "the 1 GiB file");
  GotoLastByte(sparse, "the 3 GiB sparse file");
  dv::plat::SetConsole(nullptr);
  fs::remove_all(dir);
  return 0;
}
