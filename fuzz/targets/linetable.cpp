// The line table: a chunk of any bytes cut into display lines gives lines of
// 1 to 79 bytes that put together are the chunk (each byte's high bit gone
// under Strip High), each as long as the break rule says for the text from
// its start on. The first byte is the options (bit 0: Strip High).
#include <algorithm>
#include <string>

#include "base/state.h"
#include "fuzz_support.h"
#include "text/linetable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  dv::fuzz::Bytes in(data, size);
  const bool strip = (in.Byte() & 1) != 0;
  const std::string chunk(in.Rest().substr(0, dv::BaseChunkSize));

  dv::g = dv::State{};
  dv::g.opt.StripHigh = strip;
  dv::g.core.ActiveFile = 0;
  dv::g.text.ChunkBuffer = chunk;
  int index = 0;
  FUZZ_CHECK_MSG(dv::SplitChunk(dv::g.core.ActiveFile, index), "a chunk did not fit the line table");
  FUZZ_CHECK(dv::g.text.ChunkBuffer.empty());
  const auto& lines = dv::g.text.LineTable[0];
  std::string joined;
  size_t at = 0;
  for (int i = 1; i <= index; ++i) {
    const std::string& line = lines[static_cast<size_t>(i)];
    const int want = dv::LineBreakLength(std::string_view(chunk).substr(at));
    FUZZ_CHECK_MSG(want >= 1 && want <= dv::MaxLineLength, "a break length of " + std::to_string(want));
    FUZZ_CHECK_MSG(line.size() == static_cast<size_t>(want), "line " + std::to_string(i) + " is not the break rule's");
    joined += line;
    at += line.size();
  }
  FUZZ_CHECK_MSG(lines[static_cast<size_t>(index + 1)].empty(), "the line after the last is not empty");
  std::string want = chunk;
  if (strip) for (char& c : want) c = static_cast<char>(c & 0x7F);
  FUZZ_CHECK_MSG(joined == want, "the lines put together are not the chunk");
  FUZZ_CHECK(dv::LineBreakLength({}) == 0);
  return 0;
}
