// The top-level X window standing for the program's window: creation, the X
// side of destroying, moving and showing it (the shared piece does the
// rest), raising and the keyboard focus.
#include "platform/x11/x11_window.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/x11/x11_cursor.h"
#include "platform/x11/x11_display.h"
#include "platform/x11/x11_icon.h"
#include "platform/x11/x11_messages.h"
#include "platform/x11/x11_monitors.h"
#include "platform/x11/x11_pixel_format.h"

WindowRecord TheWindow;

// A window manager maps a window in a few milliseconds; this only keeps a
// stuck one from stalling the program.
constexpr int kMapWaitMilliseconds = 2000;
// X cannot make a window of no pixels, nor one beyond 16-bit coordinates.
constexpr int kLargestExtent = 32767;
// The Motif hints are five longs: flags, functions, decorations, input mode
// and status; the flag says that the decorations field counts.
constexpr long kMotifDecorationsFlag = 1L << 1;
// _NET_ACTIVE_WINDOW's source indication for an ordinary application.
constexpr long kActivationFromApplication = 1;

static HWND FocusWindow = nullptr;

WindowRecord* FindWindowRecord(HWND window) { return IsTheWindow(window) ? &TheWindow : nullptr; }

WindowRecord* FindWindowRecordByXWindow(Window xWindow) {
  return HasWindow() && xWindow != None && TheWindow.xWindow == xWindow ? &TheWindow : nullptr;
}

WindowRecord* FindWindowRecordByDeviceContext(HDC deviceContext) {
  return IsTheDeviceContext(deviceContext) ? &TheWindow : nullptr;
}

static unsigned int XExtent(int extent) {
  if (extent < 1) return 1;
  return static_cast<unsigned int>(extent < kLargestExtent ? extent : kLargestExtent);
}

// The instance name desktops tie the window to its menu entry by (the
// entry's StartupWMClass); the class stays the program's window class name.
constexpr char kResourceName[] = "kytcube";

// The program places its window itself, and only the program changes its
// size: a tiling window manager floats a window whose least and largest
// sizes are the same, and others offer no resize.
static void SetSizeHints(WindowRecord& record) {
  XSizeHints sizeHints = {};
  sizeHints.flags = USPosition | USSize | PPosition | PSize | PMinSize | PMaxSize;
  sizeHints.x = RootX(record.place.x);
  sizeHints.y = RootY(record.place.y);
  sizeHints.width = static_cast<int>(XExtent(record.place.width));
  sizeHints.height = static_cast<int>(XExtent(record.place.height));
  sizeHints.min_width = sizeHints.max_width = sizeHints.width;
  sizeHints.min_height = sizeHints.max_height = sizeHints.height;
  XSetWMNormalHints(X11.display, record.xWindow, &sizeHints);
  record.hintedWidth = record.place.width;
  record.hintedHeight = record.place.height;
}

// _NET_WM_PID counts only beside the machine's name, since a process number
// means nothing on another host.
static void SetProcessHints(const WindowRecord& record) {
  char host[256] = {};
  if (gethostname(host, sizeof host - 1) == 0) {
    char* names[1] = {host};
    XTextProperty machine = {};
    if (XStringListToTextProperty(names, 1, &machine) != 0) {
      XSetWMClientMachine(X11.display, record.xWindow, &machine);
      XFree(machine.value);
    }
  }
  const long pid = getpid();
  XChangeProperty(X11.display, record.xWindow, X11.netWmPid, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&pid), 1);
}

// The class's stock icon stands, here, for the program's own, which the
// build draws as it draws the package's icons. Xlib takes 32-bit property
// items as longs.
static void SetIconHint(const WindowRecord& record) {
  static std::vector<long> items;
  if (items.empty()) items.assign(kProgramIcon, kProgramIcon + kProgramIconLength);
  XChangeProperty(X11.display, record.xWindow, X11.netWmIcon, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(items.data()), static_cast<int>(items.size()));
}

// What window managers and desktops read: the names, that the close request
// is welcome, the position and the fixed size, that the window takes the
// keyboard, which process and icon it has, and for a popup that it wants no
// frame or title bar.
static void SetWindowManagerHints(WindowRecord& record) {
  XStoreName(X11.display, record.xWindow, record.title);
  char resourceName[sizeof kResourceName];
  std::memcpy(resourceName, kResourceName, sizeof kResourceName);
  XClassHint classHint = {resourceName, record.className};
  XSetClassHint(X11.display, record.xWindow, &classHint);
  XSetWMProtocols(X11.display, record.xWindow, &X11.wmDeleteWindow, 1);
  SetSizeHints(record);

  XWMHints wmHints = {};
  wmHints.flags = InputHint | StateHint;
  wmHints.input = True;
  wmHints.initial_state = NormalState;
  XSetWMHints(X11.display, record.xWindow, &wmHints);
  SetProcessHints(record);
  SetIconHint(record);

  if ((record.style & WS_POPUP) != 0) {
    const long motifHints[5] = {kMotifDecorationsFlag, 0, 0, 0, 0};
    XChangeProperty(X11.display, record.xWindow, X11.motifWmHints, X11.motifWmHints, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(motifHints), 5);
  }
}

