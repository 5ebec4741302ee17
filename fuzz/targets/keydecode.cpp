// The key and mouse decoder: terminal bytes decoded whole and decoded as they
// arrive one byte (or three) at a time must give the same events.
#include <vector>

#include "fuzz_support.h"
#include "platform/keydecode.h"

using dv::plat::DecodeInput;
using dv::plat::DecoderState;
using dv::plat::InputEvent;

namespace {

// Feeds bytes in pieces of the given lengths, as reads of a terminal bring
// them, and times out once at the end.
std::vector<InputEvent> Decode(const std::vector<uint8_t>& bytes, size_t piece) {
  DecoderState state;
  std::vector<InputEvent> out;
  std::vector<uint8_t> pending;
  for (size_t at = 0; at < bytes.size(); at += piece) {
    const size_t n = std::min(piece, bytes.size() - at);
    pending.insert(pending.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at),
                   bytes.begin() + static_cast<std::ptrdiff_t>(at + n));
    const size_t used = DecodeInput(state, pending.data(), pending.size(), false, out);
    FUZZ_CHECK(used <= pending.size());
    pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(used));
    FUZZ_CHECK_MSG(pending.size() <= dv::plat::MaxSequenceLength + 8, "an unfinished sequence keeps growing");
  }
  const size_t used = DecodeInput(state, pending.data(), pending.size(), true, out);
  FUZZ_CHECK_MSG(used == pending.size(), "a timeout leaves bytes unused");
  return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  const std::vector<InputEvent> whole = Decode(bytes, bytes.size() + 1);
  const std::vector<InputEvent> single = Decode(bytes, 1);
  FUZZ_CHECK_MSG(whole == single, "decoded whole and byte by byte differ");
  const std::vector<InputEvent> threes = Decode(bytes, 3);
  FUZZ_CHECK_MSG(whole == threes, "decoded whole and three bytes at a time differ");
  for (const InputEvent& e : whole) {
    if (e.kind == InputEvent::Mouse) FUZZ_CHECK_MSG(e.row >= 0 && e.col >= 0, "a mouse report at a negative cell");
  }
  return 0;
}
