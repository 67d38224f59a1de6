// Flushing a run's staged files to the disk where the system has no call
// that waits for many files at once: each is flushed as it is finished.
#include <unistd.h>

#include <cerrno>

#include "tools/render/system_files.h"

// Only the data and the size: the times can wait.
bool StartFlushToDisk(std::FILE* file) {
  if (std::fflush(file) != 0) return false;
  return fdatasync(fileno(file)) == 0 || CannotFlush(errno);
}

bool FinishFlushToDisk(const std::string&) { return true; }
