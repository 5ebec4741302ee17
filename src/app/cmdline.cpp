// The command-line stage: arguments, usage, batch comparison and its report.
#include "app/cmdline.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "compare/batchwalk.h"
#include "compare/compare.h"
#include "screen/errorbox.h"
#include "base/state.h"
#include "files/places.h"
#include "platform/files.h"
#include "platform/system.h"
#include "text/pane.h"
#include "screen/screen.h"
#include "setup/setup.h"
#include "text/slots.h"
#include "text/status.h"

namespace dv {

namespace {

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
    "/L Lists every difference: both offsets (from 1) and both bytes in octal.",
    "/W Whitespace, /I Ignore case, /H strip High: the comparison's options.",
    "DUOVIEW! @setupfile [/E][/C][/L] compares with the setup's files and options.",
};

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
      {"E", &CommandLine::exitAlways}, {"C", &CommandLine::exitIfSame}, {"L", &CommandLine::list},
      {"W", &CommandLine::whitespace}, {"I", &CommandLine::ignoreCase}, {"H", &CommandLine::stripHigh},
  };
  const std::string up = Upper(arg);
  std::vector<bool CommandLine::*> found;
  size_t i = 0;
  while (i < up.size()) {
    if (up[i] != '/' && up[i] != '-') return false;
    ++i;
    const Switch* match = nullptr;
    for (const Switch& s : Switches) {
      if (up.compare(i, s.text.size(), s.text) == 0) {
        match = &s;
        break;
      }
    }
    if (match == nullptr) return false;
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
    if (arg == "--version") cl.version = true;
  }
  if (!args.empty() && !args[0].empty() && args[0][0] == '@') {
    cl.setupStart = true;
    cl.setupFile = args[0].substr(1);
    // Only switches follow; a name ends them, and it and the rest are not used.
    for (size_t i = 1; i < args.size(); ++i) {
      const std::string& arg = args[i];
      if (ApplySwitches(arg, cl)) continue;
      if (!arg.empty() && (arg[0] == '/' || arg[0] == '-')) cl.badSwitch = arg;
      break;
    }
    return cl;
  }
  for (size_t i = 0; i < args.size() && i < 2; ++i) cl.names[i] = args[i];
  for (size_t i = 2; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool looksLikeSwitch = !arg.empty() && (arg[0] == '/' || arg[0] == '-');
    if (ApplySwitches(arg, cl)) continue;
    if (looksLikeSwitch && cl.badSwitch.empty()) cl.badSwitch = arg;
    if (!looksLikeSwitch && cl.extraName.empty()) cl.extraName = arg;
  }
  return cl;
}

std::string ReportName(const std::string& name, bool terminal) {
  constexpr unsigned char DeleteByte = 127, FirstC1 = 0x80, LastC1 = 0x9F, C1Lead = 0xC2;
  if (!terminal) return name;
  std::string shown;
  for (size_t i = 0; i < name.size(); ++i) {
    const auto b = static_cast<unsigned char>(name[i]);
    const auto next = i + 1 < name.size() ? static_cast<unsigned char>(name[i + 1]) : 0;
    if (b == C1Lead && next >= FirstC1 && next <= LastC1) {
      shown += '?'; // U+0080-U+009F in UTF-8: one character, one "?"
      ++i;
    } else if (b < ' ' || b == DeleteByte || (b >= FirstC1 && b <= LastC1)) {
      shown += '?';
    } else {
      shown += name[i];
    }
  }
  return shown;
}

std::string VersionText() { return std::string("duoview ") + DUOVIEW_VERSION + "\n"; }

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

namespace {

// Error numbers the report turns into exit code 2.
bool IsNotFound(int e) {
  return e == plat::ErrFileNotFound || e == plat::ErrPathNotFound || e == plat::ErrDiskNotReady ||
         e == plat::ErrIsDirectory;
}

// How the stage goes on after a step.
enum class Outcome {
  GoOn,        // the next step follows
  Interactive, // the stage returns and the interactive program starts
  End,         // the process ends with the stage's exit code
};

class Stage {
 public:
  explicit Stage(const CommandLine& cl) : cl_(cl) {}
  // True when the process is to end, with exitCode.
  bool Run(int& exitCode);

