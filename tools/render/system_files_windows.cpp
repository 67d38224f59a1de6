// The renderer's file and signal operations on Windows.
#include "tools/render/system_files.h"

#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <signal.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>

#include "tools/render/message_text.h"

// A device such as NUL or CON has no file behind it that _stat could
// describe; the handle says what it is. The handle asks for no access, so
// nothing is written or truncated.
static bool IsCharacterDevice(const std::string& path) {
  const HANDLE handle = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  const bool device = GetFileType(handle) == FILE_TYPE_CHAR;
  CloseHandle(handle);
  return device;
}

// Windows keeps no permission bits worth carrying over.
OutputTarget InspectTarget(const std::string& path) {
  OutputTarget target = {TargetKind::kRefused, path, false, 0, ""};
  struct _stat facts;
  if (IsCharacterDevice(path)) {
    target.kind = TargetKind::kStream;
  } else if (_stat(path.c_str(), &facts) != 0) {
    if (errno == ENOENT) {
      target.kind = TargetKind::kFile;
    } else {
      target.refusal = ErrorText(errno);
    }
  } else if (facts.st_mode & _S_IFDIR) {
    target.refusal = "it is a folder";
  } else {
    target.kind = facts.st_mode & _S_IFREG ? TargetKind::kFile : TargetKind::kStream;
    target.exists = target.kind == TargetKind::kFile;
  }
  return target;
}

static void SetErrnoFromSystem() {
  const DWORD error = GetLastError();
  errno = error == ERROR_ACCESS_DENIED                                     ? EACCES
          : error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? ENOENT
          : error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS    ? EEXIST
                                                                           : EIO;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? "." : path.substr(0, slash + 1);
}

// CreateDirectory fails on any name already taken, so a name that another
// user guessed costs only a retry.
bool MakeStagingFolder(const std::string& parent, std::string& folder) {
  const char last = parent.back();
  const std::string base = parent + (last == '/' || last == '\\' ? "" : "\\") + ".kytcube-render-" +
                           std::to_string(_getpid()) + "-" + std::to_string(GetTickCount()) + "-";
  for (int attempt = 0; attempt < 100; ++attempt) {
    folder = base + std::to_string(attempt);
    if (CreateDirectoryA(folder.c_str(), nullptr) != 0) return true;
    SetErrnoFromSystem();
    if (errno != EEXIST) return false;
  }
  return false;
}

bool RemoveFolder(const std::string& folder) { return RemoveDirectoryA(folder.c_str()) != 0; }

static std::FILE* OpenDescriptor(const std::string& path, int flags) {
  const int descriptor = _open(path.c_str(), flags | _O_WRONLY | _O_BINARY, _S_IREAD | _S_IWRITE);
  if (descriptor < 0) return nullptr;
  std::FILE* file = _fdopen(descriptor, "wb");
  if (file == nullptr) _close(descriptor);
  return file;
}

std::FILE* CreateStagedFile(const std::string& path, uint32_t& newFileMode) {
  newFileMode = 0;
  return OpenDescriptor(path, _O_CREAT | _O_EXCL);
}

std::FILE* OpenStream(const std::string& path) { return OpenDescriptor(path, 0); }

bool SetFileMode(const std::string&, uint32_t) { return true; }

// Windows has no cheap second name for a file: it is moved aside.
bool KeepAside(const std::string& path, const std::string& aside) {
  if (MoveFileExA(path.c_str(), aside.c_str(), 0) != 0) return true;
  SetErrnoFromSystem();
  return false;
}

// Windows' rename refuses an existing target; MoveFileEx replaces it.
bool MoveOverTarget(const std::string& from, const std::string& to) {
  if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0) return true;
  SetErrnoFromSystem();
  return false;
}

void SetStandardOutputBinary() { _setmode(_fileno(stdout), _O_BINARY); }

static volatile sig_atomic_t stopSignal = 0;

static void NoteStopSignal(int signal) { stopSignal = signal; }

void CatchStopSignals() {
  signal(SIGINT, NoteStopSignal);
  signal(SIGTERM, NoteStopSignal);
  signal(SIGBREAK, NoteStopSignal);
}

int StopSignal() { return stopSignal; }
