// The demo's page in Chromium on a given device: a phone's viewport,
// device-pixel ratio and touch screen, or a desktop's; served, or opened
// from its files as a double click opens it. Chromium alone can stand in
// for a phone, through its DevTools protocol. The page it gives works with
// demo_page's functions.
'use strict';
const { openDemoPage } = require('./demo_page');

// The viewport and ratio as the browser's device metrics, with a phone's
// touch screen and orientation when `touch` is set.
async function setDevice(page, { width, height, ratio, touch }) {
  const orientation = width > height ? { type: 'landscapePrimary', angle: 90 } : { type: 'portraitPrimary', angle: 0 };
  await page.driver.devTools.send('Emulation.setDeviceMetricsOverride', {
    width, height, deviceScaleFactor: ratio, mobile: touch, ...(touch ? { screenOrientation: orientation } : {}),
  });
}

const enableTouch = (page) =>
  page.driver.devTools.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });

// Opens the page as openDemoPage does. `beforeLoad`, a script, runs in the
// page before its own.
async function openDevicePage({ ratio = 1, touch = false, beforeLoad = null, ...rest }) {
  const prepare = async (page) => {
    if (touch) await enableTouch(page);
    await setDevice(page, { width: rest.width, height: rest.height, ratio, touch });
    if (beforeLoad) await page.driver.devTools.send('Page.addScriptToEvaluateOnNewDocument', { source: beforeLoad });
  };
  return openDemoPage({ ...rest, engine: 'chromium', ratio, prepare });
}

// One finger on the page: 'touchStart' and 'touchMove' at a point, or
// 'touchEnd'. The cursor follows the finger.
async function touch(page, type, x, y) {
  const touchPoints = type === 'touchEnd' ? [] : [{ x, y, id: 1, radiusX: 1, radiusY: 1, force: 1 }];
  await page.driver.devTools.send('Input.dispatchTouchEvent', { type, touchPoints });
  if (type !== 'touchEnd') page.pointer = { x, y };
}

// Several fingers at once: `points` are every finger on the page after the
// event, as [x, y] with the first finger first. The cursor is left where
// the caller says it should be.
async function touchFingers(page, type, points) {
  const touchPoints = points.map(([x, y], index) => ({ x, y, id: index + 1, radiusX: 1, radiusY: 1, force: 1 }));
  await page.driver.devTools.send('Input.dispatchTouchEvent', { type, touchPoints });
}

// A tap, as a finger gives it: down and up at once at one point.
async function tap(page, x, y) {
  await touch(page, 'touchStart', x, y);
  await touch(page, 'touchEnd');
}

module.exports = { openDevicePage, setDevice, enableTouch, touch, touchFingers, tap };
