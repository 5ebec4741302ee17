// The fault plan of the file services: the planned faults, the calls they
// count and the descriptors' paths they name files by. Which service meets
// which fault is files.cpp's and rewrite.cpp's.
#include "platform/faults.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace dv::plat {

namespace {

struct Counted {
  PlannedFault fault;
  int calls = 0; // calls of its op on its file so far
};

std::atomic<bool> planned{false};
// Reads run on several threads at once (the block comparison's readers).
std::recursive_mutex guard;
std::vector<Counted> plan;
std::map<std::pair<FileOp, std::string>, int> callsOf; // FaultCalls's counts, for the names planned
std::map<int, std::string> pathOf;                     // descriptor -> path, while a fault is planned

bool Names(const std::string& file, const std::string& path) {
  if (file.empty()) return true;
  if (path.size() < file.size() || path.compare(path.size() - file.size(), file.size(), file) != 0) return false;
  return path.size() == file.size() || path[path.size() - file.size() - 1] == '/';
}

} // namespace

void PlanFault(PlannedFault fault) {
  const std::lock_guard lock(guard);
  callsOf.try_emplace({fault.op, fault.file}, 0);
  callsOf.try_emplace({fault.op, std::string()}, 0);
  plan.push_back({std::move(fault)});
  planned = true;
}

void ClearFaults() {
  const std::lock_guard lock(guard);
  plan.clear();
  callsOf.clear();
  pathOf.clear();
  planned = false;
}

int FaultCalls(FileOp op, const std::string& file) {
  const std::lock_guard lock(guard);
  const auto it = callsOf.find({op, file});
  return it == callsOf.end() ? 0 : it->second;
}

bool FaultsPlanned() { return planned.load(std::memory_order_relaxed); }

int MeetFault(FileOp op, const std::string& path, int64_t* count) {
  if (!FaultsPlanned()) return 0;
  std::vector<std::function<void()>> actions;
  int err = 0;
  {
    const std::lock_guard lock(guard);
    for (auto& [key, calls] : callsOf) {
      if (key.first == op && Names(key.second, path)) ++calls;
    }
    for (Counted& c : plan) {
      const PlannedFault& f = c.fault;
      if (f.op != op || !Names(f.file, path)) continue;
      const int n = ++c.calls;
      if (n < f.nth || (f.times > 0 && n >= f.nth + f.times)) continue;
      if (f.before) actions.push_back(f.before);
      if (f.err != 0 && err == 0) err = f.err;
      // A failure moves no bytes unless the fault keeps some.
      if ((f.keep >= 0 || f.err != 0) && count != nullptr) {
        *count = std::min<int64_t>(*count, std::max<int64_t>(f.keep, 0));
      }
    }
  }
  for (const auto& action : actions) action();
  return err;
}

int MeetFault(FileOp op, int fd, int64_t* count) {
  if (!FaultsPlanned()) return 0;
  std::string path;
  {
    const std::lock_guard lock(guard);
    const auto it = pathOf.find(fd);
    if (it != pathOf.end()) path = it->second;
  }
  return MeetFault(op, path, count);
}

void NoteOpened(int fd, const std::string& path) {
  if (!FaultsPlanned()) return;
  const std::lock_guard lock(guard);
  pathOf[fd] = path;
}

void NoteClosed(int fd) {
  if (!FaultsPlanned()) return;
  const std::lock_guard lock(guard);
  pathOf.erase(fd);
}

} // namespace dv::plat
