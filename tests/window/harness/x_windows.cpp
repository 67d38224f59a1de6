/*
 * Finds windows by title, reads their geometry, properties and server resources, and makes a few
 * requests of its own. A window can vanish between any two requests, so the readers check what
 * Xlib returns and answer with false, an empty value or unknown counts. That works only once
 * TolerateVanishingWindows has replaced Xlib's default error handler, which ends the process. The
 * two waiting functions look again every 20 ms or so through FindTopLevelWindows, and look at
 * least once even when the deadline has already passed.
 */
#include "tests/window/harness/x_windows.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XRes.h>

static int IgnoreError(Display*, XErrorEvent*) { return 0; }

// The handler holds for the whole process and drops protocol errors of every kind, so a mistaken
// request shows only in what its call returns, if at all.
void TolerateVanishingWindows() { XSetErrorHandler(IgnoreError); }

static std::vector<Window> ChildWindows(Display* display, Window window) {
  std::vector<Window> found;
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(display, window, &root, &parent, &children, &count) == 0) return found;
  // The server lists children from the bottom of the stack to the top, and the order is kept. No
  // children gives a null pointer and a count of 0, which is an empty range.
  found.assign(children, children + count);
  if (children != nullptr) XFree(children);
  return found;
}

static bool IsShown(Display* display, Window window) {
  XWindowAttributes attributes;
  // IsViewable means that the window and all its ancestors are mapped; a window mapped inside an
  // unmapped frame does not count.
  return XGetWindowAttributes(display, window, &attributes) != 0 && attributes.map_state == IsViewable;
}

// A window manager puts a window it manages into a frame of its own, a child
// of the root; the window is then a child of the frame.
std::vector<Window> FindTopLevelWindows(Display* display, const std::string& title) {
  std::vector<Window> found;
  for (Window topLevel : ChildWindows(display, DefaultRootWindow(display))) {
    if (!IsShown(display, topLevel)) continue;
    if (WindowName(display, topLevel) == title) {
      found.push_back(topLevel);
      // A frame may carry the same name as the window inside it. Not looking further counts the
      // pair once, which WaitForWindowAt relies on when it asks for exactly one.
      continue;
    }
    // Looks one level below the root's children and no deeper.
    for (Window framed : ChildWindows(display, topLevel)) {
      if (IsShown(display, framed) && WindowName(display, framed) == title) found.push_back(framed);
    }
  }
  return found;
}

Window FindWindowByTitle(Display* display, const std::string& title, Deadline deadline) {
  for (;;) {
    const std::vector<Window> found = FindTopLevelWindows(display, title);
    if (!found.empty()) return found.front();
    if (HasPassed(deadline)) return None;
    PauseBriefly(20);
  }
}

static bool SameGeometry(const WindowGeometry& a, const WindowGeometry& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

Window WaitForWindowAt(Display* display, const std::string& title, WindowGeometry wanted, Deadline deadline) {
  for (;;) {
    const std::vector<Window> found = FindTopLevelWindows(display, title);
    WindowGeometry geometry;
    // The order matters: geometry is unset until ReadWindowGeometry succeeds. Two windows of this
    // title, as when an old one is still there beside its successor, mean waiting on.
    if (found.size() == 1 && ReadWindowGeometry(display, found[0], geometry) && SameGeometry(geometry, wanted)) {
      return found[0];
    }
    if (HasPassed(deadline)) return None;
    PauseBriefly(20);
  }
}

bool ReadWindowGeometry(Display* display, Window window, WindowGeometry& geometry) {
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, window, &attributes) == 0) return false;
  int x = 0;
  int y = 0;
  Window child = 0;
  // The attributes give a position relative to the parent, which may be a frame, so the window's
  // origin is translated to the root instead. A window at (4, 24) in a borderless frame at (100,
  // 50) is reported at (104, 74).
  if (!XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child)) return false;
  geometry = {x, y, attributes.width, attributes.height};
  return true;
}

// Climbs from parent to parent until the next one up is the root, so it copes with frames nested
// to any depth. A parent of 0 means that the window is the root itself.
bool ReadFrameGeometry(Display* display, Window window, WindowGeometry& geometry) {
  for (;;) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count) == 0) return false;
    if (children != nullptr) XFree(children);
    if (parent == root || parent == 0) return ReadWindowGeometry(display, window, geometry);
    window = parent;
  }
}

std::string WindowName(Display* display, Window window) {
  char* name = nullptr;
  // A missing name, an empty one and a vanished window all give "", so a search for an empty title
  // would also match nameless windows.
  if (XFetchName(display, window, &name) == 0 || name == nullptr) return "";
  const std::string text = name;
  XFree(name);
  return text;
}

// Either half of WM_CLASS.
static std::string ClassHintPart(Display* display, Window window, bool instance) {
  // Xlib allocates the two halves separately, so both are freed whichever was asked for, and only
  // after the text has been copied.
  XClassHint hint = {nullptr, nullptr};
  if (XGetClassHint(display, window, &hint) == 0) return "";
  const char* part = instance ? hint.res_name : hint.res_class;
  const std::string text = part != nullptr ? part : "";
  if (hint.res_name != nullptr) XFree(hint.res_name);
  if (hint.res_class != nullptr) XFree(hint.res_class);
  return text;
}

std::string WindowClassName(Display* display, Window window) { return ClassHintPart(display, window, false); }

std::string WindowInstanceName(Display* display, Window window) { return ClassHintPart(display, window, true); }

