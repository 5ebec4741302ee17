// Chunk loading: first chunks, the forward and backward moves of the window,
// vanished files, and writing quick edit's text back against a model.
#include "text/slots.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/faults.h"
#include "text/offsets.h"
#include "platform/files.h"
#include "platform/rewrite.h"
#include "support/box_watcher.h"
#include "text_support.h"

namespace dv::test {
namespace {

namespace fs = std::filesystem;

// Numbered lines of a fixed length (line end included) up to length bytes.
std::string NumberedLines(int64_t length, int lineLength = 40) {
  std::string s;
  for (int i = 0; static_cast<int64_t>(s.size()) < length; ++i) {
    std::string line = std::to_string(i) + ":";
    line.resize(static_cast<size_t>(lineLength - 1), '.');
    s += line + "\n";
  }
  s.resize(static_cast<size_t>(length));
  return s;
}

class ChunkTest : public TextTest {};

TEST_F(ChunkTest, AShortFileIsOneChunkAndNothingFollows) {
  const std::string file = NumberedLines(1234);
  Open(0, "short.txt", file);
  const FileSlot& s = g.text.slot[0];
  EXPECT_TRUE(s.AtEndOfFile);
  EXPECT_TRUE(g.text.EndSeen);
  EXPECT_EQ(s.NextReadPos, 1235);
  EXPECT_EQ(HeldText(0), file);
  const int64_t reads = g.text.ChunkReads;
  EXPECT_EQ(LoadNextChunk(g.core.ActiveFile), 0);
  EXPECT_EQ(g.text.ChunkReads, reads);
  EXPECT_EQ(HeldText(0), file);
}

TEST_F(ChunkTest, AFileOfExactlyOneChunkIsAtItsEndAtOnce) {
  Open(0, "5000.txt", NumberedLines(5000));
  EXPECT_EQ(g.text.slot[0].LastReadLength, 5000);
  EXPECT_TRUE(g.text.slot[0].AtEndOfFile);
  Open(1, "5001.txt", NumberedLines(5001));
  EXPECT_EQ(g.text.slot[1].LastReadLength, 5000);
  EXPECT_FALSE(g.text.slot[1].AtEndOfFile);
}

TEST_F(ChunkTest, ALineCutAtTheChunkBoundaryIsOneLineAfterTheMove) {
  // 4990 bytes of lines, then a 21-byte line across byte 5000.
  std::string file = NumberedLines(4989) + "\n" + "0123456789ABCDEFGHIJ\n" + NumberedLines(3000);
  Open(0, "cut.txt", file);
  const FileSlot& s = g.text.slot[0];
  EXPECT_EQ(g.text.LineTable[0][s.LastLine], "0123456789");
  const int oldLast = s.LastLine;
  const int shift = LoadNextChunk(g.core.ActiveFile);
  EXPECT_EQ(shift, oldLast - (g.screen.KeepLines + 1));
  EXPECT_EQ(g.text.LineTable[0][g.screen.KeepLines + 1], "0123456789ABCDEFGHIJ\n");
  EXPECT_TRUE(WindowMatches(0, file));
  EXPECT_TRUE(s.AtEndOfFile);
}

TEST_F(ChunkTest, BackwardFromTheEndOfA12345ByteFileShowsTheFirstTwoBlocks) {
  const std::string file = NumberedLines(12345);
  Open(0, "12345.txt", file);
  LoadNextChunk(g.core.ActiveFile);
  LoadNextChunk(g.core.ActiveFile);
  ASSERT_EQ(g.text.slot[0].NextReadPos, 12346);
  const int64_t reads = g.text.ChunkReads;
  LoadPreviousChunk(g.core.ActiveFile);
  EXPECT_EQ(g.text.ChunkReads - reads, 2) << "1 to 5000, then 5001 to 10000";
  EXPECT_EQ(g.text.slot[0].NextReadPos, 10001);
  EXPECT_LT(WindowStart(g.core.ActiveFile), 5001) << "the kept lines come from the first block";
  EXPECT_TRUE(WindowMatches(0, file));
  EXPECT_TRUE(g.text.ChunkBuffer.empty());
}

TEST_F(ChunkTest, RegionsWithoutLineEndsAreSteppedOver) {
  // Lines in the first block, 25000 bytes without line ends, lines again.
  const std::string file = NumberedLines(5000) + std::string(25000, 'x') + NumberedLines(10000);
  Open(0, "gap.txt", file);
  g.text.slot[0].NextReadPos = 35001;
  const int64_t reads = g.text.ChunkReads;
  LoadPreviousChunk(g.core.ActiveFile);
  // Back 20001, 15001, 10001, 5001 (no line end), then from 1, then forward to 30001.
  EXPECT_EQ(g.text.ChunkReads - reads, 4 + 1 + 5);
  EXPECT_EQ(g.text.slot[0].NextReadPos, 30001);
  EXPECT_TRUE(WindowMatches(0, file));
}

TEST_F(ChunkTest, TheLookBackIsBoundedInAFileWithoutLineEnds) {
  const std::string file(1'000'000, '\0');
  Open(0, "zeros.bin", file);
  g.text.slot[0].NextReadPos = 900'001;
  const int64_t reads = g.text.ChunkReads;
  LoadPreviousChunk(g.core.ActiveFile);
  // 20 blocks back without a line end (885001 down to 790001), then forward
  // again up to the block the window ended in.
  EXPECT_EQ(g.text.ChunkReads - reads, 2 * LookBackBlocks);
  EXPECT_EQ(g.text.slot[0].NextReadPos, 895'001);
  EXPECT_TRUE(WindowMatches(0, file));
}

TEST_F(ChunkTest, EscStopsTheForwardPartOfABackwardMove) {
  const std::string file(1'000'000, 'z');
  Open(0, "long.bin", file);
  g.text.slot[0].NextReadPos = 900'001;
  con.Key(key::Esc);
  LoadPreviousChunk(g.core.ActiveFile);
  EXPECT_EQ(g.core.KeyCode, key::Esc);
  // The look-back ended with the block at 790001; one forward load came before Esc.
  EXPECT_EQ(g.text.slot[0].NextReadPos, 800'001);
  EXPECT_LT(g.text.slot[0].NextReadPos, 895'001);
  EXPECT_TRUE(WindowMatches(0, file));
  EXPECT_TRUE(g.text.ChunkBuffer.empty());
}

TEST_F(ChunkTest, AFileDeletedAfterOpeningIsDroppedAtTheNextRead) {
  const std::string path = Open(0, "gone.txt", NumberedLines(12000));
  std::filesystem::remove(path);
  con.Key(key::Enter);
  LoadNextChunk(g.core.ActiveFile);
  const FileSlot& s = g.text.slot[0];
  EXPECT_TRUE(s.FileName.empty());
  EXPECT_TRUE(g.error.ErrorFlag);
  EXPECT_EQ(s.LastLine, 0);
  EXPECT_TRUE(g.text.LineTable[0][0].empty());
  EXPECT_EQ(con.Text(2, 1, 79), std::string(79, ' '));
  EXPECT_EQ(g.core.ActiveFile, 0);
}

TEST_F(ChunkTest, AFailedBackwardReadLeavesTheWindowAsItWas) {
  const std::string file = NumberedLines(30000);
  const std::string path = Open(0, "locked.txt", file);
  LoadNextChunk(g.core.ActiveFile);
  LoadNextChunk(g.core.ActiveFile);
  const std::string held = HeldText(0);
  const int64_t next = g.text.slot[0].NextReadPos;
  std::filesystem::permissions(path, std::filesystem::perms::none);
  if (ReadFileBytes(path) == file) GTEST_SKIP() << "running with rights that ignore permissions";
  con.Key(key::Esc);
  LoadPreviousChunk(g.core.ActiveFile);
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  EXPECT_EQ(g.core.KeyCode, key::Esc);
  EXPECT_EQ(g.text.slot[0].NextReadPos, next);
  EXPECT_EQ(HeldText(0), held);
  EXPECT_FALSE(g.text.slot[0].FileName.empty());
}

// A read that fails while the window is rebuilt somewhere else (a far
// target ahead or behind, the cursor's own place) leaves a window whose
// bytes are the file's, however far the move had gone.
TEST_F(ChunkTest, AFailedReadOfARebuildLeavesAWindowOfTheFile) {
  const std::string file = NumberedLines(200000);
  struct Move {
    const char* what;
    std::function<void()> run;
  };
  const std::vector<Move> moves = {
      {"far ahead", [] { GoToOffset(0, 150000); }},
      {"far behind", [] { GoToOffset(0, 1000); }},
      {"at the cursor", [] { RebuildAtCursor(0); }},
  };
  for (const Move& m : moves) {
    for (int nth = 1; nth <= 3; ++nth) {
      SCOPED_TRACE(std::string(m.what) + ", read " + std::to_string(nth));
      Open(0, "file.txt", file);
      GoToOffset(0, 90000);
      ASSERT_TRUE(WindowMatches(0, file));
      con.Key(key::Esc); // the error box's answer
      plat::PlanFault({.op = plat::FileOp::Read, .file = "file.txt", .nth = nth, .times = 1, .err = EIO});
      m.run();
      plat::ClearFaults();
      EXPECT_TRUE(WindowMatches(0, file));
    }
  }
}

// /proc/version is a regular file whose size reads 0 though it holds text:
// it is loaded as far as it goes.
TEST_F(ChunkTest, AFileWhoseSizeReadsZeroIsLoadedToItsEnd) {
  std::string text;
  if (std::FILE* f = std::fopen("/proc/version", "rb")) {
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
    std::fclose(f);
  }
  if (text.empty() || fs::file_size("/proc/version") != 0) GTEST_SKIP() << "no /proc/version";
  OpenInSlot(0, "/proc/version", 0);
  EXPECT_EQ(g.text.slot[0].FileLength, static_cast<int64_t>(text.size()));
  EXPECT_EQ(HeldText(0), text);
}

TEST_F(ChunkTest, AnEmptySlotLoadsNothing) {
  g.core.ActiveFile = 1;
  EXPECT_EQ(LoadNextChunk(g.core.ActiveFile), 0);
  EXPECT_EQ(g.core.KeyCode, key::Esc);
  std::string text = "kept";
  EXPECT_FALSE(ReadChunk(g.core.ActiveFile, text));
  EXPECT_EQ(text, "kept");
}

// Quick edit's write-back: random edits to the held lines, checked against
// a model of what the file must hold afterwards.
class WriteBackTest : public TextTest {
 protected:
  // Quick edit's record as the edit of path in slot s starts it.
  void EditOf(int s, const std::string& path) {
    g.edit.Slot = s;
    g.edit.FileName = path;
    g.edit.Dirty = true;
    ASSERT_EQ(plat::IdentifyFile(path, g.edit.Loaded), plat::ErrNone);
  }
};

TEST_F(WriteBackTest, TheFileEqualsTheModelAfterEveryWriteBack) {
  std::mt19937 rng(4242);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (int round = 0; round < 60; ++round) {
    const int64_t length = pick(1, 6) * 5000 + pick(-300, 300);
    std::string model;
    for (int64_t i = 0; i < length; ++i) model += static_cast<char>(pick(0, 9) == 0 ? '\n' : 'a' + pick(0, 25));
    const std::string path = Open(0, "edit.txt", model);
    // Where the window stands: at the start, in the middle or at the end.
    const int moves = round % 3 == 0 ? 0 : (round % 3 == 1 ? pick(0, 3) : 10);
    for (int m = 0; m < moves && !g.text.slot[0].AtEndOfFile; ++m) LoadNextChunk(g.core.ActiveFile);
    FileSlot& s = g.text.slot[0];
    LineRow& lines = g.text.LineTable[0];
    const int64_t start = WindowStart(g.core.ActiveFile);
    const int64_t heldLength = s.NextReadPos - start;

    // Edits: inserts and deletes inside random lines, one line never emptied.
    int64_t adjust = 0;
    const int edits = pick(1, 8);
    const bool grow = round % 2 == 0;
    for (int e = 0; e < edits; ++e) {
      std::string& line = lines[pick(0, s.LastLine)];
      if (grow || line.size() < 2) {
        const int n = pick(1, round % 5 == 0 ? 700 : 30);
        line.insert(static_cast<size_t>(pick(0, static_cast<int>(line.size()))), std::string(n, '#'));
        adjust += n;
      } else {
        const int n = pick(1, static_cast<int>(line.size()) - 1);
        line.erase(0, static_cast<size_t>(n));
        adjust -= n;
      }
    }
    s.ReadAdjust = adjust;
    EditOf(0, path);
    const std::string expected = model.substr(0, static_cast<size_t>(start - 1)) + HeldText(0) +
                                 model.substr(static_cast<size_t>(start - 1 + heldLength));
    WriteBackEdits(g.core.ActiveFile, s.NextReadPos);
    EXPECT_FALSE(g.edit.Dirty);
    ASSERT_EQ(ReadFileBytes(path), expected) << "round " << round << ", adjust " << adjust;
    // The next chunk read starts after the moved tail.
    if (!s.AtEndOfFile) {
      LoadNextChunk(g.core.ActiveFile);
      EXPECT_EQ(s.ReadAdjust, 0);
      ASSERT_TRUE(WindowMatches(0, expected)) << "round " << round;
    }
  }
}

// A write-back that fails at any point leaves the file with its old content
// and no new file beside it; Enter in the error box tries again.
TEST_F(WriteBackTest, AFailedWriteBackLeavesTheOldFile) {
  struct Case {
    const char* what;
    int64_t afterBytes;
    int err;
    int answer; // the error box's answer
    bool written;
  } cases[] = {
      {"disk full at once", 0, ENOSPC, key::Esc, false},
      {"I/O error in the held text", 2000, EIO, key::Esc, false},
      {"disk full in the tail", 20000, ENOSPC, key::Esc, false},
      {"a retry after the disk was freed", 20000, ENOSPC, key::Enter, true},
  };
  for (const Case& c : cases) {
    const std::string file = NumberedLines(30000);
    const std::string path = Open(0, "faulty.txt", file);
    const size_t secondLine = file.find('\n') + 1;
    g.text.LineTable[0][1].insert(0, "++");
    g.text.slot[0].ReadAdjust = 2;
    EditOf(0, path);
    const std::string edited = file.substr(0, secondLine) + "++" + file.substr(secondLine);
    plat::InjectRewriteFault(c.afterBytes, c.err);
    con.Key(c.answer);
    EXPECT_EQ(WriteBackEdits(g.core.ActiveFile, g.text.slot[0].NextReadPos), c.written) << c.what;
    EXPECT_EQ(g.edit.Dirty, !c.written) << c.what << ": edits given up stay to be written";
    EXPECT_EQ(ReadFileBytes(path), c.written ? edited : file) << c.what;
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator{}), 1) << c.what;
  }
}

// Planned faults at each step of a write-back: the error box names the
// cause and the file keeps its old bytes (short writes are written on); a
// file another program replaced or cut before the copy is not written.
TEST_F(WriteBackTest, EachFaultIsNamedAndTheFileKeptWhole) {
  using plat::FileOp;
  struct Case {
    const char* what;
    plat::PlannedFault fault;
    const char* box; // "" none
    bool written;
    const char* other = nullptr; // what another program puts in the file's place first
  } const cases[] = {
      {"the rename fails", {FileOp::Rename, "faulty.txt", 1, 1, EACCES}, "Access denied, Error number: 75", false},
      {"the flush fails", {FileOp::Sync, "faulty.txt", 1, 1, EIO}, "Disk not ready, Error number: 71", false},
      {"too large in the tail", {FileOp::Write, "faulty.txt", 2, 1, EFBIG}, "File is too large, Error number: 83", false},
      {"disk full after a short write", {FileOp::Write, "faulty.txt", 1, 1, ENOSPC, 100}, "Disk is full, Error number: 61", false},
      {"the old bytes cannot be read", {FileOp::Read, "faulty.txt", 2, 1, EIO}, "Disk not ready, Error number: 71", false},
      {"short writes", {FileOp::Write, "faulty.txt", 1, 0, 0, 3000}, "", true},
      {"replaced before the copy", {FileOp::Open, "faulty.txt", 1, 1}, "", false, "another file\n"},
  };
  BoxWatcher watcher(con);
  plat::SetConsole(&watcher);
  for (const Case& c : cases) {
    const std::string file = NumberedLines(30000);
    const std::string path = Open(0, "faulty.txt", file);
    const size_t secondLine = file.find('\n') + 1;
    g.text.LineTable[0][1].insert(0, "++");
    g.text.slot[0].ReadAdjust = 2;
    EditOf(0, path);
    const std::string edited = file.substr(0, secondLine) + "++" + file.substr(secondLine);
    watcher.boxes.clear();
    plat::PlannedFault fault = c.fault;
    if (c.other != nullptr) {
      fault.before = [&] {
        const std::string fresh = dir.Write("fresh.txt", c.other);
        fs::rename(fresh, path);
      };
    }
    plat::PlanFault(fault);
    if (!c.written) con.Key(key::Esc); // the box's answer
    EXPECT_EQ(WriteBackEdits(g.core.ActiveFile, g.text.slot[0].NextReadPos), c.written) << c.what;
    plat::ClearFaults();
    EXPECT_EQ(watcher.boxes, std::vector<std::string>(*c.box ? 1 : 0, c.box)) << c.what;
    EXPECT_EQ(g.edit.Dirty, !c.written) << c.what;
    EXPECT_EQ(ReadFileBytes(path), c.written ? edited : c.other != nullptr ? c.other : file) << c.what;
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator{}), 1) << c.what;
    EXPECT_TRUE(con.ScriptDone()) << c.what << ": a box took its answer";
    con.ResumeDrawing();
  }
  plat::SetConsole(&con);
}

// The rewritten file keeps its mode and is reached through its link; a file
// with a second name is not rewritten, since the other name would keep the
// old content.
TEST_F(WriteBackTest, ModeLinksAndSecondNames) {
  const std::string file = NumberedLines(100);
  const std::string path = dir.Write("moded.txt", file);
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  const std::string link = dir.Path("link.txt");
  fs::create_symlink(path, link);
  plat::FileIdentity id;
  ASSERT_EQ(plat::IdentifyFile(link, id), plat::ErrNone);
  EXPECT_EQ(plat::ReplaceRange(link, 0, 1, "XY", id), plat::ErrNone);
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ReadFileBytes(path), "XY" + file.substr(1));
  EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

