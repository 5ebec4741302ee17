// Print: the printer's text of a piece, the pieces a block is read in, the
// print window's answers and refusals, and the copies to the printer command
// and to files.
#include "print/print.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/faults.h"
#include "platform/keycodes.h"
#include "support/box_watcher.h"
#include "text/text_support.h"

namespace dv::test {
namespace {

namespace fs = std::filesystem;

// Drives PrintBlock and the print commands through a scripted console and compares what arrives on
// disk byte for byte. A test loads files into slots, sets the block marks, queues the keys or
// clicks that will answer the print window, and then starts the print, which reads them while it
// runs. Printer output is caught by a shell command that PrinterCommand puts in the environment
// for its own lifetime. Where a box or window itself is under test, the script runs dry on purpose
// and the resulting exception leaves the screen as it stood, ready to be read.
class PrinterCommand {
 public:
  explicit PrinterCommand(const std::string& command) { setenv("DUOVIEW_PRINTER", command.c_str(), 1); }
  // The variable is removed, not set back to an earlier value, so the lifetimes of two such
  // objects must not overlap.
  ~PrinterCommand() { unsetenv("DUOVIEW_PRINTER"); }
  // A copy would remove the variable in its destructor while the first object still counts on it.
  PrinterCommand(const PrinterCommand&) = delete;
  PrinterCommand& operator=(const PrinterCommand&) = delete;
};

// Appending char by char keeps the zero byte, at which a C string would end. The result also holds
// CR, LF and the other control codes.
std::string AllByteValues() {
  std::string s;
  for (int i = 0; i < 256; ++i) s += static_cast<char>(i);
  return s;
}

TEST(PrinterText, LinesLoseControlBytesAndEndInCrLf) {
  // Twenty times five characters make 100, with blanks at offsets 4, 9 and so on to 74 and 79. The
  // last blank within the first 79 characters is at 74, so 75 characters go on the first line and
  // 25 on the second.
  const std::string words = [] {
    std::string w;
    for (int i = 0; i < 20; ++i) w += "word ";
    return w;
  }();
  // A last line without a line end is given one, a line that already has its own gets no second,
  // and an empty piece prints nothing at all.
  struct Case {
    std::string piece;
    bool stripHigh;
    std::string printed;
  } cases[] = {
      {"a\tb\r\n", false, "ab\r\n"},
      {"a\r\nb", false, "a\r\nb\r\n"},
      {"page\f\x01one\n\n", false, "pageone\r\n\r\n"},
      {words, false, words.substr(0, 75) + "\r\n" + words.substr(75) + "\r\n"}, // broken at the last blank before 79
      {std::string(100, 'x'), false, std::string(79, 'x') + "\r\n" + std::string(21, 'x') + "\r\n"},
      {"\xC1\xE2\x8A", true, "Ab\r\n"},  // bit 7 cleared: 0x8A becomes a line feed and is dropped
      {"\xC1\xE2\x8A", false, "\xC1\xE2\x8A\r\n"},
      {"", false, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(PrinterText(c.piece, c.stripHigh), c.printed) << c.piece;
}

TEST(PrintPieces, BlocksAreReadInWholePiecesAndARest) {
  // Positions count from 1 and the end is included, so 2001 to 2500 leaves 500 bytes. An end
  // before the position gives 0, not a negative length, and the last case has an end beyond 32
  // bits.
  struct Case {
    int64_t position, end, piece, length;
  } cases[] = {
      {1, 2500, 1000, 1000}, {1001, 2500, 1000, 1000}, {2001, 2500, 1000, 500},
      {1, 1001, 1000, 1000}, {1001, 1001, 1000, 1},    {7, 7, 1000, 1},
      {5, 4, 1000, 0},       {1, int64_t{3} << 31, FilePiece, FilePiece},
  };
  for (const Case& c : cases) EXPECT_EQ(PieceLength(c.position, c.end, c.piece), c.length) << c.position;
}

TEST(PrintProgress, DotsGrowToAFullRowAlsoForOneByte) {
  // A full row is 26 dots and fractions are dropped: 1000 of 2500 bytes is 10.4 dots and shows 10.
  // One byte goes straight from 0 to 26.
  struct Case {
    int64_t done, total;
    int dots;
  } cases[] = {{0, 2500, 0}, {1000, 2500, 10}, {2500, 2500, 26}, {1, 1, 26}, {0, 1, 0}, {1, 2, 13}};
  for (const Case& c : cases) EXPECT_EQ(ProgressDots(c.done, c.total), c.dots) << c.done << "/" << c.total;
}

class PrintTest : public TextTest {
 protected:
  // Prints file 0 with the keys already queued; the marks come back.
  void Print(const std::string& destination, PrintTarget target) {
    // The marks are handed over as the globals themselves. Printing everything with A leaves them
    // at 1 and the file length, and a later B then takes that range.
    PrintBlock(0, g.loop.BlockBegin[0], g.loop.BlockEnd[0], g.text.slot[0].FileLength, g.screen.FrameAttr,
               destination, target);
  }
  // Both marks are positions counted from 1 and both bytes belong to the block: 10 to 300 is 291
  // bytes.
  void Mark(int64_t begin, int64_t end) {
    g.loop.BlockBegin[0] = begin;
    g.loop.BlockEnd[0] = end;
  }
  // Runs the print until it waits with nothing left to read.
  void PrintAndStop(const std::string& destination, PrintTarget target) {
    // With no key left the window would wait on; the low limit turns that wait into
    // ScriptExhausted. The limit stays set for the rest of the test, and a test that prints again
    // calls ResumeDrawing first.
    con.idleLimit = 50;
    EXPECT_THROW(Print(destination, target), plat::ScriptExhausted);
  }
};

// The printed lines show where each piece ended: 1000 bytes without a line
// end are 12 lines of 79 and one of 52.
TEST_F(PrintTest, ThePrinterGetsEachPieceCutOnItsOwn) {
  const std::string out = dir.Path("printer.out");
  // The shell's > empties the file each time the command starts, so the second case does not see
  // the first one's output. The quotes keep a path with blanks in one word.
  PrinterCommand printer("cat > '" + out + "'");
  const std::string piece1000 = [] {
    std::string p;
    for (int i = 0; i < 12; ++i) p += std::string(79, 'x') + "\r\n";
    return p + std::string(52, 'x') + "\r\n";
  }();
  // After the line end of the last piece the print sends one more, so each expected text closes
  // with two.
  struct Case {
    int64_t length;
    std::string printed;
  } cases[] = {
      {2500, piece1000 + piece1000 + [] {
         // The third piece holds the remaining 500 bytes: six lines of 79 make 474, and 26 are
         // left.
         std::string p;
         for (int i = 0; i < 6; ++i) p += std::string(79, 'x') + "\r\n";
         return p + std::string(26, 'x') + "\r\n";
       }() + "\r\n"},
      {1001, piece1000 + "x\r\n\r\n"},
  };
  for (const Case& c : cases) {
    // The block lies between "ab" and "cd", so a range that is off by one at either end would
    // print a letter other than x.
    Open(0, "block.txt", "ab" + std::string(static_cast<size_t>(c.length), 'x') + "cd");
    Mark(3, 2 + c.length);
    con.Key('b');
    Print("", PrintTarget::Printer);
    EXPECT_EQ(ReadFileBytes(out), c.printed) << c.length;
    // A key still queued here would mean that the print ended without asking for it.
    EXPECT_TRUE(con.ScriptDone());
  }
}

TEST_F(PrintTest, StripHighReachesThePrinterButNeverAFile) {
  const std::string bytes = "caf\xE9 \x09tab\r\n";
  const std::string out = dir.Path("printer.out"), file = dir.Path("copy.bin");
  PrinterCommand printer("cat > '" + out + "'");
  Open(0, "high.txt", bytes);
  g.opt.StripHigh = true;
  // WhenIdle holds the second A back until the program waits for input, so it answers the second
  // window and does not arrive during the first print.
  con.Key('A').WhenIdle().Key('A');
  Print("", PrintTarget::Printer);
  Print(file, PrintTarget::NewFile);
  // 0xE9 without bit 7 is 0x69, the letter i. The tab is dropped as a control byte, so only the
  // blank before it separates the words.
  EXPECT_EQ(ReadFileBytes(out), "cafi tab\r\n\r\n");
  EXPECT_EQ(ReadFileBytes(file), bytes);
}

TEST_F(PrintTest, ToDiskReplacesAndAppendAddsTheBytesUnchanged) {
  const std::string bytes = AllByteValues() + AllByteValues();
  Open(0, "all.bin", bytes);
  // The old file is longer than the 291 bytes that replace it; writing over it without cutting it
  // off would leave a tail of o's.
  const std::string target = dir.Write("target.bin", std::string(5000, 'o'));
  Mark(10, 300);
  con.Key('B');
  Print(target, PrintTarget::NewFile);
  EXPECT_EQ(ReadFileBytes(target), bytes.substr(9, 291));
  con.Key('A');
  Print(target, PrintTarget::Append);
  EXPECT_EQ(ReadFileBytes(target), bytes.substr(9, 291) + bytes);
  // A has moved the marks from 10 and 300 to the whole file, which is why the B below copies all
  // 512 bytes.
  EXPECT_EQ(g.loop.BlockBegin[0], 1);
  EXPECT_EQ(g.loop.BlockEnd[0], 512);
  // Appending to a name that does not exist yet creates the file.
  const std::string missing = dir.Path("new.bin");
  con.Key('B');
  Print(missing, PrintTarget::Append);
  EXPECT_EQ(ReadFileBytes(missing), bytes);
  EXPECT_TRUE(con.ScriptDone());
}

TEST_F(PrintTest, OneByteAndALargeFileCopyWhole) {
  const std::string large = [] {
    std::string s;
    // Letters repeat every 26 and line ends every 97, so the pattern as a whole repeats only after
    // 2522 letters and a shifted or doubled stretch would show. The text comes to 303093 bytes.
    for (int i = 0; i < 300000; ++i) s += static_cast<char>('a' + i % 26) + std::string(i % 97 == 0 ? "\n" : "");
    return s;
  }();
  // The second round finds the one-byte copy of the first at the same path and has to replace it.
  for (const std::string& bytes : {std::string("Z"), large}) {
    Open(0, "src.txt", bytes);
    const std::string target = dir.Path("copy.txt");
    con.Key('a');
    Print(target, PrintTarget::NewFile);
    EXPECT_EQ(ReadFileBytes(target), bytes);
  }
}

TEST_F(PrintTest, EscStopsTheCopyAfterThePieceInHand) {
  const std::string out = dir.Path("printer.out");
  PrinterCommand printer("cat > '" + out + "'");
  std::string bytes;
  for (int i = 0; i < 200000; ++i) bytes += "line " + std::to_string(i) + "\n";
  // Without a second piece the Esc would have nothing left to stop and the test would prove
  // nothing.
  ASSERT_GT(bytes.size(), static_cast<size_t>(FilePiece));
  Open(0, "long.txt", bytes);
  const std::string target = dir.Path("part.txt");
  // Esc is queued without WhenIdle, so it is already waiting while the first piece is copied.
  con.Key('A').Key(key::Esc);
  Print(target, PrintTarget::NewFile);
  // A copy stopped by Esc keeps what it has written, whereas one that fails leaves the old file in
  // place.
  EXPECT_EQ(ReadFileBytes(target), bytes.substr(0, static_cast<size_t>(FilePiece)));
  con.Key('A').Key(key::Esc);
  Print("", PrintTarget::Printer);
  EXPECT_EQ(ReadFileBytes(out), PrinterText(bytes.substr(0, 1000), false) + "\r\n"); // the last line end still comes
}

TEST_F(PrintTest, TheWindowNamesTheFileAndTheMarks) {
  const std::string path = Open(0, "window.txt", "some text\n");
  Mark(2, 7);
  PrintAndStop("", PrintTarget::Printer);
  EXPECT_EQ(con.Text(6, 37, 7), " PRINT ");
  // "Print: " takes 7 cells and the path at most 55, which gives the limit of 62; a longer path is
  // cut at its end.
  EXPECT_EQ(con.Text(7, 19, 7 + static_cast<int>(std::min<size_t>(path.size(), 55))),
            ("Print: " + path).substr(0, 62));
  EXPECT_EQ(con.Text(8, 19, 32), "Block Marked - From: 2  To: 7   ");
  EXPECT_EQ(con.Text(9, 19, 44), "Make sure printer is on and ready then press");
  EXPECT_EQ(con.Text(10, 19, 43), "<B-print block>  <A-print all>  <ESC-abort>");
  EXPECT_EQ(con.AttrAt(10, 20), g.screen.HintAttr); // the B
}

TEST_F(PrintTest, UnusableMarksAreExplainedAndNothingIsPrinted) {
  Open(0, "text.txt", "0123456789");
  const std::string target = dir.Write("target.txt", "keep");
  // For a text of 10 bytes: no marks at all, an end before the begin, an end past the last byte,
  // and a begin below position 1.
  struct Case {
    int64_t begin, end;
  } cases[] = {{0, 0}, {5, 4}, {3, 11}, {0, 5}};
  for (const Case& c : cases) {
    Mark(c.begin, c.end);
    con.ResumeDrawing();
    // B is accepted and only then are the marks checked. The explanation waits for a key that
    // never comes, so it is still on the screen afterwards.
    con.Key('B');
    PrintAndStop(target, PrintTarget::Append);
    EXPECT_EQ(con.Text(7, 19, 42), "Text is not properly blocked for printing.") << c.begin << ".." << c.end;
    EXPECT_EQ(con.Text(10, 19, 43), "     <Press any key to continue>  <?>      ");
    EXPECT_EQ(ReadFileBytes(target), "keep");
  }
  // "?" (here clicked) shows the print help over the window.
  Mark(0, 0);
  con.ResumeDrawing();
  g.input.MousePresent = true;
  // Row 10 starts at column 19. Five blanks, a hint of 27 characters and two blanks put <?> at
  // columns 53 to 55, so column 54 is the question mark.
  con.Key('b').WhenIdle().Press(10, 54).WaitTicks(5).Release(10, 54);
  PrintAndStop(target, PrintTarget::Append);
  EXPECT_EQ(con.Text(2, 4, 40), "                                   PRINT");
  EXPECT_EQ(con.Text(3, 4, 73), "The Print Subroutine allows you to print selected text from the displayed");
  EXPECT_EQ(con.Text(14, 26, 24), "     Any key to continue");
}

TEST_F(PrintTest, ClicksOnTheHintsChoose) {
  g.input.MousePresent = true;
  const std::string bytes = "clicked\n";
  Open(0, "c.txt", bytes);
  const std::string target = dir.Path("clicked.txt");
  // From column 19 the hints cover columns 19 to 33, 36 to 48 and 51 to 61, so 40 falls in the
  // second and 55, used below, in the third.
  con.WhenIdle().Press(10, 40).WaitTicks(5).Release(10, 40); // <A-print all>
  Print(target, PrintTarget::NewFile);
  EXPECT_EQ(ReadFileBytes(target), bytes);
  // A, then Esc at the next print: the marks stay those of the whole file.
  std::filesystem::remove(target);
  con.WhenIdle().Press(10, 55).WaitTicks(5).Release(10, 55); // <ESC-abort>
  Print(target, PrintTarget::NewFile);
  EXPECT_FALSE(std::filesystem::exists(target));
  EXPECT_EQ(g.loop.BlockBegin[0], 1);
  EXPECT_EQ(g.loop.BlockEnd[0], 8);
}

TEST_F(PrintTest, AFileIsNeverPrintedToItselfWhateverItsName) {
  const std::string bytes = "precious bytes\n";
  const std::string path = Open(0, "self.txt", bytes);
  const std::string link = dir.Path("link.txt"), hard = dir.Path("hard.txt");
  std::filesystem::create_symlink(path, link);
  std::filesystem::create_hard_link(path, hard);
  // A symbolic link, a hard link and a path with an extra "/./" differ as strings but lead to one
  // file, so comparing names would not be enough.
  for (const std::string& target : {path, link, hard, dir.path().string() + "/./self.txt"}) {
    for (PrintTarget t : {PrintTarget::NewFile, PrintTarget::Append}) {
      con.ResumeDrawing();
      // No key is queued: the refusal has to come before the window asks what to print.
      PrintAndStop(target, t);
      EXPECT_EQ(con.Text(7, 30, 23), "FILENAMES ARE THE SAME!") << target;
      EXPECT_EQ(con.Text(8, 25, 33), "You can't print a file to itself.");
      EXPECT_EQ(ReadFileBytes(path), bytes);
    }
  }
  EXPECT_TRUE(con.ScriptDone());
}

TEST_F(PrintTest, APrinterThatFailsOrCannotStartGivesThePrinterBox) {
  Open(0, "p.txt", "to the printer\n");
  // One command reads everything and then fails, one cannot be started, and one ends without
  // reading. Writing to the last may meet a closed pipe, whose SIGPIPE would by default end the
  // test program.
  for (const char* command : {"cat > /dev/null; exit 3", "/nonexistent/duoview-printer", "exit 3"}) {
    PrinterCommand printer(command);
    con.ResumeDrawing();
    con.Key('A');
    PrintAndStop("", PrintTarget::Printer);
    EXPECT_EQ(con.Text(10, 22, 38), "The Printer is not responding. Be sure") << command;
    EXPECT_EQ(con.Text(15, 42, 14), "Error number: ");
    EXPECT_EQ(con.Text(15, 56, 2), "99");
  }
}

TEST_F(PrintTest, ADestinationThatCannotBeOpenedIsNamedInTheErrorBox) {
  Open(0, "p.txt", "to a directory\n");
  // A directory exists but cannot be opened for writing, which gives an error that does not depend
  // on the user's rights.
  const std::string target = dir.path().string();
  for (PrintTarget t : {PrintTarget::NewFile, PrintTarget::Append}) {
    con.ResumeDrawing();
    con.Key('A');
    PrintAndStop(target, t);
    EXPECT_EQ(con.Text(10, 22, 14), "Is a directory");
    EXPECT_EQ(con.Text(12, 22, static_cast<int>(target.size())), target);
  }
}

// A copy to a file that meets a fault: the error box names the cause, the
// file keeps its old bytes (a short write is written on), nothing is left
// beside it, and the next print works.
TEST_F(PrintTest, AFailedCopyLeavesTheFileAsItWas) {
  std::string bytes;
  for (int i = 0; i < 150000; ++i) bytes += "line " + std::to_string(i) + "\n"; // two pieces
  ASSERT_GT(bytes.size(), static_cast<size_t>(FilePiece));
  Open(0, "long.txt", bytes);
  // The watcher sits in front of con and collects the text of the boxes, which can then be
  // compared once Print has returned.
  BoxWatcher watcher(con);
  plat::SetConsole(&watcher);
  using plat::FileOp;
  struct Case {
    const char* what;
    PrintTarget target;
    // The numbers after the name are the call at which the fault starts and how often it strikes:
    // 2, 1 lets the first write pass and fails the second. The last number limits the bytes
    // written.
    plat::PlannedFault fault;
    const char* box; // "" none: the copy is written
  } const cases[] = {
      {"disk full in the second piece", PrintTarget::NewFile, {FileOp::Write, "out.txt", 2, 1, ENOSPC}, "Disk is full, Error number: 61"},
      {"disk full after 1000 bytes", PrintTarget::NewFile, {FileOp::Write, "out.txt", 1, 1, ENOSPC, 1000}, "Disk is full, Error number: 61"},
      {"too large", PrintTarget::NewFile, {FileOp::Write, "out.txt", 2, 1, EFBIG}, "File is too large, Error number: 83"},
      {"short writes", PrintTarget::NewFile, {FileOp::Write, "out.txt", 1, 0, 0, 70000}, ""},
      {"the flush fails", PrintTarget::NewFile, {FileOp::Sync, "out.txt", 1, 1, EIO}, "Disk not ready, Error number: 71"},
      {"the rename fails", PrintTarget::NewFile, {FileOp::Rename, "out.txt", 1, 1, EACCES}, "Access denied, Error number: 75"},
      {"the source fails", PrintTarget::NewFile, {FileOp::Read, "long.txt", 2, 1, EIO}, "Disk not ready, Error number: 71"},
      {"append: disk full in the second piece", PrintTarget::Append, {FileOp::Write, "out.txt", 2, 1, ENOSPC}, "Disk is full, Error number: 61"},
      {"append: short writes", PrintTarget::Append, {FileOp::Write, "out.txt", 1, 0, 0, 70000}, ""},
      {"append: the source fails", PrintTarget::Append, {FileOp::Read, "long.txt", 2, 1, EIO}, "Disk not ready, Error number: 71"},
  };
  for (const Case& c : cases) {
    const std::string old = "the old content\n";
    // Each round starts from the old content again, since the round before has left a full copy
    // there.
    const std::string target = dir.Write("out.txt", old);
    watcher.boxes.clear();
    plat::PlanFault(c.fault);
    con.Key('A'); // the whole file
    if (*c.box) con.WhenIdle().Key(key::Esc); // the box's answer (an Esc typed during the copy stops it)
    Print(target, c.target);
    // The print below must run without faults, and one that is not used up must not reach the next
    // case.
    plat::ClearFaults();
    const std::string copied = c.target == PrintTarget::Append ? old + bytes : bytes;
    // The vector holds the text once or not at all, so a second box, or one where none is due,
    // fails too.
    EXPECT_EQ(watcher.boxes, std::vector<std::string>(*c.box ? 1 : 0, c.box)) << c.what;
    // Comparing inside EXPECT_TRUE keeps a failure from printing both texts, which run to more
    // than a megabyte.
    EXPECT_TRUE(ReadFileBytes(target) == (*c.box ? old : copied)) << c.what;
    // The two entries are long.txt and out.txt; a temporary file left behind would be a third.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator{}), 2) << c.what;
    con.ResumeDrawing();
    if (!*c.box) continue;
    con.Key('A');
    Print(target, c.target);
    // For an append this also shows that nothing of the failed attempt stayed between the old
    // content and the new.
    EXPECT_TRUE(ReadFileBytes(target) == copied) << c.what << ": the next print";
  }
  // The watcher is local to this test, so the console must point to con again before it is
  // destroyed.
  plat::SetConsole(&con);
}

TEST_F(PrintTest, PrintingIntoTheOtherFileShowsItsNewBytes) {
  const std::string top = "top text to copy\n";
  std::string bottom;
  for (int i = 0; i < 200; ++i) bottom += "bottom line " + std::to_string(i) + "\n";
  Open(0, "top.txt", top);
  const std::string bottomPath = Open(1, "bottom.txt", bottom);
  g.core.ActiveFile = 0;
  con.Key('A');
  Print(bottomPath, PrintTarget::Append);
  EXPECT_EQ(ReadFileBytes(bottomPath), bottom + top);
  // The slot's length has to follow the file, although the print itself was started from file 0.
  EXPECT_EQ(g.text.slot[1].FileLength, static_cast<int64_t>(bottom.size() + top.size()));
  EXPECT_TRUE(WindowMatches(0, top));
  EXPECT_TRUE(WindowMatches(1, bottom + top));
  EXPECT_EQ(g.core.ActiveFile, 0);
}

// A new content for the other loaded file replaces it by a new file: its
// pane shows the new bytes.
TEST_F(PrintTest, PrintingOverTheOtherFileShowsItsNewBytes) {
  const std::string top = "top text to copy\n";
  std::string bottom;
  for (int i = 0; i < 200; ++i) bottom += "bottom line " + std::to_string(i) + "\n";
  Open(0, "top.txt", top);
  const std::string bottomPath = Open(1, "bottom.txt", bottom);
  g.core.ActiveFile = 0;
  con.Key('A');
  Print(bottomPath, PrintTarget::NewFile);
  EXPECT_EQ(ReadFileBytes(bottomPath), top);
  // The file shrinks from 3090 bytes to 17; with the old length the slot would reach far past its
  // end.
  EXPECT_EQ(g.text.slot[1].FileLength, static_cast<int64_t>(top.size()));
  EXPECT_TRUE(WindowMatches(1, top));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator{}), 2);
}

// The file dialog's path typed in its text area and chosen.
void ChooseInDialog(plat::HeadlessConsole& con, const std::string& path) {
  // Two Tabs lead to the text area, and Home makes the Dels start at its first character.
  con.WhenIdle().Key(key::Tab).Key(key::Tab).Key(key::Home);
  // This clears a preset text of up to 120 characters; anything longer would remain behind the
  // typed path.
  for (int i = 0; i < 120; ++i) con.Key(key::Del);
  con.Keys(path).Key(key::Enter);
}

// Runs the commands that ask for their destination in the file dialog first, with a second file
// loaded and a block marked.
class PrintCommandTest : public PrintTest {
 protected:
  void SetUp() override {
    PrintTest::SetUp();
    g.files.DialogDir = dir.path().string() + "/";
    source = Open(0, "source.txt", bytes);
    Open(1, "other.txt", "the other file\n");
    g.core.ActiveFile = 0;
    // The block is the 8 bytes "456789ab", from offset 4.
    Mark(5, 12);
  }
  const std::string bytes = "0123456789abcdefghij\n";
  std::string source;
};

TEST_F(PrintCommandTest, ToDiskOfAMarkedBlockGivesExactlyItsBytes) {
  const std::string target = dir.Write("old.txt", "old contents that go");
  ChooseInDialog(con, target);
  // The y agrees to replacing the existing file, and the b waits for the print window that
  // follows. Appending needs no such consent.
  con.Key('y').WhenIdle().Key('b');
  PrintToDisk();
  EXPECT_EQ(ReadFileBytes(target), bytes.substr(4, 8));
  EXPECT_EQ(g.core.ActiveFile, 0);
  EXPECT_TRUE(con.ScriptDone());
}

TEST_F(PrintCommandTest, AppendAddsAtTheEndOfTheChosenFile) {
  const std::string target = dir.Write("log.txt", "head\n");
  ChooseInDialog(con, target);
  con.WhenIdle().Key('A');
  PrintAppend();
  EXPECT_EQ(ReadFileBytes(target), "head\n" + bytes);
  EXPECT_TRUE(con.ScriptDone());
}

TEST_F(PrintCommandTest, PrintingToItselfIsRefusedBeforeAnythingIsEmptied) {
  const std::string hard = dir.Path("second-name.txt");
  std::filesystem::create_hard_link(source, hard);
  for (const std::string& target : {source, hard}) {
    ChooseInDialog(con, target);
    // The first run stops with the box on the screen so that it can be read; the second answers it
    // with a key and shows that the command returns normally.
    con.idleLimit = 50;
    EXPECT_THROW(PrintToDisk(), plat::ScriptExhausted);
    EXPECT_EQ(con.Text(7, 30, 23), "FILENAMES ARE THE SAME!") << target;
    EXPECT_EQ(ReadFileBytes(source), bytes);
    con.ResumeDrawing();
    ChooseInDialog(con, target);
    // No y is queued although the target exists: the refusal comes before the question about
    // replacing it.
    con.WhenIdle().Key(' ');
    PrintToDisk();
    EXPECT_TRUE(con.ScriptDone());
    EXPECT_EQ(ReadFileBytes(source), bytes);
  }
}

TEST_F(PrintCommandTest, EscInTheDialogPrintsNothing) {
  const std::string target = dir.Write("kept.txt", "kept");
  con.WhenIdle().Key(key::Esc);
  PrintToDisk();
  con.WhenIdle().Key(key::Esc);
  PrintAppend();
  EXPECT_EQ(ReadFileBytes(target), "kept");
  EXPECT_TRUE(con.ScriptDone());
}

} // namespace
} // namespace dv::test
