// The too-small message breaks its lines at blanks, never inside a word.
#include <gtest/gtest.h>

#include <string>

#include "platform/terminal_console.h"

namespace dv::plat {
namespace {

TEST(WrapAtBlanks, BreaksAtBlanksOnly) {
  const std::string message = "DUOVIEW! needs a terminal of at least 80 x 25; this one is 60x20. Please enlarge it.";
  struct Case {
    std::string text;
    int width;
    std::string wrapped;
  } cases[] = {
      {message, 60, "DUOVIEW! needs a terminal of at least 80 x 25; this one is\r\n60x20. Please enlarge it."},
      {message, 100, message},
      {message, 30,
       "DUOVIEW! needs a terminal of\r\nat least 80 x 25; this one is\r\n60x20. Please enlarge it."},
      {"abc def", 3, "abc\r\ndef"},    // a blank exactly at the line's end
      {"abcdefgh ij", 4, "abcd\r\nefgh\r\nij"}, // a word longer than a line is cut
      {"", 10, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(WrapAtBlanks(c.text, c.width), c.wrapped) << c.width;
}

} // namespace
} // namespace dv::plat
