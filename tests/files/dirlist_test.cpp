// The directory listing: DirEntryLine formatting, the sort and grouping, the
// pattern passes on real directories, and the caution box of a full list.
#include "files/dirlist.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/state.h"
#include "platform/dirs.h"
#include "screen/screen.h"
#include "support/fixture.h"
#include "support/forwarding_console.h"

namespace dv {
namespace {

namespace fs = std::filesystem;

// A line written legibly: "_" stands for NUL and "|" for the separator 0xBA.
std::string Pic(std::string_view picture) {
  std::string line(picture);
  for (char& c : line) {
    if (c == '_') c = '\0';
    // The cast gives the separator the same char value as the byte in the line, even where char is
    // signed and 0xBA turns negative.
    if (c == '|') c = static_cast<char>(ListSeparator);
  }
  return line;
}

plat::DirEntry Entry(std::string name, int64_t size, int year, int month, int day, int hour, int minute,
                     int attr = 0) {
  plat::DirEntry e;
  e.name = std::move(name);
  e.attr = attr;
  e.size = size;
  e.year = year;
  e.month = month;
  e.day = day;
  e.hour = hour;
  e.minute = minute;
  return e;
}

// Leaves size and date at their defaults, because an entry that could not be examined has none to
// show. The attribute is still set, so the line of such a directory keeps its <DIR> mark while
// date and time stay NUL.
plat::DirEntry Unexamined(std::string name, int attr) {
  plat::DirEntry e;
  e.name = std::move(name);
  e.attr = attr;
  e.examined = false;
  return e;
}

TEST(DirEntryLine, Table) {
  struct Case {
    const char* label;
    plat::DirEntry entry;
    // Name in offsets 0-11, size in 13-21, date in 23-30 and time in 32-37, with a separator at
    // 12, 22 and 31. Padding is mostly NUL, but some positions hold a real space, and the two are
    // not interchangeable in the comparison.
    const char* picture; // 38 positions
  } cases[] = {
      {"4150 bytes, 3 May 1991 14:07", Entry("FILE.TXT", 4150, 1991, 5, 3, 14, 7),
       "FILE.TXT____| ____4150| _5/3/91|_2:07p"},
      {"00:30", Entry("A", 1, 1991, 1, 1, 0, 30), "A___________| _______1| _1/1/91|12:30a"},
      {"12:05", Entry("A", 1, 1991, 1, 1, 12, 5), "A___________| _______1| _1/1/91|12:05p"},
      {"09:05", Entry("A", 1, 1991, 1, 1, 9, 5), "A___________| _______1| _1/1/91|_9:05a"},
      {"23:59", Entry("A", 0, 1999, 11, 30, 23, 59), "A___________| _______0|11/30/99|11:59p"},
      {"8 digits", Entry("BIG", 99999999, 2000, 2, 29, 1, 0), "BIG_________| 99999999| 2/29/00|_1:00a"},
      {"9 digits", Entry("HUGE", 123456789, 2001, 10, 1, 10, 0), "HUGE________| _120563K| 10/1/01|10:00a"},
      {"just 9 digits", Entry("HUGE", 100000000, 2001, 10, 1, 10, 0), "HUGE________| __97656K| 10/1/01|10:00a"},
      {"rounded up", Entry("HUGE", 1024 * 99999 + 512, 2001, 10, 1, 10, 0), "HUGE________| _100000K| 10/1/01|10:00a"},
      {"gigabytes", Entry("DISK.IMG", 1610612736, 2001, 10, 1, 10, 0), "DISK.IMG____| 1572864K| 10/1/01|10:00a"},
      {"terabytes", Entry("DISK.IMG", 5497558138880, 2001, 10, 1, 10, 0), "DISK.IMG____| 5242880M| 10/1/01|10:00a"},
      {"2026", Entry("NEW", 7, 2026, 12, 25, 18, 45), "NEW_________| _______7|12/25/26|_6:45p"},
      {"before 1970", Entry("OLD", 7, 1969, 7, 20, 20, 17), "OLD_________| _______7| 7/20/69|_8:17p"},
      {"a year before the era", Entry("ODD", 7, -1, 1, 1, 0, 0), "ODD_________| _______7| _1/1/99|12:00a"},
      {"12 characters", Entry("ABCDEFGH.TXT", 5, 2005, 1, 9, 8, 0), "ABCDEFGH.TXT| _______5| _1/9/05|_8:00a"},
      {"long name", Entry("averylongfilename.txt", 5, 2005, 1, 9, 8, 0), "averylongfi~| _______5| _1/9/05|_8:00a"},
      {"UTF-8", Entry("caf\xc3\xa9.txt", 5, 2005, 1, 9, 8, 0), "caf\xc3\xa9.txt___| _______5| _1/9/05|_8:00a"},
      {"directory", Entry("sub", 4096, 1991, 5, 3, 14, 7, plat::AttrDirectory),
       "sub_________|  <DIR>__| _5/3/91|_2:07p"},
      {"parent", Entry("..", 0, 1991, 5, 3, 14, 7, plat::AttrDirectory), "..__________|  <DIR>__| _5/3/91|_2:07p"},
      {"unexamined directory", Unexamined("locked", plat::AttrDirectory), "locked______|  <DIR>__|________|______"},
      {"unexamined file", Unexamined("locked", 0), "locked______| ________|________|______"},
  };
  // The size rows pin the change of unit. Up to 8 digits stand in full; 123456789 / 1024 =
  // 120563.27 gives 120563K, and 99999.5 units round up to 100000K. 5497558138880 bytes would need
  // ten digits in K, so they show as 5242880M. Hours 0 and 12 both print as 12, told apart by "a"
  // and "p".
  for (const auto& c : cases) {
    const std::string line = FormatDirEntryLine(c.entry);
    EXPECT_EQ(line, Pic(c.picture)) << c.label;
    // Sizes are compared as well because the NULs are part of the line: a reader that stopped at
    // the first one would see only the name.
    EXPECT_EQ(line.size(), static_cast<size_t>(DirEntryLineLength)) << c.label;
    EXPECT_EQ(IsDirectoryLine(line), (c.entry.attr & plat::AttrDirectory) != 0) << c.label;
  }
  // The example by position (1-based).
  const std::string line = FormatDirEntryLine(cases[0].entry);
  // substr counts from 0, so offset 18 is position 19. The size is right-aligned and its last
  // digit falls on offset 21, just before the separator at 22.
  EXPECT_EQ(line.substr(18, 4), "4150");
  EXPECT_EQ(line.substr(25, 6), "5/3/91");
  EXPECT_EQ(line[24], '\0');
  EXPECT_EQ(line[32], '\0');
  EXPECT_EQ(line.substr(33, 5), "2:07p");
  // The line shown for an empty list must not pass for a directory, although no entry stands
  // behind it.
  EXPECT_FALSE(IsDirectoryLine(NoFilesLine));
}

TEST(SortListing, ByteOrderParentFirstDirectoriesFirst) {
  struct Item {
    const char* name;
    bool dir;
  };
  using Items = std::vector<Item>;
  using Names = std::vector<std::string>;
  struct Case {
    const char* label;
    Items in;
    Names expected;
  } cases[] = {
      {"shorter first", Items{{"AB", false}, {"A.B", false}, {"A", false}}, Names{"A", "A.B", "AB"}},
      {"bytes, not letters", Items{{"b", false}, {"B", false}, {"a", false}, {"\xc3\xa9", false}, {"z", false}},
       Names{"B", "a", "b", "z", "\xc3\xa9"}},
      {"parent first, even before lower bytes",
       Items{{"x", false}, {"!dir", true}, {".-dir", true}, {"..", true}, {"#file", false}},
       Names{"..", "!dir", ".-dir", "#file", "x"}},
      {"directories first, both groups in order",
       Items{{"b", false}, {"z", true}, {"a", false}, {"c", true}, {"..", true}, {"Y", false}},
       Names{"..", "c", "z", "Y", "a", "b"}},
      {"full names decide beyond 12 characters",
       Items{{"averylongname2", false}, {"averylongname10", false}, {"averylongname1", false}},
       Names{"averylongname1", "averylongname10", "averylongname2"}},
      {"no parent", Items{{"b", true}, {"a", false}, {"c", true}}, Names{"b", "c", "a"}},
  };
  for (const auto& c : cases) {
    std::vector<plat::DirEntry> entries;
    // Size and date are the same for each item, so only the name and the directory bit can decide
    // the order.
    for (const Item& item : c.in) entries.push_back(Entry(item.name, 0, 1991, 1, 1, 0, 0, item.dir ? plat::AttrDirectory : 0));
    // Sorts in place by unsigned bytes: "A.B" precedes "AB" because "." is 0x2E and "B" 0x42, and
    // 0xC3 comes after "z". Digits get no numeric treatment, so "averylongname10" precedes
    // "averylongname2".
    SortListing(entries);
    Names got;
    for (const auto& e : entries) got.push_back(e.name);
    EXPECT_EQ(got, c.expected) << c.label;
  }
}

// Lists real directories through the program state; the current directory
// is put back afterwards.
class DirectoryListingTest : public test::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    saved_ = fs::current_path();
    // An absolute path is needed because List changes the current directory, after which a
    // relative one would point elsewhere. The symlink targets in the tests are built from it too.
    root_ = fs::canonical(tmp_.path()).string();
  }
  void TearDown() override {
    // Leaves the temporary directory before tmp_ is destroyed, which happens only after TearDown.
    fs::current_path(saved_);
    ScreenTest::TearDown();
  }