// The first `most` items of a 32-bit property of this type (AnyPropertyType
// for any); Xlib widens each item as a signed 32-bit number.
static std::vector<unsigned long> PropertyItems(Display* display, Window window, const char* property, long most,
                                                Atom wantedType) {
  std::vector<unsigned long> items;
  // True looks the atom up without creating it: a name the server has never seen cannot be a
  // property of any window.
  const Atom atom = XInternAtom(display, property, True);
  if (atom == None) return items;
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long remaining = 0;
  unsigned char* data = nullptr;
  // The limit counts 32-bit items, and anything beyond it is left unread. If the property has
  // another type than the one wanted, the count is 0 and the result is empty.
  if (XGetWindowProperty(display, window, atom, 0, most, False, wantedType, &type, &format, &count, &remaining,
                         &data) != Success ||
      data == nullptr) {
    return items;
  }
  if (format == 32) {
    const unsigned long* read = reinterpret_cast<const unsigned long*>(data);
    // Where long has 64 bits, an item 0xff000000 arrives as 0xffffffffff000000; the mask brings
    // back the 32 bits that were stored. Without it opaque icon pixels would not compare equal.
    for (unsigned long i = 0; i < count; ++i) items.push_back(read[i] & 0xffffffffUL);
  }
  XFree(data);
  return items;
}

// The longest property this reads is an icon of a few sizes.
std::vector<unsigned long> WindowNumbers(Display* display, Window window, const char* property) {
  // 1 << 20 is 1048576 items. An icon takes two items for its size and one per pixel, so 16, 32
  // and 48 pixel squares need 258 + 1026 + 2306 = 3590.
  return PropertyItems(display, window, property, 1 << 20, XA_CARDINAL);
}

// The Motif hints are five longs: flags, functions, decorations, input mode
// and status; flag bit 1 says that the decorations field counts.
bool AsksForNoDecorations(Display* display, Window window) {
  constexpr unsigned long kDecorationsFlag = 1ul << 1;
  // Any type is accepted because the hints are not stored as CARDINAL, which WindowNumbers insists
  // on.
  const std::vector<unsigned long> fields = PropertyItems(display, window, "_MOTIF_WM_HINTS", 5, AnyPropertyType);
  // Flags 2 with decorations 0 is a request for none. Flags 0 is not, whatever the decorations
  // field holds, and a property of fewer than three items has no such field.
  return fields.size() >= 3 && (fields[0] & kDecorationsFlag) != 0 && fields[2] == 0;
}

ClientResources CountClientResources(Display* display, Window window) {
  // The early returns hand this back with known false, so zero counts mean something only when
  // known is true.
  ClientResources counts = {false, 0, 0, 0};
  int eventBase = 0;
  int errorBase = 0;
  if (!XResQueryExtension(display, &eventBase, &errorBase)) return counts;
  int clientCount = 0;
  XResClient* clients = nullptr;
  if (XResQueryClients(display, &clientCount, &clients) == 0) return counts;
  XID owner = 0;
  bool found = false;
  for (int i = 0; i < clientCount; ++i) {
    // The mask covers the bits a client chooses for its own ids, and the rest is the client's
    // base. With base 0x400000 and mask 0x1fffff, window 0x400007 reduces to 0x400000 and so
    // belongs to that client.
    if ((window & ~clients[i].resource_mask) == clients[i].resource_base) {
      owner = clients[i].resource_base;
      found = true;
    }
  }
  if (clients != nullptr) XFree(clients);
  if (!found) return counts;
  int typeCount = 0;
  XResType* types = nullptr;
  if (XResQueryClientResources(display, owner, &typeCount, &types) == 0) return counts;
  const Atom windowType = XInternAtom(display, "WINDOW", False);
  const Atom pixmapType = XInternAtom(display, "PIXMAP", False);
  for (int i = 0; i < typeCount; ++i) {
    // The total covers all types, windows and pixmaps included.
    counts.total += types[i].count;
    if (types[i].resource_type == windowType) counts.windows += types[i].count;
    if (types[i].resource_type == pixmapType) counts.pixmaps += types[i].count;
  }
  if (types != nullptr) XFree(types);
  counts.known = true;
  return counts;
}

void AskWindowManagerToMove(Display* display, Window window, int x, int y) {
  constexpr long kMoveX = 1l << 8;
  constexpr long kMoveY = 1l << 9;
  constexpr long kFromAPager = 2l << 12;
  XEvent request = {};
  request.xclient.type = ClientMessage;
  request.xclient.window = window;
  request.xclient.message_type = XInternAtom(display, "_NET_MOVERESIZE_WINDOW", False);
  request.xclient.format = 32;
  // Only the flags for x and y are set, so the size is left alone: 0x100 + 0x200 + 0x2000 =
  // 0x2300. The low byte, which holds the gravity, stays 0.
  request.xclient.data.l[0] = kMoveX | kMoveY | kFromAPager;  // and the window's own gravity
  request.xclient.data.l[1] = x;
  request.xclient.data.l[2] = y;
  // Sent to the root with the masks a window manager listens with; the window to move is named
  // inside the message. XSync only makes sure that the server has the request, so a caller must
  // still wait for the move itself.
  XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
  XSync(display, False);
}

Window OpenMotionWatchingWindow(Display* display, const WindowGeometry& geometry) {
  const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), geometry.x, geometry.y,
                                            static_cast<unsigned int>(geometry.width),
                                            static_cast<unsigned int>(geometry.height), 0, 0, 0);
  // Selected before the window is mapped, so that it takes the motion from the moment it appears.
  XSelectInput(display, window, PointerMotionMask);
  XMapRaised(display, window);
  XSync(display, False);
  return window;
}

// The form is "960x720 at (544, 408)". It holds all four numbers, so tests can compare two
// geometries by their descriptions and get a readable failure.
std::string Describe(const WindowGeometry& geometry) {
  return std::to_string(geometry.width) + "x" + std::to_string(geometry.height) + " at (" + std::to_string(geometry.x) +
         ", " + std::to_string(geometry.y) + ")";
}
