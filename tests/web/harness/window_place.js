// Where the program opens its window on the page, in page pixels, for the
// checks to hold the canvas to.
'use strict';

const kFrameWidth = 320;
const kFrameHeight = 240;

// The window at `scale` centred on a screen of `viewport` page pixels, as
// the program centres it, in screen pixels of `pixel` x `pixel` device
// pixels: the halves are whole screen pixels, so at a ratio that is not the
// pixel the window may start inside a page pixel.
function centredWindow(viewport, scale, ratio = 1, pixel = 1) {
  const toScreen = (extent) => Math.floor((extent * ratio) / pixel);
  const toPage = (extent) => (extent * pixel) / ratio;
  const width = kFrameWidth * scale;
  const height = kFrameHeight * scale;
  return {
    left: toPage(Math.trunc(toScreen(viewport.width) / 2) - width / 2),
    top: toPage(Math.trunc(toScreen(viewport.height) / 2) - height / 2),
    width: toPage(width), height: toPage(height),
  };
}

module.exports = { kFrameWidth, kFrameHeight, centredWindow };
