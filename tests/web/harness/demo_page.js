// The demo's page in a browser of its own, of any of three engines, served
// by a server of its own, with the moves a person makes: pointer, keys held
// across frames, clicks; and what the page shows: the canvas, its frame, the
// boxes, the end.
'use strict';
const path = require('path');
const { pathToFileURL } = require('url');
const { startServer } = require('../../../tools/web/server');
const { frameCursor, spinCycle, shownFrame, matchFrame } = require('./frames');

const kWaitTimeoutMs = 15000;

// Where the page lies in the folder it is published from.
const kPagePath = 'index.html';

// One driver for each browser engine, each with the same operations.
const kEngines = {
  chromium: require('./engines/chromium'),
  firefox: require('./engines/firefox'),
  webkit: require('./engines/webkit'),
};
const engineNames = Object.keys(kEngines);

// Why the engine's browser cannot be run here, or null.
function engineMissing(engine) {
  return kEngines[engine].missing();
}

// The console of the page opened last, for the report of a failure.
let lastConsole = [];
const consoleOfLastPage = () => lastConsole;

const kStarted = "(window.Module && Module.framesShown > 2) || document.querySelector('dialog[open]') !== null";

// The page's screen pixel, in device pixels a side: the largest whole
// number, at most the ratio, at which the 960 x 720 start window fits the
// viewport of `width` x `height` page pixels; never below 1.
function screenPixel(width, height, ratio) {
  let pixel = Math.max(1, Math.floor(ratio));
  while (pixel > 1 && (960 * pixel > width * ratio || 720 * pixel > height * ratio)) --pixel;
  return pixel;
}

// Opens the page in the engine's browser, in a viewport of the given CSS
// size and device-pixel ratio, served or from its file as a double click
// opens it, and waits until `ready` (by default: it has shown frames or a
// message box). `prepare(page)` readies the browser before the page loads.
async function openDemoPage({
  engine, webFolder, renderer, width, height, ratio = 1, browserArguments = [], fromFile = false, ready = kStarted,
  prepare = null,
}) {
  const server = fromFile ? null : await startServer(webFolder);
  const stopServer = () => server && server.stop();
  let driver;
  try {
    driver = await kEngines[engine].launch({ width, height, ratio, browserArguments });
  } catch (error) {
    stopServer();
    throw error;
  }
  const url = fromFile ? pathToFileURL(path.resolve(webFolder, kPagePath)).href : server.url + kPagePath;
  const page = { engine, driver, server, renderer, ratio, pixel: screenPixel(width, height, ratio), url, ready };
  lastConsole = driver.consoleLines;
  page.close = async () => {
    await driver.close();
    stopServer();
  };
  try {
    if (prepare) await prepare(page);
    await loadPage(page);
    await takeRatio(page, width, height);
  } catch (error) {
    await page.close();
    throw error;
  }
  return page;
}

async function loadPage(page) {
  // A page loaded afresh knows nothing of the pointer until it moves.
  page.pointer = { x: 0, y: 0 };
  await page.driver.navigate(page.url);
  await waitUntil(page, `!window.harnessOldPage && (${page.ready})`);
}

// The page loaded again in the same browser, the program started afresh:
// quicker than a browser of its own. The old page is marked, so that its
// frames are never taken for the new one's while the new one loads.
async function reloadDemoPage(page) {
  await evaluate(page, 'window.harnessOldPage = true');
  await loadPage(page);
}

// The value of a JavaScript expression in the page, awaited if a promise;
// an expression, not statements, since the WebDriver engines take it into
// an expression of their own.
const evaluate = (page, expression) => page.driver.evaluate(expression);

// Errors, warnings and the rest, as "level: text".
const consoleLines = (page) => page.driver.consoleLines;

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

