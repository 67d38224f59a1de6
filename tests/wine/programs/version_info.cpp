// Prints what Explorer's Details tab shows of an executable, read through
// the same calls: its fixed version numbers and its version strings, one
// "Name: value" a line, in UTF-8.
//
//   kytcube-test-version-info FILE.exe
//
// Exits 1 when the file has no version resource.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

// Converts in two passes: the first call, given no buffer, returns the byte count including the
// terminating zero, and the second fills a string of that size, from which pop_back drops the
// zero. "KYT" needs 4 bytes and comes back as 3. If the count is 0, the string still gets one
// byte, so pop_back stays valid and the result is empty.
static std::string Utf8(const wchar_t* text) {
  const int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string narrow(length > 0 ? static_cast<size_t>(length) : 1, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, narrow.data(), length, nullptr, nullptr);
  narrow.pop_back();
  return narrow;
}

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kytcube-test-version-info FILE.exe\n");
    return 1;
  }
  wchar_t path[MAX_PATH];
  MultiByteToWideChar(CP_ACP, 0, argv[1], -1, path, MAX_PATH);
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(path, &ignored);
  std::vector<char> block(size);
  // A size of 0 ends the test here, before the empty block is read into.
  if (size == 0 || GetFileVersionInfoW(path, 0, size, block.data()) == 0) {
    std::fprintf(stderr, "%s has no version resource (error %lu)\n", argv[1], GetLastError());
    return 1;
  }
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  // VerQueryValueW hands back pointers into block rather than copies, so block must stay alive and
  // unresized until the last string is printed.
  if (VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) == 0 ||
      fixed->dwSignature != 0xFEEF04BD) {
    std::fprintf(stderr, "%s has no fixed version information\n", argv[1]);
    return 1;
  }
  // Each DWORD packs two 16-bit parts, high one first: 0x00010002 and 0x00030004 print as 1.2.3.4.
  std::printf("FILEVERSION %u.%u.%u.%u\n", HIWORD(fixed->dwFileVersionMS), LOWORD(fixed->dwFileVersionMS),
              HIWORD(fixed->dwFileVersionLS), LOWORD(fixed->dwFileVersionLS));
  std::printf("PRODUCTVERSION %u.%u.%u.%u\n", HIWORD(fixed->dwProductVersionMS), LOWORD(fixed->dwProductVersionMS),
              HIWORD(fixed->dwProductVersionLS), LOWORD(fixed->dwProductVersionLS));
  // The strings of the first translation the file lists, as Explorer takes.
  WORD* translation = nullptr;
  // Here length counts bytes; one translation is two WORDs, so under 4 bytes translation[1] would
  // lie outside the value.
  if (VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation), &length) ==
          0 ||
      length < 4) {
    std::fprintf(stderr, "%s lists no translation\n", argv[1]);
    return 1;
  }
  std::printf("Translation %04x %u\n", translation[0], translation[1]);
  for (const wchar_t* name : {L"FileDescription", L"FileVersion", L"ProductName", L"ProductVersion", L"LegalCopyright",
                              L"OriginalFilename", L"CompanyName"}) {
    wchar_t query[128];
    // Both numbers go in as four hex digits, though the line above prints the second in decimal:
    // 0x0409 and 1200 give \StringFileInfo\040904b0\FileVersion.
    swprintf(query, 128, L"\\StringFileInfo\\%04x%04x\\%ls", translation[0], translation[1], name);
    wchar_t* value = nullptr;
    // A missing string is reported as a value and does not change the exit status.
    if (VerQueryValueW(block.data(), query, reinterpret_cast<void**>(&value), &length) == 0) {
      std::printf("%s: (none)\n", Utf8(name).c_str());
    } else {
      std::printf("%s: %s\n", Utf8(name).c_str(), Utf8(value).c_str());
    }
  }
  return 0;
}
