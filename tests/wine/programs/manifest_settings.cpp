// Prints what Windows' own reader makes of a program's manifest, through
// an activation context made from it as the loader makes one: the DPI
// settings, long paths and the supported versions' identifiers. With
// --start it also starts the program and asks how Windows treats it on a
// scaled display once it waits for input, as GetProcessDpiAwareness
// (Windows 8.1) and GetDpiAwarenessContextForProcess (Windows 10) answer:
// 0 unaware (stretched as a bitmap), 1 system aware, 2 per monitor.
//
//   kytcube-test-manifest-settings PROGRAM.exe [--start]
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

typedef BOOL(WINAPI* QuerySettings)(DWORD, HANDLE, const wchar_t*, const wchar_t*, wchar_t*, SIZE_T, SIZE_T*);
typedef HRESULT(WINAPI* ProcessAwareness)(HANDLE, int*);
typedef void*(WINAPI* ContextForProcess)(HANDLE);
typedef int(WINAPI* AwarenessOfContext)(void*);

// Looked up by name: older systems lack these calls.
template <typename Function>
static Function Lookup(HMODULE module, const char* name) {
  return module ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

static void PrintSetting(HANDLE context, const wchar_t* space, const char* name) {
  const auto query = Lookup<QuerySettings>(GetModuleHandleA("kernel32.dll"), "QueryActCtxSettingsW");
  wchar_t wideName[64], value[256];
  MultiByteToWideChar(CP_ACP, 0, name, -1, wideName, 64);
  SIZE_T written = 0;
  if (query == nullptr || query(0, context, space, wideName, value, 256, &written) == 0) {
    std::printf("%s: (none)\n", name);
    return;
  }
  char narrow[512];
  WideCharToMultiByte(CP_UTF8, 0, value, -1, narrow, sizeof narrow, nullptr, nullptr);
  std::printf("%s: %s\n", name, narrow);
}

// The identifiers of the supportedOS entries. An entry grew by a version
// number in Windows 10, so its size follows from the size of the answer.
static void PrintSupportedVersions(HANDLE context) {
  unsigned char answer[1024];
  SIZE_T size = 0;
  // 6 is CompatibilityInformationInActivationContext.
  if (QueryActCtxW(0, context, nullptr, 6, answer, sizeof answer, &size) == 0 || size < 4) {
    std::printf("supportedOS: (none)\n");
    return;
  }
  DWORD count = 0;
  std::memcpy(&count, answer, 4);
  // 20 bytes each after the count before, 32 since, aligned to 8 bytes.
  const size_t first = count > 0 && size == 8 + 32 * count ? 8 : 4;
  const size_t entry = first == 8 ? 32 : 20;
  for (DWORD i = 0; i < count && first + (i + 1) * entry <= size; ++i) {
    GUID id;
    DWORD type = 0;
    std::memcpy(&id, answer + first + i * entry, sizeof id);
    std::memcpy(&type, answer + first + i * entry + sizeof id, 4);
    // Type 1 is an operating system; 2 is a mitigation entry.
    if (type != 1) continue;
    std::printf("supportedOS: {%08lx-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x}\n", id.Data1, id.Data2, id.Data3,
                id.Data4[0], id.Data4[1], id.Data4[2], id.Data4[3], id.Data4[4], id.Data4[5], id.Data4[6], id.Data4[7]);
  }
}

static void PrintStartedAwareness(const char* program) {
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  if (CreateProcessA(program, nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process) == 0) {
    std::printf("started: cannot start, error %lu\n", GetLastError());
    return;
  }
  std::printf("started: WaitForInputIdle %lu\n", WaitForInputIdle(process.hProcess, 60000));
  const auto processAwareness = Lookup<ProcessAwareness>(LoadLibraryA("shcore.dll"), "GetProcessDpiAwareness");
  int awareness = -1;
  if (processAwareness == nullptr) {
    std::printf("GetProcessDpiAwareness: not available\n");
  } else if (const HRESULT result = processAwareness(process.hProcess, &awareness); result != S_OK) {
    std::printf("GetProcessDpiAwareness: not answered, 0x%08lx\n", static_cast<unsigned long>(result));
  } else {
    std::printf("GetProcessDpiAwareness: %d\n", awareness);
  }
  const HMODULE user32 = LoadLibraryA("user32.dll");
  const auto contextForProcess = Lookup<ContextForProcess>(user32, "GetDpiAwarenessContextForProcess");
  const auto awarenessOfContext = Lookup<AwarenessOfContext>(user32, "GetAwarenessFromDpiAwarenessContext");
  if (contextForProcess == nullptr || awarenessOfContext == nullptr) {
    std::printf("GetDpiAwarenessContextForProcess: not available\n");
  } else if (void* context = contextForProcess(process.hProcess); context == nullptr) {
    std::printf("GetDpiAwarenessContextForProcess: not answered, error %lu\n", GetLastError());
  } else {
    std::printf("GetDpiAwarenessContextForProcess: %d\n", awarenessOfContext(context));
  }
  TerminateProcess(process.hProcess, 0);
  WaitForSingleObject(process.hProcess, 30000);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
}

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3 || (argc == 3 && std::string(argv[2]) != "--start")) {
    std::fprintf(stderr, "usage: kytcube-test-manifest-settings PROGRAM.exe [--start]\n");
    return 1;
  }
  wchar_t path[MAX_PATH];
  MultiByteToWideChar(CP_ACP, 0, argv[1], -1, path, MAX_PATH);
  ACTCTXW request = {};
  request.cbSize = sizeof request;
  request.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
  request.lpSource = path;
  request.lpResourceName = MAKEINTRESOURCEW(1);
  const HANDLE context = CreateActCtxW(&request);
  if (context == INVALID_HANDLE_VALUE) {
    std::fprintf(stderr, "%s has no manifest that Windows reads (error %lu)\n", argv[1], GetLastError());
    return 1;
  }
  const wchar_t* settings2005 = L"http://schemas.microsoft.com/SMI/2005/WindowsSettings";
  const wchar_t* settings2016 = L"http://schemas.microsoft.com/SMI/2016/WindowsSettings";
  PrintSetting(context, settings2005, "dpiAware");
  PrintSetting(context, settings2016, "dpiAwareness");
  PrintSetting(context, settings2016, "longPathAware");
  PrintSupportedVersions(context);
  ReleaseActCtx(context);
  if (argc == 3) PrintStartedAwareness(argv[1]);
  return 0;
}