// The viewport at another size or device-pixel ratio, where the engine's
// driver can change them (not WebKit's); waits until the page has them and
// has drawn frames since.
async function changeViewport(page, { width, height, ratio }) {
  await page.driver.setViewport({ width, height, ratio });
  await waitUntil(page, `innerWidth === ${width} && innerHeight === ${height} && ` +
    `Math.abs(devicePixelRatio / ${ratio} - 1) < 0.02`);
  await takeRatio(page, width, height);
  await nextFrames(page);
}

// The ratio as the browser has it: Firefox keeps a whole number of its own
// units to a device pixel, so that 0.67 is 60 / 90.
async function takeRatio(page, width, height) {
  page.ratio = await evaluate(page, 'devicePixelRatio');
  page.pixel = screenPixel(width, height, page.ratio);
}

// A driver that cannot put the pointer at the very place says where it put
// it.
async function movePointer(page, x, y) {
  page.pointer = (await page.driver.movePointer(x, y)) || { x, y };
}

const pressKey = (page, key) => page.driver.key('down', key);
const releaseKey = (page, key) => page.driver.key('up', key);

// Held across frames, as a person holds a key: a press and release within
// one frame could fall between two polls.
async function holdKey(page, key, frames = 3) {
  await pressKey(page, key);
  await nextFrames(page, frames);
  await releaseKey(page, key);
}

// Tab, or Shift+Tab, pressed and released.
async function pressTab(page, { shift = false } = {}) {
  if (shift) await pressKey(page, 'Shift');
  await pressKey(page, 'Tab');
  await releaseKey(page, 'Tab');
  if (shift) await releaseKey(page, 'Shift');
}

// The pointer goes where the button is pressed.
async function pressButton(page, button, x, y) {
  page.pointer = { x, y };
  await page.driver.button('down', button, x, y);
}

async function releaseButton(page, button, x, y) {
  page.pointer = { x, y };
  await page.driver.button('up', button, x, y);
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
// page pixels. The canvas lies on whole device pixels, though it may start
// inside a page pixel: the driver is given its rectangle in device pixels.
async function canvasScreenshot(page) {
  const { rect } = await canvasState(page);
  if (!rect) throw new Error('no canvas is shown');
  const onDevicePixels = (value) => Math.round(value * page.ratio);
  const left = onDevicePixels(rect.left);
  const top = onDevicePixels(rect.top);
  const width = onDevicePixels(rect.right) - left;
  const height = onDevicePixels(rect.bottom) - top;
  const image = await page.driver.screenshot({ left, top, width, height });
  if (image.width !== width || image.height !== height) {
    throw new Error(`a screenshot of ${image.width}x${image.height} device pixels for a canvas of ${width}x${height}`);
  }
  return { image, rect };
}

// The cursor the program reads for the pointer's place over the shown
// canvas, which it maps in screen pixels. A pointer is on the device pixel
// it is given at: the browser's float a little below that pixel's edge
// still counts as on it.
const kDevicePixelSlack = 1 / 16;

async function programsCursor(page) {
  const { rect } = await canvasState(page);
  const toScreen = (value) => (value * page.ratio) / page.pixel;
  const pointerToScreen = (value) => Math.floor((value * page.ratio + kDevicePixelSlack) / page.pixel);
  const pointer = { x: pointerToScreen(page.pointer.x), y: pointerToScreen(page.pointer.y) };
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
// spin cycle's frames, every frame pixel a sharp block of screen pixels.
// Throws otherwise.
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
    return { caption: box.querySelector('h2').textContent, text: box.querySelector('p').textContent,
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
  engineNames, engineMissing, consoleOfLastPage, screenPixel, openDemoPage, reloadDemoPage, consoleLines, evaluate,
  waitUntil, nextFrames, changeViewport, movePointer, pressKey, releaseKey, holdKey, pressTab, pressButton,
  releaseButton, canvasState, canvasScreenshot, framesFor, expectCoresFrame, endedPageShows, openMessageBox,
  dismissMessageBox,
};