  // Lists dir under pattern; the names in list order.
  std::vector<std::string> List(const std::string& dir, std::string_view pattern) {
    // DirectoryListing takes just a pattern and no path, so the directory reaches it as the
    // current one.
    fs::current_path(dir);
    g.core.ActiveFile = 0;
    DirectoryListing(pattern);
    EXPECT_EQ(g.core.ActiveFile, 0); // the listing leaves the ACTIVE file alone
    CheckConsistent();
    // Returned by value, so a caller's names survive the next listing, which replaces the ones in
    // the program state.
    return g.text.ListNames;
  }

  // Lines, names and LastLine agree, and nothing is left beyond the list.
  void CheckConsistent() {
    const auto& lines = g.text.LineTable[ListSlot];
    const auto& names = g.text.ListNames;
    const int count = static_cast<int>(names.size());
    EXPECT_EQ(g.text.slot[ListSlot].LastLine, count);
    if (count == 0) {
      EXPECT_EQ(lines[0], NoFilesLine);
    }
    for (int i = 0; i < count; ++i) {
      EXPECT_EQ(ListedName(i), names[static_cast<size_t>(i)]);
      const std::string shown = names[static_cast<size_t>(i)].substr(0, ListedNameWidth);
      // Longer names are cut and end in "~" on the line, so only those that fit can be compared
      // with the text shown.
      if (names[static_cast<size_t>(i)].size() <= static_cast<size_t>(ListedNameWidth)) {
        EXPECT_EQ(lines[static_cast<size_t>(i)].substr(0, shown.size()), shown) << i;
      }
    }
    for (int i = std::max(static_cast<int>(names.size()), 1); i < lines.size(); ++i) {
      if (!lines[i].empty()) {
        ADD_FAILURE() << "line " << i << " is left over";
        break;
      }
    }
    // One past the last entry is a valid question and yields an empty name.
    EXPECT_EQ(ListedName(count), "");
  }

