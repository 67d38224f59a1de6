// Window classes, the module handle and the stock resources: a table of our
// own, since the page has no such notion.
#include <strings.h>

#include <cstring>

#include "platform/web/web_window.h"

constexpr int kMaxClasses = 16;
constexpr ATOM kFirstClassAtom = 0xC000;  // where Windows numbers registered classes

struct WindowClassRecord {
  bool inUse;
  char name[kMaxClassNameLength + 1];
  HINSTANCE instance;
  WNDPROC procedure;
};

static WindowClassRecord Classes[kMaxClasses];

// The program's one module; its address is a handle distinct from all others.
static char ProgramModule;
// The stock icon and arrow stand for themselves: the page has the browser's
// own pointer.
static char StockIcon;
static char StockCursor;

static HINSTANCE ProgramInstance() { return reinterpret_cast<HINSTANCE>(&ProgramModule); }

// A class registered without an instance belongs to the program itself.
static HINSTANCE ClassInstance(HINSTANCE instance) { return instance != nullptr ? instance : ProgramInstance(); }

static int FindClassSlot(LPCSTR className, HINSTANCE instance) {
  if (className == nullptr) return -1;
  const HINSTANCE owner = ClassInstance(instance);
  for (int slot = 0; slot < kMaxClasses; ++slot) {
    const WindowClassRecord& entry = Classes[slot];
    if (entry.inUse && entry.instance == owner && strcasecmp(entry.name, className) == 0) return slot;
  }
  return -1;
}

WNDPROC FindClassProcedure(LPCSTR className, HINSTANCE instance) {
  const int slot = FindClassSlot(className, instance);
  return slot >= 0 ? Classes[slot].procedure : nullptr;
}

HMODULE WINAPI GetModuleHandleA(LPCSTR moduleName) { return moduleName == nullptr ? ProgramInstance() : nullptr; }

HICON WINAPI LoadIconA(HINSTANCE instance, LPCSTR iconName) {
  return instance == nullptr && iconName == IDI_WINLOGO ? reinterpret_cast<HICON>(&StockIcon) : nullptr;
}

HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR cursorName) {
  return instance == nullptr && cursorName == IDC_ARROW ? reinterpret_cast<HCURSOR>(&StockCursor) : nullptr;
}

// A name already registered for the same instance, an empty or too long
// name, or a class without a procedure fails with 0.
ATOM WINAPI RegisterClassA(const WNDCLASSA* windowClass) {
  if (windowClass == nullptr || windowClass->lpfnWndProc == nullptr) return 0;
  const LPCSTR name = windowClass->lpszClassName;
  if (name == nullptr || name[0] == '\0' || std::strlen(name) > kMaxClassNameLength) return 0;
  if (FindClassSlot(name, windowClass->hInstance) >= 0) return 0;
  for (int slot = 0; slot < kMaxClasses; ++slot) {
    WindowClassRecord& entry = Classes[slot];
    if (entry.inUse) continue;
    entry.inUse = true;
    std::strcpy(entry.name, name);
    entry.instance = ClassInstance(windowClass->hInstance);
    entry.procedure = windowClass->lpfnWndProc;
    return static_cast<ATOM>(kFirstClassAtom + slot);
  }
  return 0;
}

// Fails with 0 for a class that is not registered, and for one that still
// has windows.
BOOL WINAPI UnregisterClassA(LPCSTR className, HINSTANCE instance) {
  const int slot = FindClassSlot(className, instance);
  if (slot < 0 || ClassHasWindows(Classes[slot].name)) return FALSE;
  Classes[slot] = {};
  return TRUE;
}
