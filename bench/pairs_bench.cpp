// Start-up cost, run on demand: COUNT pairs of small identical files, each
// pair compared by a process of its own, first by the given program in batch
// mode and then by `cmp -s`. Prints the time per pair of each.
//
//   pairs_bench DUOVIEW [COUNT [BYTES]]     (default 10000 pairs of 4096 bytes)
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Runs argv with its output thrown away; the exit code, or -1.
int Run(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  pid_t pid = -1;
  const int e = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (e != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) < 0 || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// Microseconds per pair for running make(a, b) on every pair; exits on a wrong answer.
template <typename Make>
double PerPair(const std::vector<std::pair<std::string, std::string>>& pairs, Make make, const char* what) {
  const auto t0 = Clock::now();
  for (const auto& [a, b] : pairs) {
    if (Run(make(a, b)) != 0) {
      std::fprintf(stderr, "%s did not call %s and %s the same\n", what, a.c_str(), b.c_str());
      std::exit(1);
    }
  }
  return std::chrono::duration<double, std::micro>(Clock::now() - t0).count() / static_cast<double>(pairs.size());
}

} // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: pairs_bench DUOVIEW [COUNT [BYTES]]\n");
    return 3;
  }
  const std::string duoview = argv[1];
  const int count = argc > 2 ? std::atoi(argv[2]) : 10000;
  const size_t bytes = argc > 3 ? static_cast<size_t>(std::atoll(argv[3])) : 4096;

  const fs::path dir = fs::temp_directory_path() / ("pairs_bench." + std::to_string(getpid()));
  fs::create_directory(dir);
  std::mt19937 rng(7);
  std::string data(bytes, '\0');
  std::vector<std::pair<std::string, std::string>> pairs;
  for (int i = 0; i < count; ++i) {
    for (char& c : data) c = static_cast<char>(rng());
    std::string names[2] = {(dir / (std::to_string(i) + "a")).string(), (dir / (std::to_string(i) + "b")).string()};
    for (const std::string& n : names) std::ofstream(n, std::ios::binary).write(data.data(), static_cast<std::streamsize>(bytes));
    pairs.emplace_back(names[0], names[1]);
  }

  // Twice each, alternating, so that neither has the warmer machine.
  double dv[2], cmp[2];
  for (int round = 0; round < 2; ++round) {
    dv[round] = PerPair(pairs, [&](const std::string& a, const std::string& b) {
      return std::vector<std::string>{duoview, a, b, "/E", "/NP"};
    }, "duoview");
    cmp[round] = PerPair(pairs, [](const std::string& a, const std::string& b) {
      return std::vector<std::string>{"cmp", "-s", a, b};
    }, "cmp -s");
  }
  fs::remove_all(dir);
  std::printf("%d pairs of %zu bytes, one process each, per pair: duoview /E /NP %.0f us, cmp -s %.0f us "
              "(rounds: %.0f/%.0f and %.0f/%.0f us)\n",
              count, bytes, std::min(dv[0], dv[1]), std::min(cmp[0], cmp[1]), dv[0], cmp[0], dv[1], cmp[1]);
  return 0;
}
