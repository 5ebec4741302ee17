// Batch mode with the walk: the list (/L) against `cmp -l` and against the
// reference walk with options, its end line, the exit codes of /E, /C and
// /L with /W, /I and /H against the reference, and "@setup /E" with the
// setup's skip rule for a time stamp.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/cmdline.h"
#include "app/startup.h"
#include "base/state.h"
#include "compare/reference_walk.h"
#include "setup/setupfile.h"
#include "support/fixture.h"

namespace dv::test {
namespace {

class BatchListTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    g = State{};
  }
  int Run(const std::vector<std::string>& args, std::string& out) {
    g = State{};
    testing::internal::CaptureStdout();
    int code = -1;
    try {
      code = RunProgram(args);
    } catch (const plat::ScriptExhausted& e) {
      ADD_FAILURE() << e.what();
    }
    out = testing::internal::GetCapturedStdout();
    return code;
  }
  TempDir dir;
};

// A pair of the same length (or not), differing at random places.
std::string Bytes(std::mt19937& rng, size_t n, const char* alphabet) {
  std::string s(n, ' ');
  const size_t k = std::char_traits<char>::length(alphabet);
  for (char& c : s) c = alphabet[rng() % k];
  return s;
}

std::string Changed(std::mt19937& rng, std::string s, int changes) {
  for (int i = 0; i < changes && !s.empty(); ++i) s[rng() % s.size()] = static_cast<char>(rng() & 0xFF);
  return s;
}

// The lines `cmp -l` prints ("%*d %3o %3o", the offset padded), read back as
// ours: both offsets the same, the bytes as three octal digits.
std::string CmpList(const std::string& a, const std::string& b) {
  std::string out;
  std::FILE* p = ::popen(("cmp -l '" + a + "' '" + b + "' 2>/dev/null").c_str(), "r");
  if (p == nullptr) return "?";
  char line[128];
  while (std::fgets(line, sizeof line, p) != nullptr) {
    long long offset = 0;
    unsigned x = 0, y = 0;
    if (std::sscanf(line, "%lld %o %o", &offset, &x, &y) != 3) return "unparsed: " + std::string(line);
    char ours[64];
    std::snprintf(ours, sizeof ours, "%lld %lld %03o %03o\n", offset, offset, x, y);
    out += ours;
  }
  ::pclose(p);
  return out;
}

