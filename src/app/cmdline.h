// The command-line stage: usage text, batch comparison and report, or the
// files the interactive program starts with.
#pragma once

#include <string>
#include <vector>

namespace dv {

struct CommandLine {
  bool usage = false;          // /?, -?, -h or --help anywhere
  bool version = false;        // --version anywhere
  std::string setupFile;       // the rest of a first argument that begins with "@"
  bool setupStart = false;     // the first argument began with "@"
  std::string names[2];        // TOP and BOTTOM names, "" when missing
  bool exitAlways = false;     // /E
  bool exitIfSame = false;     // /C
  bool noReport = false;       // /NP
  bool deleteTop = false;      // /D1
  bool deleteBottom = false;   // /D2
  bool list = false;           // /L: every stop of the walk, one line each
  bool whitespace = false;     // /W: Whitespace on
  bool ignoreCase = false;     // /I: Ignore Case on
  bool stripHigh = false;      // /H: Strip High on
  std::string badSwitch;       // the first argument after the names that begins with "/" or "-" but is no switch run
  std::string extraName;       // the first argument after the names that is neither switches nor led by "/" or "-"
};

// Reads the arguments: the first two are the names; a later argument counts
// as switches only when it is made entirely of switch texts, each led by "/"
// or "-", in any letter case ("/E/NP", "-e"). After a first argument "@name"
// come switches only: the first argument that is not made of them, and all
// after it, is ignored.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// "duoview " and the program's version, with its line end.
std::string VersionText();

// A name as the report writes it: on a terminal its control bytes (below 32,
// 127, 0x80-0x9F and the UTF-8 forms of U+0080-U+009F) are each shown as
// "?", so that a name cannot send the terminal a command; into a pipe or a
// file it goes as it is.
std::string ReportName(const std::string& name, bool terminal);

// The usage text, each line ended by a line feed.
std::string UsageText();

// Runs the command-line stage. Returns true when the process is to end now,
// with exitCode; false when the interactive program starts.
bool CommandLineStage(const std::vector<std::string>& args, int& exitCode);

} // namespace dv
