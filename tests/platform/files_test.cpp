// File services against real files: error numbers, positions beyond 4 GiB,
// cutting, appending, handle tracking, deletion and same-file checks.
#include "platform/files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/console.h"
#include "platform/system.h"
#include "support/fixture.h"

namespace dv::plat {
namespace {

namespace fs = std::filesystem;
using test::ReadFileBytes;
using test::TempDir;

// True when permission bits do not stop us (running as root).
bool PermissionsIgnored(const TempDir& dir) {
  const std::string p = dir.Write("probe-readonly", "x");
  // This replaces the whole mode, so no write bit is left for owner, group or others.
  fs::permissions(p, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // Append mode asks for write access without emptying the file. The open succeeds here only when
  // the mode bits are not enforced for this process.
  std::ofstream out(p, std::ios::app);
  const bool writable = out.is_open();
  out.close();
  // Removing a file needs write access to its directory, not to the file, so the read-only probe
  // can go.
  fs::remove(p);
  return writable;
}

class FilesTest : public ::testing::Test {
 protected:
  // A failed ASSERT leaves the test body at once, with its handles still open. Closing them here,
  // before dir is destroyed, keeps one failure from spoiling the exact OpenFileCount() values that
  // other tests expect.
  void TearDown() override { CloseAllFiles(); }
  TempDir dir;
};

// Several errno values share one program error number: ENOSPC, EDQUOT and EFBIG all give 61. The
// two rows without a number of their own, EINVAL and EXDEV, come back as 100 plus the errno, which
// keeps the system's value recognisable.
TEST(ErrorFromErrno, MapsTheTableAndPassesTheRestThrough) {
  struct Case {
    int err;
    int expected;
  } cases[] = {
      {0, ErrNone},          {ENOENT, 53},  {ENOTDIR, 76}, {ENAMETOOLONG, 76}, {EACCES, 75},
      {EPERM, 75},           {EROFS, 75},   {EISDIR, 75},  {ENOSPC, 61},       {EDQUOT, 61},
      {EMFILE, 67},          {ENFILE, 67},  {EIO, 71},     {ENXIO, 68},        {ENODEV, 68},
      {ETXTBSY, 55},         {EBUSY, 55},   {EINVAL, 100 + EINVAL},            {EFBIG, 61},
      {EXDEV, 100 + EXDEV},  {ELOOP, 76},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorFromErrno(c.err), c.expected) << "errno " << c.err;
}

// Each row runs one open function on one path and checks both results, the error number and the
// handle. The directory rows expect 77 although ErrorFromErrno(EISDIR) gives 75, so a directory is
// told apart from a plain refusal of access.
TEST_F(FilesTest, OpeningGivesTheProgramsErrorNumbers) {
  const std::string file = dir.Write("file.txt", "abc");
  const std::string readOnly = dir.Write("readonly.txt", "abc");
  fs::permissions(readOnly, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const std::string fifo = dir.Path("fifo");
  // An open that waited for the other end of the FIFO would hang the FIFO rows below, so they also
  // show that the refusal comes at once.
  ASSERT_EQ(RunCommand("mkfifo '" + fifo + "'"), 0);
  // A single name of 300 characters is over the usual limit of 255, which leads to ENAMETOOLONG
  // and so to 76.
  const std::string longName = dir.Path(std::string(300, 'n'));
  const bool root = PermissionsIgnored(dir);

  using Open = int (*)(const std::string&, FileHandle&);
  struct Case {
    const char* what;
    Open open;
    std::string path;
    int expected;
  } cases[] = {
      {"missing file", OpenRead, dir.Path("missing.txt"), 53},
      {"missing file, read-write", OpenReadWrite, dir.Path("missing.txt"), 53},
      {"missing directory part", OpenRead, dir.Path("nodir/x.txt"), 76},
      {"missing directory part, create", CreateOrEmpty, dir.Path("nodir/x.txt"), 76},
      {"missing directory part, append", OpenAppend, dir.Path("nodir/x.txt"), 76},
      {"file as directory part", OpenRead, file + "/x.txt", 76},
      {"directory as file", OpenRead, dir.path().string(), 77},
      {"directory as file, create", CreateOrEmpty, dir.path().string(), 77},
      {"directory as file, append", OpenAppend, dir.path().string(), 77},
      {"FIFO as file", OpenRead, fifo, 75},
      {"FIFO as file, read-write", OpenReadWrite, fifo, 75},
      {"FIFO as file, create", CreateOrEmpty, fifo, 75},
      {"FIFO as file, append", OpenAppend, fifo, 75},
      {"device as file", OpenRead, "/dev/null", 75},
      {"device as file, create", CreateOrEmpty, "/dev/null", 75},
      {"read-only file for writing", OpenReadWrite, readOnly, 75},
      {"read-only file emptied", CreateOrEmpty, readOnly, 75},
      {"name too long", OpenRead, longName, 76},
      {"empty name", OpenRead, "", 53},
  };
  for (const auto& c : cases) {
    if (root && c.path == readOnly) continue; // root writes anything
    // Any value but -1 does here: the check below then proves that a failed open overwrites the
    // handle and leaves no stale number behind.
    FileHandle h = 7;
    EXPECT_EQ(c.open(c.path, h), c.expected) << c.what;
    EXPECT_EQ(h, -1) << c.what;
  }
  // A failed open must not leave an entry in the list of tracked handles.
  EXPECT_EQ(OpenFileCount(), 0);
  // The refused CreateOrEmpty must fail before it empties the file. This holds for root too,
  // because the rows for this path are skipped then.
  EXPECT_EQ(ReadFileBytes(readOnly), "abc");
  EXPECT_TRUE(fs::is_fifo(fifo)); // nothing was created over it
}

// One handle is followed through write, seek, read and cut, so each step depends on the position
// the step before it left. The 11 bytes written put the position at 11, and going back to 6 leaves
// 11 - 6 = 5 bytes to read.
TEST_F(FilesTest, ReadsWritesPositionsAndCuts) {
  const std::string p = dir.Path("data.bin");
  FileHandle h = -1;
  ASSERT_EQ(CreateOrEmpty(p, h), 0);
  ASSERT_EQ(WriteBytes(h, "hello world", 11), 0);
  int64_t pos = -1, len = -1, got = -1;
  ASSERT_EQ(Tell(h, pos), 0);
  EXPECT_EQ(pos, 11);
  ASSERT_EQ(SeekTo(h, 6), 0);
  char buf[100] = {};
  ASSERT_EQ(ReadBytes(h, buf, sizeof buf, got), 0); // short read at the end
  EXPECT_EQ(got, 5);
  EXPECT_EQ(std::string(buf, 5), "world");
  ASSERT_EQ(ReadBytes(h, buf, sizeof buf, got), 0);
  // Reading at the end is a success with a count of 0, so callers must look at the count to find
  // the end.
  EXPECT_EQ(got, 0);
  ASSERT_EQ(SeekTo(h, 5), 0);
  // The cut drops everything from the current position on: at 5, "hello world" becomes "hello".
  // The position itself stays at 5, which is now the end.
  ASSERT_EQ(CutHere(h), 0);
  ASSERT_EQ(FileLengthOf(h, len), 0);
  EXPECT_EQ(len, 5);
  ASSERT_EQ(Tell(h, pos), 0);
  EXPECT_EQ(pos, 5);
  ASSERT_EQ(CloseFile(h), 0);
  // CloseFile takes the handle by reference and resets it, so it cannot be used again by mistake.
  EXPECT_EQ(h, -1);
  EXPECT_EQ(ReadFileBytes(p), "hello");

  // Reopened for reading only: writing and cutting are refused, the bytes stay.
  ASSERT_EQ(OpenRead(p, h), 0);
  EXPECT_EQ(WriteBytes(h, "x", 1), 75);
  EXPECT_EQ(CutHere(h), 75);
  ASSERT_EQ(CloseFile(h), 0);
  ASSERT_EQ(OpenReadWrite(p, h), 0);
  // OpenReadWrite keeps the contents and starts at position 0, so this one byte replaces the "h"
  // of "hello".
  ASSERT_EQ(WriteBytes(h, "J", 1), 0);
  ASSERT_EQ(CloseFile(h), 0);
  EXPECT_EQ(ReadFileBytes(p), "Jello");
}

// 12345 was never handed out by an open function. Each service must refuse such a number itself,
// with the same error.
TEST_F(FilesTest, HandlesTheServicesDidNotOpenAreBadFileNumbers) {
  FileHandle h = 12345;
  int64_t v = 0;
  char c;
  EXPECT_EQ(ReadBytes(h, &c, 1, v), ErrBadFileNumber);
  EXPECT_EQ(WriteBytes(h, &c, 1), ErrBadFileNumber);
  EXPECT_EQ(SeekTo(h, 0), ErrBadFileNumber);
  EXPECT_EQ(Tell(h, v), ErrBadFileNumber);
  EXPECT_EQ(FileLengthOf(h, v), ErrBadFileNumber);
  EXPECT_EQ(CutHere(h), ErrBadFileNumber);
  EXPECT_EQ(CloseFile(h), ErrBadFileNumber);
  h = -1;
  EXPECT_EQ(CloseFile(h), 0); // closing nothing is harmless
}

TEST_F(FilesTest, PositionsBeyondFourGiB) {
  // This is 5368709127, above the 4294967296 that 32 bits can count. The shift must be done in 64
  // bits, as 5 << 30 does not fit a 32-bit int.
  constexpr int64_t Far = (int64_t{5} << 30) + 7;
  const std::string p = dir.Path("sparse.bin");
  FileHandle h = -1;
  ASSERT_EQ(CreateOrEmpty(p, h), 0);
  // Moving past the end of an empty file is allowed. The write that follows leaves a hole before
  // its byte, so the test needs little real disk space where sparse files are supported.
  ASSERT_EQ(SeekTo(h, Far), 0);
  if (WriteBytes(h, "x", 1) != 0) {
    // GTEST_SKIP returns from the test, so the handle is closed first.
    CloseFile(h);
    GTEST_SKIP() << "the file system holds no file of 5 GiB";
  }
  int64_t pos = 0, len = 0, got = 0;
  ASSERT_EQ(Tell(h, pos), 0);
  EXPECT_EQ(pos, Far + 1);
  ASSERT_EQ(FileLengthOf(h, len), 0);
  EXPECT_EQ(len, Far + 1);
  ASSERT_EQ(SeekTo(h, Far - 1), 0);
  // The buffer starts with ones so that the 0 expected in buf[0] can only come from the hole.
  // Reading 4 bytes from Far - 1 yields 2, the hole's last byte and the "x".
  char buf[4] = {1, 1, 1, 1};
  ASSERT_EQ(ReadBytes(h, buf, 4, got), 0);
  EXPECT_EQ(got, 2);
  EXPECT_EQ(buf[0], 0);
  EXPECT_EQ(buf[1], 'x');
  ASSERT_EQ(SeekTo(h, Far), 0);
  // Cutting at Far removes just the "x", so the length drops from Far + 1 to Far.
  ASSERT_EQ(CutHere(h), 0);
  ASSERT_EQ(FileLengthOf(h, len), 0);
  EXPECT_EQ(len, Far);
  ASSERT_EQ(CloseFile(h), 0);
  EXPECT_EQ(DeleteFile(p), 0);
}

TEST_F(FilesTest, AppendCreatesAndAlwaysWritesAtTheEnd) {
  const std::string p = dir.Path("log.txt");
  FileHandle h = -1;
  ASSERT_EQ(OpenAppend(p, h), 0);
  ASSERT_EQ(WriteBytes(h, "ab", 2), 0);
  ASSERT_EQ(CloseFile(h), 0);
  ASSERT_EQ(OpenAppend(p, h), 0);
  // The seek succeeds but does not decide where the next write goes. If it did, "cd" would
  // overwrite "ab" instead of giving "abcd".
  ASSERT_EQ(SeekTo(h, 0), 0);
  ASSERT_EQ(WriteBytes(h, "cd", 2), 0);
  char c;
  int64_t got = 0;
  EXPECT_EQ(ReadBytes(h, &c, 1, got), 75); // opened for writing only
  ASSERT_EQ(CloseFile(h), 0);
  EXPECT_EQ(ReadFileBytes(p), "abcd");

  ASSERT_EQ(CreateOrEmpty(p, h), 0); // emptying an existing file
  ASSERT_EQ(CloseFile(h), 0);
  EXPECT_EQ(fs::file_size(p), 0u);
}

TEST_F(FilesTest, CloseAllClosesEveryHandle) {
  const std::string a = dir.Write("a", "1"), b = dir.Write("b", "2");
  FileHandle h1 = -1, h2 = -1, h3 = -1;
  ASSERT_EQ(OpenRead(a, h1), 0);
  ASSERT_EQ(OpenReadWrite(b, h2), 0);
  ASSERT_EQ(OpenAppend(dir.Path("c"), h3), 0);
  EXPECT_EQ(OpenFileCount(), 3);
  // CloseFile resets the handle it is given, so a copy is passed and h1 keeps its old number.
  FileHandle closed = h1;
  ASSERT_EQ(CloseFile(closed), 0);
  EXPECT_EQ(OpenFileCount(), 2);
  CloseAllFiles();
  EXPECT_EQ(OpenFileCount(), 0);
  int64_t got = 0;
  char c;
  // CloseAllFiles takes no handles and cannot reset h2 and h3. Their old numbers must be refused
  // from now on.
  EXPECT_EQ(ReadBytes(h2, &c, 1, got), ErrBadFileNumber);
  EXPECT_EQ(WriteBytes(h3, "x", 1), ErrBadFileNumber);
}

TEST_F(FilesTest, ExistenceAndDeletionTakeOnlyRegularFiles) {
  const std::string file = dir.Write("file.txt", "abc");
  const std::string sub = dir.Path("sub");
  fs::create_directory(sub);
  const std::string fifo = dir.Path("fifo");
  ASSERT_EQ(RunCommand("mkfifo '" + fifo + "'"), 0);
  const std::string link = dir.Path("link");
  fs::create_symlink(file, link);
  const std::string dangling = dir.Path("dangling");
  // The target is never created, so the link exists but leads nowhere.
  fs::create_symlink(dir.Path("nowhere"), dangling);

  EXPECT_TRUE(FileExists(file));
  // FileExists judges what a link points to: a link to a regular file counts, the dangling one
  // below does not.
  EXPECT_TRUE(FileExists(link));
  EXPECT_FALSE(FileExists(sub));
  EXPECT_FALSE(FileExists(fifo));
  EXPECT_FALSE(FileExists(dangling));
  EXPECT_FALSE(FileExists(dir.Path("missing")));
  EXPECT_FALSE(FileExists(""));

  // The directory is empty, so the refusal is due to its kind and not to its contents.
  EXPECT_EQ(DeleteFile(sub), 75);
  EXPECT_EQ(DeleteFile(fifo), 75);
  EXPECT_EQ(DeleteFile(dir.Path("missing")), 53);
  EXPECT_EQ(DeleteFile(dir.Path("nodir/missing")), 76);
  EXPECT_TRUE(fs::is_directory(sub));
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_EQ(DeleteFile(link), 0); // the link goes, the file stays
  EXPECT_FALSE(fs::is_symlink(link));
  EXPECT_TRUE(FileExists(file));
  // The file goes after the link, since the link check above needs the target still in place.
  EXPECT_EQ(DeleteFile(file), 0);
  EXPECT_FALSE(fs::exists(file));
}

TEST_F(FilesTest, SameFileByDeviceAndInode) {
  const std::string file = dir.Write("file.txt", "abc");
  const std::string copy = dir.Write("copy.txt", "abc");
  const std::string hard = dir.Path("hard.txt");
  // A hard link is a second name for the same inode, so it must compare equal though the paths
  // differ.
  fs::create_hard_link(file, hard);
  const std::string soft = dir.Path("soft.txt");
  fs::create_symlink(file, soft);
  const std::string dotted = dir.Path("./file.txt");

  EXPECT_TRUE(SameFile(file, file));
  EXPECT_TRUE(SameFile(file, dotted));
  EXPECT_TRUE(SameFile(file, hard));
  EXPECT_TRUE(SameFile(soft, file));
  // Equal contents are not enough: the copy has an inode of its own.
  EXPECT_FALSE(SameFile(file, copy));
  EXPECT_FALSE(SameFile(file, dir.Path("missing")));
  // Even two identical path strings are not the same file when nothing is there, so comparing the
  // text first would be wrong.
  EXPECT_FALSE(SameFile(dir.Path("missing"), dir.Path("missing")));
}

TEST_F(FilesTest, EveryFileOperationCountsAsActivity) {
  const std::string p = dir.Write("a", "123");
  FileHandle h = -1;
  uint64_t before = ActivityCount();
  ASSERT_EQ(OpenRead(p, h), 0);
  EXPECT_GT(ActivityCount(), before);
  // The count is taken again before each step, so every operation has to raise it by itself. Only
  // growth is checked, not by how much.
  before = ActivityCount();
  int64_t got = 0;
  char buf[3];
  ASSERT_EQ(ReadBytes(h, buf, 3, got), 0);
  EXPECT_GT(ActivityCount(), before);
  before = ActivityCount();
  ASSERT_EQ(CloseFile(h), 0);
  EXPECT_GT(ActivityCount(), before);
}

} // namespace
} // namespace dv::plat
