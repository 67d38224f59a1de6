// The demo's page on a given device: a phone's viewport, device-pixel ratio
// and touch screen, or a desktop's; served, or opened from its files as a
// double click opens it. The page it gives works with demo_page's functions.
'use strict';
const path = require('path');
const { pathToFileURL } = require('url');
const { startServer } = require('../../../tools/web/server');
const { startBrowser } = require('../../../tools/web/browser');
const { screenPixel, waitUntil } = require('./demo_page');

// The console of the page opened last, for the report of a failure.
let lastConsole = [];
const consoleOfLastDevicePage = () => lastConsole;

const kStarted = "(window.Module && Module.framesShown > 2) || document.querySelector('dialog[open]') !== null";

// The viewport and ratio as the browser's device metrics, with a phone's
// touch screen and orientation when `touch` is set.
async function setDevice(page, { width, height, ratio, touch }) {
  const orientation = width > height ? { type: 'landscapePrimary', angle: 90 } : { type: 'portraitPrimary', angle: 0 };
  await page.session.send('Emulation.setDeviceMetricsOverride', {
    width, height, deviceScaleFactor: ratio, mobile: touch, ...(touch ? { screenOrientation: orientation } : {}),
  });
}

// Opens the page and waits until `ready` (by default: it has shown frames or
// a message box). `beforeLoad`, a script, runs in the page before its own.
async function openDevicePage({
  webFolder, renderer, width, height, ratio = 1, touch = false, fromFile = false, beforeLoad = null, ready = kStarted,
  browserArguments = [],
}) {
  const server = fromFile ? null : await startServer(webFolder);
  const stopServer = () => server && server.stop();
  let session;
  try {
    session = await startBrowser(browserArguments);
  } catch (error) {
    stopServer();
    throw error;
  }
  const page = { session, server, renderer, ratio, pixel: screenPixel(width, height, ratio), pointer: { x: 0, y: 0 } };
  lastConsole = session.consoleLines;
  page.close = async () => {
    await session.stop();
    stopServer();
  };
  try {
    if (touch) await session.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
    await setDevice(page, { width, height, ratio, touch });
    if (beforeLoad) await session.send('Page.addScriptToEvaluateOnNewDocument', { source: beforeLoad });
    const url = fromFile ? pathToFileURL(path.resolve(webFolder, 'index.html')).href : server.url + 'index.html';
    await session.send('Page.navigate', { url });
    await waitUntil(page, ready);
  } catch (error) {
    await page.close();
    throw error;
  }
  return page;
}

// One finger on the page: 'touchStart' and 'touchMove' at a point, or
// 'touchEnd'. The cursor follows the finger.
async function touch(page, type, x, y) {
  const touchPoints = type === 'touchEnd' ? [] : [{ x, y, id: 1, radiusX: 1, radiusY: 1, force: 1 }];
  await page.session.send('Input.dispatchTouchEvent', { type, touchPoints });
  if (type !== 'touchEnd') page.pointer = { x, y };
}

// A tap, as a finger gives it: down and up at once at one point.
async function tap(page, x, y) {
  await touch(page, 'touchStart', x, y);
  await touch(page, 'touchEnd');
}

module.exports = { consoleOfLastDevicePage, openDevicePage, setDevice, touch, tap };