  // Files with a few bytes each, and directories.
  void Make(const std::vector<std::string>& files, const std::vector<std::string>& dirs) {
    // Exactly one byte goes into each file; PatternPasses relies on it when it expects a size of
    // 1.
    for (const auto& f : files) tmp_.Write(f, "x");
    for (const auto& d : dirs) fs::create_directory(tmp_.Path(d));
  }

  test::TempDir tmp_;
  std::string root_;

 private:
  fs::path saved_;
};

TEST_F(DirectoryListingTest, PatternPasses) {
  Make({"a.txt", "B.TXT", "noext", ".hidden.txt", ".profile", "caf\xc3\xa9.TXT", "averylongname.txt"},
       {"sub", ".hdir", "dir.txt"});
  fs::create_symlink(root_ + "/a.txt", root_ + "/link.txt");
  // A link to a directory is listed among the directories, so dirlink stays in the list under
  // patterns it does not match.
  fs::create_symlink(root_ + "/sub", root_ + "/dirlink");
  fs::create_symlink(root_ + "/nowhere", root_ + "/dangling.txt");
  fs::create_directory(root_ + "/empty");
  using Names = std::vector<std::string>;
  struct Case {
    const char* pattern;
    Names expected;
  } cases[] = {
      {"", Names{"..", ".hdir", "dir.txt", "dirlink", "empty", "sub", ".hidden.txt", ".profile", "B.TXT", "a.txt",
                 "averylongname.txt", "caf\xc3\xa9.TXT", "dangling.txt", "link.txt", "noext"}},
      {"*.txt", Names{"..", "dir.txt", "dirlink", "empty", "sub", ".hidden.txt", "B.TXT", "a.txt",
                      "averylongname.txt", "caf\xc3\xa9.TXT", "dangling.txt", "link.txt"}},
      {"*.TXT", Names{"..", "dir.txt", "dirlink", "empty", "sub", ".hidden.txt", "B.TXT", "a.txt",
                      "averylongname.txt", "caf\xc3\xa9.TXT", "dangling.txt", "link.txt"}},
      {"*.*", Names{"..", "dir.txt", "dirlink", "empty", "sub", ".hidden.txt", ".profile", "B.TXT", "a.txt",
                    "averylongname.txt", "caf\xc3\xa9.TXT", "dangling.txt", "link.txt", "noext"}},
      {"?.txt", Names{"..", "dir.txt", "dirlink", "empty", "sub", "B.TXT", "a.txt"}},
      {"CAF*", Names{"..", "dir.txt", "dirlink", "empty", "sub", "caf\xc3\xa9.TXT"}},
  };
  // Patterns filter files, not directories: "sub" appears under "*.txt" as well. The exception is
  // .hdir, which shows only without a pattern. Letter case is ignored, "*.*" also takes "noext",
  // which has no dot, and "?" stands for a single character, so "?.txt" leaves out .hidden.txt.
  for (const auto& c : cases) EXPECT_EQ(List(root_, c.pattern), c.expected) << "pattern '" << c.pattern << "'";

  // The lines of the unfiltered list: directories by their mark, links by
  // what they point to, a dangling link as the small file it is.
  List(root_, "");
  const auto& lines = g.text.LineTable[ListSlot];
  const auto& names = g.text.ListNames;
  for (size_t i = 0; i < names.size(); ++i) {
    // The six directories lead the unfiltered list: "..", .hdir, dir.txt, dirlink, empty and sub.
    // Adding a directory to the fixture moves this bound and the fixed indices 10 and 11 below.
    const bool dir = i < 6;
    EXPECT_EQ(IsDirectoryLine(lines[i]), dir) << names[i];
    // The dangling link has no target whose single byte could be shown, so its size is not
    // checked.
    if (!dir && names[i] != "dangling.txt") {
      EXPECT_EQ(lines[i].substr(13, 9), Pic(" _______1")) << names[i];
    }
  }
  EXPECT_EQ(lines[10].substr(0, 12), "averylongna~");
  // Width is counted in bytes: the accented letter takes two, which makes the name 9 bytes long
  // and leaves 3 NULs to reach 12.
  EXPECT_EQ(lines[11].substr(0, 12), Pic("caf\xc3\xa9.TXT___"));
}

