// Test fixtures: a fresh program state on a headless console.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/state.h"
#include "platform/headless_console.h"

namespace dv::test {

// A fresh State{} on a fresh headless console, in the colour scheme.
class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  plat::HeadlessConsole con;
};

// A temporary directory removed with everything in it at the end.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  // Writes a file below the directory and returns its full path.
  std::string Write(const std::string& name, const std::string& bytes) const;
  std::string Path(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

std::string ReadFileBytes(const std::string& path);

} // namespace dv::test
