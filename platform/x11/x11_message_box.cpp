// MessageBoxA: the text as one "CAPTION: text" line on standard error, and
// on the display a small modal box titled with the caption, showing the text
// above an OK button, until it is dismissed.
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <poll.h>

#include <cstdio>
#include <cstring>

#include "platform/win32_subset.h"
#include "platform/x11/x11_display.h"

constexpr int kPadding = 16;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 26;
constexpr int kLeastBoxWidth = 240;

// Every text the program shows is one line.
struct BoxLayout {
  int width;
  int height;
  int baseline;  // of the text
  XRectangle button;
};

// Newlines become spaces, so that each box is one line of the log.
static void WriteErrorLine(const char* caption, const char* text) {
  std::fputs(caption, stderr);
  std::fputs(": ", stderr);
  for (const char* c = text; *c != '\0'; ++c) std::fputc(*c == '\n' ? ' ' : *c, stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}

static BoxLayout LayOut(const char* text, XFontStruct* font) {
  BoxLayout layout = {};
  layout.width = XTextWidth(font, text, static_cast<int>(std::strlen(text))) + 2 * kPadding;
  if (layout.width < kLeastBoxWidth) layout.width = kLeastBoxWidth;
  layout.baseline = kPadding + font->ascent;
  const int buttonTop = kPadding + font->ascent + font->descent + kPadding;
  layout.height = buttonTop + kButtonHeight + kPadding;
  layout.button = {static_cast<short>((layout.width - kButtonWidth) / 2), static_cast<short>(buttonTop), kButtonWidth,
                   kButtonHeight};
  return layout;
}

static void DrawBox(Window box, GC gc, XFontStruct* font, const char* text, const BoxLayout& layout) {
  XClearWindow(X11.display, box);
  XDrawString(X11.display, box, gc, kPadding, layout.baseline, text, static_cast<int>(std::strlen(text)));
  const XRectangle& button = layout.button;
  XDrawRectangle(X11.display, box, gc, button.x, button.y, button.width - 1, button.height - 1);
  const char label[] = "OK";
  const int labelWidth = XTextWidth(font, label, 2);
  XDrawString(X11.display, box, gc, button.x + (button.width - labelWidth) / 2,
              button.y + (button.height + font->ascent - font->descent) / 2, label, 2);
}

static bool InButton(const BoxLayout& layout, int x, int y) {
  const XRectangle& button = layout.button;
  return x >= button.x && x < button.x + button.width && y >= button.y && y < button.y + button.height;
}

// Events for the box only; those of the program's windows stay queued for
// its message pump.
static Bool IsForBox(Display*, XEvent* event, XPointer box) {
  return event->xany.window == *reinterpret_cast<Window*>(box) ? True : False;
}

static Window MakeBox(const char* caption, const BoxLayout& layout) {
  const int x = (DisplayWidth(X11.display, X11.screen) - layout.width) / 2;
  const int y = (DisplayHeight(X11.display, X11.screen) - layout.height) / 2;
  const Window box = XCreateSimpleWindow(X11.display, X11.root, x, y, static_cast<unsigned>(layout.width),
                                         static_cast<unsigned>(layout.height), 0, BlackPixel(X11.display, X11.screen),
                                         WhitePixel(X11.display, X11.screen));
  XSelectInput(X11.display, box,
               ExposureMask | KeyPressMask | ButtonPressMask | ButtonReleaseMask | StructureNotifyMask);
  XStoreName(X11.display, box, caption);
  char boxName[] = "kytcube";
  char boxClass[] = "MessageBox";
  XClassHint classHint = {boxName, boxClass};
  XSetClassHint(X11.display, box, &classHint);
  XSetWMProtocols(X11.display, box, &X11.wmDeleteWindow, 1);
  // A dialog of a fixed size at the centre of the screen.
  XSizeHints sizeHints = {};
  sizeHints.flags = USPosition | PPosition | PMinSize | PMaxSize;
  sizeHints.x = x;
  sizeHints.y = y;
  sizeHints.min_width = sizeHints.max_width = layout.width;
  sizeHints.min_height = sizeHints.max_height = layout.height;
  XSetWMNormalHints(X11.display, box, &sizeHints);
  const Atom windowType = XInternAtom(X11.display, "_NET_WM_WINDOW_TYPE", False);
  const Atom dialogType = XInternAtom(X11.display, "_NET_WM_WINDOW_TYPE_DIALOG", False);
  XChangeProperty(X11.display, box, windowType, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&dialogType), 1);
  XMapRaised(X11.display, box);
  return box;
}

