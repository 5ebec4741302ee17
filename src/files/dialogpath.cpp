// The file dialog's paths worked out as text.
#include "files/dialogpath.h"

namespace dv {

namespace {

constexpr size_t TitleMaximum = 36;
// With the ".." between them these make at most 35 characters, so a shortened title stays within
// TitleMaximum.
constexpr size_t TitleHead = 3, TitleTail = 30;

} // namespace

std::string DialogTarget(const std::string& dir, const std::string& given) {
  if (!given.empty() && given[0] == '/') return given;
  // Joined without a separator, so dir must end in "/"; an empty given yields dir itself.
  return dir + given;
}

DialogPathParts SplitDialogPath(const std::string& target) {
  const size_t slash = target.rfind('/');
  if (slash == std::string::npos) return {"", target};
  // A trailing slash leaves the name empty: "/a/b/" gives "/a/b" and "".
  return {slash == 0 ? "/" : target.substr(0, slash), target.substr(slash + 1)};
}

std::string DialogDirectoryTitle(const std::string& dir) {
  if (dir.size() <= TitleMaximum) return dir;
  const std::string tailRoom = dir.substr(dir.size() - TitleTail);
  const size_t slash = tailRoom.find('/');
  // Dropping what precedes the first slash keeps a partly cut name out of the title.
  const std::string tail = slash == std::string::npos ? tailRoom : tailRoom.substr(slash);
  return dir.substr(0, TitleHead) + ".." + tail;
}

std::string TrimmedPath(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string ExpandHome(const std::string& path, const std::string& home) {
  if (home.empty() || !(path == "~" || path.substr(0, 2) == "~/")) return path;
  // home loses its last "/" because the rest of path brings its own: "/home/u/" and "~/x" give
  // "/home/u/x".
  return home.substr(0, home.size() - 1) + path.substr(1);
}

} // namespace dv
