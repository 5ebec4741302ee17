// The safe rewrite: only the file loaded is written, whatever another
// program does to it; nothing is left behind by a kill or by any name length.
#include "platform/rewrite.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/files.h"
#include "support/fixture.h"

namespace dv::test {
namespace {

namespace fs = std::filesystem;

std::string Lines(int n, const std::string& word) {
  std::string text;
  for (int i = 0; i < n; ++i) text += word + " " + std::to_string(i) + "\n";
  return text;
}

void Overwrite(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::in | std::ios::out) << bytes; // in place, no truncation
}

// The modification time moved on, as a clock does between two writes.
void Touch(const std::string& path) {
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  struct timespec times[2] = {st.st_atim, st.st_mtim};
  times[1].tv_sec += 1;
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

size_t Entries(const fs::path& dir) {
  return static_cast<size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}));
}

class RewriteTest : public ::testing::Test {
 protected:
  void TearDown() override { plat::UseNamedNewFiles(false); }
  TempDir dir;
};

// Whatever another program did to the file since it was loaded (before the
// rewrite, or while the rewrite copied it), nothing is written: the file
// holds what the other program left, and the file a new link leads to is
// not touched.
TEST_F(RewriteTest, AFileChangedByAnotherProgramIsNotWritten) {
  const std::string file = Lines(20000, "ours");   // 116 KB or so: several pieces
  const std::string theirs = Lines(20000, "THEIRS");
  struct Case {
    const char* what;
    bool duringCopy;  // the change comes while the new file is written
    std::function<void(const std::string& path, const std::string& other)> change;
    std::string expected; // the file's bytes afterwards
  } cases[] = {
      {"rewritten in place, same size", false, [&](const std::string& p, const std::string&) {
         Overwrite(p, std::string(file.size(), 'z'));
         Touch(p);
       }, std::string(file.size(), 'z')},
      {"rewritten in place, longer", false, [&](const std::string& p, const std::string&) { Overwrite(p, theirs); }, theirs},
      {"replaced by a rename", false, [&](const std::string& p, const std::string&) {
         std::ofstream(p + ".new", std::ios::binary) << theirs;
         fs::rename(p + ".new", p);
       }, theirs},
      {"swapped for a link to another file", false, [&](const std::string& p, const std::string& other) {
         fs::remove(p);
         fs::create_symlink(other, p);
       }, "other file\n"},
      {"removed", false, [&](const std::string& p, const std::string&) { fs::remove(p); }, ""},
      {"lines appended during the copy", true, [&](const std::string& p, const std::string&) {
         std::ofstream(p, std::ios::binary | std::ios::app) << "appended\n";
       }, file + "appended\n"},
      {"replaced during the copy", true, [&](const std::string& p, const std::string&) {
         std::ofstream(p + ".new", std::ios::binary) << theirs;
         fs::rename(p + ".new", p);
       }, theirs},
  };
  for (const Case& c : cases) {
    fs::remove_all(dir.path() / "d");
    fs::create_directory(dir.path() / "d");
    const std::string path = (dir.path() / "d" / "edited.txt").string();
    const std::string other = (dir.path() / "other.txt").string();
    std::ofstream(path, std::ios::binary) << file;
    std::ofstream(other, std::ios::binary) << "other file\n";
    plat::FileIdentity loaded;
    ASSERT_EQ(plat::IdentifyFile(path, loaded), plat::ErrNone) << c.what;
    if (!c.duringCopy) c.change(path, other);
    bool changed = false;
    auto progress = [&](int64_t, int64_t) {
      if (c.duringCopy && !changed) c.change(path, other);
      changed = true;
      return true;
    };
    EXPECT_EQ(plat::ReplaceRange(path, 10, 20, "EDIT", loaded, progress), plat::ErrNotTheLoadedFile) << c.what;
    EXPECT_EQ(fs::exists(path) ? ReadFileBytes(path) : "", c.expected) << c.what;
    EXPECT_EQ(ReadFileBytes(other), "other file\n") << c.what;
    EXPECT_EQ(Entries(dir.path() / "d"), fs::exists(fs::symlink_status(path)) ? 1u : 0u) << c.what << ": a new file was left";
  }
}

