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
};

// Reads the arguments: the first two are the names; a later argument counts
// as switches only when it is made entirely of switch texts, each led by "/"
// or "-", in any letter case ("/E/NP", "-e").
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// "duoview " and the program's version, with its line end.
std::string VersionText();

// The usage text, each line ended by a line feed.
std::string UsageText();

// Runs the command-line stage. Returns true when the process is to end now,
// with exitCode; false when the interactive program starts.
bool CommandLineStage(const std::vector<std::string>& args, int& exitCode);

} // namespace dv
