// The comparison walk against the reference byte walk: two small files, the
// options and up to three skip entries, walked from the start and then from
// each difference found, as C presses do. Every stop must be the
// reference's, and no walk may go round for ever (a walk that asks for a
// stop more often than a bound that grows with the files is a hang).
//
// Input: one byte of options (bit 0 Whitespace, bit 1 Ignore Case, bit 2
// Skip, bit 3 high bits cleared), one byte that sets how soon the block
// comparison takes over (0 at its usual distances), then fields ended by a
// tab: the TOP file, the BOTTOM file, then TOP and BOTTOM texts of skip
// entries 1 to 3.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "compare/reference_walk.h"
#include "compare/skiprules.h"
#include "compare/walker.h"
#include "fuzz_support.h"

namespace {

constexpr size_t MaxFileBytes = 1500;
constexpr int MaxEntries = 3;
constexpr size_t MaxRuleBytes = 40;

std::string Write(const char* name, std::string_view bytes) {
  static const std::string dir = [] {
    std::string d = "/tmp/duoview-fuzz-walker-" + std::to_string(getpid());
    std::filesystem::create_directories(d);
    return d;
  }();
  const std::string path = dir + "/" + name;
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return path;
}

std::string Show(const dv::test::RefStop& s) {
  return (s.difference ? "difference at " : "end at ") + std::to_string(s.at[0]) + "/" + std::to_string(s.at[1]) +
         (s.difference ? "" : (s.ended[0] ? " TOP ended" : "") + std::string(s.ended[1] ? " BOTTOM ended" : ""));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  dv::fuzz::Bytes in(data, size);
  const uint8_t flags = in.Byte();
  const uint8_t blocks = in.Byte();
  const std::string_view top = in.Piece('\t'), bottom = in.Piece('\t');
  if (top.size() > MaxFileBytes || bottom.size() > MaxFileBytes) return -1;

  dv::test::RefOptions ref;
  ref.whitespace = (flags & 1) != 0;
  ref.ignoreCase = (flags & 2) != 0;
  ref.skipOn = (flags & 4) != 0;
  ref.stripHigh = (flags & 8) != 0;
  dv::SkipRuleList list; // (not list{}: that crashes clang 14)
  std::string rules;
  for (int i = 1; i <= MaxEntries && !in.Empty(); ++i) {
    std::string a(in.Piece('\t').substr(0, MaxRuleBytes)), b(in.Piece('\t').substr(0, MaxRuleBytes));
    rules += dv::fuzz::Hex(a) + " " + dv::fuzz::Hex(b) + " ";
    list[static_cast<size_t>(i)].text = {a, b};
    ref.rules.emplace_back(std::move(a), std::move(b));
  }

  dv::WalkOptions options;
  options.whitespace = ref.whitespace;
  options.ignoreCase = ref.ignoreCase;
  options.skipOn = ref.skipOn;
  options.rules = &list;
  if (blocks != 0) { // the block comparison soon, so that small files reach it
    options.blockRun = blocks & 15;
    options.blockFrom = (blocks >> 4) * 16;
    options.blockBack = 1 + (blocks & 7);
  }
  dv::ByteReader files[2];
  files[0].Open(Write("t.bin", top), static_cast<int64_t>(top.size()), ref.stripHigh);
  files[1].Open(Write("b.bin", bottom), static_cast<int64_t>(bottom.size()), ref.stripHigh);
  const long limit = 64 * static_cast<long>(top.size() + bottom.size() + 8);
  long passes = 0;
  dv::WalkHooks hooks;
  hooks.stopAsked = [&passes, limit] { return ++passes > limit; };

  const dv::test::ReferenceWalk walk(std::string(top), std::string(bottom), ref);
  const auto what = [&](int stop) {
    return "stop " + std::to_string(stop) + ", flags " + std::to_string(flags) + " blocks " + std::to_string(blocks) +
           ", files " + dv::fuzz::Hex(top) + " " + dv::fuzz::Hex(bottom) + ", rules " + rules;
  };
  int64_t at[2] = {1, 1};
  bool first = true;
  for (int stop = 0; stop <= static_cast<int>(top.size() + bottom.size()) + 1; ++stop) {
    const dv::test::RefStop want = walk.Next(at[0], at[1], first);
    options.fromStarts = first;
    passes = 0;
    const dv::WalkStop s = dv::Walk(files[0], files[1], at[0], at[1], options, hooks);
    FUZZ_CHECK_MSG(s.kind != dv::WalkEnd::Stopped, "a walk did not end: " + what(stop));
    dv::test::RefStop got;
    got.difference = s.kind == dv::WalkEnd::Difference;
    got.at = s.at;
    got.ended = s.kind == dv::WalkEnd::TextEnd ? s.ended : std::array<bool, 2>{};
    if (std::getenv("DUOVIEW_FUZZ_TRACE") != nullptr) { // each stop, when a finding is looked into
      std::fprintf(stderr, "from %lld/%lld: %s\n", static_cast<long long>(at[0]), static_cast<long long>(at[1]),
                   Show(got).c_str());
    }
    FUZZ_CHECK_MSG(got == want, "the walk stops at " + Show(got) + ", the reference at " + Show(want) + ": " + what(stop));
    if (!want.difference) break;
    at[0] = want.at[0];
    at[1] = want.at[1];
    first = false;
  }
  return 0;
}
