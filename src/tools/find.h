// Find: the window where the text is typed, and the search through the
// ACTIVE file's raw bytes from the character after its cursor.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace dv {

// Bytes the search reads from the file at a time; the figure in the
// "Looking:" box is updated, and Esc read, once per piece.
constexpr int64_t FindPieceSize = int64_t{1} << 20;
// The longest search text: 77 typed, one more through Ctrl-A.
constexpr int FindTextMaximum = 78;

// F9 and Find in the Options menu: the window where the text is typed. A
// match puts the ACTIVE file's cursor on its first byte; otherwise the view
// stays as it was.
void Find();
// Ctrl-L in the main view: searches LastFindText at once, as Find does.
void FindAgain();

// a-z become A-Z; no other byte changes.
void FoldCase(char* bytes, size_t n);
inline void FoldCase(std::string& s) { FoldCase(s.data(), s.size()); }

// The search through a stream given in parts: only the last bytes that a
// match could still begin in are kept between parts, so memory stays at one
// part whatever the stream's length. A match is plain byte equality (fold
// both the text and the parts for a rule that ignores case); the empty text
// occurs at the first byte of a non-empty stream.
class StreamSearch {
 public:
  explicit StreamSearch(std::string_view text) : text_(text) {}
  // Looks at the next part; true once the text has been found.
  bool Feed(std::string_view part);
  // 1-based position in the stream of the first match's first byte; 0 until found.
  int64_t Match() const { return match_; }
  // Bytes fed that no later match can begin in.
  int64_t Passed() const { return fed_ - static_cast<int64_t>(carry_.size()); }

 private:
  std::string text_;
  std::string carry_; // the stream's last bytes, fewer than the text's length
  int64_t fed_ = 0;
  int64_t match_ = 0;
};

} // namespace dv
