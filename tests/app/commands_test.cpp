// The command table itself: every key reaches one row, and what a row says
// follows it (a command or a submenu's choice) exists.
#include "app/commands.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/menus.h"
#include "platform/keycodes.h"

namespace dv {
namespace {

TEST(CommandTable, EachKeyRunsOneRowAndWhatFollowsARowExists) {
  std::map<int, std::string> owner;
  for (const Command& c : CommandTable()) {
    SCOPED_TRACE(std::string(c.name));
    for (int k : c.keys) {
      if (k == 0) continue;
      const auto [at, added] = owner.emplace(k, std::string(c.name));
      EXPECT_TRUE(added) << "key " << k << " is also " << at->second;
    }
    if (!c.then.empty()) {
      const Command* next = CommandNamed(c.then);
      ASSERT_NE(next, nullptr) << "no row " << c.then;
      EXPECT_NE(next, &c);
    }
    if (c.opens != 0) {
      EXPECT_FALSE(MenuItems(c.opens).empty()) << "no menu " << c.opens;
      EXPECT_NE(c.opens, c.menu) << "a submenu that opens itself";
    }
  }
}

TEST(CommandTable, AlignIsFollowedByCompareAndTheSubmenusByTheirChoice) {
  const Command* align = CommandForKey('A');
  ASSERT_NE(align, nullptr);
  EXPECT_EQ(CommandNamed(align->then), CommandForKey('C'));
  EXPECT_EQ(CommandForKey(key::F10)->opens, menu::Print);
  EXPECT_EQ(CommandForItem(menu::Options, menu::GotoMenu)->opens, menu::Goto);
}

} // namespace
} // namespace dv
