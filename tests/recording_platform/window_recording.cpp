// The window class, the one window and its device context. The stand-in
// keeps one live window at a time and calls the registered window procedure
// where Windows would: with the client size during creation and after a
// resizing move, and with WM_DESTROY on destruction.
#include "platform/windows_api.h"
#include "tests/recording_platform/call_text.h"
#include "tests/recording_platform/platform_script.h"
#include "tests/recording_platform/recorder.h"

// The stock handles are fixed, non-null and different from each other, so log lines repeat from
// run to run and a swapped icon and cursor would show.
static HICON const kStockIcon = reinterpret_cast<HICON>(uintptr_t{0x5001});
static HCURSOR const kStockCursor = reinterpret_cast<HCURSOR>(uintptr_t{0x6001});
// Non-zero, because RegisterClassA reports failure with 0.
constexpr ATOM kClassAtom = 0xC001;

// The null test matters when there is no window: PlatformState.window is then null too, and a null
// handle would otherwise compare equal to it.
static bool IsLiveWindow(HWND window) { return window != nullptr && window == PlatformState.window; }

// Undoes RecordedWindowHandle, 0x1001 giving 1, so it is meaningful only for handles made there.
static int WindowNumber(HWND window) { return static_cast<int>(reinterpret_cast<uintptr_t>(window) - 0x1000); }

// A popup window's client area is its outer rectangle less the border that
// AdjustWindowRectEx added.
static void SendClientSize() {
  const RECT& rect = PlatformState.windowRect;
  const int border = PlatformScript.borderWidth;
  // With a border of 8, a 640 x 480 client is created as 656 x 496, and 656 - 2 * 8 gives 640
  // again. MAKELPARAM puts the width in the low 16 bits and the height in the high 16. The window
  // and its rectangle must be stored before this is called, as both are read from the state.
  DeliverRecordedMessage(PlatformState.window, WM_SIZE, SIZE_RESTORED,
                         MAKELPARAM(rect.right - rect.left - 2 * border, rect.bottom - rect.top - 2 * border));
}

extern "C" {

HMODULE WINAPI GetModuleHandleA(LPCSTR moduleName) {
  RecordCall("GetModuleHandleA(%s)", QuotedText(moduleName).c_str());
  // Null asks for the program's own module; any named module is reported as not found.
  return moduleName == nullptr ? RecordedInstance() : nullptr;
}

HICON WINAPI LoadIconA(HINSTANCE instance, LPCSTR iconName) {
  RecordCall("LoadIconA(%s, %s)", HandleText(instance).c_str(), ResourceText(iconName).c_str());
  return kStockIcon;
}

HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR cursorName) {
  RecordCall("LoadCursorA(%s, %s)", HandleText(instance).c_str(), ResourceText(cursorName).c_str());
  return kStockCursor;
}

// The procedure is written as "proc" (its address differs from run to run);
// PlatformState.windowProc holds it.
ATOM WINAPI RegisterClassA(const WNDCLASSA* c) {
  // The class is read here before any check, so c must not be null.
  RecordCall("RegisterClassA({%s, %s, %d, %d, %s, %s, %s, %s, %s, %s})", HexText(c->style).c_str(),
             c->lpfnWndProc == nullptr ? "0" : "proc", c->cbClsExtra, c->cbWndExtra, HandleText(c->hInstance).c_str(),
             HandleText(c->hIcon).c_str(), HandleText(c->hCursor).c_str(), HandleText(c->hbrBackground).c_str(),
             QuotedText(c->lpszMenuName).c_str(), QuotedText(c->lpszClassName).c_str());
  // Only one class can be registered at a time, so a second registration fails until
  // UnregisterClassA succeeds.
  if (ScriptedToFail("RegisterClassA") || PlatformState.classRegistered) return 0;
  PlatformState.classRegistered = true;
  // The name is copied, so the caller's string need not outlive the call. A null name is stored as
  // empty because std::string cannot be built from null.
  PlatformState.className = c->lpszClassName == nullptr ? "" : c->lpszClassName;
  PlatformState.classInstance = c->hInstance;
  PlatformState.windowProc = c->lpfnWndProc;
  return kClassAtom;
}

// Fails, as on Windows, for a class that is not registered and while a
// window of the class still exists.
BOOL WINAPI UnregisterClassA(LPCSTR className, HINSTANCE instance) {
  RecordCall("UnregisterClassA(%s, %s)", QuotedText(className).c_str(), HandleText(instance).c_str());
  // The null test on className has to come before the comparison, which would read through the
  // pointer. The instance must be the one the class was registered with.
  if (ScriptedToFail("UnregisterClassA") || !PlatformState.classRegistered || className == nullptr ||
      PlatformState.className != className || PlatformState.classInstance != instance ||
      PlatformState.window != nullptr) {
    return FALSE;
  }
  PlatformState.classRegistered = false;
  // From here on a delivered message is logged but reaches no procedure.
  PlatformState.windowProc = nullptr;
  return TRUE;
}

