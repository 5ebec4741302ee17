// The command-line stage: usage, the batch report and its exit codes, the
// deletions, and the interactive start at the first difference.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "app/cmdline.h"
#include "app/startup.h"
#include "base/state.h"
#include "platform/files.h"
#include "support/fixture.h"
#include "support/page_recorder.h"
#include "text/offsets.h"

namespace dv {
namespace {

namespace fs = std::filesystem;

// Runs the whole program in this process through RunProgram, against real files in a temporary
// directory. The program's state is the global g, which Run leaves alone, so a test that runs the
// program several times usually assigns a fresh State between runs to keep one run's switches and
// files out of the next.
class BatchTest : public test::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    g = State{};
  }
  // Runs the program with args; returns the exit code, the output in out.
  int Run(const std::vector<std::string>& args, std::string& out) {
    // The capture begun here must be ended by GetCapturedStdout on the way out, so a
    // ScriptExhausted is caught and recorded as a failure instead of leaving the function. The
    // code then stays -1, which matches no expected exit code.
    testing::internal::CaptureStdout();
    int code = -1;
    try {
      code = RunProgram(args);
    } catch (const plat::ScriptExhausted& e) {
      ADD_FAILURE() << e.what();
    }
    out = testing::internal::GetCapturedStdout();
    return code;
  }
  // Only the directory is made canonical; the name is appended as it is, so the file need not
  // exist, or may already be deleted, when the expected text is built.
  std::string Full(const std::string& name) { return fs::canonical(dir.path()).string() + "/" + name; }
  test::TempDir dir;
};

TEST_F(BatchTest, UsageText) {
  std::string out;
  // Neither a nor b is created by this test, so 0 also shows that /? is answered ahead of the
  // comparison /E asks for; a missing file would give 2.
  EXPECT_EQ(Run({"a", "b", "/E", "/?"}, out), 0);
  EXPECT_EQ(out.substr(0, 10), "\nDUOVIEW! ");
}

TEST_F(BatchTest, VersionAnywhereEndsWithZero) {
  // The switch is tried alone, behind two names with /E, and ahead of /?, where the version line
  // is printed in place of the usage.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--version"}, {"a", "b", "/E", "--version"}, {"--version", "/?"}}) {
    std::string out;
    EXPECT_EQ(Run(args, out), 0);
    EXPECT_EQ(out, std::string("duoview ") + DUOVIEW_VERSION + "\n");
  }
}

// Each case pins the exact output with its exit code: 0 same, 1 different, 2 a file that cannot be
// read. /NP drops the report, yet the line naming an unreadable file still appears. The cases also
// cover lower case, joined switches and a dash for the slash. When one file fails, both names are
// shown as they were given unless the other could be resolved first, as same1.txt is.
TEST_F(BatchTest, ReportLinesAndExitCodes) {
  const std::string same1 = dir.Write("same1.txt", "one\ntwo\n");
  const std::string same2 = dir.Write("same2.txt", "one\ntwo\n");
  const std::string other = dir.Write("other.txt", "one\nTwo\n");
  const std::string missing = dir.Path("missing.txt");
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string out;
  } cases[] = {
      {{same1, same2, "/E"}, 0, Full("same1.txt") + "  - " + Full("same2.txt") + "\n0  - Files are the same.\n"},
      {{same1, other, "/E"}, 1, Full("same1.txt") + "  - " + Full("other.txt") + "\n1  - Files are different.\n"},
      {{same1, other, "/e/np"}, 1, ""},
      {{same1, same2, "-C"}, 0, Full("same1.txt") + "  - " + Full("same2.txt") + "\n0  - Files are the same.\n"},
      {{missing, same2, "/E"}, 2, missing + "\n" + missing + "  - " + same2 + "\n2  - File not found/Bad path/Drive not ready\n"},
      {{missing, same2, "/E", "/NP"}, 2, missing + "\n"},
      {{same1, dir.Path("nodir/x"), "/C"}, 2,
       dir.Path("nodir/x") + "\n" + Full("same1.txt") + "  - " + dir.Path("nodir/x") + "\n2  - File not found/Bad path/Drive not ready\n"},
      {{same1, dir.path().string(), "/E"}, 2,
       dir.path().string() + "\n" + Full("same1.txt") + "  - " + dir.path().string() +
           "\n2  - Bad path: is a directory, not a file\n"},
      {{dir.path().string(), same1, "/C"}, 2,
       dir.path().string() + "\n" + dir.path().string() + "  - " + same1 +
           "\n2  - Bad path: is a directory, not a file\n"},
  };
  for (const Case& c : cases) {
    g = State{};
    std::string out;
    EXPECT_EQ(Run(c.args, out), c.code) << c.args[0] << " " << c.args[1];
    EXPECT_EQ(out, c.out);
  }
}

