// The page as the screen. The program's screen pixel is k x k device pixels,
// so a canvas's drawing buffer, which has one pixel per device pixel, maps
// onto the display one to one: nothing for a browser to smooth, whatever its
// device-pixel ratio. A page pixel is devicePixelRatio device pixels, so the
// canvas's place and size in the page are the screen's divided by that.
//
// The ratio changes without the page changing size when the window goes to
// a screen of another density or the system's scaling changes, and with it
// when the browser zooms; either way k is chosen again, and the canvas's
// buffer made again at the new size, before the next frame is drawn. No
// resize comes when the ratio alone changes, so the ratio is watched as a
// media query that matches it alone; and, since a browser may change it
// without telling the query's listeners (Chromium's emulated devices do),
// looked at once a frame as well.
//
// The program reads the screen's size once, at start, so a page that changes
// size (a phone turned) can leave the window outside the view. The view is
// then a part of the screen, which the layer moves: by the least that brings
// the window wholly into the room for the picture, or, where the window is
// larger, that fills the room with it. It starts again at the screen's
// corner whenever the page changes size, and moves whenever a window is
// shown. The room is the viewport less the band the touch keys take below
// or beside it. The canvas is fixed to the page's viewport, offset by the
// view, so the page itself never scrolls (a drag steers, it does not scroll)
// and never grows.
//
// Where even one device pixel a screen pixel leaves the start window larger
// than the room (a small phone, a netbook), a cut picture would hide the
// labels, so the window is shown whole, scaled down and smoothed, until the
// program opens one that fits; from then on every window is crisp, moved
// into view as above.
#include "platform/web/web_screen.h"

#include <emscripten.h>

