// Directory services: name patterns, directory search in real directories,
// the current directory, the home place and path normalisation.
#include "platform/dirs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/system.h"
#include "support/fixture.h"

namespace dv::plat {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// A pattern must cover the whole name: "a*c" refuses "abcd". "*" may stand for nothing, "?" needs
// exactly one character. "*.*" also takes names without a dot, although the dot is literal
// elsewhere, as "*.txt" against "atxt" shows. ASCII letters match in either case; the two bytes
// after "caf" are the same on both sides.
TEST(MatchPattern, Table) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {
      {"*.*", "noext", true},        {"*.*", "a.txt", true},        {"*.*", "..", true},
      {"*.*", ".hidden", true},      {"*", "anything", true},       {"*", "", true},
      {"*.txt", "a.txt", true},      {"*.txt", "B.TXT", true},      {"*.TXT", "b.txt", true},
      {"*.txt", "a.txt.bak", false}, {"*.txt", "atxt", false},      {"?.txt", "a.txt", true},
      {"?.txt", "ab.txt", false},    {"?.txt", ".txt", false},      {"a?c", "abc", true},
      {"a?c", "ac", false},          {"a*c", "ac", true},           {"a*c", "abbbc", true},
      {"a*c", "abcd", false},        {"*a*b*", "xxaxxbxx", true},   {"*a*b*", "xxbxxaxx", false},
      {"**", "x", true},             {"read.me", "READ.ME", true},  {"read.me", "read.m", false},
      {"", "", true},                {"", "x", false},              {"x", "", false},
      {"*.c", "a.cc", false},        {"*.c*", "a.cc", true},        {"?*", "", false},
      {"caf\xc3\xa9", "CAF\xc3\xa9", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MatchPattern(c.pattern, c.name), c.match) << c.pattern << " vs " << c.name;
}

// An absolute path ignores the base, a relative one is appended to it. Then "." and empty parts
// drop out and ".." removes the part before it: "a/./b/../c" becomes "a/c". Going up from the root
// stays there, so four ".." from the two-level "/home/u" give "/". Names such as "..." and "..x"
// are ordinary parts. The result has no trailing slash except for the root itself.
TEST(NormalisePath, Table) {
  struct Case {
    const char* base;
    const char* path;
    const char* expected;
  } cases[] = {
      {"/home/u", "a/b", "/home/u/a/b"},      {"/home/u/", "a/b/", "/home/u/a/b"},
      {"/home/u", "../x", "/home/x"},         {"/home/u", ".", "/home/u"},
      {"/home/u", "", "/home/u"},             {"/home/u", "a/./b/../c", "/home/u/a/c"},
      {"/home/u", "../../../..", "/"},        {"/home/u", "/", "/"},
      {"/home/u", "/..", "/"},                {"/home/u", "/../etc", "/etc"},
      {"/home/u", "//a///b/", "/a/b"},        {"/home/u", "/a/b/..", "/a"},
      {"/", "x", "/x"},                       {"/", "..", "/"},
      {"/home/u", "...", "/home/u/..."},      {"/home/u", ".hidden/..x", "/home/u/.hidden/..x"},
      {"/home/u", "a:b", "/home/u/a:b"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(NormalisePath(c.base, c.path), c.expected) << c.base << " + " << c.path;
}

// Runs the test in a directory and puts the process's current directory back.
class InDirectory : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = fs::current_path(); }
  // The current directory belongs to the whole process, so without this a later test would start
  // in a directory that dir may have taken away.
  void TearDown() override { fs::current_path(saved_); }
  TempDir dir;

 private:
  fs::path saved_;
};

using CurrentDirectory = InDirectory;

TEST_F(CurrentDirectory, GetAndChange) {
  const std::string real = fs::canonical(dir.path()).string();
  // Fatal on failure, because the checks below all assume the process stands in this directory.
  ASSERT_EQ(ChangeDirectory(real), 0);
  std::string cwd;
  ASSERT_EQ(GetCurrentDirectory(cwd), 0);
  EXPECT_EQ(cwd, real + "/");
  // No "sub" exists here, so the ".." is worked out on the text alone. Unlike GetCurrentDirectory,
  // AbsolutePath adds no trailing slash.
  EXPECT_EQ(AbsolutePath("sub/../x"), real + "/x");
  EXPECT_EQ(AbsolutePath(""), real);

  // A missing directory, a plain file and an empty text share one result, 76.
  EXPECT_EQ(ChangeDirectory("missing"), 76);
  EXPECT_EQ(ChangeDirectory(dir.Write("file.txt", "x")), 76);
  EXPECT_EQ(ChangeDirectory(""), 76);
  ASSERT_EQ(GetCurrentDirectory(cwd), 0);
  EXPECT_EQ(cwd, real + "/"); // failures leave it where it was

  ASSERT_EQ(ChangeDirectory("/"), 0);
  ASSERT_EQ(GetCurrentDirectory(cwd), 0);
  EXPECT_EQ(cwd, "/");

  // A current directory removed under our feet cannot be found any more.
  fs::create_directory(dir.Path("gone"));
  ASSERT_EQ(ChangeDirectory(dir.Path("gone")), 0);
  // The process still stands in the directory being removed, so the system has no path left to
  // report. TearDown gets out again through the absolute path in saved_.
  fs::remove(dir.Path("gone"));
  EXPECT_EQ(GetCurrentDirectory(cwd), 76);
}

TEST_F(CurrentDirectory, DirectoryExistsAndHome) {
  EXPECT_TRUE(DirectoryExists(dir.path().string()));
  EXPECT_TRUE(DirectoryExists("/"));
  // The file written here stays, and the table below uses it again as a HOME that is not a
  // directory.
  EXPECT_FALSE(DirectoryExists(dir.Write("file.txt", "x")));
  EXPECT_FALSE(DirectoryExists(dir.Path("missing")));
  EXPECT_FALSE(DirectoryExists(""));

  const char* old = std::getenv("HOME");
  // Copied because the setenv calls below may invalidate the text getenv points to; old itself is
  // afterwards only compared with null.
  const std::string saved = old != nullptr ? old : "";
  // A usable home comes back normalised with one trailing slash. The root in either spelling, a
  // missing directory, a plain file and an empty text all give "", the same answer as an unset
  // HOME.
  struct Case {
    std::string home;
    std::string expected;
  } cases[] = {
      {dir.path().string(), dir.path().string() + "/"},
      {dir.path().string() + "//./", dir.path().string() + "/"},
      {"/", ""},
      {"//", ""},
      {dir.Path("missing"), ""},
      {dir.Path("file.txt"), ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    setenv("HOME", c.home.c_str(), 1);
    EXPECT_EQ(HomeDirectory(), c.expected) << "HOME=" << c.home;
  }
  unsetenv("HOME");
  EXPECT_EQ(HomeDirectory(), "");
  // If HOME was not set at the start, the unsetenv above has already restored that state.
  if (old != nullptr) setenv("HOME", saved.c_str(), 1);
}

class Search : public ::testing::Test {
 protected:
  // The tree has one of each kind the search must tell apart: plain, empty and hidden files, a
  // visible and a hidden directory, and links to a file, to a directory and to nothing.
  void SetUp() override {
    dir.Write("a.txt", "abc");
    dir.Write("B.TXT", "12345");
    dir.Write("noext", "");
    dir.Write(".hidden", "h");
    fs::create_directory(dir.Path("sub"));
    fs::create_directory(dir.Path(".hdir"));
    fs::create_symlink(dir.Path("a.txt"), dir.Path("link"));
    fs::create_symlink(dir.Path("sub"), dir.Path("dirlink"));
    fs::create_symlink(dir.Path("nowhere"), dir.Path("dangling"));
  }

  std::vector<DirEntry> Find(const std::string& where, const std::string& pattern, bool dirs,
                             bool hidden, int expectedError = 0) {
    std::vector<DirEntry> out;
    // A non-fatal check, since the fatal ASSERT forms can't be used in a function that returns a
    // value. The caller gets whatever was found in either case.
    EXPECT_EQ(SearchDirectory(where, pattern, dirs, hidden, out), expectedError);
    return out;
  }

  static std::vector<std::string> Names(const std::vector<DirEntry>& entries) {
    std::vector<std::string> names;
    for (const auto& e : entries) names.push_back(e.name);
    // Directory order is not defined, so names are sorted by byte value: dots come before capitals
    // and capitals before small letters. Expected lists must be written in that order, with
    // "B.TXT" ahead of "a.txt".
    std::sort(names.begin(), names.end());
    return names;
  }

  // The pointer refers into the caller's vector, which must outlive it; null means the name is not
  // there.
  static const DirEntry* Entry(const std::vector<DirEntry>& entries, const std::string& name) {
    for (const auto& e : entries)
      if (e.name == name) return &e;
    return nullptr;
  }

  TempDir dir;
};

TEST_F(Search, PatternsHiddenAndDirectories) {
  using V = std::vector<std::string>;
  // The two switches add to the plain files: dirs brings in directories and hidden brings in
  // dotted names, so ".hdir" needs both. ".." counts as a directory but not as hidden. The pattern
  // applies to directories too, which is why "s*" finds "sub" only with dirs on. The dangling link
  // appears in no list.
  struct Case {
    const char* pattern;
    bool dirs, hidden;
    V expected;
  } cases[] = {
      {"*.*", true, true, V{"..", ".hdir", ".hidden", "B.TXT", "a.txt", "dirlink", "link", "noext", "sub"}},
      {"*.*", false, false, V{"B.TXT", "a.txt", "link", "noext"}},
      {"*.*", true, false, V{"..", "B.TXT", "a.txt", "dirlink", "link", "noext", "sub"}},
      {"*.*", false, true, V{".hidden", "B.TXT", "a.txt", "link", "noext"}},
      {"*.txt", false, false, V{"B.TXT", "a.txt"}},
      {"?.TXT", true, true, V{"B.TXT", "a.txt"}},
      {"s*", true, false, V{"sub"}},
      {"s*", false, false, V{}},
      {"zzz*", true, true, V{}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Names(Find(dir.path().string(), c.pattern, c.dirs, c.hidden)), c.expected)
        << c.pattern << " dirs " << c.dirs << " hidden " << c.hidden;
}

TEST_F(Search, AttributesAndSizes) {
  // The trailing slash is deliberate: the directory text may be given with or without one.
  const auto all = Find(dir.path().string() + "/", "*.*", true, true);
  struct Case {
    const char* name;
    int attr;
    int64_t size;
  } cases[] = {
      {"a.txt", 0, 3},          {"B.TXT", 0, 5},       {"noext", 0, 0},
      {".hidden", AttrHidden, 1}, {"sub", AttrDirectory, 0}, {".hdir", AttrDirectory | AttrHidden, 0},
      {"..", AttrDirectory, 0}, {"link", 0, 3},        {"dirlink", AttrDirectory, 0},
  };
  for (const auto& c : cases) {
    const DirEntry* e = Entry(all, c.name);
    ASSERT_NE(e, nullptr) << c.name;
    // The read-only bit is masked out because it depends on the user's rights, for ".." even on a
    // directory outside this tree. Links show the attributes and size of their target, hence 3
    // bytes for "link".
    EXPECT_EQ(e->attr & ~AttrReadOnly, c.attr) << c.name;
    EXPECT_EQ(e->size, c.size) << c.name;
  }
  EXPECT_EQ(Entry(all, "."), nullptr);
  EXPECT_EQ(Entry(all, "dangling"), nullptr); // cannot be examined
}

TEST_F(Search, ReadOnlyWhenTheUserCannotWrite) {
  const std::string p = dir.Path("a.txt");
  fs::permissions(p, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // Tries whether the permission bits bind this user; the superuser can open the file regardless,
  // and then the test has nothing to show. Append mode leaves the contents as they are.
  std::ofstream probe(p, std::ios::app);
  if (probe.is_open()) GTEST_SKIP() << "permission bits do not apply to this user";
  const auto all = Find(dir.path().string(), "*.txt", false, false);
  ASSERT_NE(Entry(all, "a.txt"), nullptr);
  ASSERT_NE(Entry(all, "B.TXT"), nullptr);
  EXPECT_EQ(Entry(all, "a.txt")->attr, AttrReadOnly);
  EXPECT_EQ(Entry(all, "B.TXT")->attr, 0);
}

TEST_F(Search, DateAndTimeWordsFromTheLocalModificationTime) {
  // touch -t reads its time as local time, so the expected fields hold in whatever zone the test
  // runs. The quotes keep the path one word for the shell.
  ASSERT_EQ(RunCommand("touch -t 202106151345.58 '" + dir.Path("a.txt") + "'"), 0);
  ASSERT_EQ(RunCommand("touch -t 197001020304.05 '" + dir.Path("B.TXT") + "'"), 0);
  const auto all = Find(dir.path().string(), "*.*", false, false);
  const DirEntry* a = Entry(all, "a.txt");
  ASSERT_NE(a, nullptr);
  // The date word holds the year since 1980 from bit 9, the month from bit 5 and the day below:
  // 2021 - 1980 = 41, giving 20992 + 192 + 15 = 21199.
  EXPECT_EQ(a->date, (41 << 9) | (6 << 5) | 15);
  // The time word holds the hour from bit 11, the minute from bit 5 and the seconds halved to fit
  // five bits: 58 becomes 29. The separate second field keeps the full 58.
  EXPECT_EQ(a->time, (13 << 11) | (45 << 5) | 29);
  EXPECT_EQ(a->year, 2021);
  EXPECT_EQ(a->month, 6);
  EXPECT_EQ(a->day, 15);
  EXPECT_EQ(a->hour, 13);
  EXPECT_EQ(a->minute, 45);
  EXPECT_EQ(a->second, 58);
  // Before 1980 the full fields keep the year; the date word cannot go below 1980.
  const DirEntry* b = Entry(all, "B.TXT");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->year, 1970);
  // 1970 would be -10 in the year field, so that field stops at 0 while month and day stay those
  // of the file, 2 January.
  EXPECT_EQ(b->date >> 9, 0);
  EXPECT_EQ((b->date >> 5) & 15, 1);
  EXPECT_EQ(b->date & 31, 2);
}

TEST_F(Search, RootHasNoParentAndMissingDirectoriesAre76) {
  // The three spellings name the same directory, so leaving out ".." can't depend on comparing the
  // text with "/".
  for (const std::string root : {"/", "//", "/."}) {
    const auto all = Find(root, "*.*", true, true);
    EXPECT_FALSE(all.empty()) << root;
    EXPECT_EQ(Entry(all, ".."), nullptr) << root;
    EXPECT_EQ(Entry(all, "."), nullptr) << root;
  }
  // The vector from Find lives until the end of the full expression, long enough for the pointer
  // Entry returns.
  EXPECT_NE(Entry(Find(dir.Path("sub"), "*.*", true, false), ".."), nullptr);
  EXPECT_TRUE(Find(dir.Path("missing"), "*.*", true, true, 76).empty());
  EXPECT_TRUE(Find(dir.Path("a.txt"), "*.*", true, true, 76).empty());
}

TEST_F(Search, EmptyDirectoryTextIsTheCurrentDirectory) {
  const fs::path saved = fs::current_path();
  fs::current_path(dir.Path("sub"));
  dir.Write("sub/inner.txt", "x");
  const auto names = Names(Find("", "*.*", true, false));
  // Put back before the check, because this fixture does not restore the current directory itself.
  fs::current_path(saved);
  EXPECT_EQ(names, (std::vector<std::string>{"..", "inner.txt"}));
}

TEST_F(Search, ReaderGivesNamesKindsAndDescriptions) {
  // A link to itself can't be followed. The reader still lists it and describes the link itself:
  // no attributes, and size 4, the length of its text "loop". The dangling link is treated alike,
  // but its length varies with the temporary path and is not checked.
  fs::create_symlink("loop", dir.Path("loop"));
  DirectoryReader reader;
  DirName none;
  EXPECT_FALSE(reader.Next(none)); // nothing open
  ASSERT_EQ(reader.Open(dir.path().string()), 0);
  struct Case {
    const char* name;
    int attr;
    int64_t size; // -1: not checked
  } cases[] = {
      {"..", AttrDirectory, 0},       {"a.txt", 0, 3},
      {".hidden", AttrHidden, 1},     {".hdir", AttrDirectory | AttrHidden, 0},
      {"link", 0, 3},                 {"dirlink", AttrDirectory, 0},
      {"dangling", 0, -1},            {"loop", 0, 4},
      {"sub", AttrDirectory, 0},      {"B.TXT", 0, 5},
      {"noext", 0, 0},
  };
  // The second round runs after Rewind and must give the complete list again.
  for (int round = 0; round < 2; ++round) {
    std::vector<DirName> names;
    DirName n;
    while (reader.Next(n)) names.push_back(n);
    // With the count fixed and each expected name found below, there is no room for strays or
    // duplicates.
    ASSERT_EQ(names.size(), std::size(cases)) << "round " << round;
    for (const auto& c : cases) {
      const auto it = std::find_if(names.begin(), names.end(), [&](const DirName& x) { return x.name == c.name; });
      ASSERT_NE(it, names.end()) << c.name;
      DirEntry e;
      ASSERT_EQ(reader.Describe(*it, e), 0) << c.name;
      EXPECT_TRUE(e.examined) << c.name;
      EXPECT_EQ(e.name, c.name);
      EXPECT_EQ(e.attr, c.attr) << c.name;
      if (c.size >= 0) {
        EXPECT_EQ(e.size, c.size) << c.name;
      }
      // What the directory says of a type agrees with what examining finds.
      if (it->kind != NameKind::Unknown) {
        // For "dirlink" this means the kind must be that of the link's target, or Unknown, but not
        // Other.
        EXPECT_EQ(it->kind == NameKind::Directory, (e.attr & AttrDirectory) != 0) << c.name;
      }
    }
    reader.Rewind();
  }
  // An entry that went away is 53 and leaves e alone.
  DirEntry e;
  e.name = "kept";
  fs::remove(dir.Path("a.txt"));
  EXPECT_EQ(reader.Describe(DirName{"a.txt", NameKind::Other}, e), ErrFileNotFound);
  EXPECT_EQ(e.name, "kept");

  ASSERT_EQ(reader.Open("/"), 0);
  DirName n;
  while (reader.Next(n)) EXPECT_NE(n.name, "..");
  // After a failed Open the reader has nothing to give, just as before its first Open.
  EXPECT_EQ(reader.Open(dir.Path("missing")), 76);
  EXPECT_FALSE(reader.Next(n));
}

TEST_F(Search, ReaderListsWhatItCannotExamine) {
  // A directory that can be read but not searched: names, no details.
  dir.Write("sub/inside", "x");
  fs::create_directory(dir.Path("sub/deeper"));
  // Read permission without search permission lets the names be listed but not the entries behind
  // them examined, so the contents have to be created before this line.
  fs::permissions(dir.Path("sub"), fs::perms::owner_read);
  // Gives the rights back on every way out, including the early returns of ASSERT and GTEST_SKIP,
  // before dir is destroyed.
  struct Unlock {
    std::string path;
    ~Unlock() { fs::permissions(path, fs::perms::owner_all); }
  } unlock{dir.Path("sub")};
  DirectoryReader reader;
  ASSERT_EQ(reader.Open(dir.Path("sub")), 0);
  DirName n;
  std::vector<DirName> names;
  while (reader.Next(n)) names.push_back(n);
  // Sorting fixes the indices used below: "..", "deeper", "inside".
  std::sort(names.begin(), names.end(), [](const DirName& x, const DirName& y) { return x.name < y.name; });
  ASSERT_EQ(names.size(), 3u);
  EXPECT_EQ(names[0].name, "..");
  DirEntry e;
  // Describe succeeds even if the entry can't be examined; e.examined tells the difference, and
  // attributes and size are then 0.
  ASSERT_EQ(reader.Describe(names[2], e), 0);
  if (e.examined) GTEST_SKIP() << "permission bits do not apply to this user";
  EXPECT_EQ(e.name, "inside");
  EXPECT_EQ(e.attr, 0);
  EXPECT_EQ(e.size, 0);
  ASSERT_EQ(names[1].name, "deeper");
  ASSERT_EQ(reader.Describe(names[1], e), 0);
  EXPECT_FALSE(e.examined);
  // Without examining, the directory bit can come only from the kind the listing gave, so an
  // Unknown kind leaves it clear.
  EXPECT_EQ(e.attr & AttrDirectory, names[1].kind == NameKind::Directory ? AttrDirectory : 0);
}

} // namespace
} // namespace dv::plat
