// Holds a file open for reading, sharing its deletion and renaming, as a
// viewer that keeps a picture open does, until a second file appears.
//
//   kytcube-test-hold-file FILE RELEASE
//
// Prints "held" once the file is open; exits 1 if it cannot be opened, 2
// if RELEASE has not appeared within 300 s.
#include <windows.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: kytcube-test-hold-file FILE RELEASE\n");
    return 1;
  }
  const HANDLE file = CreateFileA(argv[1], GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    std::fprintf(stderr, "cannot open %s: error %lu\n", argv[1], GetLastError());
    return 1;
  }
  std::printf("held\n");
  std::fflush(stdout);
  for (int tick = 0; tick < 30000; ++tick) {
    if (GetFileAttributesA(argv[2]) != INVALID_FILE_ATTRIBUTES) {
      CloseHandle(file);
      return 0;
    }
    Sleep(10);
  }
  return 2;
}
