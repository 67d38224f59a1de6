// ShowCursor's display count: while it is negative the pointer is hidden
// over the whole page. Message boxes keep theirs, so that OK can be found.
#include <emscripten.h>

#include "platform/win32_subset.h"

static int CursorDisplayCount = 0;

EM_JS(void, HidePagePointer, (bool hide), { document.documentElement.classList.toggle('pointer-hidden', hide); });

// Gives the new count. Only a crossing between 0 and -1 changes what shows.
int WINAPI ShowCursor(BOOL show) {
  const bool wasHidden = CursorDisplayCount < 0;
  CursorDisplayCount += show ? 1 : -1;
  if (wasHidden != (CursorDisplayCount < 0)) HidePagePointer(CursorDisplayCount < 0);
  return CursorDisplayCount;
}
