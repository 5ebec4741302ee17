// The message catalogue: which numbers it holds, and what they read.
#include "base/messages.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace dv {
namespace {

// The catalogue's numbers as runs first..last.
const std::vector<std::pair<int, int>> CatalogueRuns = {
    {1, 1},     {4, 5},     {8, 10},    {12, 13},   {16, 17},   {19, 21},   {23, 27},
    {29, 65},   {67, 67},   {69, 78},   {80, 90},   {92, 93},   {96, 106},  {109, 119},
    {121, 123}, {125, 126}, {128, 129}, {131, 131}, {133, 135}, {137, 137}, {139, 139},
    {141, 141}, {143, 143}, {145, 146}, {148, 149}, {151, 151}, {153, 153}, {155, 156},
    {158, 158}, {166, 172}, {174, 178}, {180, 182}, {184, 184}, {186, 186}, {188, 189},
    {191, 192}, {194, 222}, {224, 225}, {227, 228}, {230, 233}, {235, 236},
    {238, 240}, {242, 244}, {246, 248}, {250, 251}, {253, 254},
};

// Expands the runs, both ends included, into single numbers: {8, 10} gives 8, 9 and 10. A std::set
// iterates in ascending order, the order the catalogue is held to below, and drops repeats, so
// overlapping runs would show up as a wrong count.
std::set<int> ListedNumbers() {
  std::set<int> numbers;
  for (auto [first, last] : CatalogueRuns) {
    for (int n = first; n <= last; ++n) numbers.insert(n);
  }
  return numbers;
}

// Collecting into a vector keeps the catalogue's own order and any repeated number, so a missing,
// extra, doubled or misplaced entry makes the comparison fail.
TEST(MessageCatalogue, HoldsExactlyTheListedNumbersInOrder) {
  std::vector<int> held;
  for (const Message& m : MessageCatalogue()) held.push_back(m.number);
  const std::set<int> listed = ListedNumbers();
  // Guards the table of runs itself: a new message needs its number in a run and this count raised
  // with it.
  EXPECT_EQ(listed.size(), 198u);
  EXPECT_EQ(held, std::vector<int>(listed.begin(), listed.end()));
}

TEST(MessageCatalogue, EveryTextFitsARowAndIsWhatGetMessageReturns) {
  for (const Message& m : MessageCatalogue()) {
    EXPECT_LE(m.text.size(), 80u) << "message " << m.number;
    // Looks the entry up by its number, so two entries that share a number but not a text would
    // fail here.
    EXPECT_EQ(GetMessage(m.number), m.text) << "message " << m.number;
  }
}

// A sample of texts whose details are easily lost: leading and trailing blanks, the spelling
// "highlght", single bytes such as 0xC4 and 0x18. The literal of 110 is split after \xB3 because a
// hex escape takes in every hex digit that follows, and the F of F1 is one.
TEST(MessageCatalogue, TextsAreKeptExactly) {
  const struct {
    int number;
    std::string text;
  } cases[] = {
      {1, "Cannot find the File:"},
      {29, "             Press Esc"},                         // no full stop, unlike 33
      {37, "Use Ctrl-B to mark the beginning and Ctrl-E "},   // trailing blank
      {52, "<Esc> - Abandon       <Ctrl-B> - Prev. Skip   < \x19\x18 > - Switch Files"},
      {57, "be a  number between  0 and 255."},
      {63, "                                   PRINT"},
      {74, "  < \x18\x19\x1D > - Scroll  <Ctrl-F> - File"},
      {77, "   The block END is marked."},
      {85, " File has too many Carriage Returns"},
      {101, "\xC0" + std::string(13, '\xC4') + "\xD9 \xC0" + std::string(13, '\xC4') + "\xD9 \xC0" +
                std::string(26, '\xC4') + "\xD9 \xB3 or \"Drag\" the \xB3"},
      {110, "\xB3\x18\x19\x11\xC4 \xC4\x10 ...........Move Cursor       \xB3"
            "F1/? ... Help           \xB3    Ctrl-B    \xB3"},
      {122, "between two files and allow you two view both files interactively onscreen"},
      {166, std::string(31, '\xC4') + " USING DUOVIEW! "},
      {184, std::string(76, '\xC4')},
      {196, std::string(11, ' ')},
      {210, "  highlght file. ENTER to select.  "},
      {213, "  \x11\xC4 \xC4\x10 keys to highlght   "},
      {231, "F10 - Save and Exit         Esc - Exit without saving any more changes "},
      {235, std::string(15, '\xC4') + " ESC to Abort or Any other key to Continue "},
  };
  for (const auto& c : cases) EXPECT_EQ(GetMessage(c.number), c.text) << "message " << c.number;
}

TEST(MessageCatalogue, NumbersWithoutATextReadEmpty) {
  const std::set<int> listed = ListedNumbers();
  // Starts below zero and runs past 254, the last listed number, so it covers negative numbers,
  // the gaps between runs and numbers wider than a byte.
  for (int n = -1; n <= 300; ++n) {
    if (!listed.count(n)) {
      EXPECT_TRUE(GetMessage(n).empty()) << "message " << n;
    }
  }
  // Above 255 is 255, not a number taken modulo 256.
  EXPECT_TRUE(GetMessage(256 + 1).empty());
  // Modulo 256 this would be 32, and 257 above would be 1. Both of those have a text, so an empty
  // result rules out the wrap.
  EXPECT_TRUE(GetMessage(256 + 32).empty());
  EXPECT_TRUE(GetMessage(INT_MAX).empty());
}

// Compares two calls instead of a literal, so the wording can change without touching this test.
// Two empty strings would be equal as well, hence the separate check that the line has text.
TEST(MessageCatalogue, NumberThirtyTwoIsTheSupportContactLine) {
  EXPECT_EQ(GetMessage(32), SupportContactLine());
  EXPECT_FALSE(SupportContactLine().empty());
  EXPECT_LE(SupportContactLine().size(), 38u);
}

} // namespace
} // namespace dv
