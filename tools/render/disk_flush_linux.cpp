// Flushing a run's staged files to the disk on Linux: the writing of each
// starts as it is finished, and one wait for the file system's disk covers
// them all.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "tools/render/system_files.h"

// A file system or a file that cannot be flushed says so with these; it
// has nothing to wait for.
static bool CannotFlush(int errorNumber) {
  return errorNumber == EINVAL || errorNumber == EOPNOTSUPP || errorNumber == ENOSYS;
}

// The kernel writes the file out while the next frames are drawn; a file
// system that cannot start it early is waited for at the end all the same.
bool StartFlushToDisk(std::FILE* file) {
  if (std::fflush(file) != 0) return false;
  return sync_file_range(fileno(file), 0, 0, SYNC_FILE_RANGE_WRITE) == 0 || CannotFlush(errno) || errno == ESPIPE;
}

// The folder opened for reading only, for the one call on it.
static bool FlushFolder(const std::string& folder, int (*flush)(int)) {
  const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return false;
  const bool flushed = flush(descriptor) == 0 || CannotFlush(errno);
  const int reason = errno;
  close(descriptor);
  errno = reason;
  return flushed;
}

// syncfs waits for everything of the file system, this run's files among
// it, and reports a failure to write any of them.
bool FinishFlushToDisk(const std::string& stagingFolder) { return FlushFolder(stagingFolder, syncfs); }

// A folder that this user may write into but not read cannot be opened to
// be flushed; the files were placed there all the same.
bool FlushFolderToDisk(const std::string& folder) { return FlushFolder(folder, fsync) || errno == EACCES; }