// /proc/version is a regular file whose size reads 0 though it holds text.
TEST_F(BatchTest, AFileWhoseSizeReadsZeroIsReadToItsEnd) {
  const std::string proc = "/proc/version";
  std::string text;
  if (std::FILE* f = std::fopen(proc.c_str(), "rb")) {
    char buf[4096];
    // The text is collected until fread returns 0, because the size stat reports cannot tell how
    // much there is.
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
    std::fclose(f);
  }
  struct stat st {};
  // The test means something only where the file has text and stat still says 0; elsewhere it is
  // skipped.
  if (text.empty() || ::stat(proc.c_str(), &st) != 0 || st.st_size != 0) GTEST_SKIP() << "no /proc/version";
  const std::string empty = dir.Write("empty", "");
  const std::string copy = dir.Write("copy", text);
  std::string out;
  // Going by the size alone, both files would count as empty and equal, and /D2 would delete the
  // empty one. The second run swaps the names so that the same holds with the odd file as BOTTOM.
  EXPECT_EQ(Run({proc, empty, "/E", "/D2", "/NP"}, out), 1);
  EXPECT_TRUE(fs::exists(empty)) << "deleted on a verdict that did not read /proc/version";
  g = State{};
  EXPECT_EQ(Run({empty, proc, "/E", "/D1", "/NP"}, out), 1);
  EXPECT_TRUE(fs::exists(empty));
  g = State{};
  // An equal copy must give 0, which shows that the bytes read are the right ones and not merely
  // that some were found.
  EXPECT_EQ(Run({proc, copy, "/E", "/NP"}, out), 0);
}

// The first two names are equal files and the last case adds /D1, so a run that ignored the extra
// name would delete a. The error has to come before any comparison, with nothing on standard
// output.
TEST_F(BatchTest, AThirdNameIsAnErrorWithTheUsage) {
  const std::string a = dir.Write("a", "x\n");
  const std::string b = dir.Write("b", "x\n");
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {a, b, "c"}, {a, b, "/E", "c"}, {a, b, "c", "/E", "/D1"}}) {
    g = State{};
    // Standard error is captured around Run, which captures standard output itself; the two
    // captures are independent and may overlap.
    testing::internal::CaptureStderr();
    std::string out;
    EXPECT_EQ(Run(args, out), 3);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(out, "");
    EXPECT_EQ(err.substr(0, err.find('\n')), "DUOVIEW!: a third name c (two files are compared)");
    EXPECT_NE(err.find(UsageText()), std::string::npos);
  }
  EXPECT_TRUE(fs::exists(a) && fs::exists(b));
}

TEST_F(BatchTest, SameOnlyWithTheSameLengthAndBytes) {
  // A stale buffer would make the second half of BOTTOM compare equal.
  const std::string half(5000, 'a');
  const std::string top = dir.Write("top", half);
  const std::string bottom = dir.Write("bottom", half + half);
  // With 7000 zero bytes against 6999, a buffer cleared to zero would make the missing last byte
  // look equal. Both orders are run, since either side may be the one that ends first.
  const std::string zeros = dir.Write("zeros", std::string(7000, '\0'));
  const std::string shorter = dir.Write("shorter", std::string(6999, '\0'));
  std::string out;
  EXPECT_EQ(Run({top, bottom, "/E", "/NP"}, out), 1);
  g = State{};
  EXPECT_EQ(Run({zeros, shorter, "/E", "/NP"}, out), 1);
  g = State{};
  EXPECT_EQ(Run({shorter, zeros, "/E", "/NP"}, out), 1);
}

