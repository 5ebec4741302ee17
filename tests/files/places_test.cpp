// Places, directory texts, name resolution, display names, wildcards.
#include "files/places.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "support/fixture.h"

namespace dv {
namespace {

namespace fs = std::filesystem;

// Runs each test in a temporary tree with its own $HOME, and puts back the
// current directory and $HOME afterwards.
//   <root>/work/report.txt, <root>/work/sub/, <root>/home/deep/,
//   <root>/other/deep/, <root>/work/link -> <root>/other/deep
class DrivstufTest : public ::testing::Test {
 protected:
  // The current directory ends up in work, a sibling of home, so a test starts outside the home
  // place until it moves there itself.
  void SetUp() override {
    savedCwd_ = fs::current_path();
    if (const char* h = std::getenv("HOME")) savedHome_ = h;
    // The root is made canonical because the system reports the current directory with links
    // resolved; a temporary directory reached through a link would otherwise never equal the
    // expected texts.
    root_ = fs::canonical(tmp_.path()).string();
    fs::create_directories(root_ + "/work/sub");
    fs::create_directories(root_ + "/home/deep");
    fs::create_directories(root_ + "/other/deep");
    tmp_.Write("work/report.txt", "x");
    fs::create_directory_symlink(root_ + "/other/deep", root_ + "/work/link");
    SetHome(root_ + "/home");
    fs::current_path(root_ + "/work");
  }
  // The process leaves the tree here, before the member tmp_ is destroyed.
  void TearDown() override {
    fs::current_path(savedCwd_);
    if (savedHome_) ::setenv("HOME", savedHome_->c_str(), 1);
    else ::unsetenv("HOME");
  }
  static void SetHome(const std::string& home) { ::setenv("HOME", home.c_str(), 1); }
  static std::string Cwd() { return fs::current_path().string(); }

  test::TempDir tmp_;
  std::string root_;

