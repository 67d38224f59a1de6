// The demo's page in a browser of its own, served by a server of its own,
// with the moves a person makes: pointer, keys held across frames, clicks;
// and what the page shows: the canvas, its frame, the boxes, the end.
'use strict';
const { startServer } = require('../../../tools/web/server');
const { startBrowser } = require('../../../tools/web/browser');
const { decodePng } = require('./png');
const { frameCursor, spinCycle, shownFrame, matchFrame } = require('./frames');

const kWaitTimeoutMs = 15000;

// The console of the page opened last, for the report of a failure.
let lastConsole = [];
const consoleOfLastPage = () => lastConsole;

// Virtual-key codes, for the key events the browser makes.
const kKeys = {
  Escape: { code: 'Escape', keyCode: 27 },
  Enter: { code: 'Enter', keyCode: 13 },
  F1: { code: 'F1', keyCode: 112 },
  F3: { code: 'F3', keyCode: 114 },
  F5: { code: 'F5', keyCode: 116 },
  m: { code: 'KeyM', keyCode: 77 },
};

// The page's screen pixel, in device pixels a side: the largest whole
// number, at most the ratio, at which the 960 x 720 start window fits the
// viewport of `width` x `height` page pixels; never below 1.
function screenPixel(width, height, ratio) {
  let pixel = Math.max(1, Math.floor(ratio));
  while (pixel > 1 && (960 * pixel > width * ratio || 720 * pixel > height * ratio)) --pixel;
  return pixel;
}

// Opens the page in a viewport of the given CSS size and device-pixel ratio
// and waits until it has shown frames or a message box.
async function openDemoPage({ webFolder, renderer, width, height, ratio = 1, browserArguments = [] }) {
  const server = await startServer(webFolder);
  let session;
  try {
    session = await startBrowser(browserArguments);
  } catch (error) {
    server.stop();
    throw error;
  }
  const page = { session, server, renderer, ratio, pixel: screenPixel(width, height, ratio), pointer: { x: 0, y: 0 } };
  lastConsole = session.consoleLines;
  page.close = async () => {
    await session.stop();
    server.stop();
  };
  try {
    await session.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: ratio, mobile: false });
    await session.send('Page.navigate', { url: server.url + 'index.html' });
    await waitUntil(page, "(window.Module && Module.framesShown > 2) || document.querySelector('dialog[open]') !== null");
  } catch (error) {
    await page.close();
    throw error;
  }
  return page;
}

async function evaluate(page, expression) {
  const { result, exceptionDetails } = await page.session.send('Runtime.evaluate', {
    expression,
    returnByValue: true,
    awaitPromise: true,
  });
  if (exceptionDetails) throw new Error(`${expression}: ${exceptionDetails.exception?.description || exceptionDetails.text}`);
  return result.value;
}

