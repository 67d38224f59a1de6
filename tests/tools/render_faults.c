/* A library preloaded into kytcube-render (LD_PRELOAD) by the tests, which
 * makes file operations fail as a file system or another writer would,
 * without changing the program. Set in the environment:
 *
 *   KYTCUBE_FAULT_NO_EXCHANGE=1  renameat2 cannot swap two files (EINVAL),
 *                                as on a file system without the swap
 *   KYTCUBE_FAULT_LINK=N         link fails with errno N: 1 (EPERM) is a file
 *                                system without hard links, 28 (ENOSPC) one
 *                                out of inodes
 *   KYTCUBE_FAULT_RENAME_TO=NAME the first rename, swap or link onto a file
 *                                named NAME fails with EBUSY, as onto a mount
 *                                point (a link is how a file is moved onto a
 *                                name only while it is free)
 *   KYTCUBE_FAULT_HOLD=PATH      that failure first creates PATH.held, then
 *                                waits (at most a minute) for PATH to exist,
 *                                so that a test can act before the run undoes
 *                                itself
 *   KYTCUBE_FAULT_HOLD_ONLY=1    with HOLD, the move is only held, and then
 *                                made as the system makes it, so that a test
 *                                can change the file system under it
 *   KYTCUBE_FAULT_ONCE=PATH      the failure happens only while PATH does not
 *                                exist, and creates it
 *
 * The Windows renderer under Wine gets it through Wine's file server, which
 * makes the renames, with KYTCUBE_FAULT_ONCE since the server outlives each
 * run. The server is a 32-bit program here, and no 32-bit C headers are
 * installed, so the library declares the few C functions it calls and is
 * built for it without the C library's files (tests/wine); in C, so that
 * it needs no runtime of its own either. */

char* getenv(const char* name);
int access(const char* path, int mode);
int open(const char* path, int flags, ...);
int close(int descriptor);
int usleep(unsigned int microseconds);
int atoi(const char* text);
char* strrchr(const char* text, int character);
int strcmp(const char* a, const char* b);
int* __errno_location(void);
void* dlsym(void* library, const char* name);

/* The values of <dlfcn.h>, <fcntl.h>, <stdio.h> and <errno.h> on Linux, the
 * same on every architecture. */
#define NEXT_LIBRARY ((void*)-1l)
#define CREATE_FOR_WRITING 0101
#define RENAME_EXCHANGE_FLAG 2
#define ERRNO_EBUSY 16
#define ERRNO_EINVAL 22

static int Fail(int errorNumber) {
  *__errno_location() = errorNumber;
  return -1;
}

static int FileExists(const char* path) { return access(path, 0) == 0; }

static void CreateFile(const char* path) {
  const int descriptor = open(path, CREATE_FOR_WRITING, 0644);
  if (descriptor >= 0) close(descriptor);
}

/* Whether this move onto `to` is the one that fails. */
static int FailsOnto(const char* to) {
  static int failed = 0;
  const char* name = getenv("KYTCUBE_FAULT_RENAME_TO");
  const char* once = getenv("KYTCUBE_FAULT_ONCE");
  const char* hold = getenv("KYTCUBE_FAULT_HOLD");
  const char* slash = strrchr(to, '/');
  if (failed || name == 0 || strcmp(slash != 0 ? slash + 1 : to, name) != 0) return 0;
  if (once != 0 && FileExists(once)) return 0;
  failed = 1;
  if (once != 0) CreateFile(once);
  if (hold != 0) {
    char held[4096];
    int length = 0;
    for (; hold[length] != '\0' && length < 4000; ++length) held[length] = hold[length];
    for (const char* suffix = ".held"; *suffix != '\0'; ++suffix) held[length++] = *suffix;
    held[length] = '\0';
    CreateFile(held);
    for (int wait = 0; wait < 60000 && !FileExists(hold); ++wait) usleep(1000);
    if (getenv("KYTCUBE_FAULT_HOLD_ONLY") != 0) return 0;
  }
  return 1;
}

int rename(const char* from, const char* to) {
  static int (*real)(const char*, const char*) = 0;
  if (FailsOnto(to)) return Fail(ERRNO_EBUSY);
  if (real == 0) real = (int (*)(const char*, const char*))dlsym(NEXT_LIBRARY, "rename");
  return real(from, to);
}

int renameat(int fromFolder, const char* from, int toFolder, const char* to) {
  static int (*real)(int, const char*, int, const char*) = 0;
  if (FailsOnto(to)) return Fail(ERRNO_EBUSY);
  if (real == 0) real = (int (*)(int, const char*, int, const char*))dlsym(NEXT_LIBRARY, "renameat");
  return real(fromFolder, from, toFolder, to);
}

int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned int flags) {
  static int (*real)(int, const char*, int, const char*, unsigned int) = 0;
  if ((flags & RENAME_EXCHANGE_FLAG) != 0 && getenv("KYTCUBE_FAULT_NO_EXCHANGE") != 0) return Fail(ERRNO_EINVAL);
  if (FailsOnto(to)) return Fail(ERRNO_EBUSY);
  if (real == 0) real = (int (*)(int, const char*, int, const char*, unsigned int))dlsym(NEXT_LIBRARY, "renameat2");
  return real(fromFolder, from, toFolder, to, flags);
}

int link(const char* from, const char* to) {
  static int (*real)(const char*, const char*) = 0;
  const char* failure = getenv("KYTCUBE_FAULT_LINK");
  if (failure != 0) return Fail(atoi(failure));
  if (FailsOnto(to)) return Fail(ERRNO_EBUSY);
  if (real == 0) real = (int (*)(const char*, const char*))dlsym(NEXT_LIBRARY, "link");
  return real(from, to);
}
