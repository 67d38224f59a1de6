// The renderer's file and signal operations on POSIX systems.
#include "tools/render/system_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "tools/render/message_text.h"

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// The folder whose entries are this process's open descriptors by number:
// /dev/fd, which on Linux is /proc/self/fd.
static bool IsDescriptorFolder(const std::string& folder) {
  static FileIdentity descriptors = {};
  static const bool known = IdentifyFile("/dev/fd/.", descriptors) || IdentifyFile("/proc/self/fd/.", descriptors);
  FileIdentity identity;
  return known && IdentifyFile(folder + "/.", identity) && IsSameFile(identity, descriptors);
}

// The descriptor that `path` names in that folder, or -1. Its entries are
// links to whatever the descriptor refers to, a file or "pipe:[N]", which
// must not be followed: the data goes through the descriptor.
static int DescriptorNamed(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.empty() || name.size() > 9 || name.find_first_not_of("0123456789") != std::string::npos) return -1;
  return IsDescriptorFolder(FolderOf(path)) ? std::atoi(name.c_str()) : -1;
}

// The system's own links report no size, so the buffer grows until the
// text fits.
static bool ReadLink(const std::string& path, std::string& link) {
  for (size_t size = 256;; size *= 2) {
    link.resize(size);
    const ssize_t length = readlink(path.c_str(), link.data(), size);
    if (length < 0) return false;
    if (static_cast<size_t>(length) < size) {
      link.resize(static_cast<size_t>(length));
      return true;
    }
  }
}

static bool IsStandardOutput(const struct stat& facts) {
  struct stat output;
  return fstat(STDOUT_FILENO, &output) == 0 && output.st_dev == facts.st_dev && output.st_ino == facts.st_ino;
}

// Links are followed one at a time, so that a descriptor's entry is seen
// for what it is, and the path stays relative as the user gave it: made
// absolute, a path in a deep folder can exceed what the system takes.
OutputTarget InspectTarget(const std::string& path) {
  OutputTarget target = {TargetKind::kRefused, path, false, 0, -1, ""};
  std::string named = path;
  for (int links = 0;; ++links) {
    const int descriptor = DescriptorNamed(named);
    if (descriptor >= 0) {
      if (fcntl(descriptor, F_GETFD) == -1) {
        target.refusal = ErrorText(errno);
      } else {
        target.kind = TargetKind::kDescriptor;
        target.descriptor = descriptor;
      }
      return target;
    }
    struct stat facts;
    if (lstat(named.c_str(), &facts) != 0) {
      const int reason = errno;
      // Nothing there is a new file. A link to nothing is refused: the name
      // it holds could put the file anywhere.
      if (reason != ENOENT) {
        target.refusal = ErrorText(reason);
      } else if (links > 0) {
        target.refusal = "it is a symbolic link to a file that does not exist";
      } else if (struct stat folder; stat(FolderOf(named).c_str(), &folder) != 0) {
        target.refusal = ErrorText(errno);
      } else {
        target.kind = TargetKind::kFile;
      }
      return target;
    }
    if (S_ISLNK(facts.st_mode)) {
      // A link keeps pointing at the file it names; that file gets the frame.
      std::string link;
      if (links == 40 || !ReadLink(named, link)) {
        target.refusal = ErrorText(links == 40 ? ELOOP : errno);
        return target;
      }
      named = link[0] == '/' ? link : FolderOf(named) + "/" + link;
      continue;
    }
    if (IsStandardOutput(facts)) {
      target.kind = TargetKind::kDescriptor;
      target.descriptor = STDOUT_FILENO;
    } else if (S_ISDIR(facts.st_mode)) {
      target.refusal = "it is a folder";
    } else if (!S_ISREG(facts.st_mode)) {
      target.kind = TargetKind::kStream;
      target.path = named;
    } else {
      target = {TargetKind::kFile, named, true, static_cast<uint32_t>(facts.st_mode & 07777), -1, ""};
    }
    return target;
  }
}

constexpr char kStagingPrefix[] = ".kytcube-render-";

// The host's name as it goes into a file name: letters, digits and dots
// kept, anything else "_", at most 64 characters.
static std::string HostNameForFiles() {
  char name[256] = {};
  if (gethostname(name, sizeof name - 1) != 0) return "";
  std::string host;
  for (const char* c = name; *c != '\0' && host.size() < 64; ++c) {
    const bool kept = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9') || *c == '.';
    host += kept ? *c : '_';
  }
  return host;
}

// ".kytcube-render-HOST-PID-XXXXXX": the host and the process, so that a
// later run can tell a folder whose run is gone; the last part is
// mkdtemp's, which makes the name one no one else has.
bool MakeStagingFolder(const std::string& parent, std::string& folder) {
  folder = parent + (parent == "/" ? "" : "/") + kStagingPrefix + HostNameForFiles() + "-" + std::to_string(getpid()) +
           "-XXXXXX";
  return mkdtemp(folder.data()) != nullptr;
}

