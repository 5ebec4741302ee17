// Benchmark of the skip rules, run on demand: the keyword rules' longest
// look-back (N = 9999) that finds nothing, on lines of 79 bytes and of 2
// bytes; a <TO> rule that passes a block of about 9000 bytes; and a
// comparison of 2000 differences against 50 plain entries that are all
// candidates but never match. Prints the times.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/state.h"
#include "compare/compare.h"
#include "compare/skiprules.h"
#include "platform/headless_console.h"
#include "screen/screen.h"
#include "text/offsets.h"
#include "text/pane.h"
#include "text/slots.h"
#include "bench_support.h"

namespace fs = std::filesystem;
using bench::Clock;
using bench::Ms;

namespace {

// Each report is taken from this many times; the median is the third of the five once sorted.
constexpr int Runs = 5;

// Writes the file and opens it in the slot. The slot's name, length and read position are set
// before the first chunk is loaded and the pane drawn from it. ActiveFile is left on this slot.
void Load(int slot, const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
  auto& s = dv::g.text.slot[slot];
  s.FileName = p.string();
  s.DisplayName = "BENCH         ";
  s.FileLength = static_cast<int64_t>(bytes.size());
  s.NextReadPos = 1;
  dv::g.core.ActiveFile = slot;
  dv::LoadPreviousChunk(dv::g.core.ActiveFile);
  dv::PaneStep(dv::g.core.ActiveFile, dv::pane::Home, dv::pane::Redraw);
}

// Starts a run from nothing. The new State also clears SkipList and SkipOn, so callers set their
// rules after this call, not before.
void Files(const fs::path& dir, const std::string& top, const std::string& bottom) {
  dv::g = dv::State{};
  dv::LoadColourScheme(false);
  Load(0, dir / "top", top);
  Load(1, dir / "bottom", bottom);
  dv::g.screen.PaneMode = dv::pane::Normal;
}

// GoToOffset is called with each file active in turn, and TOP is made the active one again at the
// end.
void Place(int64_t top, int64_t bottom) {
  dv::g.core.ActiveFile = 0;
  dv::GoToOffset(dv::g.core.ActiveFile, top);
  dv::g.core.ActiveFile = 1;
  dv::GoToOffset(dv::g.core.ActiveFile, bottom);
  dv::g.core.ActiveFile = 0;
}

// Takes the times by value, so sorting leaves the caller's order alone. There must be at least one
// time, as front and back need an element.
void Report(const char* what, std::vector<double> times) {
  std::sort(times.begin(), times.end());
  std::printf("  %s: median %.2f ms, best %.2f ms, worst %.2f ms\n", what, times[times.size() / 2], times.front(),
              times.back());
}

// lineLength includes the line end and must be at least 1. Only whole lines are added, so the
// result can pass total: lines of 79 bytes for 30000 give 380 lines, 30020 bytes.
std::string Lines(int lineLength, int64_t total) {
  std::string s;
  while (static_cast<int64_t>(s.size()) < total) s += std::string(static_cast<size_t>(lineLength - 1), 'x') + "\n";
  return s;
}

// The texts hold only x, y and line ends, so NOWHERE is not found and both rules have to look back
// as far as they may. The difference at byte 20000 leaves more than 9999 bytes before it, so the
// start of the file does not cut the search short.
void LongLookBack(const fs::path& dir, int lineLength) {
  const std::string text = Lines(lineLength, 30000);
  std::string other = text;
  const int64_t at = 20000;
  // Offset 20000 is index 19999. In lines of 79 bytes that is an x; in lines of 2 bytes it is a
  // line end, so there BOTTOM has two lines joined by the y.
  other[static_cast<size_t>(at - 1)] = 'y';
  std::vector<double> times;
  bool fired = true;
  for (int run = 0; run < Runs; ++run) {
    Files(dir, text, other);
    dv::g.compare.SkipList[1].text = {"NOWHERE<JUMP>9999", "NOWHERE<TO>END<CHECK>9999"};
    Place(at, at);
    const auto t0 = Clock::now();
    fired = dv::TryKeywordRules();
    times.push_back(Ms(t0, Clock::now()));
  }
  // A rule that fired would have ended the search early, so the label marks the time as doubtful.
  const std::string what = "two look-backs of 9999 bytes, lines of " + std::to_string(lineLength) + " bytes" +
                           (fired ? " (fired?)" : "");
  Report(what.c_str(), times);
}

// The block between the tags has 9000 bytes in TOP and 8000 in BOTTOM, so the text after it lies
// 1000 bytes apart in the two files, and the rule must move each cursor by its own distance.
void LongRange(const fs::path& dir) {
  const std::string before = Lines(60, 6000);
  const std::string top = before + "<gen>" + Lines(60, 9000) + "</gen> after\n" + Lines(60, 6000);
  const std::string bottom = before + "<gen>" + Lines(50, 8000) + "</gen> after\n" + Lines(60, 6000);
  std::vector<double> times;
  for (int run = 0; run < Runs; ++run) {
    Files(dir, top, bottom);
    dv::g.compare.SkipList[1].text = {"<gen><TO></gen><CHECK>9999", "<gen><TO></gen><CHECK>9999"};
    dv::g.opt.SkipOn = true;
    // before is 6000 bytes and the opening tag takes 6001 to 6005, so this is 6055, the 50th byte
    // of the block. There BOTTOM's first 50-byte line ends while TOP's 60-byte line still has an
    // x: the first difference.
    const int64_t at = static_cast<int64_t>(before.size()) + 5 + 50;
    Place(at, at);
    const auto t0 = Clock::now();
    const bool fired = dv::TryKeywordRules();
    times.push_back(Ms(t0, Clock::now()));
    if (!fired) std::printf("  (the <TO> rule did not fire)\n");
  }
  Report("a <TO> rule passing about 9000 bytes in TOP and 8000 in BOTTOM", times);
}

// Times all 2000 presses as one figure, first with the entries tried and then without. The gap
// between the two medians, divided by 2000, is about what the entries cost at one difference.
void ManyCandidates(const fs::path& dir) {
  // 2000 differences "1" against "2", each a candidate for all 50 entries.
  std::string top, bottom;
  for (int i = 0; i < 2000; ++i) {
    top += "value 1 here\n";
    bottom += "value 2 here\n";
  }
  std::vector<double> times;
  for (int run = 0; run < Runs; ++run) {
    Files(dir, top, bottom);
    // Entries are numbered from 1. Each agrees with the files up to the space after the digit and
    // fails on the next letter, t against h, so no difference is skipped.
    for (int e = 1; e <= dv::SkipListSize; ++e) dv::g.compare.SkipList[static_cast<size_t>(e)].text = {"value 1 there", "value 2 there"};
    dv::g.opt.SkipOn = true;
    const auto t0 = Clock::now();
    for (int i = 0; i < 2000; ++i) {
      dv::g.core.KeyCode = 'C';
      dv::CompareCommand();
    }
    times.push_back(Ms(t0, Clock::now()));
    // Each line has 13 bytes with its digit in seventh place, so the last of the 26000 bytes'
    // differences is at 25994, which is the size less 6. Another value means the presses did not
    // stop once at each line.
    if (dv::g.compare.History.LastDifference[0] != static_cast<int64_t>(top.size()) - 6) {
      std::printf("  (the last difference is not the last line's)\n");
    }
  }
  Report("2000 C presses, 50 candidate entries read at each difference", times);
  // Empties the list so that the second report does not mix in the times taken with Skip on.
  times.clear();
  for (int run = 0; run < Runs; ++run) {
    Files(dir, top, bottom);
    dv::g.opt.SkipOn = false;
    const auto t0 = Clock::now();
    for (int i = 0; i < 2000; ++i) {
      dv::g.core.KeyCode = 'C';
      dv::CompareCommand();
    }
    times.push_back(Ms(t0, Clock::now()));
  }
  Report("the same 2000 C presses with Skip off", times);
}

} // namespace

int main() {
  dv::plat::HeadlessConsole con;
  con.idleLimit = 1 << 30;
  dv::plat::SetConsole(&con);
  dv::InstallSlotAccess();
  const fs::path dir = fs::temp_directory_path() / "duoview-skip-bench";
  fs::create_directories(dir);
  std::printf("Skip rules:\n");
  // The same 9999 bytes back cross about 127 lines of 79 bytes but about 5000 lines of 2, which
  // shows what the line ends add to the cost.
  LongLookBack(dir, 79);
  LongLookBack(dir, 2);
  LongRange(dir);
  ManyCandidates(dir);
  fs::remove_all(dir);
  return 0;
}