// Our own write-backs move the identity on: the second one, from the same
// identity, writes; a change after it is seen again.
TEST_F(RewriteTest, EachWriteBackKeepsTheNewIdentity) {
  const std::string path = dir.Write("f.txt", "0123456789");
  plat::FileIdentity loaded;
  ASSERT_EQ(plat::IdentifyFile(path, loaded), plat::ErrNone);
  EXPECT_EQ(plat::ReplaceRange(path, 0, 1, "ab", loaded), plat::ErrNone);
  EXPECT_EQ(plat::ReplaceRange(path, 0, 1, "c", loaded), plat::ErrNone);
  EXPECT_EQ(ReadFileBytes(path), "cb123456789");
  std::ofstream(path, std::ios::binary | std::ios::app) << "x";
  EXPECT_EQ(plat::ReplaceRange(path, 0, 1, "d", loaded), plat::ErrNotTheLoadedFile);
  EXPECT_EQ(ReadFileBytes(path), "cb123456789x");
}

// A rewrite killed while it copies leaves the old file and nothing beside it.
TEST_F(RewriteTest, AKilledRewriteLeavesNoNewFile) {
  const std::string file(8 << 20, 'k');
  const std::string path = dir.Write("big.bin", file);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    plat::FileIdentity loaded;
    if (plat::IdentifyFile(path, loaded) != plat::ErrNone) ::_exit(2);
    int pieces = 0;
    plat::ReplaceRange(path, 0, 1, "K", loaded, [&](int64_t, int64_t) {
      if (++pieces == 3) ::kill(::getpid(), SIGKILL);
      return true;
    });
    ::_exit(3);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
  EXPECT_EQ(Entries(dir.path()), 1u);
  EXPECT_TRUE(ReadFileBytes(path) == file);
}

// Names up to the longest a directory allows are rewritten, with the new
// file made with a name from the start as well as without one.
TEST_F(RewriteTest, NamesOfAnyLengthAreRewritten) {
  for (const bool named : {false, true}) {
    plat::UseNamedNewFiles(named);
    for (const size_t length : {size_t{1}, size_t{200}, size_t{239}, size_t{240}, size_t{250}, size_t{255}}) {
      const std::string path = dir.Write(std::string(length, 'n'), "old text");
      plat::FileIdentity loaded;
      ASSERT_EQ(plat::IdentifyFile(path, loaded), plat::ErrNone);
      EXPECT_EQ(plat::ReplaceRange(path, 0, 3, "new", loaded), plat::ErrNone) << length << (named ? " named" : "");
      EXPECT_EQ(ReadFileBytes(path), "new text") << length;
      EXPECT_EQ(plat::ReplaceFile(path, "whole"), plat::ErrNone) << length;
      EXPECT_EQ(ReadFileBytes(path), "whole") << length;
      EXPECT_EQ(Entries(dir.path()), 1u) << length;
      fs::remove(path);
    }
  }
}

// ReplaceFile: a failure at any point leaves the old file as it was; a
// missing file is made; the progress may give a rewrite up.
TEST_F(RewriteTest, AWholeFileIsReplacedOrLeftAsItWas) {
  const std::string path = dir.Write("setup.ini", "old setup\r\n");
  for (const int64_t after : {int64_t{0}, int64_t{4}}) {
    plat::InjectRewriteFault(after, ENOSPC);
    EXPECT_EQ(plat::ReplaceFile(path, "a new setup that is longer\r\n"), plat::ErrDiskFull) << after;
    EXPECT_EQ(ReadFileBytes(path), "old setup\r\n") << after;
    EXPECT_EQ(Entries(dir.path()), 1u) << after;
  }
  EXPECT_EQ(plat::ReplaceFile(path, "new"), plat::ErrNone);
  EXPECT_EQ(ReadFileBytes(path), "new");
  const std::string fresh = dir.Path("fresh.ini");
  EXPECT_EQ(plat::ReplaceFile(fresh, "made"), plat::ErrNone);
  EXPECT_EQ(ReadFileBytes(fresh), "made");

  plat::FileIdentity loaded;
  ASSERT_EQ(plat::IdentifyFile(path, loaded), plat::ErrNone);
  EXPECT_EQ(plat::ReplaceRange(path, 0, 1, "N", loaded, [](int64_t, int64_t) { return false; }), plat::ErrGivenUp);
  EXPECT_EQ(ReadFileBytes(path), "new");
  EXPECT_EQ(Entries(dir.path()), 2u);
}

} // namespace
} // namespace dv::test
