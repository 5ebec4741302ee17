// Rewriting a file so that it is never left half-written: the new content
// goes to a new file beside the old one, which replaces it only once it is
// complete and on disk.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace dv::plat {

// What tells the file a program loaded from any other, and from itself after
// another program changed it.
struct FileIdentity {
  uint64_t device = 0, inode = 0;
  int64_t size = -1;       // bytes; -1 while no file is identified
  int64_t modifiedNs = 0;  // modification time, ns since the epoch
  std::string target;      // the full name with every symbolic link resolved
  bool operator==(const FileIdentity&) const = default;
};

// The identity of the regular file path names now; the error number.
int IdentifyFile(const std::string& path, FileIdentity& identity);

// ReplaceRange's own outcomes.
constexpr int ErrNotTheLoadedFile = 81; // the name no longer leads to the file as it was loaded
constexpr int ErrGivenUp = 82;          // the progress asked to stop

// Told how many of the new file's total bytes are written, after each piece;
// returning false gives the rewrite up.
using RewriteProgress = std::function<bool(int64_t done, int64_t total)>;

// Replaces the bytes [from, to) (0-based) of the file at path by text: the
// new file holds the old bytes before from, text, and the old bytes from to
// on. It is written beside the file (with no name while it is written, where
// the file system allows), flushed, given the file's mode and owner, and
// renamed over it; whatever fails or however the program ends, the file keeps
// either its old or its new content, and no new file is left behind.
// Only the file loaded is written: the name must still lead to loaded (the
// same link target, device, inode, size and modification time) before the
// copy and again just before the rename, else nothing is written and the
// result is ErrNotTheLoadedFile. After a rewrite loaded is the new file.
// A file with more than one name is refused with 78 (renaming would cut the
// other names off from the change), one now shorter than to with 79, one the
// user may not write or whose owner cannot be kept with 75, and a directory
// where no new file can be made gives 80. Returns the error number.
int ReplaceRange(const std::string& path, int64_t from, int64_t to, std::string_view text, FileIdentity& loaded,
                 const RewriteProgress& progress = {});

// Replaces the whole content of the file at path (a link's target) by text
// in the same way; a missing file is created with mode 0666 less the umask.
int ReplaceFile(const std::string& path, std::string_view text);

// For tests: the write that would take the bytes written by the next rewrite
// past afterBytes writes only up to it and fails with errno err. err 0
// removes the fault. The fault holds for one rewrite.
void InjectRewriteFault(int64_t afterBytes, int err);
// For tests: the new file always gets a name from the start, as where the
// file system cannot make one without a name.
void UseNamedNewFiles(bool named);

} // namespace dv::plat
