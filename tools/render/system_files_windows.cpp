// The renderer's file and signal operations on Windows. Paths come in as
// UTF-8 (program_arguments_windows.cpp reads the command line as UTF-16)
// and go to the wide calls, so a name reaches the file system exactly as
// it was given, with no code page in between.
#include "tools/render/system_files.h"

#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <signal.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <cstring>

#include "tools/render/message_text.h"
#include "tools/render/wide_text_windows.h"

// The ordinary calls take paths of fewer than MAX_PATH characters, and
// CreateDirectory 12 fewer; longer ones need the \\?\ form, which must be
// absolute, as Windows' own full path gives it, and is taken literally.
// Shorter paths go as they are, so that a device name such as NUL stays one.
static std::wstring SystemPath(const std::string& path) {
  const std::wstring wide = WideText(path);
  if (wide.rfind(L"\\\\?\\", 0) == 0 || wide.rfind(L"\\\\.\\", 0) == 0) return wide;
  const DWORD size = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (size == 0) return wide;
  std::wstring full(size, L'\0');
  const DWORD length = GetFullPathNameW(wide.c_str(), size, full.data(), nullptr);
  if (length == 0 || length >= size) return wide;
  full.resize(length);
  if (full.size() < MAX_PATH - 12) return wide;
  if (full.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + full.substr(2);
  return L"\\\\?\\" + full;
}

// The last failure's own Windows code, and the errno it was given, by
// which the rest of the renderer tells the kinds of failure apart: its
// message says Windows' reason, not the nearest C library text.
static DWORD reasonCode = ERROR_SUCCESS;
static int reasonErrno = 0;

static bool IsDiskFull(DWORD error) { return error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL; }

static int ErrnoFor(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
      return EACCES;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return EBUSY;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_INVALID_NAME:
      return EINVAL;
    case ERROR_FILENAME_EXCED_RANGE:
      return ENAMETOOLONG;
    case ERROR_DIRECTORY:
      return ENOTDIR;
    case ERROR_DIR_NOT_EMPTY:
      return ENOTEMPTY;
    case ERROR_WRITE_PROTECT:
      return EROFS;
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
      return EPIPE;
    default:
      return IsDiskFull(error) ? ENOSPC : EIO;
  }
}

static void SetErrnoFrom(DWORD error) {
  reasonCode = error;
  reasonErrno = errno = ErrnoFor(error);
}

static void SetErrnoFromSystem() { SetErrnoFrom(GetLastError()); }

// Windows' own words for the codes a name or a disk most often meets, in
// English whatever the system's language; any other code is given with its
// number and the system's text for it.
static std::string SystemReason(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
      return "The system cannot find the file specified";
    case ERROR_PATH_NOT_FOUND:
      return "The system cannot find the path specified";
    case ERROR_ACCESS_DENIED:
      return "Access is denied";
    case ERROR_SHARING_VIOLATION:
      return "The process cannot access the file because it is being used by another process";
    case ERROR_FILE_EXISTS:
      return "The file exists";
    case ERROR_DISK_FULL:
      return "There is not enough space on the disk";
    case ERROR_INVALID_NAME:
      return "The filename, directory name, or volume label syntax is incorrect";
    case ERROR_ALREADY_EXISTS:
      return "Cannot create a file when that file already exists";
    case ERROR_FILENAME_EXCED_RANGE:
      return "The filename or extension is too long";
  }
  const std::string code = "Windows error " + std::to_string(error);
  wchar_t* text = nullptr;
  const DWORD length =
      FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  if (length == 0 || text == nullptr) return code;
  std::string words = Utf8Text(text);
  LocalFree(text);
  // The system's texts end in a full stop and a line end, and some break
  // their lines; the message is one line, and goes on after them.
  for (char& character : words) {
    if (character == '\n' || character == '\r') character = ' ';
  }
  while (!words.empty() && (words.back() == ' ' || words.back() == '.')) words.pop_back();
  return words.empty() ? code : code + ": " + words;
}

