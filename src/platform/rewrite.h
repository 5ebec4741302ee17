// Rewriting part of a file so that it is never left half-written: the new
// content goes to a new file beside the old one, which replaces it only once
// it is complete and on disk.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace dv::plat {

// Replaces the bytes [from, to) (0-based) of the file at path by text: the
// new file holds the old bytes before from, text, and the old bytes from to
// on. It is written beside the file, flushed, given the file's mode and
// owner, and renamed over it; whatever fails, the file keeps either its old
// or its new content, and a failure leaves no new file behind. A file with
// more than one name is refused with 78 (renaming would cut the other names
// off from the change), one now shorter than to with 79, one whose owner
// cannot be kept with 75, and a directory where no new file can be made
// gives 80. A symbolic link is followed: the file it names is rewritten.
// Returns the error number.
int ReplaceRange(const std::string& path, int64_t from, int64_t to, std::string_view text);

// For tests: the write that would take the bytes written by ReplaceRange past
// afterBytes writes only up to it and fails with errno err. err 0 removes
// the fault. The fault holds for one ReplaceRange.
void InjectRewriteFault(int64_t afterBytes, int err);

} // namespace dv::plat