// /D1 stands for TOP and /D2 for BOTTOM; the last case gives both switches with files that differ,
// and both must survive.
TEST_F(BatchTest, DeletionsOnlyForEqualFiles) {
  struct Case {
    std::string top, bottom, sw;
    bool topGone, bottomGone;
  } cases[] = {
      {"x\n", "x\n", "/D1", true, false},
      {"x\n", "x\n", "/d2", false, true},
      {"x\n", "x\n", "/D1/D2", true, true},
      {"x\n", "y\n", "/D1/D2", false, false},
  };
  for (const Case& c : cases) {
    g = State{};
    // Both files are written again for every case, as the case before may have deleted them.
    const std::string a = dir.Write("a", c.top);
    const std::string b = dir.Write("b", c.bottom);
    std::string out;
    Run({a, b, "/E", c.sw}, out);
    EXPECT_EQ(!fs::exists(a), c.topGone) << c.sw;
    EXPECT_EQ(!fs::exists(b), c.bottomGone) << c.sw;
  }
  g = State{};
  const std::string a = dir.Write("a", "x\n");
  const std::string b = dir.Write("b", "x\n");
  std::string out;
  Run({a, b, "/E", "/D1", "/D2"}, out);
  // Separate switches work like the joined /D1/D2, and the report names TOP's deletion before
  // BOTTOM's.
  EXPECT_NE(out.find("0  - Files are the same. - Deleting " + Full("a") + " - Deleting " + Full("b") + "\n"),
            std::string::npos);
}

TEST_F(BatchTest, OneFileNamedTwiceIsNeverDeleted) {
  const std::string a = dir.Write("a", "x\n");
  // A hard link has another path but is the same file, so comparing the names would not reveal
  // that deleting one side removes a name of the very file it was compared with.
  fs::create_hard_link(a, dir.Path("link"));
  std::string out;
  EXPECT_EQ(Run({a, a, "/E", "/D1", "/D2"}, out), 0);
  EXPECT_TRUE(fs::exists(a));
  g = State{};
  EXPECT_EQ(Run({a, dir.Path("link"), "/E", "/D2"}, out), 0);
  EXPECT_TRUE(fs::exists(dir.Path("link")));
}

TEST_F(BatchTest, TheReportClaimsOnlyTheDeletionsThatHappened) {
  const std::string a = dir.Write("a", "x\n");
  const std::string b = dir.Write("b", "x\n");
  fs::create_hard_link(b, dir.Path("link"));
  struct Case {
    std::vector<std::string> args;
    std::string tail; // what follows "Files are the same."
  } cases[] = {
      {{a, a, "/E", "/D1"}, " - Not deleted " + Full("a")},
      {{b, dir.Path("link"), "/E", "/D1", "/D2"}, " - Not deleted " + Full("b") + " - Not deleted " + Full("link")},
      {{a, b, "/E", "/D1"}, " - Deleting " + Full("a")},
  };
  // The order of the cases matters: the third one really deletes a, which the first still needs.
  for (const Case& c : cases) {
    g = State{};
    std::string out;
    EXPECT_EQ(Run(c.args, out), 0) << c.tail;
    // The line break after the tail makes the match exact to the end of the line, so a further
    // claim of a deletion would fail it.
    EXPECT_NE(out.find("0  - Files are the same." + c.tail + "\n"), std::string::npos) << out;
  }
  EXPECT_TRUE(fs::exists(b) && fs::exists(dir.Path("link")));
}

TEST_F(BatchTest, AFailedDeletionIsReportedAsNotDeleted) {
  const std::string a = dir.Write("a", "x\n");
  const std::string b = dir.Write("b", "x\n");
  // An immutable file cannot be deleted, not even by root.
  if (std::system(("chattr +i '" + a + "' 2>/dev/null").c_str()) != 0) GTEST_SKIP() << "chattr +i is not available";
  std::string out;
  const int code = Run({a, b, "/E", "/D1", "/D2"}, out);
  // The attribute is taken off before anything is checked, so that the file can be removed with
  // the temporary directory whatever the expectations say.
  std::system(("chattr -i '" + a + "'").c_str());
  // The exit code gives the verdict of the comparison, not the success of the deletions, and TOP's
  // failure does not keep BOTTOM from being deleted.
  EXPECT_EQ(code, 0);
  EXPECT_NE(out.find("0  - Files are the same. - Not deleted " + Full("a") + " - Deleting " + Full("b") + "\n"),
            std::string::npos) << out;
  EXPECT_TRUE(fs::exists(a));
  EXPECT_FALSE(fs::exists(b));
}

TEST_F(BatchTest, NamesGoIntoAPipeAsTheyAre) {
  // The name holds an escape sequence and a DEL byte. Captured output is not a terminal, so they
  // must come out byte for byte, without replacement.
  const std::string name = "esc\x1b[31mred\x7f";
  const std::string a = dir.Write(name, "x\n");
  std::string out;
  EXPECT_EQ(Run({a, a, "/E"}, out), 0);
  EXPECT_EQ(out.substr(0, Full(name).size()), Full(name));
}

