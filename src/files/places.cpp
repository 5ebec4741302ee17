// The two places "/" and "~", directory texts, name resolution and
// display names. The directory services themselves live in platform/dirs.cpp.
#include "files/places.h"

#include "platform/dirs.h"
#include "platform/files.h"

namespace dv {

namespace {

// Characters a shortened display name keeps of its extension at most (the
// dot included), so that at least six characters of the start remain.
constexpr size_t MaxKeptExtension = 7;

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

} // namespace

std::string PlaceDirectory(int d) {
  if (d == PlaceRoot) return "/";
  if (d == PlaceHome) return plat::HomeDirectory();
  return "";
}

std::string PlaceText(int d) {
  if (PlaceDirectory(d).empty()) return "";
  return d == PlaceRoot ? "/" : "~";
}

int PlaceOf(std::string_view text) {
  if (text.empty()) return -1;
  if (text[0] == '/') return PlaceRoot;
  if (text[0] == '~') return PlaceHome;
  return -1;
}

bool DriveExists(int d) { return !PlaceDirectory(d).empty(); }

int GetCurrentDrive() {
  const std::string home = plat::HomeDirectory();
  if (home.empty()) return PlaceRoot;
  std::string cwd;
  if (plat::GetCurrentDirectory(cwd) != plat::ErrNone) return PlaceRoot;
  if (StartsWith(cwd, home)) return PlaceHome;
  // $HOME may reach the home directory through a link, while the current
  // directory is always reported without links.
  std::string entered;
  if (plat::DirectoryForm(home, entered) == plat::ErrNone && StartsWith(cwd, entered)) return PlaceHome;
  return PlaceRoot;
}

std::string GetCurrentDir(std::string& driveText) {
  const int current = GetCurrentDrive();
  if (driveText.empty()) driveText = PlaceText(current);
  const int d = PlaceOf(driveText);
  if (d >= 0 && d != current && DriveExists(d)) return PlaceDirectory(d);
  return GetCurrentDir();
}

std::string GetCurrentDir() {
  std::string dir;
  if (plat::GetCurrentDirectory(dir) != plat::ErrNone) return "/";
  return dir;
}

std::string ResolveFileName(std::string_view given, std::string& fullPath) {
  const size_t slash = given.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? given : given.substr(slash + 1);
  std::string dir;
  // Never a guess: a name is resolved against the real current directory
  // or not at all.
  int e;
  if (slash == std::string_view::npos) {
    e = plat::GetCurrentDirectory(dir);
  } else {
    const std::string dirPart = slash == 0 ? "/" : std::string(given.substr(0, slash));
    e = plat::DirectoryForm(dirPart, dir);
  }
  if (e != plat::ErrNone) return std::string(UnresolvedName);
  fullPath = dir + std::string(name);
  return DisplayName(name);
}

bool HasWildcard(std::string_view text) {
  return text.find_first_of("*?") != std::string_view::npos;
}

std::string DisplayName(std::string_view path) {
  const size_t slash = path.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const size_t width = DisplayNameWidth;
  if (name.size() <= width) return std::string(name) + std::string(width - name.size(), ' ');
  const size_t dot = name.rfind('.');
  std::string_view ext;
  if (dot != std::string_view::npos && dot > 0 && name.size() - dot >= 2 &&
      name.size() - dot <= MaxKeptExtension)
    ext = name.substr(dot);
  const size_t start = width - 1 - ext.size();
  return std::string(name.substr(0, start)) + "~" + std::string(ext);
}

} // namespace dv