  const std::string second = dir.Path("second.txt");
  fs::create_hard_link(path, second);
  ASSERT_EQ(plat::IdentifyFile(path, id), plat::ErrNone);
  EXPECT_EQ(plat::ReplaceRange(path, 0, 2, "", id), plat::ErrHasOtherNames);
  EXPECT_EQ(ReadFileBytes(second), "XY" + file.substr(1));
}

// A file another program cut shorter than the text in hand, and a directory
// where no new file can be made, are each refused with their own cause.
TEST_F(WriteBackTest, RefusalsNameTheirCause) {
  const std::string path = dir.Write("cut.txt", "0123456789");
  plat::FileIdentity id;
  ASSERT_EQ(plat::IdentifyFile(path, id), plat::ErrNone);
  EXPECT_EQ(plat::ReplaceRange(path, 2, 20, "x", id), plat::ErrChangedElsewhere);
  EXPECT_EQ(ReadFileBytes(path), "0123456789");
  const std::string dirPath = dir.Path("ro");
  fs::create_directory(dirPath);
  const std::string inside = dir.Write("ro/f.txt", "abc");
  fs::permissions(dirPath, fs::perms::owner_read | fs::perms::owner_exec);
  if (::access(dirPath.c_str(), W_OK) == 0) {
    fs::permissions(dirPath, fs::perms::owner_all);
    GTEST_SKIP() << "permission bits do not apply to this user";
  }
  ASSERT_EQ(plat::IdentifyFile(inside, id), plat::ErrNone);
  const int err = plat::ReplaceRange(inside, 0, 1, "x", id);
  fs::permissions(dirPath, fs::perms::owner_all);
  EXPECT_EQ(err, plat::ErrReadOnlyDirectory);
  EXPECT_EQ(ReadFileBytes(inside), "abc");
}

