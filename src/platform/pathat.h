// Reaching a path without changing the current directory: a path the system
// refuses as too long, or one whose parents cannot be searched, is tried
// again relative to the current directory when it lies inside it, and a
// directory part too long for one system call is opened a piece at a time.
// Only the platform's own services use it.
#pragma once

#include <functional>
#include <string>

namespace dv::plat {

// Calls op(dirFd, name) for path: first with AT_FDCWD and path itself, and
// when that fails with ENAMETOOLONG or EACCES once more the other way. Returns
// what op returned, with errno as op left it on failure.
int CallAtPath(const std::string& path, const std::function<int(int, const char*)>& op);

} // namespace dv::plat
