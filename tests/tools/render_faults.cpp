// A library preloaded into kytcube-render (LD_PRELOAD) by the tests, which
// makes file operations fail as a file system or another writer would,
// without changing the program. Set in the environment:
//
//   KYTCUBE_FAULT_NO_EXCHANGE=1  renameat2 cannot swap two files (EINVAL),
//                                as on a file system without the swap
//   KYTCUBE_FAULT_LINK=N         link fails with errno N: 1 (EPERM) is a file
//                                system without hard links, 28 (ENOSPC) one
//                                out of inodes
//   KYTCUBE_FAULT_RENAME_TO=NAME the first rename or swap onto a file named
//                                NAME fails with EBUSY, as onto a mount point
//   KYTCUBE_FAULT_HOLD=PATH      that failure first creates PATH.held, then
//                                waits (at most a minute) for PATH to exist,
//                                so that a test can act before the run undoes
//                                itself
//
// A rename fails once per process, and once in all when a test needs the
// same for the Windows renderer under Wine, whose file server makes the
// rename: KYTCUBE_FAULT_ONCE=PATH then records the failure in PATH.
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

template <typename Function>
static Function Next(Function& cached, const char* name) {
  if (cached == nullptr) cached = reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
  return cached;
}

static bool FileExists(const char* path) { return access(path, F_OK) == 0; }

static void CreateFile(const char* path) {
  const int descriptor = open(path, O_WRONLY | O_CREAT, 0644);
  if (descriptor >= 0) close(descriptor);
}

// Whether this move onto `to` is the one that fails.
static bool FailsOnto(const char* to) {
  static bool failed = false;
  const char* name = std::getenv("KYTCUBE_FAULT_RENAME_TO");
  if (failed || name == nullptr) return false;
  const char* slash = std::strrchr(to, '/');
  if (std::strcmp(slash != nullptr ? slash + 1 : to, name) != 0) return false;
  const char* once = std::getenv("KYTCUBE_FAULT_ONCE");
  if (once != nullptr && FileExists(once)) return false;
  failed = true;
  if (once != nullptr) CreateFile(once);
  if (const char* hold = std::getenv("KYTCUBE_FAULT_HOLD"); hold != nullptr) {
    const std::string held = std::string(hold) + ".held";
    CreateFile(held.c_str());
    for (int wait = 0; wait < 60000 && !FileExists(hold); ++wait) usleep(1000);
  }
  return true;
}

extern "C" int rename(const char* from, const char* to) {
  using Function = int (*)(const char*, const char*);
  static Function real = nullptr;
  if (FailsOnto(to)) {
    errno = EBUSY;
    return -1;
  }
  return Next(real, "rename")(from, to);
}

extern "C" int renameat(int fromFolder, const char* from, int toFolder, const char* to) {
  using Function = int (*)(int, const char*, int, const char*);
  static Function real = nullptr;
  if (FailsOnto(to)) {
    errno = EBUSY;
    return -1;
  }
  return Next(real, "renameat")(fromFolder, from, toFolder, to);
}

extern "C" int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned int flags) {
  using Function = int (*)(int, const char*, int, const char*, unsigned int);
  static Function real = nullptr;
  if ((flags & RENAME_EXCHANGE) != 0 && std::getenv("KYTCUBE_FAULT_NO_EXCHANGE") != nullptr) {
    errno = EINVAL;
    return -1;
  }
  if (FailsOnto(to)) {
    errno = EBUSY;
    return -1;
  }
  return Next(real, "renameat2")(fromFolder, from, toFolder, to, flags);
}

extern "C" int link(const char* from, const char* to) {
  using Function = int (*)(const char*, const char*);
  static Function real = nullptr;
  if (const char* failure = std::getenv("KYTCUBE_FAULT_LINK"); failure != nullptr) {
    errno = std::atoi(failure);
    return -1;
  }
  return Next(real, "link")(from, to);
}
