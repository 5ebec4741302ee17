// The setup reader: whatever a setup file holds, what is read from it,
// written out and read again is the same record, and writing that gives the
// same bytes.
#include <string>

#include "fuzz_support.h"
#include "setup/setupfile.h"

using dv::SetupRecord;

namespace {

bool Same(const SetupRecord& a, const SetupRecord& b) {
  return a.FileName == b.FileName && a.DisplayName == b.DisplayName && a.LastDifference == b.LastDifference &&
         a.StripHigh == b.StripHigh && a.Whitespace == b.Whitespace && a.IgnoreCase == b.IgnoreCase &&
         a.SkipOn == b.SkipOn && a.HistoryIndex == b.HistoryIndex && a.BlackAndWhite == b.BlackAndWhite &&
         a.History == b.History && a.SkipText == b.SkipText;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Most inputs start with the marker line, so the fuzzer works on the rest.
  std::string bytes = std::string(dv::SetupMarker) + "\r\n";
  bytes.append(reinterpret_cast<const char*>(data), size);
  SetupRecord first;
  FUZZ_CHECK_MSG(dv::ParseSetup(bytes, first), "the marker line was refused");
  FUZZ_CHECK(first.HistoryIndex >= 0 && first.HistoryIndex <= dv::HistorySize);
  for (const auto& entry : first.History) FUZZ_CHECK_MSG(entry[0] >= 0 && entry[1] >= 0, "a negative offset was kept");
  for (int64_t d : first.LastDifference) FUZZ_CHECK_MSG(d >= 0, "a negative offset was kept");
  const std::string written = dv::FormatSetup(first);
  SetupRecord second;
  FUZZ_CHECK_MSG(dv::ParseSetup(written, second), "a written setup was refused");
  FUZZ_CHECK_MSG(Same(first, second), "read, written and read again differs");
  FUZZ_CHECK_MSG(dv::FormatSetup(second) == written, "written twice differs");

  // The raw bytes too, marker or not: never more than a refusal.
  SetupRecord raw;
  dv::ParseSetup(std::string_view(reinterpret_cast<const char*>(data), size), raw);
  return 0;
}