EM_JS(void, StartScreen, (int startWindowWidth, int startWindowHeight), {
  // A pointer at a device pixel's edge comes as a page position a little
  // below it, as browsers keep it in floats or in 64ths of a page pixel:
  // 583.333 page pixels at a ratio of 1.2 come as 699.99997 device pixels,
  // where the pointer is on device pixel 700. Nothing on the screen is finer
  // than a device pixel, so a sixteenth of one is slack enough.
  const kDevicePixelSlack = 1 / 16;
  // The room for the picture, in page pixels from the viewport's corner.
  const pictureRoom = () => {
    const room = {width : innerWidth, height : innerHeight};
    const keys = document.getElementById('touch-keys');
    if (keys && !keys.hidden) {
      const band = keys.getBoundingClientRect();
      if (band.top > 0) {
        room.height = Math.min(room.height, band.top);
      } else {
        room.width = Math.min(room.width, band.left);
      }
    }
    return room;
  };
  const choosePixel = () => {
    const ratio = devicePixelRatio || 1;
    const room = pictureRoom();
    let pixel = Math.max(1, Math.floor(ratio));
    while (pixel > 1 && (startWindowWidth * pixel > room.width * ratio || startWindowHeight * pixel > room.height * ratio)) {
      --pixel;
    }
    Module.screenPixel = pixel;
  };
  choosePixel();
  // Where the view's corner lies, in device pixels from the viewport's, and
  // device pixels a screen pixel covers there: a scaled-down view alone has
  // other than 0 and 1.
  Module.view = {x : 0, y : 0};
  Module.viewOrigin = {x : 0, y : 0};
  Module.viewZoom = 1;
  Module.scaleDownUntilFits = true;
  const deviceFromPage = (pagePixels) => pagePixels * (devicePixelRatio || 1) + kDevicePixelSlack;
  Module.fromPage = (pagePixels) => Math.floor(deviceFromPage(pagePixels) / Module.screenPixel);
  Module.screenAt = (pagePixels, axis) => Module.view[axis] +
    Math.floor((deviceFromPage(pagePixels) - Module.viewOrigin[axis]) / (Module.screenPixel * Module.viewZoom));
  // The window's rectangle is kept in screen pixels on its canvas. The
  // canvas is laid out one page pixel per pixel of its drawing buffer, and
  // scaled down to one device pixel per pixel by its transform: a browser
  // snaps a layout's sizes and places to whole page pixels, or to 64ths of
  // one, which no window of 640 device pixels is at a ratio of 3, while a
  // transform is exact.
  Module.placeCanvas = (canvas) => {
    const rect = canvas.screenRect;
    const pixel = Module.screenPixel;
    const ratio = devicePixelRatio || 1;
    const step = pixel * Module.viewZoom / ratio;
    const scale = Module.viewZoom / ratio;
    canvas.style.width = rect.width * pixel + 'px';
    canvas.style.height = rect.height * pixel + 'px';
    const left = (rect.x - Module.view.x) * step + Module.viewOrigin.x / ratio;
    const top = (rect.y - Module.view.y) * step + Module.viewOrigin.y / ratio;
    canvas.style.transform = 'matrix(' + [ scale, 0, 0, scale, left, top ].join(', ') + ')';
    canvas.classList.toggle('scaled-down', Module.viewZoom != 1);
    // Setting a size, even the same one, would clear the drawing buffer.
    if (canvas.width != rect.width * pixel) canvas.width = rect.width * pixel;
    if (canvas.height != rect.height * pixel) canvas.height = rect.height * pixel;
  };
  Module.keepCanvasInView = () => {
    const canvas = Module.canvas;
    if (!canvas || !canvas.classList.contains('shown')) return;
    const rect = canvas.screenRect;
    const pixel = Module.screenPixel;
    const ratio = devicePixelRatio || 1;
    const room = pictureRoom();
    const roomWidth = Math.floor(room.width * ratio + kDevicePixelSlack);
    const roomHeight = Math.floor(room.height * ratio + kDevicePixelSlack);
    const fits = rect.width * pixel <= roomWidth && rect.height * pixel <= roomHeight;
    if (fits) Module.scaleDownUntilFits = false;
    if (Module.scaleDownUntilFits) {
      const zoom = Math.min(roomWidth / (rect.width * pixel), roomHeight / (rect.height * pixel));
      Module.viewZoom = zoom;
      Module.view = {x : rect.x, y : rect.y};
      Module.viewOrigin = {
        x : Math.floor((roomWidth - rect.width * pixel * zoom) / 2),
        y : Math.floor((roomHeight - rect.height * pixel * zoom) / 2)
      };
    } else {
      const along = (start, extent, viewStart, viewExtent) => {
        const fitsAlong = extent <= viewExtent;
        if (fitsAlong ? start < viewStart : start > viewStart) return start;
        if (fitsAlong ? start + extent > viewStart + viewExtent : start + extent < viewStart + viewExtent) {
          return start + extent - viewExtent;
        }
        return viewStart;
      };
      Module.viewZoom = 1;
      Module.viewOrigin = {x : 0, y : 0};
      Module.view.x = along(rect.x, rect.width, Module.view.x, Math.floor(roomWidth / pixel));
      Module.view.y = along(rect.y, rect.height, Module.view.y, Math.floor(roomHeight / pixel));
    }
    Module.placeCanvas(canvas);
  };
  // A new k makes a new drawing buffer, and the program's viewport, kept in
  // buffer pixels, is made again from its window pixels.
  Module.arrangeScreen = () => {
    Module.arrangedRatio = devicePixelRatio || 1;
    const before = Module.screenPixel;
    choosePixel();
    Module.view = {x : 0, y : 0};
    const gl = Module.context;
    if (gl && gl.windowViewport && Module.screenPixel != before) gl.setWindowViewport(...gl.windowViewport);
    if (Module.canvas) Module.placeCanvas(Module.canvas);
    Module.keepCanvasInView();
  };
  addEventListener('resize', Module.arrangeScreen);
  const followRatio = () => {
    const query = matchMedia('(resolution: ' + (devicePixelRatio || 1) + 'dppx)');
    query.addEventListener('change', () => {
      Module.arrangeScreen();
      followRatio();
    }, {once : true});
  };
  followRatio();
  Module.arrangedRatio = devicePixelRatio || 1;
  Module.followRatioChange = () => {
    if ((devicePixelRatio || 1) != Module.arrangedRatio) Module.arrangeScreen();
  };
});

void StartPageScreen(int startWindowWidth, int startWindowHeight) { StartScreen(startWindowWidth, startWindowHeight); }
