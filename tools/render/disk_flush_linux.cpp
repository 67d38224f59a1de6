// Flushing a run's staged files to the disk on Linux: the writing of each
// starts as it is finished, and one wait for the file system's disk covers
// them all.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "tools/render/system_files.h"

// The kernel writes the file out while the next frames are drawn; a file
// system that cannot start it early is waited for at the end all the same.
bool StartFlushToDisk(std::FILE* file) {
  if (std::fflush(file) != 0) return false;
  return sync_file_range(fileno(file), 0, 0, SYNC_FILE_RANGE_WRITE) == 0 || CannotFlush(errno) || errno == ESPIPE;
}

// syncfs waits for everything of the file system, this run's files among
// it, and reports a failure to write any of them.
bool FinishFlushToDisk(const std::string& stagingFolder) {
  const int descriptor = open(stagingFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return false;
  const bool flushed = syncfs(descriptor) == 0 || CannotFlush(errno);
  const int reason = errno;
  close(descriptor);
  errno = reason;
  return flushed;
}