std::string ErrorText(int errorNumber) {
  if (errorNumber == reasonErrno && reasonCode != ERROR_SUCCESS) return SystemReason(reasonCode);
  return std::strerror(errorNumber);
}

// The C runtime has no errno for a full disk and says EINVAL: after a
// failed write with the system's code for a full disk, or with none at all
// when the system took only part of the data, as it does when the disk
// fills up. Any other code the write left is the reason: the code is
// cleared once a stream is open (see ClearSystemCode), so it is the
// write's own.
int WriteErrorNumber(int errorNumber) {
  const DWORD error = GetLastError();
  if (errorNumber == EINVAL && (IsDiskFull(error) || error == ERROR_SUCCESS)) {
    SetErrnoFrom(ERROR_DISK_FULL);
  } else if (error != ERROR_SUCCESS) {
    SetErrnoFrom(error);
  } else {
    return errorNumber;
  }
  return errno;
}

// Of Windows' permissions only the read-only attribute is carried over,
// as the write bit of the mode. The handle asks for no access, so that
// nothing is written or truncated and no sharing is refused; it follows
// links, as the write will. A device such as NUL or CON, or a pipe, has no
// file behind it.
OutputTarget InspectTarget(const std::string& path) {
  OutputTarget target = {TargetKind::kRefused, path, false, 0, -1, ""};
  const HANDLE handle = CreateFileW(SystemPath(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
      target.kind = TargetKind::kFile;
    } else {
      SetErrnoFrom(error);
      target.refusal = ErrorText(errno);
    }
    return target;
  }
  BY_HANDLE_FILE_INFORMATION facts;
  if (GetFileType(handle) != FILE_TYPE_DISK) {
    target.kind = TargetKind::kStream;
  } else if (GetFileInformationByHandle(handle, &facts) == 0) {
    SetErrnoFromSystem();
    target.refusal = ErrorText(errno);
  } else if ((facts.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    target.refusal = "it is a folder";
  } else {
    target.kind = TargetKind::kFile;
    target.exists = true;
    target.mode = (facts.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0 ? _S_IREAD : _S_IREAD | _S_IWRITE;
  }
  CloseHandle(handle);
  return target;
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
    if (CreateDirectoryW(SystemPath(folder).c_str(), nullptr) != 0) return true;
    SetErrnoFromSystem();
    if (errno != EEXIST) return false;
  }
  return false;
}

bool RemoveFolder(const std::string& folder) {
  if (RemoveDirectoryW(SystemPath(folder).c_str()) != 0) return true;
  SetErrnoFromSystem();
  return false;
}

// The lookups before a stream is opened leave codes of failures that were
// expected, such as a target not there yet, which a failed write must not
// be taken to have.
static void ClearSystemCode() { SetLastError(ERROR_SUCCESS); }

// A stream of the C runtime over a handle, to write through as any other.
static std::FILE* StreamOver(HANDLE handle) {
  if (handle == INVALID_HANDLE_VALUE) {
    SetErrnoFromSystem();
    return nullptr;
  }
  const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
  if (descriptor < 0) {
    CloseHandle(handle);
    return nullptr;
  }
  std::FILE* file = _fdopen(descriptor, "wb");
  if (file == nullptr) _close(descriptor);
  ClearSystemCode();
  return file;
}

// Shared for reading and writing, as the C runtime's own opens share.
static HANDLE OpenForWriting(const std::string& path, DWORD disposition) {
  return CreateFileW(SystemPath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, disposition,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

std::FILE* CreateStagedFile(const std::string& path, uint32_t& newFileMode) {
  newFileMode = _S_IREAD | _S_IWRITE;
  return StreamOver(OpenForWriting(path, CREATE_NEW));
}

std::FILE* OpenStream(const std::string& path) { return StreamOver(OpenForWriting(path, OPEN_EXISTING)); }

std::FILE* OpenDescriptorStream(int descriptor) {
  const int duplicate = _dup(descriptor);
  if (duplicate < 0) return nullptr;
  std::FILE* file = _fdopen(duplicate, "wb");
  if (file == nullptr) _close(duplicate);
  ClearSystemCode();
  return file;
}

// Sets or clears the read-only attribute; false with the reason when the
// file has none to read.
static bool SetReadOnly(const std::wstring& path, bool readOnly) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return false;
  const DWORD wanted = readOnly ? attributes | FILE_ATTRIBUTE_READONLY : attributes & ~FILE_ATTRIBUTE_READONLY;
  return wanted == attributes || SetFileAttributesW(path.c_str(), wanted) != 0;
}

bool SetFileMode(const std::string& path, uint32_t mode) {
  if (SetReadOnly(SystemPath(path), (mode & _S_IWRITE) == 0)) return true;
  SetErrnoFromSystem();
  return false;
}

// Where a staged file goes when another program holds it open: out of its
// staging folder into the one above, under the folder's name and its own,
// hidden, for the moment until that program closes it.
static std::string OutsideItsFolder(const std::string& path) {
  const size_t name = path.find_last_of("/\\");
  return name == std::string::npos ? "" : path.substr(0, name) + "-" + path.substr(name + 1);
}

// Windows deletes no read-only file; the staged and kept-aside files keep
// the attribute of the target they stand for. Alone with the file, the
// removal is at once. A file that another program holds open, sharing its
// deletion (the old target it still reads, say), Windows only marks, and
// removes when that program closes it: until then its name would keep the
// staging folder from being removed, so it is moved out first. A link
// kept aside is removed itself, never the file it leads to.
bool RemoveFile(const std::string& path) {
  std::wstring name = SystemPath(path);
  SetReadOnly(name, false);
  const HANDLE alone = CreateFileW(name.c_str(), DELETE, 0, nullptr, OPEN_EXISTING,
                                   FILE_FLAG_DELETE_ON_CLOSE | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (alone != INVALID_HANDLE_VALUE) {
    CloseHandle(alone);
    return true;
  }
  if (GetLastError() == ERROR_SHARING_VIOLATION) {
    const std::string outside = OutsideItsFolder(path);
    if (!outside.empty() && MoveFileExW(name.c_str(), SystemPath(outside).c_str(), 0) != 0) {
      name = SystemPath(outside);
      SetFileAttributesW(name.c_str(), FILE_ATTRIBUTE_HIDDEN);
    }
    if (DeleteFileW(name.c_str()) != 0) return true;
  }
  SetErrnoFromSystem();
  return false;
}

// The file's own handle, not a link's target, and a folder's too.
bool IdentifyFile(const std::string& path, FileIdentity& identity) {
  const HANDLE handle =
      CreateFileW(SystemPath(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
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

static bool Move(const std::string& from, const std::string& to, DWORD flags) {
  if (MoveFileExW(SystemPath(from).c_str(), SystemPath(to).c_str(), flags) != 0) return true;
  SetErrnoFromSystem();
  return false;
}

// Windows has no cheap second name for a file: it is moved aside.
bool KeepAside(const std::string& path, const std::string& aside) { return Move(path, aside, 0); }

// Windows' rename refuses an existing target; MoveFileEx replaces it, but
// not a read-only one, such as a placed file taken back at an undo.
bool MoveOverTarget(const std::string& from, const std::string& to) {
  const std::wstring source = SystemPath(from), target = SystemPath(to);
  if (MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING) != 0) return true;
  DWORD error = GetLastError();
  const DWORD attributes = GetFileAttributesW(target.c_str());
  if (error == ERROR_ACCESS_DENIED && attributes != INVALID_FILE_ATTRIBUTES &&
      (attributes & FILE_ATTRIBUTE_READONLY) != 0 &&
      SetFileAttributesW(target.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY) != 0) {
    if (MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING) != 0) return true;
    error = GetLastError();
    SetFileAttributesW(target.c_str(), attributes);
  }
  SetErrnoFrom(error);
  return false;
}

bool MoveIfFree(const std::string& from, const std::string& to) { return Move(from, to, 0); }

void SetStandardOutputBinary() {
  _setmode(_fileno(stdout), _O_BINARY);
  ClearSystemCode();
}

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
