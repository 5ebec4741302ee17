// Reading the command line: names, switches and the usage request.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/cmdline.h"

namespace dv {
namespace {

struct Flags {
  bool e, c, np, d1, d2;
  bool operator==(const Flags&) const = default;
};

Flags FlagsOf(const CommandLine& cl) {
  return {cl.exitAlways, cl.exitIfSame, cl.noReport, cl.deleteTop, cl.deleteBottom};
}

TEST(CommandLine, SwitchesCountOnlyAsWholeArgumentsAfterTheNames) {
  struct Case {
    std::vector<std::string> args;
    std::string top, bottom;
    Flags flags;
  } cases[] = {
      {{"a", "b"}, "a", "b", {}},
      {{"a", "b", "/E"}, "a", "b", {true, false, false, false, false}},
      {{"a", "b", "/e", "/np"}, "a", "b", {true, false, true, false, false}},
      {{"a", "b", "/E/NP/D1/D2"}, "a", "b", {true, false, true, true, true}},
      {{"a", "b", "-c", "-D2"}, "a", "b", {false, true, false, false, true}},
      {{"a", "b", "/EX"}, "a", "b", {}},            // not entirely switches
      {{"a", "b", "/E/X"}, "a", "b", {}},           // one bad part spoils the argument
      {{"a", "b", "E"}, "a", "b", {}},              // no "/" or "-"
      {{"a", "b", "/"}, "a", "b", {}},
      {{"/E", "/NP"}, "/E", "/NP", {}},             // the first two are always the names
      {{"my /e file", "dir/-np/x", "/c"}, "my /e file", "dir/-np/x", {false, true, false, false, false}},
      {{"a"}, "a", "", {}},
      {{}, "", "", {}},
  };
  for (const Case& c : cases) {
    const CommandLine cl = ParseCommandLine(c.args);
    EXPECT_EQ(cl.names[0], c.top);
    EXPECT_EQ(cl.names[1], c.bottom);
    EXPECT_EQ(FlagsOf(cl), c.flags) << (c.args.size() > 2 ? c.args[2] : "");
    EXPECT_FALSE(cl.usage);
  }
}

TEST(CommandLine, UsageAnywhereWins) {
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"/?"}, {"a", "b", "/E", "-?"}, {"-h"}, {"a", "--help"}}) {
    EXPECT_TRUE(ParseCommandLine(args).usage);
  }
  EXPECT_FALSE(ParseCommandLine({"a/?", "b"}).usage);
}

TEST(CommandLine, SetupStart) {
  const CommandLine cl = ParseCommandLine({"@work.set", "b", "/E"});
  EXPECT_TRUE(cl.setupStart);
  EXPECT_EQ(cl.setupFile, "work.set");
  EXPECT_FALSE(ParseCommandLine({"a@b", "c"}).setupStart);
}

TEST(CommandLine, UsageText) {
  const std::string text = UsageText();
  EXPECT_EQ(text.substr(0, 2), "\nD");
  EXPECT_NE(text.find("\n/D2 Deletes the SECOND file if both files are the same.\n"), std::string::npos);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 13);
  EXPECT_EQ(text.find('\r'), std::string::npos);
}

} // namespace
} // namespace dv
