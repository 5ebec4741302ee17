// Planned faults of the file services: each fails, shortens or changes the
// call it names and no other, and a rewrite that meets one leaves the file
// with its old bytes or its new ones and nothing beside it.
#include "platform/faults.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "platform/files.h"
#include "platform/rewrite.h"
#include "support/fixture.h"

namespace dv::test {
namespace {

namespace fs = std::filesystem;

class FaultsTest : public ::testing::Test {
 protected:
  void TearDown() override { plat::ClearFaults(); }
  TempDir dir;
};

// Reads and writes through the services: the planned call alone fails with
// the program's number for its errno, after the bytes it may move.
TEST_F(FaultsTest, TheNthCallFailsOrComesBackShort) {
  struct Case {
    const char* what;
    plat::PlannedFault fault;
    int result;  // of the read or write that meets it
    int64_t got; // bytes read then (reads)
  } const cases[] = {
      {"the second read fails", {plat::FileOp::Read, "data", 2, 1, EIO}, plat::ErrDiskNotReady, 0},
      {"a short read goes on", {plat::FileOp::Read, "data", 2, 1, 0, 3}, plat::ErrNone, 10},
      {"a read fails after 4 bytes", {plat::FileOp::Read, "data", 2, 1, EIO, 4}, plat::ErrDiskNotReady, 4},
      {"another file's read", {plat::FileOp::Read, "other", 1, 0, EIO}, plat::ErrNone, 10},
      {"the second write is disk full", {plat::FileOp::Write, "data", 2, 1, ENOSPC}, plat::ErrDiskFull, 0},
      {"a file too large", {plat::FileOp::Write, "data", 2, 1, EFBIG}, plat::ErrFileTooLarge, 0},
      {"a short write goes on", {plat::FileOp::Write, "data", 2, 1, 0, 2}, plat::ErrNone, 0},
  };
  for (const Case& c : cases) {
    const std::string path = dir.Write("data", std::string(30, 'x'));
    plat::PlanFault(c.fault);
    plat::FileHandle h = -1;
    ASSERT_EQ(plat::OpenReadWrite(path, h), plat::ErrNone) << c.what;
    char buffer[10];
    int64_t got = 0;
    if (c.fault.op == plat::FileOp::Read) {
      EXPECT_EQ(plat::ReadBytes(h, buffer, 10, got), plat::ErrNone) << c.what << ": the first read";
      EXPECT_EQ(plat::ReadBytes(h, buffer, 10, got), c.result) << c.what;
      EXPECT_EQ(got, c.got) << c.what;
      EXPECT_EQ(plat::ReadAt(h, buffer, 10, 0, got), plat::ErrNone) << c.what << ": the third read";
    } else {
      EXPECT_EQ(plat::WriteBytes(h, "abcde", 5), plat::ErrNone) << c.what << ": the first write";
      EXPECT_EQ(plat::WriteBytes(h, "fghij", 5), c.result) << c.what;
      plat::CloseFile(h);
      EXPECT_EQ(ReadFileBytes(path).substr(0, 10), c.result == plat::ErrNone ? "abcdefghij" : "abcdexxxxx") << c.what;
    }
    plat::CloseFile(h);
    plat::ClearFaults();
  }
}

// A file changed just before a read: the read sees the file as it is then.
TEST_F(FaultsTest, AnotherProgramActsJustBeforeTheCall) {
  const std::string path = dir.Write("data", "0123456789");
  plat::PlannedFault cut{plat::FileOp::Read, "data", 2};
  cut.before = [&path] { fs::resize_file(path, 4); };
  plat::PlanFault(cut);
  plat::FileHandle h = -1;
  ASSERT_EQ(plat::OpenRead(path, h), plat::ErrNone);
  char buffer[8];
  int64_t got = 0;
  EXPECT_EQ(plat::ReadAt(h, buffer, 8, 0, got), plat::ErrNone);
  EXPECT_EQ(got, 8);
  EXPECT_EQ(plat::ReadAt(h, buffer, 8, 0, got), plat::ErrNone);
  EXPECT_EQ(got, 4);
  EXPECT_EQ(plat::FaultCalls(plat::FileOp::Read, "data"), 3); // the end is found by one more read
  plat::CloseFile(h);
}

// Every step of a rewrite failing: the file keeps its old bytes and no new
// file stays beside it; a short write is written on and gives the new bytes.
TEST_F(FaultsTest, ARewriteKeepsTheOldBytesOrTheNew) {
  const std::string old(70000, 'o');
  struct Case {
    const char* what;
    plat::PlannedFault fault;
    int result;
  } const cases[] = {
      {"disk full at once", {plat::FileOp::Write, "file", 1, 1, ENOSPC}, plat::ErrDiskFull},
      {"disk full after 100 bytes", {plat::FileOp::Write, "file", 1, 1, ENOSPC, 100}, plat::ErrDiskFull},
      {"too large in the tail", {plat::FileOp::Write, "file", 2, 0, EFBIG}, plat::ErrFileTooLarge},
      {"short writes", {plat::FileOp::Write, "file", 1, 0, 0, 7}, plat::ErrNone},
      {"the old bytes cannot be read", {plat::FileOp::Read, "file", 1, 1, EIO}, plat::ErrDiskNotReady},
      {"the flush fails", {plat::FileOp::Sync, "file", 1, 1, EIO}, plat::ErrDiskNotReady},
      {"the rename fails", {plat::FileOp::Rename, "file", 1, 1, EACCES}, plat::ErrAccessDenied},
      {"the old file cannot be opened", {plat::FileOp::Open, "file", 1, 1, EACCES}, plat::ErrAccessDenied},
  };
  for (const Case& c : cases) {
    for (const bool whole : {false, true}) {
      const std::string path = dir.Write("file", old);
      plat::FileIdentity loaded;
      ASSERT_EQ(plat::IdentifyFile(path, loaded), plat::ErrNone);
      plat::PlanFault(c.fault);
      const int result = whole ? plat::ReplaceFile(path, "new") : plat::ReplaceRange(path, 10, 20, "new", loaded);
      plat::ClearFaults();
      const std::string now = ReadFileBytes(path);
      const std::string written = whole ? "new" : old.substr(0, 10) + "new" + old.substr(20);
      // ReplaceFile reads no old bytes and writes its three in one call.
      const int want = whole && (c.fault.op == plat::FileOp::Read || c.fault.nth > 1) ? plat::ErrNone : c.result;
      EXPECT_EQ(result, want) << c.what << (whole ? ", whole file" : "");
      EXPECT_EQ(now == written, want == plat::ErrNone) << c.what << (whole ? ", whole file" : "");
      EXPECT_TRUE(now == written || now == old) << c.what << (whole ? ", whole file" : "") << ": mixed bytes";
      EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator{}), 1) << c.what;
    }
  }
}

} // namespace
} // namespace dv::test