// A current directory deeper than one system call can name: the program can
// reach it only through relative names and must never leave it.
class LongDirectory {
 public:
  // Each level is made and entered by its short relative name, because the full path soon exceeds
  // what a call accepts. The starting directory is kept as a descriptor, so the way back needs no
  // path either.
  LongDirectory(const std::string& base, int levels) {
    saved_ = ::open(".", O_RDONLY | O_DIRECTORY);
    EXPECT_EQ(::chdir(base.c_str()), 0);
    const std::string name(200, 'd');
    for (int i = 0; i < levels; ++i) {
      EXPECT_EQ(::mkdir(name.c_str(), 0755), 0);
      EXPECT_EQ(::chdir(name.c_str()), 0);
    }
    levels_ = levels;
  }
  ~LongDirectory() {
    const std::string name(200, 'd');
    // Whatever a test left in the deepest directory goes first, since rmdir takes only empty
    // directories. fs::remove is not recursive, so a subdirectory must have been emptied by then.
    for (const auto& e : fs::directory_iterator(".")) fs::remove(e.path().filename());
    for (int i = 0; i < levels_; ++i) {
      // Step up, then remove the level just left, once per level made; the descriptor then leads
      // back to the starting directory.
      EXPECT_EQ(::chdir(".."), 0);
      EXPECT_EQ(::rmdir(name.c_str()), 0);
    }
    EXPECT_EQ(::fchdir(saved_), 0);
    ::close(saved_);
  }
  // A copy would take the same tree down twice and close the same descriptor twice.
  LongDirectory(const LongDirectory&) = delete;
  LongDirectory& operator=(const LongDirectory&) = delete;

 private:
  int saved_ = -1;
  int levels_ = 0;
};

