// The lazily built line table: reads of a fresh table, copies, Clear.
#include "base/linerow.h"

#include <gtest/gtest.h>

#include <string>

namespace dv {
namespace {

using Lines = LazyLines<5>;

TEST(LazyLinesTest, AFreshTableReadsAsEmptyLines) {
  const Lines fresh;
  for (size_t i = 0; i < Lines::size(); ++i) EXPECT_TRUE(fresh[i].empty()) << i;
  int seen = 0;
  for (const std::string& line : fresh) seen += line.empty() ? 1 : 0;
  EXPECT_EQ(seen, 5);
}

TEST(LazyLinesTest, CopiesAreDeepAndClearEmptiesEveryLine) {
  Lines a;
  a[0] = "first\n";
  a[4] = "last";
  Lines b = a;
  b[0] = "changed\n";
  EXPECT_EQ(a[0], "first\n");
  EXPECT_EQ(b[4], "last");
  a = b;
  EXPECT_EQ(a[0], "changed\n");
  const Lines moved = std::move(b);
  EXPECT_EQ(moved[4], "last");
  a.Clear();
  for (const std::string& line : a) EXPECT_TRUE(line.empty());
  a[2] = "again";
  EXPECT_EQ(a[2], "again");
  EXPECT_TRUE(a[1].empty());
}

} // namespace
} // namespace dv
