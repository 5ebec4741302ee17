// Faults a test plans for the file services: the nth read of a file fails
// with an errno, a write writes only part of what it was given, a rename
// fails, or another program changes the file just before a read. While no
// fault is planned the services pay one test of a flag.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace dv::plat {

enum class FileOp {
  Open,   // OpenRead and its kin; the rewrite's open of the old file
  Read,   // ReadBytes, ReadAt; the rewrite's copy of the old bytes
  Write,  // WriteBytes; the rewrite's writes of the new file
  Sync,   // the rewrite's flush of the new file to disk
  Rename, // the rewrite's rename of the new file over the old one
};

struct PlannedFault {
  FileOp op = FileOp::Read;
  std::string file;    // a path ending in this name ("" any file); the rewrite's calls count for the file rewritten
  int nth = 1;         // the first call that meets it, counting the calls of op on file from 1
  int times = 1;       // how many calls from the nth on meet it (0: every one)
  int err = 0;         // the errno the call fails with (0: it does not fail)
  int64_t keep = -1;   // a read or write moves at most this many bytes, then fails with err or comes back short
  std::function<void()> before; // done just before the call, as by another program
};

// Adds a fault to the plan; it holds until ClearFaults.
void PlanFault(PlannedFault fault);
// Removes every planned fault and forgets the calls counted.
void ClearFaults();
// The calls of op on file (as PlannedFault names it) since the plan was
// last cleared; counted only while a fault is planned.
int FaultCalls(FileOp op, const std::string& file = {});

// The services' side: true while any fault is planned.
bool FaultsPlanned();
// Called by a service just before it does op on path (with the fd it
// holds, or -1): runs the actions due and returns the errno to fail with
// (0 none); count, when given, is lowered to what may pass.
int MeetFault(FileOp op, const std::string& path, int64_t* count = nullptr);
int MeetFault(FileOp op, int fd, int64_t* count = nullptr);
// Which path a descriptor the services opened leads to, for the faults
// that name a file.
void NoteOpened(int fd, const std::string& path);
void NoteClosed(int fd);

} // namespace dv::plat