TEST_F(DirectoryListingTest, ParentRootAndNoFiles) {
  using Names = std::vector<std::string>;
  fs::create_directories(root_ + "/empty/.hdir");
  // Without a pattern the hidden directory is listed; the next call, with "*.txt", drops it but
  // keeps "..".
  EXPECT_EQ(List(root_ + "/empty", ""), (Names{"..", ".hdir"}));
  EXPECT_EQ(List(root_ + "/empty", "*.txt"), Names{".."});

  const auto rootNames = List("/", "");
  EXPECT_FALSE(rootNames.empty());
  // The root has no parent to go to, so ".." is left out there.
  EXPECT_EQ(std::count(rootNames.begin(), rootNames.end(), ".."), 0);
  EXPECT_EQ(std::count(rootNames.begin(), rootNames.end(), "."), 0);

  // A directory removed while it is current has nothing left to list; a
  // line left over from before goes too.
  fs::current_path(root_ + "/empty");
  // fs::remove deletes only empty directories, so the inner one has to go first.
  fs::remove(root_ + "/empty/.hdir");
  fs::remove(root_ + "/empty");
  g.text.LineTable[ListSlot][3] = "stale";
  // Called directly because List would first try to enter the directory, which no longer exists.
  // The stale text sits at index 3, beyond the empty list, where CheckConsistent looks for
  // leftovers.
  DirectoryListing("");
  CheckConsistent();
  EXPECT_TRUE(g.text.ListNames.empty());
}

// Passes everything on and keeps the screen as it was at the first key read.
class SnapshotConsole final : public test::ForwardingConsole {
 public:
  explicit SnapshotConsole(plat::HeadlessConsole& inner) : ForwardingConsole(inner) {}
  int ReadKey() override {
    // Only the first read fills rows; later reads just count. The picture is taken before the key
    // is passed on, while the box is still on the screen.
    if (rows.empty()) {
      for (int r = 1; r <= plat::ScreenRows; ++r) rows.push_back(in_.RowText(r));
    }
    ++reads;
    return in_.ReadKey();
  }
  std::vector<std::string> rows; // [0] is row 1
  // Stays 0 as long as nothing waits for a key, which is how the test shows that no box came up.
  int reads = 0;
};

void Touch(const std::string& path) { std::ofstream out(path); }