// The holes of a sparse file stay holes: a 256 MiB file with data at its
// start, middle and end is rewritten without its holes being filled in.
TEST_F(WriteBackTest, HolesStayHoles) {
  const std::string path = dir.Path("sparse.bin");
  constexpr int64_t Size = 256 << 20;
  {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    for (const int64_t at : {int64_t{0}, Size / 2, Size - 4}) {
      std::fseek(f, static_cast<long>(at), SEEK_SET);
      std::fputs("DATA", f);
    }
    std::fclose(f);
  }
  struct stat before {};
  ASSERT_EQ(::stat(path.c_str(), &before), 0);
  if (before.st_blocks * 512 > (1 << 20)) GTEST_SKIP() << "this file system keeps no holes";
  plat::FileIdentity id;
  ASSERT_EQ(plat::IdentifyFile(path, id), plat::ErrNone);
  EXPECT_EQ(plat::ReplaceRange(path, 1, 2, "xyz", id), plat::ErrNone);
  struct stat after {};
  ASSERT_EQ(::stat(path.c_str(), &after), 0);
  EXPECT_EQ(after.st_size, Size + 2);
  EXPECT_LT(after.st_blocks * 512, 4 << 20) << "the holes were filled in";
  std::FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  char head[8] = {}, middle[4] = {}, tail[4] = {};
  std::fread(head, 1, 6, f);
  std::fseek(f, static_cast<long>(Size / 2 + 2), SEEK_SET);
  std::fread(middle, 1, 4, f);
  std::fseek(f, static_cast<long>(Size - 2), SEEK_SET);
  std::fread(tail, 1, 4, f);
  std::fclose(f);
  EXPECT_EQ(std::string(head, 6), "DxyzTA");
  EXPECT_EQ(std::string(middle, 4), "DATA");
  EXPECT_EQ(std::string(tail, 4), "DATA");
}

TEST_F(WriteBackTest, NothingIsWrittenForAnotherSlotOrWithoutChanges) {
  const std::string file = NumberedLines(7000);
  const std::string path = Open(0, "same.txt", file);
  g.text.LineTable[0][0] = "changed\n";
  EditOf(1, path);
  WriteBackEdits(g.core.ActiveFile, g.text.slot[0].NextReadPos);
  g.edit.Slot = 0;
  g.edit.Dirty = false;
  WriteBackEdits(g.core.ActiveFile, g.text.slot[0].NextReadPos);
  EXPECT_EQ(ReadFileBytes(path), file);
}

} // namespace
} // namespace dv::test
