// The state of keys, buttons and pointer, as the page's events last left it,
// and the screen size, which is the page's viewport in screen pixels.
#include "platform/web/web_input.h"

#include <emscripten.h>

#include "platform/win32_subset.h"

constexpr SHORT kKeyDown = -0x8000;  // bit 15 of the result, while the key is down

// A key is down from its keydown to its keyup, a button from its press to
// its release, and everything is up once the page loses the focus, which
// hides the releases from it. The program polls once a frame, while the
// page's events come between frames, so a press that began since the last
// frame counts as down for the frame after it even when it has ended: a tap
// on a touchpad is a press and release a millisecond apart.
//
// A key is its physical key (event.code), as Windows keeps one virtual key
// per physical key: M is M in any layout, and it goes up with its own keyup,
// whatever character a modifier made of it meanwhile. The keys the program
// uses never reach the browser: F5 would reload the page, F1 open help.
//
// The pointer's position is kept in page pixels from the viewport's corner
// and read in screen pixels, from the screen's corner, as the view maps them
// (web_screen.cpp);
// outside the page the last one stands. A mouse's button pressed anywhere on
// the page counts, so the context menu is kept away too; but not one pressed
// on a message box or on the touch keys, which are the page's own controls.
// A finger is a cursor, not a button: while it touches the page, away from
// the touch keys, it moves the cursor. Pointer Events bring a finger's down
// and up when the finger comes and goes, where the mouse events a browser
// makes from a tap come late and together.
//
// The touch keys show on a page whose pointer is coarse, or after the first
// touch, until the demo ends; each is its key pressed and released at once.
EM_JS(void, ListenToPageInput, (), {
  const down = Module.keysDown = {};
  const pressed = Module.keysPressed = {};
  Module.pointer = {x : 0, y : 0};
  const keyCodes = {Escape : 0x1B, F1 : 0x70, F2 : 0x71, F3 : 0x72, F4 : 0x73, F5 : 0x74, KeyM : 0x4D};
  const buttonCodes = [ 0x01, 0x04, 0x02 ];  // left, middle, right, by event.button
  const buttonBits = [ 1, 4, 2 ];           // the same in event.buttons
  const touchKeys = document.getElementById('touch-keys');
  const onControl = (event) => event.target instanceof Element && event.target.closest('dialog, #touch-keys') !== null;
  const press = (code) => {
    down[code] = true;
    pressed[code] = true;
  };
  const onKey = (event, isDown) => {
    const code = keyCodes[event.code];
    if (code === undefined) return;
    event.preventDefault();
    if (isDown) {
      press(code);
    } else {
      down[code] = false;
    }
  };
  // The keys take a band of the page that the picture then keeps clear of.
  const showTouchKeys = () => {
    if (!touchKeys || !touchKeys.hidden || Module.ended) return;
    touchKeys.hidden = false;
    Module.arrangeScreen();
  };
  const onPointer = (event) => {
    if (event.pointerType == 'touch') {
      showTouchKeys();
      if (!event.isPrimary || onControl(event)) return;
    }
    Module.pointer.x = event.clientX;
    Module.pointer.y = event.clientY;
    // Another button pressed or released while one is held comes as a move
    // with `button` set.
    const code = buttonCodes[event.button];
    if (event.pointerType == 'touch' || code === undefined) return;
    const held = (event.buttons & buttonBits[event.button]) != 0;
    const isDown = event.type == 'pointerdown' || (event.type == 'pointermove' && held);
    if (!isDown) {
      down[code] = false;
    } else if (!onControl(event)) {
      press(code);
    }
  };
  addEventListener('keydown', (event) => onKey(event, true), true);
  addEventListener('keyup', (event) => onKey(event, false), true);
  for (const type of [ 'pointermove', 'pointerdown', 'pointerup' ]) addEventListener(type, onPointer, true);
  addEventListener('contextmenu', (event) => event.preventDefault(), true);
  addEventListener('blur', () => {
    for (const code in down) down[code] = false;
  });
  if (touchKeys) {
    if (matchMedia('(pointer: coarse)').matches) showTouchKeys();
    touchKeys.addEventListener('click', (event) => {
      const key = event.target.closest('button[data-key]');
      if (key) pressed[Number(key.dataset.key)] = true;
    });
  }
});

EM_JS(bool, IsPageKeyDown, (int virtualKey), {
  return Module.keysDown[virtualKey] === true || Module.keysPressed[virtualKey] === true;
});

// A page that never listened has no presses to forget.
EM_JS(void, ForgetPagePresses, (), {
  for (const code in Module.keysPressed || {}) delete Module.keysPressed[code];
});

EM_JS(int, PageCursorX, (), { return Module.screenAt(Module.pointer.x, 'x'); });
EM_JS(int, PageCursorY, (), { return Module.screenAt(Module.pointer.y, 'y'); });
EM_JS(int, PageWidth, (), { return Module.fromPage(innerWidth); });
EM_JS(int, PageHeight, (), { return Module.fromPage(innerHeight); });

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
