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

// Of Windows' permissions only the read-only attribute is carried over,
// as the write bit of the mode.
OutputTarget InspectTarget(const std::string& path) {
  OutputTarget target = {TargetKind::kRefused, path, false, 0, -1, ""};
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
    target.mode = static_cast<uint32_t>(facts.st_mode & (_S_IREAD | _S_IWRITE));
  }
  return target;
}

static bool IsDiskFull(DWORD error) { return error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL; }

// A file that another program holds open without sharing it is busy, not
// an input or output error.
static void SetErrnoFromSystem() {
  const DWORD error = GetLastError();
  errno = error == ERROR_ACCESS_DENIED                                        ? EACCES
          : error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND    ? ENOENT
          : error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS       ? EEXIST
          : IsDiskFull(error)                                                 ? ENOSPC
          : error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ? EBUSY
                                                                              : EIO;
}

// The C runtime has no errno for a full disk and says EINVAL: after a
// failed write with the system's code for a full disk, or with none at all
// when the system took only part of the data, as it does when the disk
// fills up.
int WriteErrorNumber(int errorNumber) {
  const DWORD error = GetLastError();
  return errorNumber == EINVAL && (IsDiskFull(error) || error == ERROR_SUCCESS) ? ENOSPC : errorNumber;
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
  newFileMode = _S_IREAD | _S_IWRITE;
  return OpenDescriptor(path, _O_CREAT | _O_EXCL);
}

std::FILE* OpenStream(const std::string& path) { return OpenDescriptor(path, 0); }

std::FILE* OpenDescriptorStream(int descriptor) {
  const int duplicate = _dup(descriptor);
  if (duplicate < 0) return nullptr;
  std::FILE* file = _fdopen(duplicate, "wb");
  if (file == nullptr) _close(duplicate);
  return file;
}

bool SetFileMode(const std::string& path, uint32_t mode) {
  return _chmod(path.c_str(), (mode & _S_IWRITE) != 0 ? _S_IREAD | _S_IWRITE : _S_IREAD) == 0;
}

// Windows deletes no read-only file; the staged and kept-aside files keep
// the attribute of the target they stand for.
bool RemoveFile(const std::string& path) {
  _chmod(path.c_str(), _S_IREAD | _S_IWRITE);
  if (DeleteFileA(path.c_str()) != 0) return true;
  SetErrnoFromSystem();
  return false;
}

// The file's own handle, not a link's target, and a folder's too.
bool IdentifyFile(const std::string& path, FileIdentity& identity) {
  const HANDLE handle = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    SetErrnoFromSystem();
    return false;
  }
  BY_HANDLE_FILE_INFORMATION facts;
  const bool known = GetFileInformationByHandle(handle, &facts) != 0;
  if (!known) SetErrnoFromSystem();
  CloseHandle(handle);
  if (!known) return false;
  identity = {facts.dwVolumeSerialNumber, (static_cast<uint64_t>(facts.nFileIndexHigh) << 32) | facts.nFileIndexLow};
  return true;
}

bool IsSameFile(const FileIdentity& a, const FileIdentity& b) { return a.device == b.device && a.file == b.file; }

// Windows has no cheap second name for a file: it is moved aside.
bool KeepAside(const std::string& path, const std::string& aside) {
  if (MoveFileExA(path.c_str(), aside.c_str(), 0) != 0) return true;
  SetErrnoFromSystem();
  return false;
}

// Windows' rename refuses an existing target; MoveFileEx replaces it, but
// not a read-only one, such as a placed file taken back at an undo.
bool MoveOverTarget(const std::string& from, const std::string& to) {
  if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0) return true;
  DWORD error = GetLastError();
  const DWORD attributes = GetFileAttributesA(to.c_str());
  if (error == ERROR_ACCESS_DENIED && attributes != INVALID_FILE_ATTRIBUTES &&
      (attributes & FILE_ATTRIBUTE_READONLY) != 0 &&
      SetFileAttributesA(to.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY) != 0) {
    if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0) return true;
    error = GetLastError();
    SetFileAttributesA(to.c_str(), attributes);
  }
  SetLastError(error);
  SetErrnoFromSystem();
  return false;
}

bool MoveIfFree(const std::string& from, const std::string& to) {
  if (MoveFileExA(from.c_str(), to.c_str(), 0) != 0) return true;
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

// What was written reaches the disk before the file is moved into place:
// Windows has no call to wait for many files at once. A handle that cannot
// be flushed, as some network shares' and RAM disks', says
// ERROR_INVALID_FUNCTION: there is nothing to wait for.
bool StartFlushToDisk(std::FILE* file) {
  if (std::fflush(file) != 0) return false;
  const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
  if (FlushFileBuffers(handle) != 0 || GetLastError() == ERROR_INVALID_FUNCTION) return true;
  SetErrnoFromSystem();
  return false;
}

// Each file was flushed alone as it was finished.
bool FinishFlushToDisk(const std::string&) { return true; }

// NTFS records a move in its journal together with the folder it changes;
// Windows has no call to flush a folder's names alone.
bool FlushFolderToDisk(const std::string&) { return true; }

// Staging folders left by killed runs are not looked for on Windows yet:
// its folders' names hold no host.
bool IsStagingFolderOfGoneRun(const std::string&, const std::string&) { return false; }

bool ListFolderNames(const std::string&, std::vector<std::string>&) { return false; }
