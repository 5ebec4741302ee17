// The skip rules at work: two small files and the texts of a skip list,
// compared with C again and again until no difference is left. Every
// comparison must end within a bound of steps (keyboard polls) that grows
// with the files and with what a try of every rule may read (a hang is a
// finding), each one must move the cursors on, and the rule readers must
// keep their counts in range.
//
// Input: one byte of options (bit 0 Ignore Case, bit 1 Whitespace), then
// fields ended by a tab: the TOP file, the BOTTOM file, then TOP and BOTTOM
// texts of skip entries 1, 2, ...
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>

#include "base/state.h"
#include "compare/compare.h"
#include "compare/skiprules.h"
#include "fuzz_support.h"
#include "platform/console_relay.h"
#include "platform/headless_console.h"
#include "screen/screen.h"
#include "text/offsets.h"
#include "text/pane.h"
#include "text/slots.h"

namespace {

constexpr size_t MaxFileBytes = 2000;

// Counts the comparison's steps (it reads the keyboard once per step) and
// answers the end box with a blank.
class StepCounter final : public dv::plat::ConsoleRelay {
 public:
  explicit StepCounter(dv::plat::HeadlessConsole& c) : ConsoleRelay(c), in_(c) {}
  int ReadKey() override {
    if (++steps > limit) dv::fuzz::Fail("a comparison did not end", what);
    if (in_.Text(11, 34, 13) == "Press any Key") return ' ';
    return 0;
  }
  long steps = 0, limit = 0;
  std::string what;

 private:
  dv::plat::HeadlessConsole& in_;
};

std::string Dir() {
  static const std::string dir = [] {
    std::string d = "/tmp/duoview-fuzz-skip-" + std::to_string(getpid());
    std::filesystem::create_directories(d);
    return d;
  }();
  return dir;
}

void Load(int slot, const std::string& name, std::string_view bytes) {
  const std::string path = Dir() + "/" + name;
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  dv::FileSlot& s = dv::g.text.slot[slot];
  s.FileName = path;
  s.DisplayName = name;
  s.DisplayName.resize(14, ' ');
  s.FileLength = static_cast<int64_t>(bytes.size());
  s.NextReadPos = 1;
  dv::g.core.ActiveFile = slot;
  dv::LoadPreviousChunk(dv::g.core.ActiveFile);
  dv::PaneStep(dv::g.core.ActiveFile, dv::pane::Home, dv::pane::Redraw);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  dv::fuzz::Bytes in(data, size);
  const uint8_t options = in.Byte();
  const std::string_view top = in.Piece('\t'), bottom = in.Piece('\t');
  if (top.empty() || bottom.empty() || top.size() > MaxFileBytes || bottom.size() > MaxFileBytes) return -1;

  // A fresh console for every input: the polls one input leaves behind must
  // not count against the next.
  static std::optional<dv::plat::HeadlessConsole> con;
  static std::optional<StepCounter> counter;
  counter.reset();
  con.emplace();
  counter.emplace(*con);
  static const bool installed = (dv::InstallSlotAccess(), true);
  (void)installed;
  dv::g = dv::State{};
  con->ResumeDrawing();
  dv::plat::SetConsole(&*counter);
  dv::LoadColourScheme(false);

  std::string rules;
  long tryCost = 16; // polls one difference may take: each rule read forward and back
  for (size_t i = 1; i <= static_cast<size_t>(dv::SkipListSize) && !in.Empty(); ++i) {
    auto& text = dv::g.compare.SkipList[i].text;
    text[0] = std::string(in.Piece('\t').substr(0, 80));
    text[1] = std::string(in.Piece('\t').substr(0, 80));
    for (const std::string& t : text) {
      const dv::KeywordRule rule = dv::ParseKeywordRule(t);
      FUZZ_CHECK_MSG(rule.count >= dv::skip::MinCount && rule.count <= dv::skip::MaxCount, "a count out of range");
      tryCost += 4 * static_cast<long>(t.size()) + (rule.kind == dv::KeywordKind::None ? 0 : 4 * rule.count);
      rules += dv::fuzz::Hex(t) + " ";
    }
  }
  Load(0, "TOP.TXT", top);
  Load(1, "BOTTOM.TXT", bottom);
  dv::g.core.ActiveFile = 0;
  dv::g.screen.PaneMode = -1;
  dv::g.opt.SkipOn = true;
  dv::g.opt.IgnoreCase = (options & 1) != 0;
  dv::g.opt.Whitespace = (options & 2) != 0;

  const long total = static_cast<long>(top.size() + bottom.size());
  counter->what = "files " + dv::fuzz::Hex(top) + " " + dv::fuzz::Hex(bottom) + ", rules " + rules;
  std::pair<int64_t, int64_t> last{-1, -1};
  for (long run = 0; run <= total + 2; ++run) {
    counter->steps = 0;
    counter->limit = 8 * (total + 8) * tryCost;
    dv::g.core.KeyCode = 'C';
    dv::CompareCommand();
    const std::pair<int64_t, int64_t> now{dv::CursorOffset(0), dv::CursorOffset(1)};
    if (now == last || dv::g.error.ErrorFlag) break;
    // Each difference found lies after the one before.
    FUZZ_CHECK_MSG(last.first < 0 || (now.first >= last.first && now.second >= last.second), "C moved a cursor back");
    last = now;
  }
  return 0;
}
