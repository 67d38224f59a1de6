// The file and signal operations whose form differs between POSIX systems
// and Windows. The build links one of system_files_posix.cpp and
// system_files_windows.cpp; the rest of the renderer is standard C++.
// Functions that return false leave the reason in errno.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// What an output path leads to, seen through symbolic links.
enum class TargetKind {
  kFile,        // a regular file, or nothing yet: staged and renamed into place
  kStream,      // a device, a FIFO or a socket: written into as it is
  kDescriptor,  // an open descriptor of this process, such as /dev/fd/3 or /dev/stdout
  kRefused,     // a folder, a link to nothing, or a path that cannot be looked up
};

struct OutputTarget {
  TargetKind kind;
  std::string path;     // where the data goes: a link's own target for a link to a file
  bool exists;          // a file is there now, to be replaced
  uint32_t mode;        // then its permissions, which the new file keeps
  int descriptor;       // for kDescriptor, which; 1 also for the very file standard output is
  std::string refusal;  // for kRefused, why
};

// Which file a name leads to, to know it again after other writers may
// have renamed theirs over it.
struct FileIdentity {
  uint64_t device;
  uint64_t file;
};

// Looks up `path`.
OutputTarget InspectTarget(const std::string& path);

// The folder that holds the file `path`.
std::string FolderOf(const std::string& path);

// A new folder inside `parent` that only this user can enter, for the files
// staged beside their targets there. False when it cannot be made. Its
// name starts with ".kytcube-render-" and tells the run that made it.
bool MakeStagingFolder(const std::string& parent, std::string& folder);
bool RemoveFolder(const std::string& folder);

// Whether `name`, in the folder `parent`, is a staging folder of this user
// made by a run of this host whose process is gone: left by a run that was
// killed. False when that is not certain.
bool IsStagingFolderOfGoneRun(const std::string& parent, const std::string& name);

// The names in `folder`, without "." and "..". False when it cannot be read.
bool ListFolderNames(const std::string& folder, std::vector<std::string>& names);

// A new file, readable and writable by this user alone; fails when anything
// at all already has the name. `newFileMode` receives the permissions that
// a new file of the user's gets (0666 less the umask).
std::FILE* CreateStagedFile(const std::string& path, uint32_t& newFileMode);

// An existing device or FIFO, opened for writing without creating or
// truncating anything.
std::FILE* OpenStream(const std::string& path);

// A stream over a duplicate of an open descriptor, so that the data goes
// wherever the descriptor does, at its offset or its end.
std::FILE* OpenDescriptorStream(int descriptor);

bool SetFileMode(const std::string& path, uint32_t mode);

// A staged file goes on to the disk before it replaces anything, so that a
// power cut after the swap finds it whole: StartFlushToDisk when the file
// is complete, and FinishFlushToDisk for each staging folder before the
// first swap, which waits until every file there is on the disk. Where the
// system can, the first only starts the writing and the second waits once
// for all of the folder's files, as a wait for each file alone costs one
// turn of the disk a file. Both are true where the system offers no such
// wait for the file or the folder.
bool StartFlushToDisk(std::FILE* file);
bool FinishFlushToDisk(const std::string& stagingFolder);

// The same for the names in `folder`: the renames that put files there.
bool FlushFolderToDisk(const std::string& folder);

// Removes a file, also one marked read-only.
bool RemoveFile(const std::string& path);

// The file `path` names itself, a link not followed. False when there is
// none.
bool IdentifyFile(const std::string& path, FileIdentity& identity);
bool IsSameFile(const FileIdentity& a, const FileIdentity& b);

// Gives the file at `path` a second name, `aside`, from which it can be put
// back. Where the system allows, the file stays at `path` meanwhile.
bool KeepAside(const std::string& path, const std::string& aside);

// Moves `from` over `to`, replacing a file already there, as one step where
// the system allows it.
bool MoveOverTarget(const std::string& from, const std::string& to);

// Moves `from` to `to` only while nothing has that name; EEXIST otherwise.
bool MoveIfFree(const std::string& from, const std::string& to);

// Swaps the two names' files in one step, so that whatever another writer
// put at `to` a moment before is the file that ends at `from`. A folder at
// `to` is never moved. False where the system cannot (see
// CannotExchange), and with ENOENT when `to` names nothing.
bool ExchangeFiles(const std::string& from, const std::string& to);
bool CannotExchange(int errorNumber);

// The reason a write to a stream failed with `errorNumber`, as the system
// means it: the C runtime may report a full disk as something else.
int WriteErrorNumber(int errorNumber);

// Lets binary data through standard output unchanged.
void SetStandardOutputBinary();

// From here on, the signals that ask a program to stop (interrupt,
// termination, hang-up) are noted instead of ending the process, and
// interrupt a wait in a system call, except those the parent had the
// process ignore (nohup, a background job); a closed pipe makes writes fail
// with EPIPE, and a file-size limit with EFBIG, instead of killing the
// process.
void CatchStopSignals();

// The stop signal that has arrived, or 0.
int StopSignal();
