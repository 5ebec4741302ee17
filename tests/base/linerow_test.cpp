// The lazily built line table: reads of a fresh table, copies, Clear, and
// a change of its size.
#include "base/linerow.h"

#include <gtest/gtest.h>

#include <string>

namespace dv {
namespace {

TEST(LazyLinesTest, AFreshTableReadsAsEmptyLines) {
  const LazyLines fresh(5);
  ASSERT_EQ(fresh.size(), 5);
  for (int i = 0; i < fresh.size(); ++i) EXPECT_TRUE(fresh[i].empty()) << i;
  int seen = 0;
  for (const std::string& line : fresh) seen += line.empty() ? 1 : 0;
  EXPECT_EQ(seen, 5);
}

TEST(LazyLinesTest, CopiesAreDeepAndClearEmptiesEveryLine) {
  LazyLines a(5);
  a[0] = "first\n";
  a[4] = "last";
  LazyLines b = a;
  b[0] = "changed\n";
  EXPECT_EQ(a[0], "first\n");
  EXPECT_EQ(b[4], "last");
  a = b;
  EXPECT_EQ(a[0], "changed\n");
  const LazyLines moved = std::move(b);
  EXPECT_EQ(moved[4], "last");
  EXPECT_EQ(moved.size(), 5);
  a.Clear();
  for (const std::string& line : a) EXPECT_TRUE(line.empty());
  a[2] = "again";
  EXPECT_EQ(a[2], "again");
  EXPECT_TRUE(a[1].empty());
}

// A table that grows keeps every line and reads the new ones as empty; one
// that shrinks keeps the lines before its new end; a copy takes the size.
TEST(LazyLinesTest, AResizeKeepsTheLinesBeforeTheNewEnd) {
  LazyLines a(4);
  for (int i = 0; i < 4; ++i) a[i] = "line " + std::to_string(i);
  a.Resize(9);
  ASSERT_EQ(a.size(), 9);
  int count = 0;
  for (const std::string& line : a) count += line.empty() ? 0 : 1;
  EXPECT_EQ(count, 4);
  EXPECT_EQ(a[3], "line 3");
  a[8] = "end";
  const LazyLines copy = a;
  EXPECT_EQ(copy.size(), 9);
  EXPECT_EQ(copy[8], "end");
  a.Resize(2);
  ASSERT_EQ(a.size(), 2);
  EXPECT_EQ(a[0], "line 0");
  EXPECT_EQ(a[1], "line 1");
  a.Resize(6);
  for (int i = 2; i < 6; ++i) EXPECT_TRUE(a[i].empty()) << i;
  LazyLines fresh(3);
  fresh.Resize(7); // a table never written grows without building its lines
  EXPECT_EQ(fresh.size(), 7);
  EXPECT_TRUE(static_cast<const LazyLines&>(fresh)[6].empty());
}

} // namespace
} // namespace dv
