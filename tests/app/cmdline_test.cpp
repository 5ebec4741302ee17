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
  // Switches follow "@name" at once; a name ends them.
  const CommandLine batch = ParseCommandLine({"@work.set", "/E", "-l/W"});
  EXPECT_TRUE(batch.exitAlways && batch.list && batch.whitespace);
  EXPECT_FALSE(cl.exitAlways);
  EXPECT_EQ(ParseCommandLine({"@work.set", "/Q"}).badSwitch, "/Q");
}

TEST(CommandLine, AnArgumentThatLooksLikeSwitchesButIsNotIsNamed) {
  struct Case {
    std::vector<std::string> args;
    std::string bad;
  } cases[] = {
      {{"a", "b", "/E"}, ""},
      {{"a", "b", "/E/X"}, "/E/X"},
      {{"a", "b", "-np", "/EX", "/Q"}, "/EX"}, // the first one is named
      {{"a", "b", "-"}, "-"},
      {{"a", "b", "extra"}, ""},               // not led by "/" or "-": no switch at all
      {{"/x", "-y"}, ""},                      // the names themselves
  };
  for (const Case& c : cases) EXPECT_EQ(ParseCommandLine(c.args).badSwitch, c.bad);
}

TEST(CommandLine, AThirdNameIsNamed) {
  struct Case {
    std::vector<std::string> args;
    std::string extra;
  } cases[] = {
      {{"a", "b"}, ""},
      {{"a", "b", "/E", "/np"}, ""},
      {{"a", "b", "c"}, "c"},
      {{"a", "b", "/E", "c", "d"}, "c"},
      {{"a", "b", "/X"}, ""}, // a bad switch, not a name
  };
  for (const Case& c : cases) EXPECT_EQ(ParseCommandLine(c.args).extraName, c.extra) << c.args.size();
}

TEST(CommandLine, ReportNamesShowControlBytesOnATerminal) {
  struct Case {
    std::string name, shown;
  } cases[] = {
      {"plain name.txt", "plain name.txt"},
      {"a\x1b[31mb\x7f\x01", "a?[31mb??"},
      {"csi\x9b" "31m", "csi?31m"},                 // the 8-bit CSI
      {"\x80x\x9f", "?x?"},                        // both ends of the 8-bit controls
      {"utf\xc2\x9b" "31m", "utf?31m"},              // U+009B in UTF-8: one "?"
      {"\xc2\x80\xc2\x9f", "??"},
      {"caf\xc3\xa9 \xc2\xa0\xc2\xa9", "caf\xc3\xa9 \xc2\xa0\xc2\xa9"}, // letters, NBSP, (c) stay
      {"\xa0\xff", "\xa0\xff"},
      {"end\xc2", "end\xc2"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReportName(c.name, true), c.shown) << c.name;
    EXPECT_EQ(ReportName(c.name, false), c.name);
  }
}

TEST(CommandLine, UsageText) {
  const std::string text = UsageText();
  EXPECT_EQ(text.substr(0, 2), "\nD");
  EXPECT_NE(text.find("\n/D2 Deletes the SECOND file if both files are the same.\n"), std::string::npos);
  // The classic twelve lines, then ours for /L, /W /I /H and a setup in batch.
  EXPECT_NE(text.find("\n/L Lists every difference"), std::string::npos);
  EXPECT_NE(text.find("\n/W Whitespace, /I Ignore case, /H strip High"), std::string::npos);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 16);
  EXPECT_EQ(text.find('\r'), std::string::npos);
}

} // namespace
} // namespace dv