 private:
  bool Batch() const { return cl_.exitAlways || cl_.exitIfSame || cl_.list; }
  // The comparison must walk: a list, or an option that may excuse a difference.
  bool Walks() const;
  bool LoadSetup();
  Outcome CheckFile(int slot);
  Outcome OpenAndMeasure(int slot);
  Outcome CompareBoth();
  bool WalkBoth(Outcome& outcome);
  Outcome Report();
  bool GoInteractive();

  const CommandLine& cl_;
  int exit_ = 0;
  int checked_ = 0; // the file a not-found report names
};

// The user is needed from here on; false (exit code 3) without a terminal.
bool Stage::GoInteractive() {
  std::string error;
  if (plat::EnsureInteractive(error)) return true;
  plat::WriteStderr(error + "\n");
  exit_ = 3;
  return false;
}

// Opens a file to measure it and resolve its name; the stage keeps it
// open for the comparison.
Outcome Stage::OpenAndMeasure(int s) {
  checked_ = s;
  FileSlot& slot = g.text.slot[s];
  plat::FileHandle h = -1;
  int64_t length = 0;
  g.outcome.ExitCode = OpenSlotFile(s, h, length);
  if (plat::Failed(g.outcome.ExitCode)) {
    if (Batch()) return Report();
    if (!GoInteractive()) return Outcome::End;
    g.error.ErrorNumber = g.outcome.ExitCode;
    ErrorBox(slot.FileName);
    return Outcome::Interactive;
  }
  ReleaseSlotFile(s, h);
  std::string full;
  slot.DisplayName = ResolveFileName(slot.FileName, full);
  if (slot.DisplayName != UnresolvedName) RenameSlotFile(s, full);
  slot.FileLength = length;
  slot.NextReadPos = 1;
  return Outcome::GoOn;
}

// The per-file check of one name, TOP first.
Outcome Stage::CheckFile(int slot) {
  checked_ = slot;
  g.core.ActiveFile = slot; // the file checked last is ACTIVE when the program goes on interactively
  InstallCriticalErrorHandler();
  FileSlot& file = g.text.slot[slot];
  // One open per file: the one that opens it here is kept for the stage.
  plat::FileHandle h = -1;
  int64_t length = 0;
  const int opened = OpenSlotFile(slot, h, length);
  ReleaseSlotFile(slot, h);
  if (!plat::Failed(opened) || plat::FileExists(file.FileName)) {
    const Outcome o = OpenAndMeasure(slot);
    RemoveCriticalErrorHandler();
    return o;
  }
  g.outcome.ExitCode = opened;
  if (Batch()) return Report();
  if (!GoInteractive()) return Outcome::End;
  g.error.ErrorNumber = g.outcome.ExitCode;
  ErrorBox(file.FileName);
  if (g.core.KeyCode == key::Esc) {
    plat::CloseAllFiles();
    exit_ = 0;
    return Outcome::End;
  }
  file.FileName.clear();
  const int other = 1 - slot;
  g.core.ActiveFile = other; // the file that is left
  if (plat::FileExists(g.text.slot[other].FileName)) {
    g.error.ErrorFlag = false;
    if (OpenAndMeasure(other) == Outcome::GoOn) LoadNextChunk(other);
  }
  return Outcome::Interactive;
}

bool Stage::Walks() const {
  const auto used = [](const SkipRule& r) { return !r.text[0].empty() || !r.text[1].empty(); };
  const bool rules = g.opt.SkipOn && std::any_of(g.compare.SkipList.begin() + 1, g.compare.SkipList.end(), used);
  return cl_.list || g.opt.Whitespace || g.opt.IgnoreCase || g.opt.StripHigh || rules;
}

// The batch walk with the options; true when the stage goes no further
// (outcome then says how it ends), false when the interactive program opens
// at the first difference (/C and the files differ).
bool Stage::WalkBoth(Outcome& outcome) {
  const BatchWalkResult r = BatchWalk(cl_.list, [](std::string_view piece) { return plat::WriteStdout(piece); });
  int& code = g.outcome.ExitCode;
  if (r.writeFailed) {
    code = 99;
  } else if (r.error != 0) {
    code = r.error;
    g.core.ActiveFile = r.errorFile;
  } else if (r.interrupted) {
    code = 99; // Esc (Ctrl-C): code 3
  } else {
    code = r.different ? 1 : 0;
  }
  if (cl_.exitIfSame && !cl_.exitAlways && !cl_.list && code == 1) return false;
  plat::CloseAllFiles();
  outcome = Report();
  return true;
}

// Both files measured: the block comparison from their starts, then the
// report or the interactive program at the first difference.
Outcome Stage::CompareBoth() {
  auto& c = g.core;
  if (!Batch() && !GoInteractive()) return Outcome::End;
  checked_ = 0;
  c.KeyCode = 0;
  if (Batch() && Walks()) {
    Outcome o = Outcome::End;
    if (WalkBoth(o)) return o;
  }
  const FastCompareOutcome fast = FastCompare();
  const int error = g.error.ErrorNumber;
  if (plat::Failed(error) && error != plat::ErrPastEnd) g.outcome.ExitCode = error;
  const bool escaped = fast.Cancelled;
  // Esc (Ctrl-C) during a batch comparison ends it with code 3; in the
  // interactive program it leaves the cursors where the comparison stopped.
  if (escaped && Batch()) g.outcome.ExitCode = 99;
  plat::CloseAllFiles();
  if (cl_.exitAlways || (cl_.exitIfSame && g.outcome.ExitCode == 0) || (escaped && Batch())) return Report();
  if (!GoInteractive()) return Outcome::End;
  ClearScreen(g.screen.PaneTextAttr);
  c.ActiveFile = 0;
  g.start.ScreenReady = true;
  ToggleColourScheme();
  if (plat::Failed(g.outcome.ExitCode)) {
    g.error.ErrorNumber = g.outcome.ExitCode;
    ErrorBox(g.text.slot[0].FileName);
  } else if (!escaped) {
    int top = PaneStep(0, 0);
    int bottom = PaneStep(1, 0);
    // The block comparison leaves the cursors on bytes that may already
    // differ (both on byte 1 when the first block does).
    RunComparison(top, bottom, true);
  }
  return Outcome::Interactive;
}

Outcome Stage::Report() {
  RemoveCriticalErrorHandler();
  const bool terminal = plat::StdoutIsTerminal();
  const std::string top = ReportName(g.text.slot[0].FileName, terminal);
  const std::string bottom = ReportName(g.text.slot[1].FileName, terminal);
  int& code = g.outcome.ExitCode;
  std::string message;
  std::string out;
  // The list is the whole output of a walk that ran to its end.
  const bool listed = cl_.list && (code == 0 || code == 1);
  if (code == 0) {
    message = "Files are the same.";
    // Two names of one file: deleting either would lose the only copy.
    const bool oneFile = (cl_.deleteTop || cl_.deleteBottom) &&
                         plat::SameFile(g.text.slot[0].FileName, g.text.slot[1].FileName);
    for (int slot : {0, 1}) {
      if (!(slot == 0 ? cl_.deleteTop : cl_.deleteBottom)) continue;
      const std::string& name = g.text.slot[slot].FileName;
      const bool deleted = !oneFile && !plat::Failed(plat::DeleteFile(name));
      message += (deleted ? " - Deleting " : " - Not deleted ") + ReportName(name, terminal);
    }
  } else if (code == 1) {
    message = "Files are different.";
  } else if (IsNotFound(code)) {
    message = code == plat::ErrIsDirectory ? "Bad path: is a directory, not a file"
                                           : "File not found/Bad path/Drive not ready";
    code = 2;
    out += ReportName(g.text.slot[checked_].FileName, terminal) + "\n";
  } else {
    code = 3;
    message = "Other DOS error/Esc Key pressed";
  }
  if (!cl_.noReport && !listed) {
    out += top + "  - " + bottom + "\n";
    out += std::to_string(code) + "  - " + message + "\n";
  }
  if (!plat::WriteStdout(out)) code = 3; // the report did not reach its reader
  exit_ = code;
  return Outcome::End;
}

// A setup start in batch mode: the names, options and skip rules from the
// setup file; false (with exit code 2 or 3, told on standard error) when it
// cannot be read, is no setup file or does not name both files.
bool Stage::LoadSetup() {
  bool isSetup = false;
  const int e = LoadSetupForBatch(cl_.setupFile, isSetup);
  const std::string name = ReportName(cl_.setupFile, plat::StderrIsTerminal());
  std::string problem;
  if (plat::Failed(e)) {
    exit_ = IsNotFound(e) ? 2 : 3;
    problem = exit_ == 2 ? "cannot find the setup file " : "cannot read the setup file ";
  } else if (!isSetup) {
    exit_ = 3;
    problem = "not a DUOVIEW! setup file: ";
  } else if (g.text.slot[0].FileName.empty() || g.text.slot[1].FileName.empty()) {
    exit_ = 2;
    problem = "the setup file names no TOP and BOTTOM file to compare: ";
  } else {
    return true;
  }
  plat::WriteStderr("DUOVIEW!: " + problem + name + "\n");
  return false;
}

bool Stage::Run(int& exitCode) {
  // An interactive setup start uses no switches.
  if (cl_.setupStart && !Batch()) {
    if (!GoInteractive()) {
      exitCode = exit_;
      return true;
    }
    g.start.ScreenReady = true;
    ToggleColourScheme();
    RestoreSetupAtStart(cl_.setupFile);
    return false;
  }
  g.outcome.BatchExitAlways = cl_.exitAlways || cl_.list;
  g.outcome.BatchExitIfSame = cl_.exitIfSame;
  if (Batch()) plat::CatchBatchSignals();
  if (cl_.setupStart) {
    if (!LoadSetup()) {
      exitCode = exit_;
      return true;
    }
  } else {
    for (int slot : {0, 1}) g.text.slot[slot].FileName = cl_.names[slot];
    if (cl_.names[0].empty() || cl_.names[1].empty()) return false;
  }
  g.opt.Whitespace = g.opt.Whitespace || cl_.whitespace;
  g.opt.IgnoreCase = g.opt.IgnoreCase || cl_.ignoreCase;
  g.opt.StripHigh = g.opt.StripHigh || cl_.stripHigh;
  Outcome o = CheckFile(0);
  if (o == Outcome::GoOn) o = CheckFile(1);
  if (o == Outcome::GoOn) o = CompareBoth();
  exitCode = exit_;
  return o == Outcome::End;
}

} // namespace

bool CommandLineStage(const std::vector<std::string>& args, int& exitCode) {
  const CommandLine cl = ParseCommandLine(args);
  if (cl.version) {
    plat::WriteStdout(VersionText());
    exitCode = 0;
    return true;
  }
  if (cl.usage) {
    plat::WriteStdout(UsageText());
    exitCode = 0;
    return true;
  }
  if (!cl.badSwitch.empty()) {
    plat::WriteStderr("DUOVIEW!: unknown switch " + ReportName(cl.badSwitch, plat::StderrIsTerminal()) + "\n" +
                      UsageText());
    exitCode = 3;
    return true;
  }
  if (!cl.extraName.empty()) {
    plat::WriteStderr("DUOVIEW!: a third name " + ReportName(cl.extraName, plat::StderrIsTerminal()) +
                      " (two files are compared)\n" + UsageText());
    exitCode = 3;
    return true;
  }
  Stage stage(cl);
  const CommandFiles files; // the stage reads its files as one command
  return stage.Run(exitCode);
}

} // namespace dv
