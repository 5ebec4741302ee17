// The command-line stage: arguments, usage, batch comparison and its report.
#include "core/cmdline.h"

#include <cctype>
#include <string_view>

#include "core/state.h"
#include "platform/system.h"

namespace dv {

namespace {

// Turns the argument list into a CommandLine and stores its exit switches where batch mode finds
// them. CommandLineStage parses first; a usage request prints the text below and ends the stage,
// otherwise the two exit flags go to g.core. Parsing is by position: names come first, and
// arguments from the third on are read as switch runs.
constexpr std::string_view UsageLines[] = {
    "DUOVIEW! File comparison utility - command line syntax  ( [] = optional )",
    "DUOVIEW! [drive:][path]fname1 [drive:][path]fname2 [/E][/C][/NP][/D1][/D2]",
    "/E Exits and returns DOS error code.",
    "/C Exits and returns error code UNLESS the files are different.",
    "Error code 0 - Files are the same",
    "Error code 1 - Files are different",
    "Error code 2 - File not found/Bad path/Drive not ready",
    "Error code 3 - Other DOS error/Esc Key pressed",
    "Use with /E and /C:",
    "/NP Turns off printing.",
    "/D1 Deletes the FIRST file if both files are the same.",
    "/D2 Deletes the SECOND file if both files are the same.",
};

// Matches the whole argument in exactly this case, so "-H" is no usage request.
bool IsUsageArgument(const std::string& arg) {
  return arg == "/?" || arg == "-?" || arg == "-h" || arg == "--help";
}

std::string Upper(std::string_view text) {
  std::string s(text);
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Applies arg as a run of switches; false (and nothing applied) when any
// part of it is not a switch.
bool ApplySwitches(const std::string& arg, CommandLine& cl) {
  struct Switch {
    std::string_view text;
    bool CommandLine::*flag;
  };
  // Longer texts first, so "/NP" is not read as "/N" + "P".
  static constexpr Switch Switches[] = {
      {"NP", &CommandLine::noReport}, {"D1", &CommandLine::deleteTop}, {"D2", &CommandLine::deleteBottom},
      {"E", &CommandLine::exitAlways}, {"C", &CommandLine::exitIfSame},
  };
  // Upper-casing lets "/np" match the table.
  const std::string up = Upper(arg);
  std::vector<bool CommandLine::*> found;
  size_t i = 0;
  while (i < up.size()) {
    if (up[i] != '/' && up[i] != '-') return false;
    ++i;
    const Switch* match = nullptr;
    for (const Switch& s : Switches) {
      // After a lone "/" i equals the length; compare then sees an empty rest, nothing matches and
      // the run is refused.
      if (up.compare(i, s.text.size(), s.text) == 0) {
        match = &s;
        break;
      }
    }
    if (match == nullptr) return false;
    // Flags are only gathered here, so "/E/X" fails at X without having set exitAlways.
    found.push_back(match->flag);
    i += match->text.size();
    // What follows must be the next switch's "/" or "-", or the end.
    if (i < up.size() && up[i] != '/' && up[i] != '-') return false;
  }
  if (found.empty()) return false;
  for (auto flag : found) cl.*flag = true;
  return true;
}

} // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine cl;
  for (const std::string& arg : args) {
    if (IsUsageArgument(arg)) cl.usage = true;
  }
  // "@my.set" gives setupFile "my.set"; names[0] below still receives the argument with its "@".
  if (!args.empty() && !args[0].empty() && args[0][0] == '@') {
    cl.setupStart = true;
    cl.setupFile = args[0].substr(1);
  }
  // The first two arguments are taken as names whatever they hold, so a switch there is not
  // applied.
  for (size_t i = 0; i < args.size() && i < 2; ++i) cl.names[i] = args[i];
  for (size_t i = 2; i < args.size(); ++i) ApplySwitches(args[i], cl);
  return cl;
}

std::string UsageText() {
  std::string text = "\n";
  for (std::string_view line : UsageLines) {
    text += line;
    text += '\n';
  }
  return text;
}

} // namespace dv

namespace dv {

// Returns true, with exitCode set, only for usage; otherwise exitCode is left as the caller had
// it.
bool CommandLineStage(const std::vector<std::string>& args, int& exitCode) {
  const CommandLine cl = ParseCommandLine(args);
  if (cl.usage) {
    plat::WriteStdout(UsageText());
    exitCode = 0;
    return true;
  }
  g.core.BatchExitAlways = cl.exitAlways;
  g.core.BatchExitIfSame = cl.exitIfSame;
  return false;
}

} // namespace dv
