// The page as the screen. The program's screen pixel is k x k device pixels,
// so a canvas's drawing buffer, which has one pixel per device pixel, maps
// onto the display one to one: nothing for a browser to smooth, whatever its
// device-pixel ratio. A page pixel is devicePixelRatio device pixels, so the
// canvas's place and size in the page are the screen's divided by that.
//
// The screen's size is read once, at start, so a page that changes size (a
// phone turned) can leave the window outside the view. The view is then a
// part of the screen, which the layer moves: by the least that brings the
// window wholly into it, or, where the window is larger, that fills the view
// with it. It starts again at the screen's corner whenever the page changes
// size, and moves whenever a window is shown. The canvas is fixed to the
// page's viewport, offset by the view, so the page itself never scrolls (a
// drag steers, it does not scroll) and never grows.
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
  Module.view = {x : 0, y : 0};
  // The window's rectangle is kept in screen pixels on its canvas. The
  // canvas is laid out one page pixel per pixel of its drawing buffer, and
  // scaled down to one device pixel per pixel by its transform: a browser
  // snaps a layout's sizes and places to whole page pixels, or to 64ths of
  // one, which no window of 640 device pixels is at a ratio of 3, while a
  // transform is exact.
  Module.placeCanvas = (canvas) => {
    const rect = canvas.screenRect;
    const toPage = pixel / devicePixelRatio;
    const scale = 1 / devicePixelRatio;
    canvas.style.width = rect.width * pixel + 'px';
    canvas.style.height = rect.height * pixel + 'px';
    const left = (rect.x - Module.view.x) * toPage;
    const top = (rect.y - Module.view.y) * toPage;
    canvas.style.transform = 'matrix(' + [ scale, 0, 0, scale, left, top ].join(', ') + ')';
    // Setting a size, even the same one, would clear the drawing buffer.
    if (canvas.width != rect.width * pixel) canvas.width = rect.width * pixel;
    if (canvas.height != rect.height * pixel) canvas.height = rect.height * pixel;
  };
  Module.keepCanvasInView = () => {
    const canvas = Module.canvas;
    if (!canvas || !canvas.classList.contains('shown')) return;
    const along = (start, extent, viewStart, viewExtent) => {
      const fits = extent <= viewExtent;
      if (fits ? start < viewStart : start > viewStart) return start;
      if (fits ? start + extent > viewStart + viewExtent : start + extent < viewStart + viewExtent) {
        return start + extent - viewExtent;
      }
      return viewStart;
    };
    const rect = canvas.screenRect;
    Module.view.x = along(rect.x, rect.width, Module.view.x, Module.fromPage(innerWidth));
    Module.view.y = along(rect.y, rect.height, Module.view.y, Module.fromPage(innerHeight));
    Module.placeCanvas(canvas);
  };
  // A change of the device-pixel ratio (the browser's zoom) changes the page
  // size of a device pixel too, and so where the canvas goes.
  addEventListener('resize', () => {
    Module.view = {x : 0, y : 0};
    if (Module.canvas) Module.placeCanvas(Module.canvas);
    Module.keepCanvasInView();
  });
});

void StartPageScreen(int startWindowWidth, int startWindowHeight) { StartScreen(startWindowWidth, startWindowHeight); }
