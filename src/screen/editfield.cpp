// EditField: the line editor of every entry field. It keeps no state; the
// field's text and insertion point belong to the caller.
#include "screen/editfield.h"

#include <algorithm>

#include "base/state.h"
#include "screen/screen.h"

namespace dv {

namespace {

constexpr int CursorFirstLine = 6; // an underline
constexpr int CursorLastLine = 7;

// Applies one key; false when the key is refused with a beep.
bool ApplyKey(std::string& text, int maximum, int& p, int k) {
  const int n = static_cast<int>(text.size());
  switch (k) {
    case RedrawField:
    case RedrawFieldToo: return true;
    case key::Left:
      if (p > 0) --p;
      return true;
    case key::Right:
      if (p < n) ++p;
      return true;
    case key::Home: p = 0; return true;
    case key::End: p = n; return true;
    case key::Del:
      if (p < n) text.erase(static_cast<size_t>(p), 1);
      return true;
    case key::Backspace:
      if (p > 0) text.erase(static_cast<size_t>(--p), 1);
      return true;
    default: break;
  }
  if (k < 0 || k > 255 || n >= maximum) return false;
  text.insert(static_cast<size_t>(p), 1, static_cast<char>(k));
  ++p;
  return true;
}

} // namespace

bool ApplyFieldKey(std::string& text, int maximum, int& position, int key) {
  position = std::clamp(position, 0, static_cast<int>(text.size()));
  return ApplyKey(text, maximum, position, key);
}

void EditField(std::string& text, int maximum, int row, int column, int& position, int attr, int key) {
  // An insertion point the caller left outside the text is taken to its nearer end.
  position = std::clamp(position, 0, static_cast<int>(text.size()));
  if (!ApplyKey(text, maximum, position, key)) Beep(RefuseBeepFrequency, RefuseBeepTicks);
  const int n = static_cast<int>(text.size());
  SetCursor(row, column + n, false);
  PutText(" ", g.screen.FrameAttr);
  SetCursor(row, column, true);
  PutText(text, attr);
  SetCursor(row, column + position, true, CursorFirstLine, CursorLastLine);
}

} // namespace dv
