// The page as the screen. The program's screen pixel is k x k device pixels,
// so a canvas's drawing buffer, which has one pixel per device pixel, maps
// onto the display one to one: nothing for a browser to smooth, whatever its
// device-pixel ratio. A page pixel is devicePixelRatio device pixels, so the
// canvas's place and size in the page are the screen's divided by that.
//
// The page itself does not scroll under the user's hand (a drag steers), so
// the layer scrolls it: when the page changes size, as a phone turns, and
// whenever a window is shown, the view moves the least that brings the
// window into it, or centres the window where it is larger than the view.
#include "platform/web/web_screen.h"

#include <emscripten.h>

EM_JS(void, StartScreen, (int startWindowWidth, int startWindowHeight), {
  const ratio = devicePixelRatio || 1;
  let pixel = Math.max(1, Math.floor(ratio));
  while (pixel > 1 && (startWindowWidth * pixel > innerWidth * ratio || startWindowHeight * pixel > innerHeight * ratio)) {
    --pixel;
  }
  Module.screenPixel = pixel;
  Module.fromPage = (pagePixels) => Math.floor(pagePixels * devicePixelRatio / pixel);
  // The window's rectangle is kept in screen pixels on its canvas.
  Module.placeCanvas = (canvas) => {
    const rect = canvas.screenRect;
    const toPage = (screenPixels) => screenPixels * pixel / devicePixelRatio + 'px';
    canvas.style.left = toPage(rect.x);
    canvas.style.top = toPage(rect.y);
    canvas.style.width = toPage(rect.width);
    canvas.style.height = toPage(rect.height);
    // Setting a size, even the same one, would clear the drawing buffer.
    if (canvas.width != rect.width * pixel) canvas.width = rect.width * pixel;
    if (canvas.height != rect.height * pixel) canvas.height = rect.height * pixel;
  };
  Module.keepCanvasInView = () => {
    const canvas = Module.canvas;
    if (!canvas || !canvas.classList.contains('shown')) return;
    const r = canvas.getBoundingClientRect();
    const along = (start, end, view, scrolled) => {
      if (end - start > view) return scrolled + (start + end) / 2 - view / 2;
      if (start < 0) return scrolled + start;
      if (end > view) return scrolled + end - view;
      return scrolled;
    };
    scrollTo(along(r.left, r.right, innerWidth, scrollX), along(r.top, r.bottom, innerHeight, scrollY));
  };
  // A change of the device-pixel ratio (the browser's zoom) changes the page
  // size of a device pixel, and so where the canvas must be.
  addEventListener('resize', () => {
    if (Module.canvas) Module.placeCanvas(Module.canvas);
    Module.keepCanvasInView();
  });
});

void StartPageScreen(int startWindowWidth, int startWindowHeight) { StartScreen(startWindowWidth, startWindowHeight); }