 private:
  fs::path savedCwd_;
  // Empty optional means HOME was not set at all, which TearDown restores by unsetting it; an
  // empty text would be a different state.
  std::optional<std::string> savedHome_;
};

// The result is the 14-column display name, while the full path goes into the second argument. A
// trailing slash, as in "sub/", resolves to a directory with a blank name. A missing directory, or
// a file used as one, gives "***".
TEST_F(DrivstufTest, ResolveFileNameGivesFullPathAndDisplayNameAndKeepsTheDirectory) {
  struct Case {
    std::string given;
    std::string display;  // "***" when unresolved
    std::string fullPath; // relative to root_ unless it starts with "/" already
  };
  const Case cases[] = {
      {"report.txt", "report.txt    ", "/work/report.txt"},
      {"sub/a.txt", "a.txt         ", "/work/sub/a.txt"},
      {"../x", "x             ", "/x"},
      {"sub/../sub/./b", "b             ", "/work/sub/b"},
      {"my file.txt", "my file.txt   ", "/work/my file.txt"},
      {"a:b.TXT", "a:b.TXT       ", "/work/a:b.TXT"},
      {"CaseName.Txt", "CaseName.Txt  ", "/work/CaseName.Txt"},
      {"sub/", "              ", "/work/sub/"},
      // The system resolves ".." after a link from the link's target.
      {"link/../x", "x             ", "/other/x"},
      {"missing/x", "***", ""},
      {"report.txt/x", "***", ""},
  };
  // Taken before the loop, so a case that moved the process shows up at once instead of shifting
  // the base of the relative names after it.
  const std::string cwd = Cwd();
  for (const auto& c : cases) {
    std::string full = "untouched";
    EXPECT_EQ(ResolveFileName(c.given, full), c.display) << c.given;
    // An unresolved name must leave the output text as the caller had it, hence the "untouched"
    // marker.
    EXPECT_EQ(full, c.display == "***" ? "untouched" : root_ + c.fullPath) << c.given;
    EXPECT_EQ(Cwd(), cwd) << c.given;
  }
}

// At the root the joined path must not get a second slash, and ".." has nowhere higher to go, so
// "../y" gives "/y".
TEST_F(DrivstufTest, ResolveFileNameAtTheRoot) {
  std::string full;
  EXPECT_EQ(ResolveFileName("/x", full), "x             ");
  EXPECT_EQ(full, "/x");
  fs::current_path("/");
  EXPECT_EQ(ResolveFileName("x", full), "x             ");
  EXPECT_EQ(full, "/x");
  EXPECT_EQ(ResolveFileName("../y", full), "y             ");
  EXPECT_EQ(full, "/y");
  EXPECT_EQ(Cwd(), "/");
}

TEST(DisplayNameTest, PadsShortNamesAndShortensLongOnesRecognisably) {
  struct Case {
    std::string path;
    std::string shown;
  };
  // A name over 14 characters keeps its extension when there is room: "averylongfilename.txt"
  // spends 4 on ".txt" and 1 on "~", leaving 9 for "averylong". An extension that is too long, a
  // leading dot or a final dot gives no such split, and the name is cut to 13 characters plus "~".
  const Case cases[] = {
      {"", "              "},
      {"a", "a             "},
      {"exactly14chars", "exactly14chars"},
      {"/some/dir/report.txt", "report.txt    "},
      {"averylongfilename.txt", "averylong~.txt"},
      {"exactly15charsX", "exactly15char~"},
      {"archive-2024-01.backup", "archiv~.backup"},
      {"name.withaverylongextension", "name.withaver~"},
      {".hidden_settings_file", ".hidden_setti~"},
      {"a-long-name-ending-in-dot.", "a-long-name-e~"},
      {"dir.d/averylongfilename.c", "averylongfi~.c"},
  };
  for (const auto& c : cases) {
    const std::string shown = DisplayName(c.path);
    EXPECT_EQ(shown, c.shown) << c.path;
    EXPECT_EQ(shown.size(), 14u) << c.path;
  }
}

TEST(HasWildcardTest, FindsStarAndQuestionMark) {
  EXPECT_TRUE(HasWildcard("*.txt"));
  EXPECT_TRUE(HasWildcard("/a/b/file?.c"));
  EXPECT_TRUE(HasWildcard("*"));
  EXPECT_FALSE(HasWildcard(""));
  EXPECT_FALSE(HasWildcard("/a/b/plain.c"));
  EXPECT_FALSE(HasWildcard("[a-z]~:"));
}

// Place numbers run from 0 to PlaceCount - 1, so both neighbours of that range must be refused.
// PlaceOf answers -1 for a text that names no place, which DriveExists then rejects.
TEST_F(DrivstufTest, HomePlaceIsCurrentInsideHomeOnly) {
  EXPECT_TRUE(DriveExists(PlaceRoot));
  EXPECT_TRUE(DriveExists(PlaceHome));
  EXPECT_FALSE(DriveExists(-1));
  EXPECT_FALSE(DriveExists(PlaceCount));
  EXPECT_EQ(PlaceText(PlaceRoot), "/");
  EXPECT_EQ(PlaceText(PlaceHome), "~");
  EXPECT_EQ(PlaceDirectory(PlaceHome), root_ + "/home/");
  EXPECT_EQ(PlaceOf("~"), PlaceHome);
  EXPECT_EQ(PlaceOf("/usr"), PlaceRoot);
  EXPECT_EQ(PlaceOf("C:"), -1);

  EXPECT_EQ(GetCurrentDrive(), PlaceRoot); // <root>/work
  fs::current_path(root_ + "/home");
  EXPECT_EQ(GetCurrentDrive(), PlaceHome);
  fs::current_path(root_ + "/home/deep");
  EXPECT_EQ(GetCurrentDrive(), PlaceHome);
  // Asking for the current place must not move the process.
  EXPECT_EQ(Cwd(), root_ + "/home/deep");
}

// The current directory is reported as <root>/home/deep while HOME says <root>/homelink, so
// comparing the two as texts would miss; the link has to be resolved first.
TEST_F(DrivstufTest, HomeReachedThroughALinkStillCounts) {
  fs::create_directory_symlink(root_ + "/home", root_ + "/homelink");
  SetHome(root_ + "/homelink");
  fs::current_path(root_ + "/home/deep");
  EXPECT_EQ(GetCurrentDrive(), PlaceHome);
  EXPECT_EQ(Cwd(), root_ + "/home/deep");
}

TEST_F(DrivstufTest, NoHomePlaceWithoutAHomeOtherThanTheRoot) {
  fs::current_path(root_ + "/home");
  // The root itself, a missing directory, a plain file and an empty text. The process stands in
  // <root>/home, so a home remembered from SetUp would show up as the current place.
  const std::string homes[] = {"/", root_ + "/nothing-here", root_ + "/work/report.txt", ""};
  for (const auto& h : homes) {
    SetHome(h);
    EXPECT_FALSE(DriveExists(PlaceHome)) << h;
    EXPECT_EQ(PlaceText(PlaceHome), "") << h;
    EXPECT_EQ(GetCurrentDrive(), PlaceRoot) << h;
  }
  ::unsetenv("HOME");
  EXPECT_FALSE(DriveExists(PlaceHome));
  EXPECT_EQ(GetCurrentDrive(), PlaceRoot);
}

// The argument works both ways: empty, it asks for the current place and receives that place's
// text; filled, it selects the place whose directory is wanted.
TEST_F(DrivstufTest, GetCurrentDirGivesTheAbsoluteDirectoryWithATrailingSlash) {
  std::string drive;
  EXPECT_EQ(GetCurrentDir(drive), root_ + "/work/");
  EXPECT_EQ(drive, "/");
  EXPECT_EQ(GetCurrentDir(), root_ + "/work/");
  drive = "~"; // not the current place: its own directory
  EXPECT_EQ(GetCurrentDir(drive), root_ + "/home/");

  fs::current_path(root_ + "/home/deep");
  drive.clear();
  EXPECT_EQ(GetCurrentDir(drive), root_ + "/home/deep/");
  EXPECT_EQ(drive, "~");
  // The current place is "~" here, so "/" gives the root's own directory and not the one the
  // process is in.
  drive = "/";
  EXPECT_EQ(GetCurrentDir(drive), "/");

  fs::current_path("/");
  drive.clear();
  EXPECT_EQ(GetCurrentDir(drive), "/");
  EXPECT_EQ(drive, "/");
}

} // namespace
} // namespace dv
