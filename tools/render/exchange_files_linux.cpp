// Swapping two names' files in one step, which Linux offers for most of its
// file systems.
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "tools/render/system_files.h"

// A file system that cannot swap says EINVAL; a kernel without the call,
// ENOSYS.
bool CannotExchange(int errorNumber) { return errorNumber == EINVAL || errorNumber == ENOSYS; }

// The swap takes folders as well as files; one that took the target's
// place is swapped back at once, so that only files ever move.
bool ExchangeFiles(const std::string& from, const std::string& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_EXCHANGE) != 0) return false;
  struct stat facts;
  if (lstat(from.c_str(), &facts) != 0 || !S_ISDIR(facts.st_mode)) return true;
  renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_EXCHANGE);
  errno = EISDIR;
  return false;
}