BOOL WINAPI AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle) {
  RecordCall("AdjustWindowRectEx(%s, %s, %s, %s)", RectText(rect).c_str(), HexText(style).c_str(),
             BoolText(menu).c_str(), HexText(exStyle).c_str());
  if (rect == nullptr) return FALSE;
  // The same border is used whatever the styles and menu flag are. With 8, {0, 0, 640, 480}
  // becomes {-8, -8, 648, 488}.
  const int border = PlatformScript.borderWidth;
  rect->left -= border;
  rect->top -= border;
  rect->right += border;
  rect->bottom += border;
  return TRUE;
}

HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                            int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  RecordCall("CreateWindowExA(%s, %s, %s, %s, %d, %d, %d, %d, %s, %s, %s, %s)", HexText(exStyle).c_str(),
             QuotedText(className).c_str(), QuotedText(windowName).c_str(), HexText(style).c_str(), x, y, width, height,
             HandleText(parent).c_str(), HandleText(menu).c_str(), HandleText(instance).c_str(),
             HandleText(param).c_str());
  // Checked before the state changes, so a failed creation uses up no window number and sends no
  // message.
  if (ScriptedToFail("CreateWindowExA") || !PlatformState.classRegistered || className == nullptr ||
      PlatformState.className != className) {
    return nullptr;
  }
  // The handle and rectangle are stored before the size message goes out, so the procedure can
  // already call GetDC or GetWindowRect on the window while it hears WM_SIZE.
  PlatformState.window = RecordedWindowHandle(++PlatformState.windowsCreated);
  PlatformState.windowRect = {x, y, x + width, y + height};
  SendClientSize();
  // Read from the state again, so the result is null if the procedure destroyed the window during
  // WM_SIZE.
  return PlatformState.window;
}

BOOL WINAPI DestroyWindow(HWND window) {
  RecordCall("DestroyWindow(%s)", HandleText(window).c_str());
  if (ScriptedToFail("DestroyWindow") || !IsLiveWindow(window)) return FALSE;
  // The window is still live while the procedure hears WM_DESTROY, so GetDC and GetWindowRect
  // still work there. Clearing the handle first would make them fail.
  DeliverRecordedMessage(window, WM_DESTROY, 0, 0);
  PlatformState.window = nullptr;
  PlatformState.windowRect = {0, 0, 0, 0};
  return TRUE;
}

BOOL WINAPI GetWindowRect(HWND window, RECT* rect) {
  RecordCall("GetWindowRect(%s, %s)", HandleText(window).c_str(), rect == nullptr ? "0" : "&rect");
  // On failure the caller's rectangle is left unwritten.
  if (ScriptedToFail("GetWindowRect") || !IsLiveWindow(window) || rect == nullptr) return FALSE;
  *rect = PlatformState.windowRect;
  return TRUE;
}

BOOL WINAPI MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
  RecordCall("MoveWindow(%s, %d, %d, %d, %d, %s)", HandleText(window).c_str(), x, y, width, height,
             BoolText(repaint).c_str());
  if (!IsLiveWindow(window)) return FALSE;
  // A copy, not a reference, since the next line overwrites the rectangle the sizes are compared
  // with.
  const RECT before = PlatformState.windowRect;
  PlatformState.windowRect = {x, y, x + width, y + height};
  // Compares sizes, not edges: moving {0, 0, 640, 480} to (10, 10) at the same size gives {10, 10,
  // 650, 490} and sends nothing.
  if (width != before.right - before.left || height != before.bottom - before.top) SendClientSize();
  return TRUE;
}

BOOL WINAPI ShowWindow(HWND window, int command) {
  RecordCall("ShowWindow(%s, %d)", HandleText(window).c_str(), command);
  return FALSE;  // it was hidden before
}

BOOL WINAPI SetForegroundWindow(HWND window) {
  RecordCall("SetForegroundWindow(%s)", HandleText(window).c_str());
  return IsLiveWindow(window) ? TRUE : FALSE;
}

HWND WINAPI SetFocus(HWND window) {
  RecordCall("SetFocus(%s)", HandleText(window).c_str());
  return nullptr;  // no window had the focus before
}

// Each window has its own device context (class style CS_OWNDC).
HDC WINAPI GetDC(HWND window) {
  RecordCall("GetDC(%s)", HandleText(window).c_str());
  if (ScriptedToFail("GetDC") || !IsLiveWindow(window)) return nullptr;
  // Window 0x1001 gives 0x2001 on every call, so repeated calls for one window return the same
  // handle.
  return RecordedDeviceContext(WindowNumber(window));
}

int WINAPI ReleaseDC(HWND window, HDC deviceContext) {
  RecordCall("ReleaseDC(%s, %s)", HandleText(window).c_str(), HandleText(deviceContext).c_str());
  // Neither handle is checked; only the script decides the result.
  return ScriptedToFail("ReleaseDC") ? 0 : 1;
}

}  // extern "C"
