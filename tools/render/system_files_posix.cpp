// The renderer's file and signal operations on POSIX systems.
#include "tools/render/system_files.h"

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

OutputTarget InspectTarget(const std::string& path) {
  OutputTarget target = {TargetKind::kRefused, path, false, 0, ""};
  struct stat facts;
  if (stat(path.c_str(), &facts) != 0) {
    const int reason = errno;
    // Nothing there is a new file. A link to nothing is refused: the name
    // it holds could put the file anywhere.
    if (reason != ENOENT) {
      target.refusal = ErrorText(reason);
    } else if (lstat(path.c_str(), &facts) == 0) {
      target.refusal = "it is a symbolic link to a file that does not exist";
    } else {
      // Named from its folder's real path, as a file that exists is, so
      // that all the files of one folder share a staging folder.
      char* parent = realpath(FolderOf(path).c_str(), nullptr);
      if (parent == nullptr) {
        target.refusal = ErrorText(errno);
        return target;
      }
      const size_t slash = path.rfind('/');
      target.kind = TargetKind::kFile;
      target.path = std::string(parent) + (parent[1] == '\0' ? "" : "/") +
                    (slash == std::string::npos ? path : path.substr(slash + 1));
      std::free(parent);
    }
    return target;
  }
  struct stat output;
  if (fstat(STDOUT_FILENO, &output) == 0 && output.st_dev == facts.st_dev && output.st_ino == facts.st_ino) {
    target.kind = TargetKind::kStandardOutput;
    return target;
  }
  if (S_ISDIR(facts.st_mode)) {
    target.refusal = "it is a folder";
    return target;
  }
  if (!S_ISREG(facts.st_mode)) {
    target.kind = TargetKind::kStream;
    return target;
  }
  // A link keeps pointing at the file it names; that file gets the frame.
  char* real = realpath(path.c_str(), nullptr);
  if (real == nullptr) {
    target.refusal = ErrorText(errno);
    return target;
  }
  target = {TargetKind::kFile, real, true, static_cast<uint32_t>(facts.st_mode & 07777), ""};
  std::free(real);
  return target;
}

bool MakeStagingFolder(const std::string& parent, std::string& folder) {
  folder = parent + (parent == "/" ? "" : "/") + ".kytcube-render-XXXXXX";
  return mkdtemp(folder.data()) != nullptr;
}

bool RemoveFolder(const std::string& folder) { return rmdir(folder.c_str()) == 0; }

static std::FILE* OpenDescriptor(const std::string& path, int flags, mode_t mode) {
  const int descriptor = open(path.c_str(), flags | O_CLOEXEC, mode);
  if (descriptor < 0) return nullptr;
  std::FILE* file = fdopen(descriptor, "wb");
  if (file == nullptr) close(descriptor);
  return file;
}

// Created with the usual 0666, so that the umask shows in the mode it gets
// (reading the umask itself is not reliable everywhere this builds), then
// made 0600 at once. The folder it is in is private all the while.
std::FILE* CreateStagedFile(const std::string& path, uint32_t& newFileMode) {
  std::FILE* file = OpenDescriptor(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0666);
  struct stat facts;
  if (file == nullptr || fstat(fileno(file), &facts) != 0 || fchmod(fileno(file), 0600) != 0) {
    if (file != nullptr) std::fclose(file);
    return nullptr;
  }
  newFileMode = static_cast<uint32_t>(facts.st_mode & 0777);
  return file;
}

std::FILE* OpenStream(const std::string& path) { return OpenDescriptor(path, O_WRONLY, 0); }

bool SetFileMode(const std::string& path, uint32_t mode) { return chmod(path.c_str(), static_cast<mode_t>(mode)) == 0; }

// A second hard link leaves the file where it is; a file system without
// them gets the file moved instead. A folder that took the file's place
// since it was looked at is refused, not moved.
bool KeepAside(const std::string& path, const std::string& aside) {
  struct stat facts;
  if (lstat(path.c_str(), &facts) != 0) return false;
  if (S_ISDIR(facts.st_mode)) {
    errno = EISDIR;
    return false;
  }
  return link(path.c_str(), aside.c_str()) == 0 || rename(path.c_str(), aside.c_str()) == 0;
}

// POSIX rename replaces the target atomically.
bool MoveOverTarget(const std::string& from, const std::string& to) { return rename(from.c_str(), to.c_str()) == 0; }

void SetStandardOutputBinary() {}

static volatile sig_atomic_t stopSignal = 0;

static void NoteStopSignal(int signal) { stopSignal = signal; }

void CatchStopSignals() {
  struct sigaction action = {};
  action.sa_handler = NoteStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a blocked open or write returns
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
  ::signal(SIGPIPE, SIG_IGN);
}

int StopSignal() { return stopSignal; }