// Directories first, each group in byte order, ".." at the very front.
void ExpectListOrder(const std::vector<std::string>& names) {
  const auto& lines = g.text.LineTable[ListSlot];
  for (size_t i = 1; i < names.size(); ++i) {
    // Takes the kind of each entry from the lines in the program state, so it must run before
    // another listing replaces them.
    const bool dirBefore = IsDirectoryLine(lines[i - 1]), dir = IsDirectoryLine(lines[i]);
    ASSERT_FALSE(dir && !dirBefore) << names[i] << " after a file";
    ASSERT_NE(names[i], "..");
    // The name after ".." is exempt, since "!dir" is lower in byte order yet follows it. The
    // strict comparison also rules out duplicates within a group.
    if (dir == dirBefore && names[i - 1] != "..") {
      ASSERT_LT(names[i - 1], names[i]);
    }
  }
}

TEST_F(DirectoryListingTest, FullListStopsWithTheCautionBox) {
  // ".." and 5099 files fill the list exactly: no box.
  for (int i = 0; i < BaseLineCapacity - 1; ++i) Touch(tmp_.Path("f" + std::to_string(10000 + i)));
  // Each row gets its own letter, "B" for row 1 and so on, so a row put back in the wrong place
  // would show up in the comparison with before.
  for (int r = 1; r <= plat::ScreenRows; ++r) PutRun(r, 1, static_cast<unsigned char>('A' + r), plat::ScreenCols, 0x07);
  std::vector<std::string> before;
  for (int r = 1; r <= plat::ScreenRows; ++r) before.push_back(con.RowText(r));
  SnapshotConsole snap(con);
  plat::SetConsole(&snap);
  auto names = List(root_, "");
  EXPECT_EQ(snap.reads, 0);
  ASSERT_EQ(names.size(), static_cast<size_t>(BaseLineCapacity));
  EXPECT_EQ(names.front(), "..");
  // Numbering from 10000 keeps all names at five digits, so byte order equals number order. With
  // 5100 lines the last file is f15098.
  EXPECT_EQ(names.back(), "f" + std::to_string(10000 + BaseLineCapacity - 2));

  // Three more: the first entry that does not fit shows the box, Enter
  // answers it, the rows come back and the list holds what fitted, sorted.
  Touch(tmp_.Path("g1"));
  Touch(tmp_.Path("g2"));
  fs::create_directory(tmp_.Path("zdir"));
  // The key is queued before the listing starts, because the box reads it from within
  // DirectoryListing. ScriptDone then confirms that it was used.
  con.Key(key::Enter);
  names = List(root_, "");
  EXPECT_TRUE(con.ScriptDone());
  ASSERT_EQ(snap.rows.size(), static_cast<size_t>(plat::ScreenRows));
  const std::vector<std::string> box = {
      "\xDA" + std::string(28, '\xC4') + "\xBF",
      "\xB3   CAUTION! OUT OF MEMORY.  \xB3",
      "\xB3   CANNOT DISPLAY ENTIRE    \xB3",
      "\xB3         DIRECTORY.         \xB3",
      "\xB3           <OK>             \xB3",
      "\xC0" + std::string(28, '\xC4') + "\xD9",
  };
  for (size_t k = 0; k < box.size(); ++k) {
    // rows counts from 0, so index 3 is screen row 4; the box covers columns 6 to 35. The next
    // check shows that the five columns to its left were not touched.
    EXPECT_EQ(snap.rows[3 + k].substr(5, 30), box[k]) << "row " << 4 + k;
    EXPECT_EQ(snap.rows[3 + k].substr(0, 5), before[3 + k].substr(0, 5)) << "row " << 4 + k;
  }
  for (int r = 1; r <= plat::ScreenRows; ++r) EXPECT_EQ(con.RowText(r), before[static_cast<size_t>(r - 1)]) << r;
  ASSERT_EQ(names.size(), static_cast<size_t>(BaseLineCapacity));
  ExpectListOrder(names);
  // The first entries of the listing's order, whatever order the directory
  // gives: "..", zdir, then the files from the lowest name on.
  EXPECT_EQ(names[1], "zdir");
  EXPECT_EQ(names[2], "f10000");
  // "..", zdir and 5098 files make 5100, so the last name is f15097. The three entries left out
  // are f15098, g1 and g2, the highest in the order.
  EXPECT_EQ(names.back(), "f" + std::to_string(10000 + BaseLineCapacity - 3));

  // With a pattern the directories come first: ".." and zdir, then the
  // files that fit.
  con.Key(key::Enter);
  names = List(root_, "f*");
  EXPECT_TRUE(con.ScriptDone());
  // snap is a local object, so the fixture's console is put back before it goes out of scope.
  plat::SetConsole(&con);
  ASSERT_EQ(names.size(), static_cast<size_t>(BaseLineCapacity));
  EXPECT_EQ(names[0], "..");
  EXPECT_EQ(names[1], "zdir");
  EXPECT_EQ(names[2].front(), 'f');
  ExpectListOrder(names);
}

} // namespace
} // namespace dv