// The name is read from its end, as the host's name may hold dashes: six
// characters of mkdtemp's, the process id, the host. A process id in use
// again by another program keeps the folder as it is. Only a real folder
// of this user's counts: another user could plant a link of that name to
// a folder of files that are not staged files at all.
bool IsStagingFolderOfGoneRun(const std::string& parent, const std::string& name) {
  const size_t prefix = sizeof kStagingPrefix - 1;
  if (name.compare(0, prefix, kStagingPrefix) != 0 || name.size() < prefix + 10) return false;
  const size_t pidEnd = name.size() - 7;
  const size_t pidStart = name.rfind('-', pidEnd - 1);
  if (name[pidEnd] != '-' || pidStart == std::string::npos || pidStart < prefix || pidEnd - pidStart < 2 ||
      pidEnd - pidStart > 11) {
    return false;
  }
  const std::string pid = name.substr(pidStart + 1, pidEnd - pidStart - 1);
  if (pid.find_first_not_of("0123456789") != std::string::npos || pid[0] == '0') return false;
  if (name.substr(prefix, pidStart - prefix) != HostNameForFiles()) return false;
  const long process = std::strtol(pid.c_str(), nullptr, 10);
  if (process <= 0 || process == getpid() || process > 0x7fffffff) return false;
  struct stat facts;
  if (lstat((parent + "/" + name).c_str(), &facts) != 0 || !S_ISDIR(facts.st_mode) || facts.st_uid != geteuid()) {
    return false;
  }
  return kill(static_cast<pid_t>(process), 0) != 0 && errno == ESRCH;
}

bool ListFolderNames(const std::string& folder, std::vector<std::string>& names) {
  DIR* listing = opendir(folder.c_str());
  if (listing == nullptr) return false;
  names.clear();
  while (const dirent* entry = readdir(listing)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(listing);
  return true;
}

bool RemoveFolder(const std::string& folder) { return rmdir(folder.c_str()) == 0; }

static std::FILE* OpenDescriptor(const std::string& path, int flags, mode_t mode) {
  const int descriptor = open(path.c_str(), flags | O_CLOEXEC, mode);
  if (descriptor < 0) return nullptr;
  std::FILE* file = fdopen(descriptor, "wb");
  if (file == nullptr) close(descriptor);
  return file;
}

// A file system without Unix modes, such as FAT or exFAT, refuses to change
// one: the kernel's with EPERM, one in FUSE without the call with ENOSYS,
// others with EOPNOTSUPP. A file system that has modes never refuses the
// file's owner, and the staged files are this run's own.
static bool HasNoModes(int errorNumber) {
  return errorNumber == EPERM || errorNumber == ENOSYS || errorNumber == EOPNOTSUPP;
}

// Created with the usual 0666, so that the umask shows in the mode it gets
// (reading the umask itself is not reliable everywhere this builds), then
// made 0600 at once. The folder it is in is private all the while, and
// keeps it so where the file system has no modes to make it private.
std::FILE* CreateStagedFile(const std::string& path, uint32_t& newFileMode) {
  std::FILE* file = OpenDescriptor(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0666);
  struct stat facts;
  if (file == nullptr || fstat(fileno(file), &facts) != 0 || (fchmod(fileno(file), 0600) != 0 && !HasNoModes(errno))) {
    if (file != nullptr) std::fclose(file);
    return nullptr;
  }
  newFileMode = static_cast<uint32_t>(facts.st_mode & 0777);
  return file;
}

std::FILE* OpenStream(const std::string& path) { return OpenDescriptor(path, O_WRONLY, 0); }

std::FILE* OpenDescriptorStream(int descriptor) {
  const int duplicate = fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
  if (duplicate < 0) return nullptr;
  std::FILE* file = fdopen(duplicate, "wb");
  if (file == nullptr) close(duplicate);
  return file;
}

bool SetFileMode(const std::string& path, uint32_t mode) {
  return chmod(path.c_str(), static_cast<mode_t>(mode)) == 0 || HasNoModes(errno);
}

bool RemoveFile(const std::string& path) { return unlink(path.c_str()) == 0; }

bool IdentifyFile(const std::string& path, FileIdentity& identity) {
  struct stat facts;
  if (lstat(path.c_str(), &facts) != 0) return false;
  identity = {static_cast<uint64_t>(facts.st_dev), static_cast<uint64_t>(facts.st_ino)};
  return true;
}

bool IsSameFile(const FileIdentity& a, const FileIdentity& b) { return a.device == b.device && a.file == b.file; }

// The reasons link() gives on a file system that has no hard links, and
// EMLINK, which the web build's C library, without link(), gives always
// (elsewhere it means a file with all the links it can have, which a move
// serves as well).
static bool CannotLink(int errorNumber) {
  return errorNumber == EPERM || errorNumber == EOPNOTSUPP || errorNumber == ENOSYS || errorNumber == EMLINK;
}

// A second hard link leaves the file where it is; a file system without
// them gets the file moved instead. Any other failure (no space, no inodes
// left) fails the run rather than leave the target missing for a moment.
// A folder that took the file's place since it was looked at is refused,
// not moved.
bool KeepAside(const std::string& path, const std::string& aside) {
  struct stat facts;
  if (lstat(path.c_str(), &facts) != 0) return false;
  if (S_ISDIR(facts.st_mode)) {
    errno = EISDIR;
    return false;
  }
  if (link(path.c_str(), aside.c_str()) == 0) return true;
  return CannotLink(errno) && rename(path.c_str(), aside.c_str()) == 0;
}

// POSIX rename replaces the target atomically.
bool MoveOverTarget(const std::string& from, const std::string& to) { return rename(from.c_str(), to.c_str()) == 0; }

// A link fails when the name is taken, which a rename would not.
bool MoveIfFree(const std::string& from, const std::string& to) {
  if (link(from.c_str(), to.c_str()) == 0) return unlink(from.c_str()) == 0;
  if (!CannotLink(errno)) return false;
  struct stat facts;
  if (lstat(to.c_str(), &facts) == 0) {
    errno = EEXIST;
    return false;
  }
  return rename(from.c_str(), to.c_str()) == 0;
}

int WriteErrorNumber(int errorNumber) { return errorNumber; }

void SetStandardOutputBinary() {}
