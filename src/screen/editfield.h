// EditField: one key applied to a text-entry field, and the field redrawn.
// The caller owns the loop and the keys that end or change its dialog.
#pragma once

#include <string>

namespace dv {

// Where the program's entry fields sit and how long their texts may grow.
namespace field {
constexpr int AsciiCodeMaximum = 3;
constexpr int AsciiCodeRowBelowTop = 7;   // below the top row the caller gives the entry
constexpr int AsciiCodeColumn = 36;
constexpr int GotoMaximum = 18;           // every offset of a 64-bit file
constexpr int GotoRow = 15;
constexpr int GotoColumn = 37;
constexpr int FindMaximum = 77;
constexpr int FindRowBelowTop = 8;        // below the Find window's top row
constexpr int FindColumn = 2;
constexpr int SkipEntryMaximum = 60;      // on the row of the entry
constexpr int SkipEntryColumn = 20;
constexpr int FileTextMaximum = 77;       // written in CursorLineAttr, the others in FrameAttr
constexpr int FileTextRow = 16;
constexpr int FileTextColumn = 2;
} // namespace field

// Keys that only redraw the field.
constexpr int RedrawField = -400;
constexpr int RedrawFieldToo = -1;

// The refusal of a key an entry field cannot use; it sounds whatever the
// sound setting.
constexpr int RefuseBeepFrequency = 2000;
constexpr int RefuseBeepTicks = 2;

// Applies key to text and the 0-based insertion point position, then
// redraws: a blank in FrameAttr after the text, the text in attr from (row,
// column), and the underline cursor at the insertion point. Characters 0-255
// other than Backspace are inserted while the text is shorter than maximum;
// a character into a full field and an extended key the editor does not use
// beep. Nothing beyond the text and the one blank is cleared.
void EditField(std::string& text, int maximum, int row, int column, int& position, int attr, int key);

// The same key applied without drawing, for a field that draws itself (a
// text longer than its row); false when the key is refused, and the caller
// then sounds the refusal.
bool ApplyFieldKey(std::string& text, int maximum, int& position, int key);

} // namespace dv
