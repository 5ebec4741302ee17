// The listing line of one directory entry: whatever the name, size and time
// the platform reports, the line is 38 positions with its separators in
// place, the name's first characters in front, the size readable back and a
// directory shown as one.
#include <string>

#include "files/dirlist.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  dv::fuzz::Bytes in(data, size);
  dv::plat::DirEntry e;
  const uint8_t flags = in.Byte();
  e.attr = (flags & 1 ? dv::plat::AttrDirectory : 0) | (flags & 2 ? dv::plat::AttrHidden : 0);
  e.examined = (flags & 4) == 0;
  const uint64_t raw = in.U64();
  e.size = (flags & 8) ? static_cast<int64_t>(raw) : static_cast<int64_t>(raw >> (raw & 63));
  // Local time as the platform gives it: any year, the rest in range.
  e.year = static_cast<int>(static_cast<int32_t>(in.U64()));
  e.month = in.Int(1, 12);
  e.day = in.Int(1, 31);
  e.hour = in.Int(0, 23);
  e.minute = in.Int(0, 59);
  e.second = in.Int(0, 59);
  e.name = std::string(in.Rest().substr(0, 255));

  const std::string line = dv::FormatDirEntryLine(e);
  FUZZ_CHECK(line.size() == static_cast<size_t>(dv::DirEntryLineLength));
  const char sep = static_cast<char>(dv::ListSeparator);
  FUZZ_CHECK_MSG(line[12] == sep && line[13] == ' ' && line[22] == sep && line[31] == sep, "a separator is overwritten");
  const bool isDir = (e.attr & dv::plat::AttrDirectory) != 0;
  FUZZ_CHECK_MSG(dv::IsDirectoryLine(line) == isDir, "the directory mark does not say what the entry is");
  if (e.name.size() <= 12) {
    FUZZ_CHECK(line.compare(0, e.name.size(), e.name) == 0 && line.find_first_not_of('\0', e.name.size()) == 12);
  } else {
    FUZZ_CHECK_MSG(line.compare(0, 11, e.name, 0, 11) == 0 && line[11] == '~', "a long name is not cut with ~");
  }
  if (!e.examined) {
    FUZZ_CHECK_MSG(line.find_first_not_of('\0', 23) == 31, "an unexamined entry shows a date");
    if (!isDir) FUZZ_CHECK_MSG(line.find_first_not_of('\0', 14) == 22, "an unexamined entry shows a size");
    return 0;
  }
  if (!isDir) {
    // The size: digits ending in position 22, perhaps a suffix, NULs before.
    const std::string field = line.substr(14, 8);
    const size_t start = field.find_first_not_of('\0');
    FUZZ_CHECK_MSG(start != std::string::npos, "no size");
    std::string text = field.substr(start);
    FUZZ_CHECK(text.find('\0') == std::string::npos);
    __int128 unit = 1;
    const std::string suffixes = "KMGT";
    if (const size_t s = suffixes.find(text.back()); s != std::string::npos) {
      for (size_t i = 0; i <= s; ++i) unit *= 1024;
      text.pop_back();
    }
    FUZZ_CHECK_MSG(!text.empty() && text.find_first_not_of("0123456789") == std::string::npos, "the size is no number");
    const __int128 shown = static_cast<__int128>(std::stoll(text)) * unit;
    const __int128 real = e.size < 0 ? 0 : e.size;
    const __int128 off = shown > real ? shown - real : real - shown;
    if (unit == 1) FUZZ_CHECK_MSG(shown == real, "a small size is not shown exactly");
    // The last figure of the largest unit stands for every size beyond it.
    else if (text != "9999999" || unit != static_cast<__int128>(1) << 40) FUZZ_CHECK_MSG(off <= unit / 2, "a rounded size is off");
  }
  const std::string date = line.substr(23, 8);
  const int year = (e.year % 100 + 100) % 100;
  const std::string yy = {static_cast<char>('0' + year / 10), static_cast<char>('0' + year % 10)};
  FUZZ_CHECK_MSG(date.substr(6) == yy && date[5] == '/', "the year is not its last two digits");
  FUZZ_CHECK(line[37] == (e.hour < 12 ? 'a' : 'p'));
  return 0;
}
