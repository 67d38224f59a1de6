// The window class, the module handle and the stock resources: records of
// our own, since neither X nor the page has such a notion.
#include <cstring>

#include "platform/shared/shared_layer.h"

// The program registers its one class at every opening and unregisters it
// at every closing, so there is never more than one.
constexpr ATOM kClassAtom = 0xC000;  // where Windows numbers registered classes

struct WindowClassRecord {
  bool inUse;
  char name[kMaxClassNameLength + 1];
  HINSTANCE instance;
  WNDPROC procedure;
};

static WindowClassRecord TheClass;

// The program's one module. Its address is the handle, so it is distinct
// from every other handle and never null.
static char ProgramModule;
// The stock icon and cursor stand for themselves: the window keeps the
// system's own pointer while the cursor shows.
static char StockIcon;
static char StockCursor;

static bool IsTheClass(LPCSTR className, HINSTANCE instance) {
  return TheClass.inUse && className != nullptr && instance == TheClass.instance &&
         std::strcmp(className, TheClass.name) == 0;
}

WNDPROC FindClassProcedure(LPCSTR className, HINSTANCE instance) {
  return IsTheClass(className, instance) ? TheClass.procedure : nullptr;
}

HMODULE WINAPI GetModuleHandleA(LPCSTR moduleName) {
  return moduleName == nullptr ? reinterpret_cast<HMODULE>(&ProgramModule) : nullptr;
}

static bool IsStockResource(HINSTANCE instance, LPCSTR name, WORD first, WORD last) {
  const uintptr_t id = reinterpret_cast<uintptr_t>(name);
  return instance == nullptr && id >= first && id <= last;
}

HICON WINAPI LoadIconA(HINSTANCE instance, LPCSTR iconName) {
  return IsStockResource(instance, iconName, 32512, 32518) ? reinterpret_cast<HICON>(&StockIcon) : nullptr;
}

HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR cursorName) {
  return IsStockResource(instance, cursorName, 32512, 32650) ? reinterpret_cast<HCURSOR>(&StockCursor) : nullptr;
}

// A second class while one is registered, an empty or too long name, or a
// class without a procedure fails with 0.
ATOM WINAPI RegisterClassA(const WNDCLASSA* windowClass) {
  if (windowClass == nullptr || windowClass->lpfnWndProc == nullptr || TheClass.inUse) return 0;
  const LPCSTR name = windowClass->lpszClassName;
  if (name == nullptr || name[0] == '\0' || std::strlen(name) > kMaxClassNameLength) return 0;
  TheClass.inUse = true;
  std::strcpy(TheClass.name, name);
  TheClass.instance = windowClass->hInstance;
  TheClass.procedure = windowClass->lpfnWndProc;
  return kClassAtom;
}

// Fails with 0 for a class that is not registered, and while its window is
// still there.
BOOL WINAPI UnregisterClassA(LPCSTR className, HINSTANCE instance) {
  if (!IsTheClass(className, instance) || HasWindow()) return FALSE;
  TheClass = {};
  return TRUE;
}
