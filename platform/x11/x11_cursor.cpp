// ShowCursor's display count. X has no hidden pointer, so while the count is
// negative each of the program's windows shows an empty cursor instead.
#include "platform/x11/x11_cursor.h"

#include "platform/x11/x11_display.h"
#include "platform/x11/x11_window.h"

static int CursorDisplayCount = 0;
static Cursor BlankCursor = None;

// Made once, from a one-pixel bitmap whose mask shows nothing; the bitmap
// is freed at once, the cursor keeps what it needs.
Cursor TheBlankCursor() {
  if (BlankCursor != None) return BlankCursor;
  static const char noBits[1] = {0};
  const Pixmap bitmap = XCreateBitmapFromData(X11.display, X11.root, noBits, 1, 1);
  XColor black = {};
  BlankCursor = XCreatePixmapCursor(X11.display, bitmap, bitmap, &black, &black, 0, 0);
  XFreePixmap(X11.display, bitmap);
  return BlankCursor;
}

void ApplyCursorVisibility(Window xWindow) {
  if (X11.display == nullptr || xWindow == None) return;
  if (CursorDisplayCount < 0) {
    XDefineCursor(X11.display, xWindow, TheBlankCursor());
  } else {
    XUndefineCursor(X11.display, xWindow);  // the screen's own pointer
  }
}

// Gives the new count. Only a crossing between 0 and -1 changes what shows.
int WINAPI ShowCursor(BOOL show) {
  const bool wasHidden = CursorDisplayCount < 0;
  CursorDisplayCount += show ? 1 : -1;
  if (wasHidden != (CursorDisplayCount < 0) && X11.display != nullptr) {
    if (HasWindow()) ApplyCursorVisibility(TheWindow.xWindow);
    XFlush(X11.display);
  }
  return CursorDisplayCount;
}
