// Where the system has no call that swaps two names' files in one step.
#include <cerrno>

#include "tools/render/system_files.h"

bool CannotExchange(int errorNumber) { return errorNumber == ENOSYS; }

bool ExchangeFiles(const std::string&, const std::string&) {
  errno = ENOSYS;
  return false;
}