// The X window for the record, with the visual `visualId`: on the screen's
// own visual it shares the default colour map, on any other it gets one.
static bool MakeXWindow(WindowRecord& record, VisualID visualId) {
  XVisualInfo wanted = {};
  wanted.visualid = visualId;
  wanted.screen = X11.screen;
  int count = 0;
  XVisualInfo* found = XGetVisualInfo(X11.display, VisualIDMask | VisualScreenMask, &wanted, &count);
  if (found == nullptr) return false;
  Visual* visual = found->visual;
  const int depth = found->depth;
  XFree(found);

  const unsigned long mark = X11RequestMark();
  XSetWindowAttributes attributes = {};
  attributes.background_pixmap = None;  // GL draws every pixel; no flash of a background
  attributes.border_pixel = 0;
  attributes.event_mask = StructureNotifyMask | KeyPressMask | KeyReleaseMask | FocusChangeMask;
  unsigned long valueMask = CWBackPixmap | CWBorderPixel | CWEventMask;
  Colormap colormap = None;
  if (visual != DefaultVisual(X11.display, X11.screen)) {
    colormap = XCreateColormap(X11.display, X11.root, visual, AllocNone);
    attributes.colormap = colormap;
    valueMask |= CWColormap;
  }
  const Window xWindow =
      XCreateWindow(X11.display, X11.root, RootX(record.place.x), RootY(record.place.y), XExtent(record.place.width),
                    XExtent(record.place.height), 0, depth, InputOutput, visual, valueMask, &attributes);
  record.xWindow = xWindow;
  record.colormap = colormap;
  record.visualId = visualId;
  record.mapped = false;
  record.active = false;
  SetWindowManagerHints(record);
  ApplyCursorVisibility(xWindow);
  if (X11SucceededSince(mark)) return true;

  XDestroyWindow(X11.display, xWindow);
  if (colormap != None) XFreeColormap(X11.display, colormap);
  record.xWindow = None;
  record.colormap = None;
  XFlush(X11.display);
  return false;
}

static void DropXWindow(WindowRecord& record) {
  if (record.xWindow != None) XDestroyWindow(X11.display, record.xWindow);
  if (record.colormap != None) XFreeColormap(X11.display, record.colormap);
  record.xWindow = None;
  record.colormap = None;
  record.mapped = false;
  record.active = false;
  XFlush(X11.display);
}

