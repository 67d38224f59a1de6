/*
 * Gives file replacement, binary standard output and the process number a Windows and a POSIX
 * form, chosen by _WIN32 at compile time.
 */
#include "tools/render/system_files.h"

#include <cerrno>
#include <cstdio>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

#ifdef _WIN32

// Windows' rename refuses an existing target; MoveFileEx replaces it.
bool MoveOverTarget(const char* from, const char* to) {
  if (MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING) != 0) return true;
  // MoveFileExA leaves its reason in GetLastError, not errno; any reason but access denied becomes
  // EIO.
  errno = GetLastError() == ERROR_ACCESS_DENIED ? EACCES : EIO;
  return false;
}

// In text mode the C runtime would write each 0x0A byte as 0x0D 0x0A.
void SetStandardOutputBinary() { _setmode(_fileno(stdout), _O_BINARY); }

uint32_t CurrentProcessId() { return static_cast<uint32_t>(_getpid()); }

#else

// POSIX rename replaces the target atomically.
bool MoveOverTarget(const char* from, const char* to) { return std::rename(from, to) == 0; }

// POSIX streams have no separate text mode.
void SetStandardOutputBinary() {}

uint32_t CurrentProcessId() { return static_cast<uint32_t>(getpid()); }

#endif