TEST_F(BatchListTest, EqualLengthsListWhatCmpLists) {
  if (std::system("cmp --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "no cmp";
  std::mt19937 rng(1226);
  // Sizes around the block comparison's hand-over (10 000 bytes, 5000-byte runs).
  for (const size_t size : {size_t{1}, size_t{700}, size_t{12000}, size_t{70000}, size_t{600000}}) {
    for (const int changes : {0, 1, 40, 3000}) {
      const std::string top = Bytes(rng, size, "abc\n\r\t \x80\xff");
      const std::string a = dir.Write("a", top), b = dir.Write("b", Changed(rng, top, changes));
      std::string out;
      const std::string want = CmpList(a, b);
      EXPECT_EQ(Run({a, b, "/L"}, out), want.empty() ? 0 : 1) << size << " " << changes;
      EXPECT_TRUE(out == want) << size << " " << changes << ": " << out.size() << " bytes listed, cmp " << want.size()
                               << ", first " << out.substr(0, 200) << " / " << want.substr(0, 200);
    }
  }
}

// The lines with options: every stop of the walk the screen makes.
std::string ReferenceList(const std::string& top, const std::string& bottom, const RefOptions& o) {
  const ReferenceWalk ref(top, bottom, o);
  std::string out;
  std::string t = top, b = bottom;
  if (o.stripHigh) {
    for (std::string* s : {&t, &b}) {
      for (char& c : *s) c = static_cast<char>(c & 0x7F);
    }
  }
  RefStop s = ref.Next(1, 1, true);
  while (s.difference) {
    char line[80];
    std::snprintf(line, sizeof line, "%lld %lld %03o %03o\n", static_cast<long long>(s.at[0]),
                  static_cast<long long>(s.at[1]), static_cast<unsigned char>(t[static_cast<size_t>(s.at[0] - 1)]),
                  static_cast<unsigned char>(b[static_cast<size_t>(s.at[1] - 1)]));
    out += line;
    s = ref.Next(s.at[0], s.at[1], false);
  }
  if (s.ended[0] != s.ended[1]) {
    out += std::string("EOF on ") + (s.ended[0] ? "TOP" : "BOTTOM") + " after byte " +
           std::to_string(s.ended[0] ? top.size() : bottom.size()) + "\n";
  }
  return out;
}

// /L, /E and /C with /W, /I and /H: the list is the reference walk's stops
// and its end, the exit code 0 exactly when the walk finds no difference.
TEST_F(BatchListTest, OptionsListAndExitAsTheWalk) {
  std::mt19937 rng(2612);
  struct Opt {
    const char* switches;
    RefOptions o;
  } opts[] = {{"/W", {true, false, false, false, {}}},
              {"/I", {false, true, false, false, {}}},
              {"/H", {false, false, false, true, {}}},
              {"/W/I/H", {true, true, false, true, {}}}};
  for (const Opt& opt : opts) {
    for (int n = 0; n < 12; ++n) {
      const size_t size = n < 6 ? 20 + rng() % 200 : 9000 + rng() % 30000;
      std::string top = Bytes(rng, size, "aAbB  \n\t\xe1\x61");
      std::string bottom = top;
      // Changes each option may or may not excuse.
      for (int k = 0; k < n % 4; ++k) {
        const size_t at = rng() % bottom.size();
        switch (rng() % 4) {
          case 0: bottom.insert(at, " "); break;
          case 1: bottom[at] = static_cast<char>(bottom[at] ^ 0x20); break;
          case 2: bottom[at] = static_cast<char>(bottom[at] ^ 0x80); break;
          default: bottom[at] = 'z'; break;
        }
      }
      if (n % 5 == 4) bottom += "tail";
      const std::string a = dir.Write("a", top), b = dir.Write("b", bottom);
      const std::string want = ReferenceList(top, bottom, opt.o);
      SCOPED_TRACE(std::string(opt.switches) + " pair " + std::to_string(n));
      std::string out;
      EXPECT_EQ(Run({a, b, "/L", opt.switches}, out), want.empty() ? 0 : 1);
      EXPECT_TRUE(out == want) << out.substr(0, 300) << " / " << want.substr(0, 300);
      EXPECT_EQ(Run({a, b, "/E/NP", opt.switches}, out), want.empty() ? 0 : 1);
      if (want.empty()) {
        EXPECT_EQ(Run({a, b, "/C/NP", opt.switches}, out), 0);
      }
    }
  }
}

TEST_F(BatchListTest, TheEndLine) {
  struct Case {
    std::string top, bottom, out;
    int code;
  } cases[] = {
      {"abc\n", "abc\nmore", "EOF on TOP after byte 4\n", 1},
      {"abcdef", "abXd", "3 3 143 130\nEOF on BOTTOM after byte 4\n", 1},
      {"", "x", "EOF on TOP after byte 0\n", 1},
      {"", "", "", 0},
      {"same", "same", "", 0},
  };
  for (const Case& c : cases) {
    const std::string a = dir.Write("a", c.top), b = dir.Write("b", c.bottom);
    std::string out;
    EXPECT_EQ(Run({a, b, "/L"}, out), c.code) << c.top << "/" << c.bottom;
    EXPECT_EQ(out, c.out);
  }
  // A missing file is reported as /E reports it.
  std::string out;
  EXPECT_EQ(Run({dir.Path("none"), dir.Path("a"), "/L/NP"}, out), 2);
}

// A script compares generated files whose time stamps differ: the setup's
// rule excuses them, and only them.
TEST_F(BatchListTest, SetupWithATimeStampRule) {
  const std::string stamp1 = "built Date: 2026-12-23 by make\nbody\n";
  const std::string stamp2 = "built Date: 2025-01-02 by make\nbody\n";
  const std::string other = "built Date: 2025-01-02 by make\nBODY\n";
  const std::string a = dir.Write("a.txt", stamp1), b = dir.Write("b.txt", stamp2), c = dir.Write("c.txt", other);
  const auto Setup = [&](const std::string& bottom, bool skipOn) {
    SetupRecord r;
    r.FileName = {a, bottom};
    r.SkipOn = skipOn;
    r.SkipText[1] = {"Date:<JUMP>15", "Date:<JUMP>15"};
    return dir.Write("s.set", FormatSetup(r));
  };
  struct Case {
    std::string bottom;
    bool skipOn;
    std::vector<std::string> switches;
    int code;
  } cases[] = {
      {b, true, {"/E"}, 0}, {b, false, {"/E"}, 1}, {c, true, {"/E"}, 1},
      {b, true, {"/L"}, 0}, {c, true, {"/e", "/np"}, 1},
  };
  for (const Case& k : cases) {
    std::vector<std::string> args = {"@" + Setup(k.bottom, k.skipOn)};
    args.insert(args.end(), k.switches.begin(), k.switches.end());
    std::string out;
    EXPECT_EQ(Run(args, out), k.code) << k.bottom << " " << k.skipOn << " " << k.switches[0];
  }
  std::string out;
  Run({"@" + Setup(b, true), "/E"}, out);
  EXPECT_EQ(out, a + "  - " + b + "\n0  - Files are the same.\n");
  Run({"@" + Setup(c, true), "/L"}, out);
  EXPECT_EQ(out, "32 32 142 102\n33 33 157 117\n34 34 144 104\n35 35 171 131\n");
  // Not a setup file, or none: told on standard error.
  testing::internal::CaptureStderr();
  EXPECT_EQ(Run({"@" + a, "/E"}, out), 3);
  EXPECT_EQ(Run({"@" + dir.Path("none.set"), "/E"}, out), 2);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("not a DUOVIEW! setup file: " + a), std::string::npos) << err;
  EXPECT_NE(err.find("cannot find the setup file"), std::string::npos) << err;
}

} // namespace
} // namespace dv::test