static double MillisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Maps the window and waits, within a bound, until the server (or the window
// manager) has shown it, so that the focus can be given to it at once. Other
// events stay queued for the message pump.
static void MapAndWait(WindowRecord& record) {
  XMapWindow(X11.display, record.xWindow);
  const auto start = std::chrono::steady_clock::now();
  XEvent event;
  for (;;) {
    if (XCheckTypedWindowEvent(X11.display, record.xWindow, MapNotify, &event)) {
      record.mapped = true;
      return;
    }
    const double left = kMapWaitMilliseconds - MillisecondsSince(start);
    if (left <= 0) return;
    pollfd connection = {ConnectionNumber(X11.display), POLLIN, 0};
    poll(&connection, 1, left < 10 ? static_cast<int>(left) + 1 : 10);
  }
}

bool RecreateXWindow(WindowRecord& record, VisualID visualId) {
  if (record.xWindow != None && record.visualId == visualId) return true;
  // The old window goes first, so that there is never more than one.
  DropXWindow(record);
  if (!MakeXWindow(record, visualId)) return false;
  if (record.place.shown) MapAndWait(record);
  return true;
}

// Windows adds a frame for the styles that have one; here the window manager
// draws any frame outside the X window, so the rectangle is already the
// outer one for every style.
BOOL WINAPI AdjustWindowRectEx(RECT* rect, DWORD, BOOL, DWORD) { return rect != nullptr ? TRUE : FALSE; }

// Always a top-level window: the program makes no child windows, and a
// second window while it has one fails. Before it returns, the procedure gets WM_CREATE (whose refusal with -1 undoes
// the creation), then the size and the position.
HWND WINAPI CreateWindowExA(DWORD, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                            int height, HWND, HMENU, HINSTANCE instance, LPVOID) {
  if (X11.display == nullptr) return nullptr;
  const WNDPROC procedure = FindClassProcedure(className, instance);
  if (procedure == nullptr || HasWindow()) return nullptr;

  WindowRecord* record = &TheWindow;
  *record = {};
  record->style = style;
  std::snprintf(record->className, sizeof record->className, "%s", className);
  std::snprintf(record->title, sizeof record->title, "%s", windowName != nullptr ? windowName : "");
  record->place = {x, y, width, height, false};
  if (!MakeXWindow(*record, DefaultWindowVisual())) {
    *record = {};
    return nullptr;
  }
  return SendCreationMessages(OpenWindowHandles(procedure), x, y, width, height);
}

// What is still queued for the window goes with it.
void DropLayerWindow(HWND window) {
  DropXWindow(TheWindow);
  TheWindow = {};
  RemoveQueuedMessages(window);
  if (FocusWindow == window) FocusWindow = nullptr;
}

// The record follows every move the server reports, so the rectangle costs
// no round trip in each frame.
WindowPlace* FindWindowPlace(HWND window) {
  WindowRecord* record = FindWindowRecord(window);
  return record != nullptr ? &record->place : nullptr;
}

// Where the server has the window now, after every request sent so far. A
// window manager's frame puts the window's own position relative to the
// frame, so it is asked for relative to the root.
void TakeInServerPosition(WindowRecord& record) {
  Window child = None;
  int x = 0;
  int y = 0;
  if (!XTranslateCoordinates(X11.display, record.xWindow, X11.root, 0, 0, &x, &y, &child)) return;
  record.place.x = ProgramX(x);
  record.place.y = ProgramY(y);
}

static void TakeInServerSize(WindowRecord& record) {
  Window root = None;
  int x = 0;
  int y = 0;
  unsigned int width = 0;
  unsigned int height = 0;
  unsigned int border = 0;
  unsigned int depth = 0;
  if (!XGetGeometry(X11.display, record.xWindow, &root, &x, &y, &width, &height, &border, &depth)) return;
  record.place.width = static_cast<int>(width);
  record.place.height = static_cast<int>(height);
}

// A window manager may move the window later, elsewhere or not at all, and
// say so or not: so the record keeps where the server has the window once
// it took the request, never what was asked. A move the manager makes later
// is reported, and taken in with the other events.
bool PlaceLayerWindow(HWND window, int x, int y, int width, int height) {
  WindowRecord* record = FindWindowRecord(window);
  const bool resized = width != record->hintedWidth || height != record->hintedHeight;
  if (resized) SetSizeHints(*record);
  XMoveResizeWindow(X11.display, record->xWindow, RootX(x), RootY(y), XExtent(width), XExtent(height));
  TakeInServerPosition(*record);
  if (resized) TakeInServerSize(*record);
  return true;
}

void ShowLayerWindow(HWND window, bool show) {
  WindowRecord* record = FindWindowRecord(window);
  if (show) {
    MapAndWait(*record);
  } else {
    XUnmapWindow(X11.display, record->xWindow);
    XFlush(X11.display);
    record->mapped = false;
  }
}

// Raised above the other windows, and the window manager, where there is
// one, asked to make it the active window.
BOOL WINAPI SetForegroundWindow(HWND window) {
  const WindowRecord* record = FindWindowRecord(window);
  if (record == nullptr) return FALSE;
  XRaiseWindow(X11.display, record->xWindow);
  XEvent request = {};
  request.xclient.type = ClientMessage;
  request.xclient.window = record->xWindow;
  request.xclient.message_type = X11.netActiveWindow;
  request.xclient.format = 32;
  request.xclient.data.l[0] = kActivationFromApplication;
  request.xclient.data.l[1] = CurrentTime;
  XSendEvent(X11.display, X11.root, False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
  XFlush(X11.display);
  return TRUE;
}

// The focus can only go to a window that is shown; the server refuses it
// otherwise, and the window keeps its claim for the record. Gives the window
// that had the focus before, or null.
HWND WINAPI SetFocus(HWND window) {
  const HWND previous = FindWindowRecord(FocusWindow) != nullptr ? FocusWindow : nullptr;
  if (window == nullptr) {
    FocusWindow = nullptr;
    return previous;
  }
  const WindowRecord* record = FindWindowRecord(window);
  if (record == nullptr) return nullptr;
  if (record->mapped) {
    XSetInputFocus(X11.display, record->xWindow, RevertToParent, CurrentTime);
    XFlush(X11.display);
  }
  FocusWindow = window;
  return previous;
}
