// The file dialog's paths as text: targets, the root case, titles, home.
#include "files/dialogpath.h"

#include <gtest/gtest.h>

#include <string>

namespace dv {
namespace {

TEST(DialogPath, TargetsAndTheirParts) {
  struct Case {
    std::string dir, given, target, directory, name;
  } cases[] = {
      {"/tmp/", "a.txt", "/tmp/a.txt", "/tmp", "a.txt"},
      {"/tmp/", "sub/b", "/tmp/sub/b", "/tmp/sub", "b"},
      {"/tmp/", "/etc/passwd", "/etc/passwd", "/etc", "passwd"},
      // A file directly in the root: its directory is "/", not "".
      {"/tmp/", "/x.txt", "/x.txt", "/", "x.txt"},
      {"/", "x.txt", "/x.txt", "/", "x.txt"},
      {"/", "", "/", "/", ""},
      {"/tmp/", "dir/", "/tmp/dir/", "/tmp/dir", ""},
  };
  for (const Case& c : cases) {
    const std::string target = DialogTarget(c.dir, c.given);
    EXPECT_EQ(target, c.target) << c.given;
    const DialogPathParts parts = SplitDialogPath(target);
    EXPECT_EQ(parts.directory, c.directory) << c.given;
    EXPECT_EQ(parts.name, c.name) << c.given;
  }
  EXPECT_EQ(SplitDialogPath("bare").directory, "");
  EXPECT_EQ(SplitDialogPath("bare").name, "bare");
}

TEST(DialogPath, DirectoryTitles) {
  const std::string fits(36, 'd');
  EXPECT_EQ(DialogDirectoryTitle("/"), "/");
  EXPECT_EQ(DialogDirectoryTitle(fits), fits);
  const std::string longDir = "/home/someone/projects/a-rather-long-name/and/deeper/";
  // The start, "..", and what follows the first "/" of the last 30 characters.
  EXPECT_EQ(DialogDirectoryTitle(longDir), "/ho../and/deeper/");
  const std::string noSlash = "/" + std::string(40, 'x') + "/";
  EXPECT_EQ(DialogDirectoryTitle(noSlash), "/xx../");
}

TEST(DialogPath, BlanksAndHome) {
  EXPECT_EQ(TrimmedPath("  a b.txt  "), "a b.txt");
  EXPECT_EQ(TrimmedPath("   "), "");
  EXPECT_EQ(ExpandHome("~", "/home/u/"), "/home/u");
  EXPECT_EQ(ExpandHome("~/f.txt", "/home/u/"), "/home/u/f.txt");
  EXPECT_EQ(ExpandHome("~other", "/home/u/"), "~other");
  EXPECT_EQ(ExpandHome("~/f.txt", ""), "~/f.txt");
}

} // namespace
} // namespace dv
