// Test fixtures: a fresh program state on a headless console.
#include "support/fixture.h"

#include <fstream>
#include <random>
#include <sstream>

#include "screen/screen.h"

namespace dv::test {

// Gives each test a new program state on its own console, and a temporary directory that lasts as
// long as its TempDir object. SetUp replaces g before it loads the scheme, because the scheme's
// attributes are stored in g.
void ScreenTest::SetUp() {
  g = State{};
  con.ResumeDrawing();
  plat::SetConsole(&con);
  LoadColourScheme(false);
}

void ScreenTest::TearDown() { plat::SetConsole(nullptr); }

TempDir::TempDir() {
  std::random_device rd;
  auto base = std::filesystem::temp_directory_path();
  for (;;) {
    path_ = base / ("duoview-test-" + std::to_string(rd()));
    // create_directory returns false for a directory that already exists, so another random name
    // is tried.
    if (std::filesystem::create_directory(path_)) break;
  }
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::string TempDir::Write(const std::string& name, const std::string& bytes) const {
  const auto p = path_ / name;
  std::ofstream out(p, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return p.string();
}

std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

} // namespace dv::test