// Writes relative to the current directory, as the deep directory cannot be named in full. It
// returns void because ASSERT_NE needs that; a failed assertion leaves only this function, not the
// calling test.
void WriteHere(const std::string& name, const std::string& bytes) {
  std::FILE* f = std::fopen(name.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// HOME holds equal files named a and b as decoys. If the program moved there, the first run would
// report them as the same and the /D1 run would delete the wrong a.
TEST_F(BatchTest, ACurrentDirectoryTooLongToNameIsKept) {
  const std::string home = dir.Path("home");
  fs::create_directory(home);
  dir.Write("home/a", "same\n");
  dir.Write("home/b", "same\n");
  const char* oldHome = std::getenv("HOME");
  // The value is copied because setenv may invalidate the pointer getenv returned.
  const std::string savedHome = oldHome ? oldHome : "";
  ::setenv("HOME", home.c_str(), 1);
  {
    // Each level adds 201 bytes with its slash, so 24 levels add 4824, beyond the 4096 bytes Linux
    // allows for a path in one call. The enclosing block ends before HOME is restored, so the tree
    // is gone by then.
    LongDirectory deep(dir.path().string(), 24);
    const std::string here = fs::current_path().string() + "/";
    ASSERT_GT(here.size(), 4096u);
    WriteHere("a", "one\n");
    WriteHere("b", "two\n");
    std::string out;
    EXPECT_EQ(Run({"a", "b", "/E"}, out), 1);
    EXPECT_EQ(out, here + "a  - " + here + "b\n1  - Files are different.\n");
    WriteHere("b", "one\n");
    g = State{};
    EXPECT_EQ(Run({"a", "b", "/E", "/D1"}, out), 0);
    EXPECT_EQ(out, here + "a  - " + here + "b\n0  - Files are the same. - Deleting " + here + "a\n");
    EXPECT_FALSE(fs::exists("a"));
    // Names with a directory part are resolved without leaving either.
    ASSERT_EQ(::mkdir("sub", 0755), 0);
    WriteHere("sub/c", "one\n");
    g = State{};
    // Only b is left beside sub after the deletion above. The report must show both names
    // resolved: the leading ./ is gone, and sub/../b has become b.
    EXPECT_EQ(Run({"./sub/c", "sub/../b", "/E"}, out), 0);
    EXPECT_EQ(out, here + "sub/c  - " + here + "b\n0  - Files are the same.\n");
    // sub is emptied and removed here because the destructor's clean-up cannot remove a directory
    // that still has something in it.
    fs::remove("sub/c");
    ::rmdir("sub");
    EXPECT_TRUE(fs::exists("b"));
  }
  EXPECT_TRUE(fs::exists(home + "/a"));
  ::setenv("HOME", savedHome.c_str(), 1);
}

// The decoy in HOME has the name given on the command line, so falling back to HOME would find a
// file to work on. The run must instead end with 3 and say on standard error that the current
// directory is the trouble.
TEST_F(BatchTest, AVanishedCurrentDirectoryStopsBeforeAnyFileIsTouched) {
  const std::string home = dir.Path("home");
  fs::create_directory(home);
  dir.Write("home/a", "same\n");
  const char* oldHome = std::getenv("HOME");
  const std::string savedHome = oldHome ? oldHome : "";
  ::setenv("HOME", home.c_str(), 1);
  const int saved = ::open(".", O_RDONLY | O_DIRECTORY);
  fs::create_directory(dir.Path("gone"));
  ASSERT_EQ(::chdir(dir.Path("gone").c_str()), 0);
  // Linux lets a process remove the directory it stands in; relative names then have nothing to be
  // resolved against.
  fs::remove(dir.Path("gone"));
  testing::internal::CaptureStderr();
  std::string out;
  const int code = Run({"a", "a", "/E", "/D1"}, out);
  const std::string err = testing::internal::GetCapturedStderr();
  // The old directory is entered again before the results are checked, so later tests do not start
  // in a directory that no longer exists.
  EXPECT_EQ(::fchdir(saved), 0);
  ::close(saved);
  ::setenv("HOME", savedHome.c_str(), 1);
  EXPECT_EQ(code, 3);
  EXPECT_EQ(out, "");
  EXPECT_NE(err.find("current directory"), std::string::npos);
  EXPECT_TRUE(fs::exists(home + "/a"));
}

TEST_F(BatchTest, AgreesWithCmpOnAGeneratedCorpus) {
  // The fixed seed makes the same files on every run, so the case number in a failure message is
  // enough to find the pair again.
  std::mt19937 rng(20261222);
  for (int i = 0; i < 40; ++i) {
    const size_t n = std::uniform_int_distribution<size_t>(0, 30000)(rng);
    std::string a(n, '\0');
    for (char& ch : a) ch = static_cast<char>(rng() % 4 == 0 ? '\n' : 'a' + rng() % 3);
    std::string b = a;
    // The second file is left equal, has one bit flipped, gains a zero byte, loses its last byte,
    // or gets its first half put in front, as abcd becomes ababcd. An empty file stays equal
    // except when the zero byte is added.
    switch (rng() % 5) {
      case 0: break;
      case 1: if (!b.empty()) b[rng() % b.size()] ^= 1; break;
      case 2: b.push_back('\0'); break;
      case 3: if (!b.empty()) b.pop_back(); break;
      case 4: b = b.substr(0, b.size() / 2) + b; break;
    }
    const std::string pa = dir.Write("ca", a), pb = dir.Write("cb", b);
    // cmp -s ends with 0 for equal files; any other result is folded to 1, the code /E gives for
    // files that differ.
    const int cmp = std::system(("cmp -s '" + pa + "' '" + pb + "'").c_str()) == 0 ? 0 : 1;
    g = State{};
    std::string out;
    EXPECT_EQ(Run({pa, pb, "/E", "/NP"}, out), cmp) << "case " << i;
  }
}

TEST_F(BatchTest, FewerThanTwoNamesStartTheProgramWithNothingLoaded) {
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{{}, {"only-one"}}) {
    g = State{};
    // The keys are queued before the run because RunProgram returns only when the interactive
    // session is over; 99 is what it returns after this way of leaving.
    con.Key(key::Esc).Key('q');
    std::string out;
    EXPECT_EQ(Run(args, out), 99);
    // The single name is not loaded as TOP either; both slots must be as empty as with no names at
    // all.
    EXPECT_EQ(g.text.slot[0].FileLength, 0);
    EXPECT_TRUE(g.text.slot[1].FileName.empty());
    EXPECT_EQ(out, "");
  }
}

TEST_F(BatchTest, TheBatchComparisonOpensEachFileOnce) {
  // Long enough for several pieces, and so for several readers.
  const std::string text(30 * 1024 * 1024, 'x');
  // c differs from a only by one byte after the 30 MiB they share, so its verdict also depends on
  // the lengths.
  const std::string a = dir.Write("a", text), b = dir.Write("b", text), c = dir.Write("c", text + "y");
  struct Case {
    std::vector<std::string> args;
    int code;
  } cases[] = {
      {{a, b, "/E", "/NP"}, 0},
      {{a, c, "/E"}, 1},
      {{"a", "b", "/E", "/NP"}, 0}, // names resolved against the current directory
  };
  const fs::path here = fs::current_path();
  // The third case uses bare names, so the current directory is moved to the files and put back
  // after the loop.
  fs::current_path(dir.path());
  for (const Case& k : cases) {
    g = State{};
    const uint64_t before = plat::FileOpenCount();
    std::string out;
    EXPECT_EQ(Run(k.args, out), k.code) << k.args[0] << " " << k.args[1];
    // Two opens for two files means that neither the check for existence nor a further reader
    // opened one again; the count after it shows that every handle was closed.
    EXPECT_EQ(plat::FileOpenCount() - before, 2u) << k.args[0] << " " << k.args[1];
    EXPECT_EQ(plat::OpenFileCount(), 0);
  }
  fs::current_path(here);
}

TEST_F(BatchTest, DifferentFilesWithCOpenAtTheFirstDifference) {
  const std::string a = dir.Write("a", "same line\nthe cat sat\n");
  const std::string b = dir.Write("b", "same line\nthe bat sat\n");
  con.WhenIdle().Key(key::Esc).Key('q');
  std::string out;
  EXPECT_EQ(Run({a, b, "/C"}, out), 99);
  EXPECT_EQ(out, "");
  // The first line takes 10 bytes and "the " another 4, so the differing letter is byte 15,
  // counted from 1.
  for (int slot : {0, 1}) EXPECT_EQ(CursorOffset(slot), 15) << slot; // the "c" and the "b"
  // The verdict is kept in g.outcome even though the interactive run itself returns 99.
  EXPECT_EQ(g.outcome.ExitCode, 1);
}

TEST_F(BatchTest, TheInteractiveStartFindsADifferenceInTheFirstByte) {
  const std::string a = dir.Write("a", "Xsame\nrest\n");
  const std::string b = dir.Write("b", "Ysame\nrest\n");
  con.WhenIdle().Key(key::Esc).Key('q');
  std::string out;
  EXPECT_EQ(Run({a, b}, out), 99);
  // Offset 1 is the first byte. A search that began after the cursor would miss it and, as the
  // rest is equal, find nothing.
  for (int slot : {0, 1}) EXPECT_EQ(CursorOffset(slot), 1) << slot;
  EXPECT_EQ(g.outcome.ExitCode, 1);
  EXPECT_EQ(g.compare.History.HistoryIndex, 1);
}

TEST_F(BatchTest, AMissingFileInTheInteractiveStartShowsTheBoxAndLoadsTheOther) {
  const std::string b = dir.Write("b", "bottom\n");
  // Enter leaves the box and lets the start go on with the other file; Esc and q then end the
  // session. BOTTOM, the only file loaded, becomes the ACTIVE one.
  con.Key(key::Enter).Key(key::Esc).Key('q');
  std::string out;
  EXPECT_EQ(Run({dir.Path("gone"), b}, out), 99);
  EXPECT_TRUE(g.text.slot[0].FileName.empty());
  EXPECT_EQ(g.text.slot[1].FileName, Full("b"));
  EXPECT_EQ(g.core.ActiveFile, 1);

  g = State{};
  con.Key(key::Esc); // Esc in the box ends the program at once
  // Leaving from the box gives 0, not the 99 of a session that was started and then ended.
  EXPECT_EQ(Run({dir.Path("gone"), b}, out), 0);
}

TEST_F(BatchTest, ADirectoryInTheInteractiveStartSaysItIsOne) {
  const std::string b = dir.Write("b", "bottom\n");
  fs::create_directory(dir.Path("sub"));
  test::PageRecorder pages(con);
  // The recorder takes the place of con as the console so that the pages shown can be examined
  // afterwards; the key is still scripted on con.
  plat::SetConsole(&pages);
  con.Key(key::Esc);
  std::string out;
  EXPECT_EQ(Run({dir.Path("sub"), b}, out), 0);
  // con is put back before the assertion, which may leave the test early; pages is a local object
  // and must not remain the console once it is gone.
  plat::SetConsole(&con);
  ASSERT_FALSE(pages.pages.empty());
  // The run ends from the box, so the last page recorded is the one that shows it.
  const test::Page& box = pages.pages.back();
  EXPECT_EQ(box.bytes[10].substr(21, 14), "Is a directory");
  EXPECT_EQ(box.bytes[13].substr(21, 26), "is a directory, not a file");
}

} // namespace
} // namespace dv
