// The number reader: digits, the values of other characters, the length limit.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <string>

#include "screen/editfield.h"
#include "base/number.h"

namespace dv {
namespace {

static_assert(field::GotoMaximum == NumberDigits, "the Goto field takes every digit the reader reads");

struct NumberCase {
  std::string text;
  int64_t value;
  std::string kept; // the text after the call
};

void PrintTo(const NumberCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class ParseNumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(ParseNumberTest, ReadsTheText) {
  const NumberCase& c = GetParam();
  std::string text = c.text;
  EXPECT_EQ(ParseNumber(text), c.value) << "text \"" << c.text << "\"";
  EXPECT_EQ(text, c.kept);
}

constexpr int64_t Max64 = std::numeric_limits<int64_t>::max();

INSTANTIATE_TEST_SUITE_P(
    Table, ParseNumberTest,
    ::testing::Values(
        NumberCase{"", -1, ""},
        NumberCase{"0", 0, "0"},
        NumberCase{"7", 7, "7"},
        NumberCase{"255", 255, "255"},
        NumberCase{"007", 7, "007"},
        NumberCase{":", 10, ":"},             // 0x3A XOR 0x30
        NumberCase{" ", 16, " "},             // 0x20 XOR 0x30
        NumberCase{"1:", 20, "1:"},           // 1 * 10 + 10
        NumberCase{": ", 116, ": "},          // 10 * 10 + 16
        NumberCase{"A", 113, "A"},            // 0x41 XOR 0x30
        NumberCase{"1 2", 262, "1 2"},        // 100 + 160 + 2
        NumberCase{"2147483648", 2147483648LL, "2147483648"}, // past the 32-bit range
        NumberCase{"123456789012345678", 123456789012345678LL, "123456789012345678"},
        NumberCase{"999999999999999999", 999999999999999999LL, "999999999999999999"},
        NumberCase{"1234567890123456789", 123456789012345678LL, "123456789012345678"},
        NumberCase{std::string(30, '5'), 555555555555555555LL, std::string(18, '5')},
        NumberCase{std::string(18, '\xFF'), Max64, std::string(18, '\xFF')},
        NumberCase{"~99999999999999999", 7899999999999999999LL, "~99999999999999999"}, // 78 * 10^17 + ...
        NumberCase{"\xFF" + std::string(17, '0'), Max64, "\xFF" + std::string(17, '0')}));

// ReadNumber reads all it is given: the cut is ParseNumber's, and a skip
// rule's count is read the same way from the four characters it takes.
TEST(ReadNumber, ReadsTheWholeTextAsParseNumberReadsItsCut) {
  EXPECT_EQ(ReadNumber(""), -1);
  EXPECT_EQ(ReadNumber(" 12"), 1612); // 16 * 100 + 12
  EXPECT_EQ(ReadNumber("1234567890123456789"), 1234567890123456789LL);
  EXPECT_EQ(ReadNumber("1" + std::string(19, '0')), Max64);    // 10^19
  EXPECT_EQ(ReadNumber(std::string(25, '0') + "42"), 42);      // zeros past the range add nothing
  std::string cut = "1234567890123456789";
  EXPECT_EQ(ParseNumber(cut), 123456789012345678LL);
}

} // namespace
} // namespace dv