// Returns when the OK button is clicked, Enter, the space bar or Esc is
// pressed in the box, or the window manager closes it: true then. False when
// another client destroyed the box, which counts as dismissing it too; the
// box is gone then, and the program must not wait for it any longer.
static bool RunBox(Window box, GC gc, XFontStruct* font, const char* text, const BoxLayout& layout) {
  bool buttonHeld = false;
  for (;;) {
    XEvent event;
    if (!XCheckIfEvent(X11.display, &event, IsForBox, reinterpret_cast<XPointer>(&box))) {
      pollfd connection = {ConnectionNumber(X11.display), POLLIN, 0};
      poll(&connection, 1, 100);
      continue;
    }
    switch (event.type) {
      case MapNotify:
        XSetInputFocus(X11.display, box, RevertToParent, CurrentTime);
        break;
      case Expose:
        if (event.xexpose.count == 0) DrawBox(box, gc, font, text, layout);
        break;
      case KeyPress: {
        const KeySym key = XLookupKeysym(&event.xkey, 0);
        if (key == XK_Return || key == XK_KP_Enter || key == XK_Escape || key == XK_space) return true;
        break;
      }
      case ButtonPress:
        if (event.xbutton.button == Button1) buttonHeld = InButton(layout, event.xbutton.x, event.xbutton.y);
        break;
      case ButtonRelease:
        if (event.xbutton.button == Button1 && buttonHeld && InButton(layout, event.xbutton.x, event.xbutton.y))
          return true;
        buttonHeld = false;
        break;
      case ClientMessage:
        if (event.xclient.message_type == X11.wmProtocols &&
            static_cast<Atom>(event.xclient.data.l[0]) == X11.wmDeleteWindow) {
          return true;
        }
        break;
      case DestroyNotify:
        return false;
    }
  }
}

// Only MB_OK boxes are asked for, so the answer is always OK.
int WINAPI MessageBoxA(HWND, LPCSTR text, LPCSTR caption, UINT) {
  if (text == nullptr) text = "";
  if (caption == nullptr) caption = "Error";  // Windows' caption when none is given
  WriteErrorLine(caption, text);
  if (X11.display == nullptr) return IDOK;

  XFontStruct* font = XLoadQueryFont(X11.display, "fixed");
  const bool ownFont = font != nullptr;
  if (!ownFont) font = XQueryFont(X11.display, XGContextFromGC(DefaultGC(X11.display, X11.screen)));
  if (font == nullptr) return IDOK;
  const BoxLayout layout = LayOut(text, font);
  const Window box = MakeBox(caption, layout);
  XGCValues values = {};
  values.foreground = BlackPixel(X11.display, X11.screen);
  values.background = WhitePixel(X11.display, X11.screen);
  values.font = font->fid;
  const GC gc = XCreateGC(X11.display, box, GCForeground | GCBackground | (ownFont ? GCFont : 0), &values);

  const bool boxLeft = RunBox(box, gc, font, text, layout);

  XFreeGC(X11.display, gc);
  if (boxLeft) XDestroyWindow(X11.display, box);
  if (ownFont) {
    XFreeFont(X11.display, font);
  } else {
    XFreeFontInfo(nullptr, font, 0);
  }
  XFlush(X11.display);
  return IDOK;
}
