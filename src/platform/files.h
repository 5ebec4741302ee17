// File services: open, read, write, position, length, cut, delete. Every call
// returns the program's error number (0 for success, see the errno table in
// files.cpp); only regular files, or links to them, count as files: a
// directory named as a file is 77, a FIFO, socket or device 75, without
// blocking.
#pragma once

#include <cstdint>
#include <string>

namespace dv::plat {

using FileHandle = int; // -1 when nothing is open

// Error numbers the services return.
constexpr int ErrNone = 0;
// Error numbers from FirstFailure up are failures; those below it are success.
constexpr int FirstFailure = 5;
constexpr bool Failed(int errorNumber) { return errorNumber >= FirstFailure; }
constexpr int ErrBadFileNumber = 52;
constexpr int ErrFileNotFound = 53;
constexpr int ErrFileAlreadyOpen = 55;
constexpr int ErrDiskFull = 61;
constexpr int ErrPastEnd = 62;
constexpr int ErrTooManyFiles = 67;
constexpr int ErrDeviceUnavailable = 68;
constexpr int ErrDiskNotReady = 71;
constexpr int ErrAccessDenied = 75;
constexpr int ErrPathNotFound = 76;
// Our own numbers, for causes the numbers above would misname.
constexpr int ErrIsDirectory = 77;       // a directory named where a file is wanted
constexpr int ErrHasOtherNames = 78;     // a file with more than one hard link, not rewritten
constexpr int ErrChangedElsewhere = 79;  // a file another program cut shorter than the text in hand
constexpr int ErrReadOnlyDirectory = 80; // no new file can be made in the file's directory
constexpr int ErrPrinter = 99;

// The program's error number for a system errno value: the table above, and
// 100 + err for anything unanticipated.
int ErrorFromErrno(int err);
// The same for a failure on path: ENOENT is 76 (path not found) when the
// directory part of path is not an existing directory, 53 otherwise.
int ErrorForPath(int err, const std::string& path);

// True when path names an existing regular file (or a link to one).
bool FileExists(const std::string& path);

int OpenRead(const std::string& path, FileHandle& handle);
// The same, measuring the file by the check that the open made (its length then).
int OpenRead(const std::string& path, FileHandle& handle, int64_t& length);
int OpenReadWrite(const std::string& path, FileHandle& handle);
int CreateOrEmpty(const std::string& path, FileHandle& handle);
// Opens for writing at the end, creating the file when it is missing.
// Every write goes to the end, wherever the position was set.
int OpenAppend(const std::string& path, FileHandle& handle);

// Positions are 0-based byte positions.
int SeekTo(FileHandle handle, int64_t position);
int Tell(FileHandle handle, int64_t& position);
// Reads up to count bytes; got tells how many came (0 at the end).
int ReadBytes(FileHandle handle, void* buffer, int64_t count, int64_t& got);
// Reads up to count bytes from the 0-based position without using or moving
// the file's position; got is short only at the end. Safe on one handle from
// several threads at once, so it notes no device activity itself.
int ReadAt(FileHandle handle, void* buffer, int64_t count, int64_t position, int64_t& got);
// What the file holds at the 0-based position (below length): hole is true
// in a range the file system keeps no data for (it reads as zeros), and end
// is where that hole or that data ends, at most length. Where the file
// system cannot tell, everything is data. Moves the file's position.
void ExtentAt(FileHandle handle, int64_t position, int64_t length, bool& hole, int64_t& end);
// Writes all count bytes; a short write is error 61.
int WriteBytes(FileHandle handle, const void* buffer, int64_t count);
// The file's length; a regular file whose size reads 0 (as in /proc) is
// read to its end to find it.
int FileLengthOf(FileHandle handle, int64_t& length);
// Cuts the file at the current position.
int CutHere(FileHandle handle);
int CloseFile(FileHandle& handle);
// Closes every file the services opened.
void CloseAllFiles();
// Counts the calls of CloseAllFiles, so that a holder of a handle can tell
// that its handle was closed (and its number may now name another file).
uint64_t CloseAllCount();
int OpenFileCount();
// Files opened by name so far (successful opens of OpenRead and its kin):
// what a command costs in opens.
uint64_t FileOpenCount();

// Deletes a regular file (a link to one loses only the link); anything
// else is 75.
int DeleteFile(const std::string& path);
// Same device and inode: the two names are one file. False when either
// name does not exist.
bool SameFile(const std::string& a, const std::string& b);

} // namespace dv::plat