async function waitUntil(page, expression, timeoutMs = kWaitTimeoutMs) {
  const start = Date.now();
  while (!(await evaluate(page, expression))) {
    if (Date.now() - start > timeoutMs) throw new Error(`timed out waiting for: ${expression}`);
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}

// Lets the program run `count` more frames.
async function nextFrames(page, count = 3) {
  const target = (await evaluate(page, 'Module.framesShown || 0')) + count;
  await waitUntil(page, `(Module.framesShown || 0) >= ${target}`);
}

async function movePointer(page, x, y) {
  page.pointer = { x, y };
  await page.session.send('Input.dispatchMouseEvent', { type: 'mouseMoved', x, y });
}

async function pressKey(page, key) {
  const { code, keyCode } = kKeys[key];
  await page.session.send('Input.dispatchKeyEvent', { type: 'keyDown', key, code, windowsVirtualKeyCode: keyCode });
}

async function releaseKey(page, key) {
  const { code, keyCode } = kKeys[key];
  await page.session.send('Input.dispatchKeyEvent', { type: 'keyUp', key, code, windowsVirtualKeyCode: keyCode });
}

// Held across frames, as a person holds a key: a press and release within
// one frame could fall between two polls.
async function holdKey(page, key, frames = 3) {
  await pressKey(page, key);
  await nextFrames(page, frames);
  await releaseKey(page, key);
}

async function pressButton(page, button, x, y) {
  await page.session.send('Input.dispatchMouseEvent', { type: 'mousePressed', x, y, button, clickCount: 1 });
}

async function releaseButton(page, button, x, y) {
  await page.session.send('Input.dispatchMouseEvent', { type: 'mouseReleased', x, y, button, clickCount: 1 });
}

// The canvases in the page, and the rectangle of the shown one in page
// pixels, as GetWindowRect gives it.
async function canvasState(page) {
  return evaluate(page, `(() => {
    const all = document.querySelectorAll('canvas');
    const shown = document.querySelector('canvas.shown');
    if (!shown) return { count: all.length, rect: null };
    const r = shown.getBoundingClientRect();
    return { count: all.length, rect: { left: r.left, top: r.top, right: r.right, bottom: r.bottom },
             buffer: { width: shown.width, height: shown.height }, cursor: getComputedStyle(shown).cursor };
  })()`);
}

// A screenshot of the shown canvas, in device pixels, with its rectangle in
// page pixels. A canvas may start inside a page pixel, on a device pixel:
// the clip is a quarter of a device pixel more than that, which the browser
// takes for those device pixels whether it rounds or truncates.
async function canvasScreenshot(page) {
  const { rect } = await canvasState(page);
  if (!rect) throw new Error('no canvas is shown');
  const onDevicePixels = (value) => (Math.round(value * page.ratio) + 0.25) / page.ratio;
  const { data } = await page.session.send('Page.captureScreenshot', {
    format: 'png',
    clip: { x: onDevicePixels(rect.left), y: onDevicePixels(rect.top), width: onDevicePixels(rect.right - rect.left),
            height: onDevicePixels(rect.bottom - rect.top), scale: 1 },
  });
  return { image: decodePng(Buffer.from(data, 'base64')), rect };
}

// The cursor the program reads for the pointer's place over the shown
// canvas, which it maps in screen pixels.
async function programsCursor(page) {
  const { rect } = await canvasState(page);
  const toScreen = (value) => (value * page.ratio) / page.pixel;
  const pointer = { x: Math.floor(toScreen(page.pointer.x)), y: Math.floor(toScreen(page.pointer.y)) };
  const screenRect = {
    left: Math.round(toScreen(rect.left)), right: Math.round(toScreen(rect.right)),
    top: Math.round(toScreen(rect.top)), bottom: Math.round(toScreen(rect.bottom)),
  };
  return frameCursor(pointer, screenRect);
}

// The core's spin cycle for the cursor that the pointer's place over the
// shown canvas gives.
async function framesFor(page) {
  return spinCycle(page.renderer, await programsCursor(page));
}

// Compares what the canvas shows, in a screenshot of the page, with the
// frames the core draws for the cursor at the pointer's place: one of the
// spin cycle's frames, every frame pixel a sharp block. Throws otherwise.
async function expectCoresFrame(page, scale, what) {
  const { image } = await canvasScreenshot(page);
  const shown = shownFrame(image, scale * page.pixel);
  if (!shown.frame) throw new Error(`${what}: ${shown.problem}`);
  const cursor = await programsCursor(page);
  const match = matchFrame(spinCycle(page.renderer, cursor), shown.frame);
  if (match.spin === 0) {
    throw new Error(`${what}: the canvas shows no frame of the core's for the cursor at frame pixel ` +
      `(${cursor.x}, ${cursor.y}); the closest differs in ${match.differing} pixels`);
  }
  return match.spin;
}

async function endedPageShows(page) {
  return evaluate(page, "document.getElementById('ended').hidden === false && !document.querySelector('canvas')");
}

// The open message box: { caption, text, button } with the OK button's
// centre, or null.
async function openMessageBox(page) {
  return evaluate(page, `(() => {
    const box = document.querySelector('dialog[open]');
    if (!box) return null;
    const ok = box.querySelector('button').getBoundingClientRect();
    return { caption: box.querySelector('h1').textContent, text: box.querySelector('p').textContent,
             button: { x: ok.left + ok.width / 2, y: ok.top + ok.height / 2 } };
  })()`);
}

// Clicks OK, as a person does, and waits until the box is gone.
async function dismissMessageBox(page) {
  const box = await openMessageBox(page);
  if (!box) throw new Error('no message box is open');
  await pressButton(page, 'left', box.button.x, box.button.y);
  await releaseButton(page, 'left', box.button.x, box.button.y);
  await waitUntil(page, "document.querySelector('dialog[open]') === null");
  return box;
}

module.exports = {
  consoleOfLastPage, openDemoPage, evaluate, waitUntil, nextFrames, movePointer, pressKey, releaseKey, holdKey, pressButton,
  releaseButton, canvasState, canvasScreenshot, framesFor, expectCoresFrame, endedPageShows, openMessageBox, dismissMessageBox,
  screenPixel,
};
