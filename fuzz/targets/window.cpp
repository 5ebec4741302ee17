// The chunk window of a file slot: over a file of any bytes, moved by the
// pane keys, to both ends and to any offset, the held lines put together
// are always the file's bytes from the window's start (each byte's high bit
// gone under Strip High), in lines of 1 to the screen's width less one
// bytes, and a move to an offset or an end puts the cursor on it; on screens
// from 80 x 25, where a chunk is 5000 bytes, to 300 x 100, where it is nine
// times that.
//
// Input: options (bit 0 Strip High, bits 1-2 the screen: 80 x 25, 120 x 40,
// 200 x 60 or 300 x 100, bit 3 the full view), how often the text repeats,
// a list of moves (bytes up to a tab), then the text the file is made of.
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>

#include "base/state.h"
#include "fuzz_support.h"
#include "platform/headless_console.h"
#include "screen/screen.h"
#include "text/linetable.h"
#include "text/offsets.h"
#include "text/pane.h"
#include "text/slots.h"
#include "text/status.h"

namespace {

std::string FilePath() {
  static const std::string path = [] {
    const std::string d = "/tmp/duoview-fuzz-window-" + std::to_string(getpid());
    std::filesystem::create_directories(d);
    return d + "/FILE.TXT";
  }();
  return path;
}

void CheckWindow(const std::string& file, bool strip, const char* after) {
  const dv::FileSlot& s = dv::g.text.slot[0];
  const auto& lines = dv::g.text.LineTable[0];
  const int64_t start = dv::WindowStart(dv::g.core.ActiveFile);
  FUZZ_CHECK_MSG(start >= 1 && start <= static_cast<int64_t>(file.size()) + 1, std::string("window start after ") + after);
  std::string held;
  for (int i = 0; i <= s.LastLine; ++i) {
    const std::string& line = lines[static_cast<size_t>(i)];
    FUZZ_CHECK_MSG(!line.empty() && line.size() <= static_cast<size_t>(dv::g.text.LineWidth),
                   std::string("an empty or long line after ") + after);
    held += line;
  }
  std::string want = file.substr(static_cast<size_t>(start - 1), held.size());
  if (strip) for (char& c : want) c = static_cast<char>(c & 0x7F);
  FUZZ_CHECK_MSG(held == want, std::string("the held lines are not the file's bytes after ") + after);
  if (s.AtEndOfFile) FUZZ_CHECK_MSG(start - 1 + static_cast<int64_t>(held.size()) == static_cast<int64_t>(file.size()),
                                    std::string("a window at the end does not hold the last byte after ") + after);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  dv::fuzz::Bytes in(data, size);
  const int options = in.Byte();
  const bool strip = (options & 1) != 0;
  static constexpr int Screens[][2] = {{25, 80}, {40, 120}, {60, 200}, {100, 300}};
  const int rows = Screens[(options >> 1) & 3][0], cols = Screens[(options >> 1) & 3][1];
  const int repeats = 1 + in.Int(0, 255);
  const std::string_view moves = in.Piece('\t');
  const std::string_view unit = in.Rest();
  // Files of up to eight chunks of the screen.
  const size_t most = 8 * static_cast<size_t>(dv::ChunkSizeFor(rows, cols));
  if (unit.empty() || unit.size() * static_cast<size_t>(repeats) > most) return -1;
  std::string file;
  for (int i = 0; i < repeats; ++i) file += unit;
  std::ofstream(FilePath(), std::ios::binary | std::ios::trunc).write(file.data(), static_cast<std::streamsize>(file.size()));

  // A fresh console for every input: the polls one input leaves behind must
  // not count against the next.
  static std::optional<dv::plat::HeadlessConsole> con;
  con.emplace(rows, cols);
  dv::g = dv::State{};
  con->ResumeDrawing();
  dv::plat::SetConsole(&*con);
  dv::LoadColourScheme(false);
  dv::g.screen.FullView = (options & 8) != 0;
  if (!dv::ApplyScreenSize()) dv::SetPaneGeometry(); // the panes, the line width and the chunk of the screen
  dv::g.opt.StripHigh = strip;
  dv::FileSlot& s = dv::g.text.slot[0];
  s.FileName = FilePath();
  s.DisplayName = "FILE.TXT      ";
  s.FileLength = static_cast<int64_t>(file.size());
  s.NextReadPos = 1;
  dv::g.core.ActiveFile = 0;
  dv::LoadPreviousChunk(dv::g.core.ActiveFile);
  dv::PaneStep(dv::g.core.ActiveFile, dv::pane::Home, dv::pane::Redraw);
  CheckWindow(file, strip, "the load");

  const int64_t length = static_cast<int64_t>(file.size());
  for (size_t i = 0; i < moves.size() && i < 24; ++i) {
    const uint8_t m = static_cast<uint8_t>(moves[i]);
    switch (m % 6) {
      case 0:
      case 1: { // as the pane keys move: the window follows the cursor
        static constexpr int Keys[] = {dv::pane::PgDn, dv::pane::PgUp, dv::pane::Down, dv::pane::Up};
        for (int n = 0; n <= m / 24; ++n) dv::PaneStep(dv::g.core.ActiveFile, Keys[(m / 6) % 4], dv::pane::Normal);
        CheckWindow(file, strip, "pane moves");
        break;
      }
      case 2:
        dv::GoToLastByte(dv::g.core.ActiveFile);
        CheckWindow(file, strip, "the last byte");
        FUZZ_CHECK_MSG(dv::CursorOffset(dv::g.core.ActiveFile) == length, "Ctrl-End is at " + std::to_string(dv::CursorOffset(dv::g.core.ActiveFile)));
        break;
      case 3:
        dv::GoToFirstByte(dv::g.core.ActiveFile);
        CheckWindow(file, strip, "the first byte");
        FUZZ_CHECK_MSG(dv::CursorOffset(dv::g.core.ActiveFile) == 1, "Ctrl-Home is at " + std::to_string(dv::CursorOffset(dv::g.core.ActiveFile)));
        break;
      default: {
        const int64_t target = 1 + (static_cast<int64_t>(m / 6) * length / 42) % length;
        dv::GoToOffset(dv::g.core.ActiveFile, target);
        CheckWindow(file, strip, "a move to an offset");
        FUZZ_CHECK_MSG(dv::CursorOffset(dv::g.core.ActiveFile) == target, "the cursor is at " + std::to_string(dv::CursorOffset(dv::g.core.ActiveFile)) +
                                                          ", not at " + std::to_string(target));
      }
    }
    if (dv::g.error.ErrorFlag) break;
  }
  return 0;
}
