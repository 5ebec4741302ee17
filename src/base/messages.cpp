// MessageCatalogue: the program's numbered texts, in code page 437, and
// GetMessage. The texts of a box or help page are consecutive numbers; the
// gaps are rows those windows leave blank.
#include "base/messages.h"

#include <algorithm>

#ifndef DUOVIEW_SUPPORT_CONTACT
#error "DUOVIEW_SUPPORT_CONTACT (the support contact line) must be defined by the build"
#endif

namespace dv {

namespace {

// Resolves a message number to a fixed text by binary search over a table built at compile time.
// Two compile-time checks guard that table: one for the order the search relies on and for the
// size limits, the other for the number of records. A number without a record gives an empty view,
// so a caller can walk a range of numbers and get an empty row at each gap. The one text set from
// outside is the support contact, which enters the table as message 32 and can also be had
// directly. Nothing here changes at run time, and the views handed out point into constant data.
constexpr std::string_view SupportContact = DUOVIEW_SUPPORT_CONTACT;
// The length is in bytes, so a character that the source encoding stores in two bytes counts
// twice. The limit equals the length of message 30, "Unanticipated error. Please report the",
// which stands two lines above the contact in the same error text. A longer contact stops the
// build instead of reaching the screen.
static_assert(SupportContact.size() <= 38, "the support contact line must fit in 38 characters");

// Serves both as the ceiling WellFormed allows in the table and as the value GetMessage lowers
// larger numbers to. It has to stay an int: std::min in GetMessage takes two arguments of one
// type, and number is an int.
constexpr int HighestNumber = 255;
// In code page 437 one byte is one character cell, so 80 bytes fill one row of the 80 x 25 plane.
// It is a size_t so that it compares with text.size() without mixing signed and unsigned values.
constexpr size_t LongestText = 80;

// Keep the records in ascending order of number when adding one, since GetMessage searches by
// halving. A record's position is not its number: index 1 holds message 4. Some literals are
// split, as in "\xB3""F1/?", because a hex escape takes in every hex digit that follows; unsplit,
// the F and the 1 would become part of the escape. Each \x escape is one byte towards the 80,
// whatever its length in the source.
constexpr Message Catalogue[] = {
    {1, "Cannot find the File:"},
    {4, "Press Enter to continue, Esc to Abort"},
    {5, "delete invalid characters from name."},
    {8, "             Press Esc."},
    {9, "Change disks or Delete unused files"},
    {10, "and try again."},
    {12, "             Press Esc."},
    {13, "Drive door probably open."},
    {16, "Fix and Press Enter, Esc to abort."},
    {17, "File:"},
    {19, "is marked read only"},
    {20, "Press Enter to continue, Esc to Abort"},
    {21, "Path/Directory:"},
    {23, "is not correct."},
    {24, "Press Enter to continue, Esc to Abort"},
    {25, "The Printer is not responding. Be sure"},
    {26, "the printer is on, paper is loaded,"},
    {27, "and it is set up as LPT1."},
    {29, "             Press Esc"},
    {30, "Unanticipated error. Please report the"},
    {31, "error number and circumstances to"},
    {32, SupportContact},
    {33, "             Press Esc."},
    {34, "Make sure printer is on and ready then press"},
    {35, "<B-print block>  <A-print all>  <ESC-abort>"},
    {36, "Text is not properly blocked for printing."},
    {37, "Use Ctrl-B to mark the beginning and Ctrl-E "},
    {38, "to mark the end of the text to be printed.  "},
    {39, "     <Press any key to continue>  <?>      "},
    {40, "Enter the text you want to find up to 78 characters.  ANY ASCII character"},
    {41, "may be used.  To enter  Non-Standard characters press  <Ctrl-A> and enter"},
    {42, "the number for the ASCII character desired. ACTIVE FILE:"},
    {43, "<Esc> - Exit FIND     <Enter> - Begin Search"},
    {44, "<Ctrl-L> - Last FIND  <Ctrl-F> - Switch Files  <Ctrl-R> - Relocate Window"},
    {45, "<Ctrl-A> - Enter ASCII Number         <Ctrl-V> - View ASCII Character set"},
    {46, "Enter differences to skip, or use keywords <JUMP>, <TO>, <CHECK>. Keyword"},
    {47, "Syntax1: STR1<JUMP>N - Looks back up to N spaces for STR1, if found jumps"},
    {48, "forward N spaces from STR1. Syntax2: STR1<TO>STR2<CHECK>N - Looks back N"},
    {49, "spaces for STR1, if found looks forward up to N spaces for STR2, if found"},
    {50, "skips to the end of STR2 + 1. <CHECK>N is optional, default is N=80."},
    {51, "<Ctrl-O> - Skip Off   <Ctrl-U> - Next  Unused <Ctrl-E> - Erase All"},
    {52, "<Esc> - Abandon       <Ctrl-B> - Prev. Skip   < \x19\x18 > - Switch Files"},
    {53, "<Enter> - Save/On     <Ctrl-N> - Next  Skip   <Ctrl-R> - Relocate Window"},
    {54, "<Ctrl-A> - Enter ASCII Number         <Ctrl-V> - View ASCII Character set"},
    {55, "Enter the ASCII Number you want to"},
    {56, "add to the search string.  It must"},
    {57, "be a  number between  0 and 255."},
    {58, "<Enter> Complete   <Esc> to Abort."},
    {59, "Enter  the  Byte  location in the file"},
    {60, "you want to go to. It must be a number"},
    {61, "between  1 and the length of the file."},
    {62, "<Esc> - Cancel  <Ctrl-F> - Switch Files"},
    {63, "                                   PRINT"},
    {64, "The Print Subroutine allows you to print selected text from the displayed"},
    {65, "files to your printer or disk.  "},
    {67, "To print the entire file select 'A' from the print window."},
    {69, "If you do not want the entire file you must mark the text to be printed"},
    {70, "first. To mark text place the cursor at the FIRST character to be printed"},
    {71, "and press <Ctrl-B>.  Next place the cursor at the LAST character to be"},
    {72, "printed and press Ctrl-E.  The text 'Block' is now marked for printing and"},
    {73, "may be printed by selecting 'B' from the print window"},
    {74, "  < \x18\x19\x1D > - Scroll  <Ctrl-F> - File"},
    {75, "  < Tab > - Area    <Enter > - Select"},
    {76, "  < F1  > - Help    <Esc   > - Abort"},
    {77, "   The block END is marked."},
    {78, "The block BEGINNING is marked."},
    {80, "     Any key to continue"},
    {81, "You must open a TOP and BOTTOM"},
    {82, "file to begin the comparison."},
    {83, "Press Alt-F, O  to Open a file."},
    {84, "     (Any key to continue)"},
    {85, " File has too many Carriage Returns"},
    {86, " and/or Line Feeds. Cannot display"},
    {87, " all the file! Cannot Edit file!"},
    {88, " See manual."},
    {89, "             Press Esc."},
    {90, "File:"},
    {92, "is in use by another program."},
    {93, "             Press Esc."},
    {96, "\xDA\xC4\x18\xC4 Menus \xC4\x18\xC4\xBF \xDA\xC4\xC4\xC4\xC4\xC4\xC4\x18\xC4\xC4\xC4\xC4\xC4\xC4\xBF \x18\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\x18\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\x18\xC4\xC4\xC4\xC4\xC4\xC4\x18"},
    {97, "\xB3 ALT-F/O or  \xB3 \xB3 Press C/A/  \xB3 \xB3  Status Info for the     \xB3 \xDA\xC4\xC4 Scrollbar \xC4\xC4\xC4\x10"},
    {98, "\xB3 ALT-\x18\x19\x1D or  \xB3 \xB3 Spacebar or \xB3 \xB3  Whitespace, Strip High, \xB3 \xB3 MouseClick To \xB3"},
    {99, "\xB3 MouseClick  \xB3 \xB3 MouseClick  \xB3 \xB3  Ignore CASE and Skip    \xB3 \xB3 PageUp/Down & \xB3"},
    {100, "\xB3 To Activate \xB3 \xB3 To Compare  \xB3 \xB3  Options Menu Items      \xB3 \xB3 Scroll \x18\x19 File\xB3"},
    {101, "\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xD9 \xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xD9 \xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xD9 \xB3 or \"Drag\" the \xB3"},
    {102, "       PRESS \"Esc\" TO ABORT ANY OPERATION                    \xB3 Location Box \xC4\xC4\x10"},
    {103, "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4 File Information \xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF \xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF \xB3 to move long  \xB3"},
    {104, "\xB3 Press \"F\" for \xB3  Cursor  \xB3 ASCII Code\xB3 \xB3 Click here to   \xB3 \xB3 distances fast\xB3"},
    {105, "\xB3 Full Filespec \xB3 Position \xB3 at Cursor \xB3 \xB3 move BOTH Files \xB3 \xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xD9"},
    {106, "\xC0\xC4\xC4\xC4\xC4\xC4\x19\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC1\xC4\x19\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC1\xC4\xC4\xC4\xC4\xC4\xC4\xC4\x19\xC4\xC4\xC4\xD9 \xC0\xC4\xC4\x19\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\x19\xC4\xC4\xC4\xC4\xC1\xC4\xC4\xC4\xC4\x19\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\x19\xC4"},
    {109, "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4 MAIN PROGRAM KEYS \xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC2\xC4\xC4\xC4\xC4\xC4 FUNCTION KEYS \xC4\xC4\xC4\xC4\xC2\xC4 Print Keys \xC4\xBF"},
    {110, "\xB3\x18\x19\x11\xC4 \xC4\x10 ...........Move Cursor       \xB3""F1/? ... Help           \xB3    Ctrl-B    \xB3"},
    {111, "\xB3PageUp/Down ...... Page Up/Down      \xB3""F2 ..... Whitespace     \xB3  Begin Block \xB3"},
    {112, "\xB3Home/End ..........Beg/End of LINE   \xB3""F3 ..... Strip High Bits\xB3              \xB3"},
    {113, "\xB3<Ctrl-Home/End> .. Beg/End of FILE   \xB3""F4 ..... Ignore CASE    \xB3    Ctrl-E    \xB3"},
    {114, "                                      \xB3""F5 ..... Skip           \xB3  End Block   \xB3"},
    {115, "\xB3Tab/Enter ........ Toggle Active File\xB3""F6 ..... Goto Previous  \xB3              \xB3"},
    {116, "\xB3<Alt-F> .......... File Menu         \xB3""F7 ..... Goto Last Diff \xB3      F10     \xB3"},
    {117, "\xB3<Alt-O> .......... Options Menu      \xB3""F8 ..... Gotobyte       \xB3  Print Menu  \xB3"},
    {118, "\xB3V ................ Full/Split Screen \xB3""F9 ..... Find           \xB3              \xB3"},
    {119, "\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4                                    \xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC1\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xD9"},
    {121, "DUOVIEW! is a file comparison utility that will find all the differences"},
    {122, "between two files and allow you two view both files interactively onscreen"},
    {123, "at the same time. In addition there are the following features:"},
    {125, "1. WHITESPACE - Setting this to ON forces DUOVIEW! to ignore Spaces, Tabs,"},
    {126, "   Carriage Returns, and Line Feeds when doing the comparison."},
    {128, "2. SKIP - Allows you to specify text strings to be ignored, to skip all text"},
    {129, "   between two strings of text, or to skip a given distance over a string."},
    {131, "3. STRIPHIGHBITS - Removes the high bits from Wordstar type files."},
    {133, "4. GOTO - DUOVIEW! stores the location of the Previous 50 differences and"},
    {134, "   the Last difference, so that you can trace your steps back.  You can"},
    {135, "   also enter a byte location in a file and go directly there."},
    {137, "5. FIND - Searches for the specified text in the selected file."},
    {139, "6. IGNORE CASE - Turning this ON forces CASE to be ignored when comparing."},
    {141, "7. COLORS - Toggles from color to black and white.                 (cont...)"},
    {143, "8.  SOUND ON/OFF - Toggles the sound on and off."},
    {145, "9.  PRINT - Allows you to select and print text to the printer, a new file,"},
    {146, "    or Append it to the end of an existing file."},
    {148, "10. RESTORE/SAVE SETUP - Allows you to save and restore your current working"},
    {149, "    status so you can quit working and come back to the same status."},
    {151, "11. SHELL - Takes you to DOS without disturbing your work (uses about 160k)."},
    {153, "12. COMMAND LINE - For use with batch files (DUOVIEW! /? at DOS for usage)."},
    {155, "13. VIEW ALL/VIEW SPLIT - Toggles from showing both files on a split screen"},
    {156, "    to showing one file full screen."},
    {158, "14. EDIT  - For quick and dirty edits to the files being compared."},
    {166, "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4 USING DUOVIEW! "},
    {167, "DUOVIEW! is used by first loading the two files to be compared by selecting"},
    {168, "OPEN FILE from the FILES menu and loading TWO files. Use the arrow and tab"},
    {169, "keys or the mouse to locate both cursors at a place where the files are the"},
    {170, "same."},
    {171, "                      <IF YOU DON'T HAVE A> "},
    {172, "<MOUSE USE THE TAB OR ENTER KEY TO TOGGLE FROM THE TOP TO THE BOTTOM FILE!!>"},
    {174, "Press C or the spacebar to start the comparison.  DUOVIEW! will stop"},
    {175, "at the first place in each file which does not match.  When you are done"},
    {176, "viewing the files reset the cursors as above to continue comparing or press"},
    {177, "A and DUOVIEW! will ALIGN the next equal lines or the next paragraph and"},
    {178, "continue."},
    {180, "If you want to Exit the program for any reason and continue later, select"},
    {181, "SAVE SETUP from the FILES menu and name the file to save your changes. When"},
    {182, "you return select Restore setup and press F7 to goto the last diff found."},
    {184, "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"},
    {186, "Keys which can cause an action are highlighted like this: H "},
    {188, "<Ctrl-L> means press the Control key and the letter (L in this CASE) AT THE"},
    {189, "SAME TIME!."},
    {191, "Pressing the Alt key activates the File and Options menus which can then be"},
    {192, "accessed either by pressing the highlighted letter, OR with the arrow keys."},
    {194, "Clicking the left mouse button between <  > brackets performs the operation"},
    {195, "between those brackets."},
    {196, "           "},
    {197, " FILE AREA "},
    {198, "           "},
    {199, "            "},
    {200, " DRIVE AREA "},
    {201, "            "},
    {202, "                                         "},
    {203, "   Use the Tab key to move between the   "},
    {204, "   FILE, DRIVE, and TEXT ENTRY areas.    "},
    {205, "          (any key to continue)          "},
    {206, "                                         "},
    {207, " TEXT ENTRY AREA "},
    {208, "            FILE AREA              "},
    {209, "     \x18\x19 & PageUp/Down keys to      "},
    {210, "  highlght file. ENTER to select.  "},
    {211, "                                   "},
    {212, "         DRIVE AREA        "},
    {213, "  \x11\xC4 \xC4\x10 keys to highlght   "},
    {214, "  drive. ENTER to select.  "},
    {215, "                           "},
    {216, "                                           "},
    {217, "   Double-click with mouse same as ENTER   "},
    {218, "                                           "},
    {219, "           TEXT ENTRY AREA              "},
    {220, "  Edit Path/filename. ENTER to select.  "},
    {221, "    Wildcards * & ? change file area.   "},
    {222, "The ACTIVE file is:"},
    {224, "          IF THIS IS NOT CORRECT PRESS ESCAPE NOW TO ABORT!"},
    {225, "             WARNING!! CHANGES MAY BE SAVED AT ANY TIME!"},
    {227, "QUICK & DIRTY EDIT is provided for convenience to make minor changes to"},
    {228, "files. Remember, changing some files may change formatting."},
    {230, "                 The following KEYS may be used:"},
    {231, "F10 - Save and Exit         Esc - Exit without saving any more changes "},
    {232, "F1 - This help screen       F2 - Enter ASCII code"},
    {233, "F3 - View ASCII codes       F9 - Find"},
    {235, "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4 ESC to Abort or Any other key to Continue "},
    {236, "File:"},
    {238, "is a directory, not a file"},
    {239, "Press Enter to continue, Esc to Abort"},
    {240, "File:"},
    {242, "has other names (hard links)"},
    {243, "Press Enter to continue, Esc to Abort"},
    {244, "File:"},
    {246, "was changed by another program"},
    {247, "Press Enter to continue, Esc to Abort"},
    {248, "File:"},
    {250, "is in a directory that is read only"},
    {251, "Press Enter to continue, Esc to Abort"},
    {253, "would grow larger than files may be"},
    {254, "Press Enter to continue, Esc to Abort"},
};

// Being constexpr, it runs inside the static_assert below, so a bad record costs nothing at run
// time and can't get into a built program. It gives one verdict for the whole table and doesn't
// tell which record failed.
constexpr bool WellFormed() {
  // Starting at 0 makes the first record pass the same test as the others: its number must be
  // greater than 0, which sets the lower bound of 1 without a separate check.
  int previous = 0;
  for (const Message& m : Catalogue) {
    // The "<=" rejects a repeated number as well as one out of order: 4 after 4 fails just as 1
    // after 4 does. Uniqueness matters because the search stops at the first match, so a second
    // record with the same number could never be found. An empty text passes, and so does one of
    // exactly 80 bytes.
    if (m.number <= previous || m.number > HighestNumber || m.text.size() > LongestText) return false;
    // Moves on only after the record has passed, so each number is compared with its direct
    // neighbour. With the first records, 1 is checked against 0, 4 against 1 and 5 against 4; gaps
    // of any width are allowed.
    previous = m.number;
  }
  return true;
}
// GetMessage depends on this: std::lower_bound needs sorted input, and on an unsorted table it
// could miss a message that is there, which would look the same as a gap.
static_assert(WellFormed(), "catalogue numbers must ascend within 1-255 and texts fit in 80 bytes");
// Catches a record lost or added by accident, which the order check can't see: a dropped line only
// leaves a wider gap, and its text would silently read as empty. Change the count together with
// the table when a message is added or removed on purpose.
static_assert(std::size(Catalogue) == 198, "the catalogue holds 198 messages");

} // namespace

// An unknown number is a normal case, not an error: 2 falls in the gap between 1 and 4 and gives
// the empty view, as do 0 and negative numbers. The caller can't tell a gap from a record whose
// text is empty.
std::string_view GetMessage(int number) {
  // Only the upper side is limited. 300 becomes 255, for which the table has no record at present,
  // so it reads as empty; a message 255 added later would be returned for all larger numbers too.
  number = std::min(number, HighestNumber);
  // Finds the first record whose number is not below the one wanted, in about eight comparisons
  // for 198 records. The lambda takes the record first and the plain number second, the order in
  // which lower_bound calls it, so no Message has to be made up for the search.
  const auto* it = std::lower_bound(std::begin(Catalogue), std::end(Catalogue), number,
                                    [](const Message& m, int n) { return m.number < n; });
  // The end test must come first, because for 255 the search runs past the last record, 254, and
  // there is nothing to dereference. The second test rejects a gap: for 2 the search lands on
  // record 4. The empty view returned has a null data pointer, so go by its size.
  if (it == std::end(Catalogue) || it->number != number) return {};
  // Copies the view, not the characters. They lie in string literals, so the result stays valid
  // for the whole run and the caller has nothing to free.
  return it->text;
}

// The span refers to the table itself and takes its length from the array. Gaps do not appear in
// it, so walking it visits 198 records, whereas calling GetMessage for 1 to 255 also yields the
// empty rows. Use a record's number field, not its index, to identify it.
std::span<const Message> MessageCatalogue() { return Catalogue; }

// Gives the same characters as GetMessage(32) without a search, since record 32 is filled from the
// same constant; the two can't drift apart.
std::string_view SupportContactLine() { return SupportContact; }

} // namespace dv
