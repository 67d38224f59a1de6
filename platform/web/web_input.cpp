// The state of keys, buttons and pointer, as the page's events last left it,
// and the screen size, which is the page's viewport.
#include "platform/web/web_input.h"

#include <emscripten.h>

#include "platform/win32_subset.h"

constexpr SHORT kKeyDown = -0x8000;  // bit 15 of the result, while the key is down

// A key is down from its keydown to its keyup, a button from its press to
// its release, and everything is up once the page loses the focus, which
// hides the releases from it. The keys the program uses never reach the
// browser: F5 would reload the page, F1 open help. The pointer's position is
// kept in whole page pixels; outside the page the last one stands. Either
// button pressed anywhere on the page counts, so the context menu is kept
// away too.
EM_JS(void, ListenToPageInput, (), {
  const down = Module.keysDown = {};
  Module.cursor = {x : 0, y : 0};
  const keyCodes = {Escape : 0x1B, F1 : 0x70, F2 : 0x71, F3 : 0x72, F4 : 0x73, F5 : 0x74, m : 0x4D, M : 0x4D};
  const buttonCodes = [ 0x01, 0x04, 0x02 ];  // left, middle, right
  const onKey = (event, isDown) => {
    const code = keyCodes[event.key];
    if (code === undefined) return;
    event.preventDefault();
    down[code] = isDown;
  };
  const onPointer = (event) => {
    Module.cursor.x = Math.floor(event.clientX);
    Module.cursor.y = Math.floor(event.clientY);
  };
  const onButton = (event, isDown) => {
    onPointer(event);
    const code = buttonCodes[event.button];
    if (code !== undefined) down[code] = isDown;
  };
  addEventListener('keydown', (event) => onKey(event, true), true);
  addEventListener('keyup', (event) => onKey(event, false), true);
  addEventListener('mousemove', onPointer, true);
  addEventListener('mousedown', (event) => onButton(event, true), true);
  addEventListener('mouseup', (event) => onButton(event, false), true);
  addEventListener('contextmenu', (event) => event.preventDefault(), true);
  addEventListener('blur', () => {
    for (const code in down) down[code] = false;
  });
});

EM_JS(bool, IsPageKeyDown, (int virtualKey), { return Module.keysDown[virtualKey] === true; });

EM_JS(int, PageCursorX, (), { return Module.cursor.x; });
EM_JS(int, PageCursorY, (), { return Module.cursor.y; });
EM_JS(int, PageWidth, (), { return innerWidth; });
EM_JS(int, PageHeight, (), { return innerHeight; });

SHORT WINAPI GetAsyncKeyState(int virtualKey) { return IsPageKeyDown(virtualKey) ? kKeyDown : 0; }

BOOL WINAPI GetCursorPos(POINT* point) {
  if (point == nullptr) return FALSE;
  *point = {PageCursorX(), PageCursorY()};
  return TRUE;
}

int WINAPI GetSystemMetrics(int index) {
  if (index == SM_CXSCREEN) return PageWidth();
  if (index == SM_CYSCREEN) return PageHeight();
  return 0;
}
