// The demo's page in the situations a person meets it in, in headless
// Chromium: on a phone, upright and turned, steered by a finger and by the
// touch keys; presses too short for a frame to see; a keyboard layout whose
// M is no "m"; a double-clicked index.html, and one that cannot load; a
// lost WebGL context; no WebGL at all; the folder a server publishes, and
// the demo's server on a taken port.
//   node page_situations_test.js CASE WEB_FOLDER NATIVE_RENDERER [chromium]
'use strict';
const { execFileSync, spawn } = require('child_process');
const fs = require('fs');
const http = require('http');
const net = require('net');
const os = require('os');
const path = require('path');
const page = require('./harness/demo_page');
const { kFrameWidth, kFrameHeight, centredWindow } = require('./harness/window_place');
const { openDevicePage, setDevice, enableTouch, touch, touchFingers, tap } = require('./harness/device_page');
const { runCase } = require('./harness/run_case');
const { axeSource, axeViolations } = require('./harness/axe');

const kFolderBudgetBytes = 150 * 1000;
const kPhone = { width: 390, height: 844, ratio: 3, touch: true };
const kTurnedPhone = { ...kPhone, width: kPhone.height, height: kPhone.width };
const kTouchKeys = ['1×', '2×', '3×', '4×', '5×', 'M', 'End'];
const kEnded = "document.getElementById('ended').hidden === false";
const inChromium = ['chromium'];
const kServeScript = path.join(__dirname, '..', '..', 'tools', 'web', 'serve.py');
const kOfflineWorker = path.join(__dirname, '..', '..', 'platform', 'web', 'offline.js');
const { startServer } = require('../../tools/web/server');

function check(condition, message) {
  if (!condition) throw new Error(message);
}

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The shown canvas in the view, the view, and the drawing buffer; in page
// pixels.
async function layout(demo) {
  return page.evaluate(demo, `(() => {
    const canvas = document.querySelector('canvas.shown');
    const r = canvas ? canvas.getBoundingClientRect() : null;
    return {
      canvases: document.querySelectorAll('canvas').length,
      canvas: r && { left: r.left, top: r.top, width: r.width, height: r.height },
      view: { width: innerWidth, height: innerHeight },
      buffer: canvas && { width: canvas.width, height: canvas.height },
    };
  })()`);
}

const near = (a, b) => Math.abs(a - b) < 0.02;

async function expectWindowAt(demo, expected, what) {
  const { canvases, canvas, buffer } = await layout(demo);
  check(canvases === 1 && canvas, `${what}: ${canvases} canvases, none shown or more than one`);
  check(near(canvas.left, expected.left) && near(canvas.top, expected.top) && near(canvas.width, expected.width) &&
    near(canvas.height, expected.height), `${what}: canvas at ${JSON.stringify(canvas)}, expected ${JSON.stringify(expected)}`);
  check(buffer.width === Math.round(canvas.width * demo.ratio) && buffer.height === Math.round(canvas.height * demo.ratio),
    `${what}: drawing buffer ${buffer.width}x${buffer.height} for a canvas of ${canvas.width}x${canvas.height}`);
}

// The window lies wholly in the view, where the person can see it.
async function expectWindowInView(demo, what) {
  const { canvas, view } = await layout(demo);
  check(canvas, `${what}: no canvas is shown`);
  check(canvas.left >= -0.02 && canvas.top >= -0.02 && canvas.left + canvas.width <= view.width + 0.02 &&
    canvas.top + canvas.height <= view.height + 0.02,
  `${what}: canvas at ${JSON.stringify(canvas)} is not wholly in the view ${JSON.stringify(view)}`);
}

// The touch keys that show: their texts and centres, in the view.
async function shownTouchKeys(demo) {
  return page.evaluate(demo, `[...document.querySelectorAll('button')].filter((button) => button.offsetParent !== null &&
    !button.closest('#ended')).map((button) => {
      const r = button.getBoundingClientRect();
      return { text: button.textContent, left: r.left, top: r.top, right: r.right, bottom: r.bottom,
               x: r.left + r.width / 2, y: r.top + r.height / 2 };
    })`);
}

// What the page shows as text, without the words for screen readers alone.
const kShownText = `(() => {
  const unseen = [...document.querySelectorAll('.for-screen-readers')];
  for (const element of unseen) element.hidden = true;
  const text = document.body.innerText;
  for (const element of unseen) element.hidden = false;
  return text;
})()`;

// A finger on a touch key leaves the cursor where it was.
async function tapTouchKey(demo, text) {
  const key = (await shownTouchKeys(demo)).find((button) => button.text === text);
  check(key, `no touch key "${text}" shows`);
  const cursor = demo.pointer;
  await tap(demo, key.x, key.y);
  demo.pointer = cursor;
}

// The keys show in their order, each wholly in the view, none over the
// window.
async function expectTouchKeysBesideWindow(demo, what) {
  const keys = await shownTouchKeys(demo);
  check(JSON.stringify(keys.map((key) => key.text)) === JSON.stringify(kTouchKeys),
    `${what}: the touch keys are ${JSON.stringify(keys.map((key) => key.text))}`);
  const { canvas, view } = await layout(demo);
  const rect = { left: canvas.left, top: canvas.top, right: canvas.left + canvas.width, bottom: canvas.top + canvas.height };
  for (const key of keys) {
    check(key.left >= 0 && key.top >= 0 && key.right <= view.width && key.bottom <= view.height,
      `${what}: the key "${key.text}" is not wholly in the view`);
    check(key.right <= rect.left || key.left >= rect.right || key.bottom <= rect.top || key.top >= rect.bottom,
      `${what}: the key "${key.text}" covers the window`);
  }
}

// Counts the canvases opened from now on.
async function countCanvasesOpened(demo) {
  await page.evaluate(demo, `(() => {
    window.canvasesOpened = 0;
    new MutationObserver((changes) => {
      for (const change of changes) {
        for (const node of change.addedNodes) if (node.nodeName === 'CANVAS') ++window.canvasesOpened;
      }
    }).observe(document.body, { childList: true, subtree: true });
  })()`);
}

// Events as the browser sends them for one press, all dispatched in one task
// of the page, so that no frame can run between them: `kind` is 'key' (its
// keydown and keyup) or a button of the mouse (0 left, 2 right) at a point
// (its pointer and mouse events, down, up and click).
async function pressBetweenFrames(demo, kind, { key, code, x = 0, y = 0 } = {}) {
  await page.evaluate(demo, `(() => {
    const send = (target, Kind, type, init) =>
      target.dispatchEvent(new Kind(type, { bubbles: true, cancelable: true, composed: true, view: window, ...init }));
    if (${JSON.stringify(kind)} === 'key') {
      const target = document.activeElement || document.body;
      for (const type of ['keydown', 'keyup']) send(target, KeyboardEvent, type, ${JSON.stringify({ key, code })});
      return;
    }
    const target = document.elementFromPoint(${x}, ${y}) || document.body;
    const button = ${Number(kind)};
    const at = { clientX: ${x}, clientY: ${y}, button, pointerId: 1, pointerType: 'mouse', isPrimary: true };
    const held = { buttons: button === 2 ? 2 : 1 };
    send(target, PointerEvent, 'pointerdown', { ...at, ...held });
    send(target, MouseEvent, 'mousedown', { ...at, ...held });
    send(target, PointerEvent, 'pointerup', { ...at, buttons: 0 });
    send(target, MouseEvent, 'mouseup', { ...at, buttons: 0 });
    send(target, MouseEvent, button === 2 ? 'contextmenu' : 'click', { ...at, buttons: 0 });
  })()`);
}

async function expectEnds(demo, what) {
  try {
    await page.waitUntil(demo, kEnded);
  } catch {
    throw new Error(`${what} did not end the demo`);
  }
}

async function expectRunning(demo, what) {
  await page.nextFrames(demo, 4);
  check(!(await page.evaluate(demo, kEnded)), `${what} ended the demo`);
}

// The page on a device: wholly in view at start, every frame pixel a whole
// block of device pixels showing the core's frame, and the touch keys where
// the device has touch.
async function startsWholeAndCrisp(webFolder, renderer, device, pointer) {
  const demo = await openDevicePage({ webFolder, renderer, ...device });
  try {
    const view = (await layout(demo)).view;
    check(view.width === device.width && view.height === device.height,
      `the page lays out ${view.width}x${view.height} page pixels on a ${device.width}x${device.height} viewport`);
    await expectWindowAt(demo, centredWindow(device, 3, device.ratio, demo.pixel), 'at start-up');
    await expectWindowInView(demo, 'at start-up');
    if (device.touch) {
      await expectTouchKeysBesideWindow(demo, 'at start-up');
      await touch(demo, 'touchStart', pointer[0], pointer[1]);
    } else {
      check((await shownTouchKeys(demo)).length === 0, 'touch keys show with a mouse and no touch');
      await page.movePointer(demo, pointer[0], pointer[1]);
    }
    await page.nextFrames(demo);
    await page.expectCoresFrame(demo, 3, `at start-up, pointer at (${pointer})`);
  } finally {
    await demo.close();
  }
}

// Each case with the engines it runs in; a case in none opens no page.
const cases = {
  'phone-upright': { engines: inChromium, run: ({ webFolder, renderer }) =>
    startsWholeAndCrisp(webFolder, renderer, kPhone, [100, 400]) },
  'phone-turned': { engines: inChromium, run: ({ webFolder, renderer }) =>
    startsWholeAndCrisp(webFolder, renderer, kTurnedPhone, [500, 200]) },
  // A whole block too: 3 x 3 device pixels at 1.25, 6 x 6 at a ratio of 3
  // where the start window fits only at 2.
  'desktop-ratio-1.25': { engines: inChromium, run: ({ webFolder, renderer }) =>
    startsWholeAndCrisp(webFolder, renderer, { width: 1280, height: 960, ratio: 1.25 }, [700, 400]) },
  'desktop-ratio-3': { engines: inChromium, run: ({ webFolder, renderer }) =>
    startsWholeAndCrisp(webFolder, renderer, { width: 700, height: 500, ratio: 3 }, [300, 200]) },

  // Turned one way and back, and after a key opens the window anew on the
  // screen the page had at start, the window is scrolled into view.
  'phone-turns': { engines: inChromium, async run({ webFolder, renderer }) {
    const demo = await openDevicePage({ webFolder, renderer, ...kPhone });
    try {
      await tap(demo, 100, 400);
      for (const [device, scale, what] of [[kTurnedPhone, 3, 'turned'], [kTurnedPhone, 2, 'turned, after "2×"'],
        [kPhone, 2, 'upright again']]) {
        if (scale === 2 && device === kTurnedPhone) {
          await tapTouchKey(demo, '2×');
        } else {
          await setDevice(demo, device);
          await page.waitUntil(demo, `innerWidth === ${device.width}`);
        }
        await page.nextFrames(demo);
        await expectWindowInView(demo, what);
        await page.expectCoresFrame(demo, scale, what);
      }
      await expectWindowAt(demo, centredWindow(kPhone, 2, kPhone.ratio, demo.pixel), 'upright again');
    } finally {
      await demo.close();
    }
  } },

  // While a finger touches the page, it is the cursor: a drag steers, and
  // neither a drag, a tap nor a long press ends the demo.
  'finger-steers': { engines: inChromium, async run({ webFolder, renderer }) {
    const demo = await openDevicePage({ webFolder, renderer, ...kPhone });
    try {
      await touch(demo, 'touchStart', 60, 320);
      for (const [x, y] of [[100, 350], [200, 420], [300, 500]]) await touch(demo, 'touchMove', x, y);
      await page.nextFrames(demo);
      await page.expectCoresFrame(demo, 3, 'the finger down at (300, 500)');
      await touch(demo, 'touchEnd');
      await expectRunning(demo, 'a drag');
      await page.expectCoresFrame(demo, 3, 'the finger lifted at (300, 500)');
      await tap(demo, 150, 330);
      await expectRunning(demo, 'a tap');
      await page.expectCoresFrame(demo, 3, 'after a tap at (150, 330)');
      await touch(demo, 'touchStart', 250, 700);
      await pause(1000);
      await touch(demo, 'touchEnd');
      await expectRunning(demo, 'a long press');
      await page.expectCoresFrame(demo, 3, 'after a long press at (250, 700), below the window');
    } finally {
      await demo.close();
    }
  } },

  // A second finger, put down and moved while the first is on the page,
  // leaves the cursor with the first: it may be a pinch, or a hand resting.
  'two-fingers': { engines: inChromium, async run({ webFolder, renderer }) {
    const demo = await openDevicePage({ webFolder, renderer, ...kPhone });
    try {
      await touchFingers(demo, 'touchStart', [[120, 330]]);
      await touchFingers(demo, 'touchMove', [[150, 360]]);
      demo.pointer = { x: 150, y: 360 };
      await touchFingers(demo, 'touchStart', [[150, 360], [300, 480]]);
      for (const second of [[280, 420], [250, 380]]) await touchFingers(demo, 'touchMove', [[150, 360], second]);
      await page.nextFrames(demo);
      await page.expectCoresFrame(demo, 3, 'the first finger at (150, 360), the second moved to (250, 380)');
      // The protocol lifts every finger at once.
      await touchFingers(demo, 'touchEnd', []);
      await expectRunning(demo, 'two fingers');
      await page.expectCoresFrame(demo, 3, 'both fingers lifted');
    } finally {
      await demo.close();
    }
  } },

  // Tab goes from the window through the touch keys, in their order, and
  // back to the window; Shift+Tab the other way. Each says what it does, and
  // axe-core finds no violation on the page with them.
  'touch-keys-in-tab-order': { engines: inChromium, async run({ webFolder, renderer }) {
    const axe = axeSource();
    const demo = await openDevicePage({ webFolder, renderer, ...kPhone });
    const focused = () => page.evaluate(demo, `(() => {
      const element = document.activeElement;
      return element.tagName === 'CANVAS' ? 'the window' : element.getAttribute('aria-label') || element.textContent;
    })()`);
    const names = ['Scale 1×', 'Scale 2×', 'Scale 3×', 'Scale 4×', 'Scale 5×', 'Move window', 'End demo'];
    try {
      const order = ['the window', ...names, 'the window'];
      check((await focused()) === 'the window', `at start-up the focus is on ${await focused()}`);
      for (const [shift, expected] of [...order.slice(1).map((name) => [false, name]),
        ...order.slice(0, -1).reverse().map((name) => [true, name])]) {
        await page.pressTab(demo, { shift });
        const on = await focused();
        check(on === expected, `after ${shift ? 'Shift+Tab' : 'Tab'} the focus is on ${on}, expected ${expected}`);
      }
      await expectRunning(demo, 'Tab and Shift+Tab');
      const violations = await axeViolations(demo, axe);
      check(violations.length === 0, `axe-core on the page with the touch keys: ${violations.join('; ')}`);
    } finally {
      await demo.close();
    }
  } },

  // Each touch key is its key held for one frame: the scale keys open the
  // window once at their scale, M moves it to where the finger last was,
  // End ends. A mouse's click on a touch key is that key, not a click.
  'touch-keys': { engines: inChromium, async run({ webFolder, renderer }) {
    const demo = await openDevicePage({ webFolder, renderer, ...kPhone });
    try {
      await countCanvasesOpened(demo);
      const twice = (await shownTouchKeys(demo)).find((key) => key.text === '2×');
      await page.movePointer(demo, twice.x, twice.y);
      await page.pressButton(demo, 'left', twice.x, twice.y);
      await page.releaseButton(demo, 'left', twice.x, twice.y);
      await expectRunning(demo, 'a click on "2×"');
      await expectWindowAt(demo, centredWindow(kPhone, 2, kPhone.ratio, demo.pixel), 'after a click on "2×"');
      for (const [text, scale] of [['1×', 1], ['4×', 4], ['5×', 5], ['3×', 3]]) {
        const before = await page.evaluate(demo, 'window.canvasesOpened');
        await tapTouchKey(demo, text);
        await page.nextFrames(demo, 4);
        const opened = (await page.evaluate(demo, 'window.canvasesOpened')) - before;
        check(opened === 1, `"${text}" opened ${opened} windows, expected 1`);
        await expectWindowAt(demo, centredWindow(kPhone, scale, kPhone.ratio, demo.pixel), `after "${text}"`);
      }
      await page.expectCoresFrame(demo, 3, 'after "3×"');
      await tap(demo, 20, 60);
      await tapTouchKey(demo, 'M');
      await page.nextFrames(demo);
      const moved = { left: 20, top: 60, width: kFrameWidth * 3 / kPhone.ratio, height: kFrameHeight * 3 / kPhone.ratio };
      await expectWindowAt(demo, moved, 'after a tap at (20, 60) and "M"');
      await tapTouchKey(demo, 'End');
      await expectEnds(demo, '"End"');
      await tap(demo, 100, 100);
      check((await shownTouchKeys(demo)).length === 0, 'the touch keys show on the ended page');
    } finally {
      await demo.close();
    }
  } },

  // A page whose pointer is a mouse shows the touch keys after its first
  // touch.
  'touch-keys-after-first-touch': { engines: inChromium, async run({ webFolder, renderer }) {
    const demo = await openDevicePage({ webFolder, renderer, width: 1280, height: 960 });
    try {
      check((await shownTouchKeys(demo)).length === 0, 'touch keys show before any touch');
      await enableTouch(demo);
      await tap(demo, 640, 480);
      await expectRunning(demo, 'a tap');
      await expectTouchKeysBesideWindow(demo, 'after the first touch');
    } finally {
      await demo.close();
    }
  } },

  // A press that begins and ends between two frames counts for one frame:
  // keys, and a click of either button (a touchpad's tap is one).
  'presses-between-frames': { engines: inChromium, async run({ webFolder, renderer }) {
    const viewport = { width: 1700, height: 1300 };
    let demo = await openDevicePage({ webFolder, renderer, ...viewport });
    try {
      await countCanvasesOpened(demo);
      for (const [key, scale] of [['F1', 1], ['F5', 5]]) {
        const before = await page.evaluate(demo, 'window.canvasesOpened');
        await pressBetweenFrames(demo, 'key', { key, code: key });
        await page.nextFrames(demo, 4);
        const opened = (await page.evaluate(demo, 'window.canvasesOpened')) - before;
        check(opened === 1, `a short ${key} opened ${opened} windows, expected 1`);
        await expectWindowAt(demo, centredWindow(viewport, scale, 1, 1), `after a short ${key}`);
      }
      await page.movePointer(demo, 30, 40);
      await pressBetweenFrames(demo, 'key', { key: 'm', code: 'KeyM' });
      await page.nextFrames(demo);
      await page.movePointer(demo, 60, 80);
      await page.nextFrames(demo);
      await expectWindowAt(demo, { left: 30, top: 40, width: 1600, height: 1200 }, 'after a short M');
      await pressBetweenFrames(demo, 'key', { key: 'Escape', code: 'Escape' });
      await expectEnds(demo, 'a short Esc');
      check(await page.evaluate(demo, "document.getElementById('no-webgl').hidden"),
        'the ended page says there was no WebGL, where there was');
    } finally {
      await demo.close();
    }
    for (const [button, name, x, y] of [[0, 'left', 5, 5], [2, 'right', 850, 650]]) {
      demo = await openDevicePage({ webFolder, renderer, ...viewport });
      try {
        await pressBetweenFrames(demo, button, { x, y });
        await expectEnds(demo, `a short ${name} click`);
      } finally {
        await demo.close();
      }
    }
  } },

  // Keys are physical keys: M in a Russian layout is "ь", and M goes up with
  // its own key even when AltGr made a "µ" of it meanwhile.
  'keys-by-position': { engines: inChromium, async run({ webFolder, renderer }) {
    const demo = await openDevicePage({ webFolder, renderer, width: 1280, height: 960 });
    const key = (type, key, code) =>
      demo.driver.devTools.send('Input.dispatchKeyEvent', { type, key, code, windowsVirtualKeyCode: code === 'KeyM' ? 77 : 0 });
    const window3 = { width: 960, height: 720 };
    try {
      await page.movePointer(demo, 100, 90);
      await key('keyDown', 'ь', 'KeyM');
      await page.nextFrames(demo);
      await key('keyUp', 'ь', 'KeyM');
      await expectWindowAt(demo, { left: 100, top: 90, ...window3 }, 'after M in a Russian layout');
      await page.movePointer(demo, 200, 150);
      await key('keyDown', 'm', 'KeyM');
      await page.nextFrames(demo);
      await key('keyDown', 'AltGraph', 'AltRight');
      await key('keyUp', 'µ', 'KeyM');
      await key('keyUp', 'AltGraph', 'AltRight');
      await page.nextFrames(demo);
      await page.movePointer(demo, 300, 250);
      await page.nextFrames(demo, 4);
      await expectWindowAt(demo, { left: 200, top: 150, ...window3 }, 'M released as "µ", then the pointer moved');
    } finally {
      await demo.close();
    }
  } },

  // On a slow network (400 kbit/s, 400 ms there and back) the page says at
  // once that it is loading, and what; the first frame takes the line's
  // place.
  'throttled-load': { engines: inChromium, async run({ webFolder, renderer }) {
    const throttle = async (demo) => {
      await demo.driver.devTools.send('Network.enable');
      await demo.driver.devTools.send('Network.emulateNetworkConditions', {
        offline: false, latency: 400, downloadThroughput: 400000 / 8, uploadThroughput: 400000 / 8,
      });
    };
    const loadingLine = `(() => {
      const line = document.getElementById('loading');
      return line && line.getClientRects().length > 0 && !(window.Module && Module.framesShown > 0) ? line.textContent : null;
    })()`;
    const demo = await page.openDemoPage({
      engine: 'chromium', webFolder, renderer, width: 1280, height: 960, prepare: throttle, ready: loadingLine,
    });
    try {
      const said = await page.evaluate(demo, loadingLine);
      check(/^Loading… .*kytcube\.js/.test(said || ''), `while loading, the page says ${JSON.stringify(said)}`);
      await page.waitUntil(demo, 'window.Module && Module.framesShown > 2', 60000);
      check(await page.evaluate(demo, "document.getElementById('loading') === null"), 'the loading line stays after the first frame');
      await page.movePointer(demo, 500, 400);
      await page.nextFrames(demo);
      await page.expectCoresFrame(demo, 3, 'loaded slowly');
    } finally {
      await demo.close();
    }
  } },

  // Screens too small for the start window at one device pixel a screen
  // pixel show it whole all the same, scaled down, until a scale that fits
  // is chosen, which is crisp; and today's phones show it whole and crisp
  // at once. On each the touch keys are in view and off the picture.
  'small-screens': { engines: inChromium, async run({ webFolder, renderer }) {
    const devices = [
      [{ width: 320, height: 568, ratio: 2, touch: true }, true],
      [{ width: 1024, height: 600, ratio: 1, touch: true }, true],
      [{ width: 568, height: 320, ratio: 2, touch: true }, true],
      [{ width: 360, height: 640, ratio: 3, touch: true }, false],
      [{ width: 412, height: 915, ratio: 2.625, touch: true }, false],
      [{ width: 768, height: 1024, ratio: 2, touch: true }, false],
      [{ width: 844, height: 390, ratio: 3, touch: true }, false],
    ];
    for (const [device, scaledDown] of devices) {
      const what = `${device.width}x${device.height} at ${device.ratio}`;
      const demo = await openDevicePage({ webFolder, renderer, ...device });
      try {
        await expectWindowInView(demo, `${what}, at start-up`);
        await expectTouchKeysBesideWindow(demo, `${what}, at start-up`);
        const { buffer } = await layout(demo);
        check(buffer.width === 960 * demo.pixel && buffer.height === 720 * demo.pixel,
          `${what}: a drawing buffer of ${buffer.width}x${buffer.height}, not the whole start window`);
        const shownScaledDown = await page.evaluate(demo, "document.querySelector('canvas.shown').classList.contains('scaled-down')");
        check(shownScaledDown === scaledDown, `${what}: the start window is ${shownScaledDown ? '' : 'not '}scaled down`);
        await touch(demo, 'touchStart', device.width / 2, device.height / 4);
        await touch(demo, 'touchEnd');
        const scale = scaledDown ? 2 : 3;
        if (scaledDown) await tapTouchKey(demo, '2×');
        await page.nextFrames(demo);
        await expectWindowInView(demo, `${what}, at scale ${scale}`);
        await expectTouchKeysBesideWindow(demo, `${what}, at scale ${scale}`);
        await page.expectCoresFrame(demo, scale, `${what}, at scale ${scale}`);
      } finally {
        await demo.close();
      }
    }
  } },

  // Installable: no installability errors, and the manifest's icons decode
  // at their sizes. Offline: after a visit, the page loaded again with the
  // server stopped shows the core's frame. A new build published: its worker
  // keeps it under a cache of its own, the next visit runs it, and so does
  // the one after without the network.
  'installable-and-offline': { engines: inChromium, async run({ webFolder, renderer }) {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'kytcube-site-'));
    let demo = null;
    let server = null;
    try {
      for (const name of fs.readdirSync(webFolder)) fs.copyFileSync(path.join(webFolder, name), path.join(folder, name));
      demo = await openDevicePage({ webFolder: folder, renderer, width: 1280, height: 960 });
      const { installabilityErrors } = await demo.driver.devTools.send('Page.getInstallabilityErrors');
      check(installabilityErrors.length === 0,
        `Chromium finds the page not installable: ${installabilityErrors.map((error) => error.errorId).join(', ')}`);
      const icons = await page.evaluate(demo, `fetch('kytcube.webmanifest').then((answer) => answer.json()).then((manifest) =>
        Promise.all(manifest.icons.map(async (icon) => {
          const bitmap = await createImageBitmap(await (await fetch(icon.src)).blob());
          return { sizes: icon.sizes, decoded: bitmap.width + 'x' + bitmap.height, purpose: icon.purpose };
        })))`);
      check(icons.length >= 2 && icons.every((icon) => icon.sizes === icon.decoded) &&
        icons.some((icon) => icon.purpose === 'maskable') && ['192x192', '512x512'].every((size) => icons.some((icon) => icon.sizes === size)),
      `the manifest's icons: ${JSON.stringify(icons)}`);
      const keptFiles = `caches.keys().then((names) => Promise.all(names.map((name) =>
        caches.open(name).then((cache) => cache.keys()).then((files) => name + ' ' + files.length))))`;
      await page.waitUntil(demo, `navigator.serviceWorker.controller !== null`, 60000);
      const kept = await page.evaluate(demo, keptFiles);
      check(kept.length === 1 && kept[0].endsWith(` ${fs.readdirSync(folder).length - 1}`), `the page keeps ${JSON.stringify(kept)}`);

      const port = Number(new URL(demo.server.url).port);
      demo.server.stop();
      await page.reloadDemoPage(demo);
      await page.movePointer(demo, 600, 500);
      await page.nextFrames(demo);
      await page.expectCoresFrame(demo, 3, 'loaded again without the server');

      // The next build: another page, with its own worker, written as the
      // build writes it, which keeps its files under a name of its own.
      const cacheName = () => /const kCache = '([^']+)'/.exec(fs.readFileSync(path.join(folder, 'offline.js'), 'utf8'))[1];
      const before = cacheName();
      const html = fs.readFileSync(path.join(folder, 'index.html'), 'utf8');
      fs.writeFileSync(path.join(folder, 'index.html'), html.replace('<title>', '<meta name="build" content="next"><title>'));
      execFileSync('cmake', [`-DSITE=${folder}`, '-DVERSION=1.0.0', `-DTEMPLATE=${kOfflineWorker}.in`, '-P',
        path.join(path.dirname(kOfflineWorker), 'offline_worker.cmake')]);
      check(cacheName() !== before, `the next build's worker keeps its files in the cache of the build before, ${before}`);
      server = await startServer(folder, port);
      await page.reloadDemoPage(demo);
      check(await page.evaluate(demo, "document.querySelector('meta[name=build]') !== null"),
        'the next visit after a new build runs the build before');
      // And the next without the network runs the new build too.
      server.stop();
      server = null;
      await page.reloadDemoPage(demo);
      check(await page.evaluate(demo, "document.querySelector('meta[name=build]') !== null"),
        'without the network, the build before runs after a visit to the new one');
      await page.movePointer(demo, 600, 500);
      await page.nextFrames(demo);
      await page.expectCoresFrame(demo, 3, 'the new build loaded again without the server');
    } finally {
      if (demo) await demo.close();
      if (server) server.stop();
      fs.rmSync(folder, { recursive: true, force: true });
    }
  } },

  // A double-clicked index.html: the page from its file shows the core's
  // frame, and asks for nothing a file cannot give (the manifest, the
  // offline worker), which the console would show as errors.
  'from-file': { engines: inChromium, async run({ webFolder, renderer }) {
    const demo = await openDevicePage({ webFolder, renderer, width: 1280, height: 960, fromFile: true });
    try {
      await page.movePointer(demo, 700, 400);
      await page.nextFrames(demo);
      await page.expectCoresFrame(demo, 3, 'from its file');
      const faults = page.consoleLines(demo).filter((line) => /^(error|exception)/.test(line));
      check(faults.length === 0, `the console has errors: ${faults.join('; ')}`);
    } finally {
      await demo.close();
    }
  } },

  // What keeps the page from starting is said in one plain line in the
  // page: its script missing, broken, or no WebAssembly in the browser.
  'load-failures': { engines: inChromium, async run({ webFolder }) {
    const script = fs.readFileSync(path.join(webFolder, 'kytcube.js'));
    const failures = [
      ['the script missing', null, null],
      ['the script cut short', script.subarray(0, script.length >> 1), null],
      ['no WebAssembly', script, 'delete globalThis.WebAssembly;'],
    ];
    for (const [what, scriptBytes, beforeLoad] of failures) {
      const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'kytcube-page-'));
      let demo = null;
      try {
        fs.copyFileSync(path.join(webFolder, 'index.html'), path.join(folder, 'index.html'));
        if (scriptBytes) fs.writeFileSync(path.join(folder, 'kytcube.js'), scriptBytes);
        demo = await openDevicePage({
          webFolder: folder, width: 1280, height: 960, fromFile: true, beforeLoad,
          ready: "document.getElementById('failed') !== null && !document.getElementById('failed').hidden",
        });
        await pause(300);
        const text = (await page.evaluate(demo, kShownText)).trim();
        check(/^The demo could not start: \S/.test(text) && !text.includes('\n'),
          `${what}: the page says ${JSON.stringify(text)}, not one line that the demo could not start`);
      } finally {
        if (demo) await demo.close();
        fs.rmSync(folder, { recursive: true, force: true });
      }
    }
  } },

  // Lost and given back, the context shows the core's frame again.
  'lost-context': { engines: inChromium, async run({ webFolder, renderer }) {
    const demo = await openDevicePage({ webFolder, renderer, width: 1280, height: 960 });
    try {
      await page.movePointer(demo, 500, 300);
      await page.nextFrames(demo);
      await page.evaluate(demo, `(() => {
        const canvas = document.querySelector('canvas.shown');
        window.loser = canvas.getContext('webgl').getExtension('WEBGL_lose_context');
        window.contextRestored = false;
        canvas.addEventListener('webglcontextrestored', () => { window.contextRestored = true; });
        loser.loseContext();
      })()`);
      await page.nextFrames(demo, 5);
      await page.evaluate(demo, 'loser.restoreContext()');
      try {
        await page.waitUntil(demo, 'window.contextRestored');
      } catch {
        throw new Error('the browser never gave the context back: the page did not ask for it');
      }
      await page.nextFrames(demo, 3);
      await page.expectCoresFrame(demo, 3, 'after the context came back');
      const faults = page.consoleLines(demo).filter((line) => /^(error|exception)/.test(line));
      check(faults.length === 0, `the console has errors: ${faults.join('; ')}`);
    } finally {
      await demo.close();
    }
  } },

  // Without WebGL the program's own boxes come as before; after them the
  // ended page says that the browser gave no WebGL.
  'without-webgl-says-so': { engines: inChromium, async run({ webFolder, renderer }) {
    const demo = await openDevicePage({
      webFolder, renderer, width: 1280, height: 960, browserArguments: ['--disable-webgl', '--disable-3d-apis'],
    });
    try {
      const opening = await page.dismissMessageBox(demo);
      check(opening.text === "Can't Set The PixelFormat.", `unexpected box: ${opening.caption}: ${opening.text}`);
      // The click on OK is the box's, not a click that ends the demo.
      await expectRunning(demo, 'the click on the first box');
      check(!(await page.evaluate(demo, "document.querySelector('dialog[open]') !== null")),
        'the click on the first box closed the demo: its closing box shows');
      await page.pressKey(demo, 'Escape');
      await page.waitUntil(demo, "document.querySelector('dialog[open]') !== null");
      await page.releaseKey(demo, 'Escape');
      check(await page.evaluate(demo, 'document.getElementById("ended").hidden'), 'the ended page shows before the box');
      const closing = await page.dismissMessageBox(demo);
      check(closing.text === 'Could Not Unregister Class.', `unexpected box: ${closing.caption}: ${closing.text}`);
      await page.waitUntil(demo, kEnded);
      const said = await page.evaluate(demo, "document.getElementById('ended').innerText");
      const lines = said.split('\n').filter((line) => /WebGL/.test(line));
      check(lines.length === 1, `the ended page does not say in one line that there was no WebGL: ${JSON.stringify(said)}`);
    } finally {
      await demo.close();
    }
  } },

  // The folder to publish holds the page and its script, the manifest and
  // icons of the page installed as an app and its offline worker, and no
  // more.
  'published-folder': { engines: [], async run({ webFolder }) {
    const names = fs.readdirSync(webFolder).sort();
    const expected = ['icon-192.png', 'icon-512.png', 'icon-maskable-512.png', 'index.html', 'kytcube.js',
      'kytcube.webmanifest', 'offline.js'];
    check(JSON.stringify(names) === JSON.stringify(expected),
      `the folder to publish holds ${names.length} entries: ${names.slice(0, 8).join(', ')}`);
    const total = names.reduce((sum, name) => sum + fs.statSync(path.join(webFolder, name)).size, 0);
    check(total <= kFolderBudgetBytes, `the page's files take ${total} bytes, more than ${kFolderBudgetBytes}`);
  } },

  // The demo's server on a taken port: by default it takes a free one and
  // says so; asked for that port only, it says in one line that it cannot.
  'server-on-taken-port': { engines: [], async run({ webFolder }) {
    const holder = net.createServer();
    await new Promise((resolve) => holder.listen(0, '127.0.0.1', resolve));
    const taken = holder.address().port;
    try {
      const server = spawn('python3', [kServeScript, webFolder, String(taken), '--or-any'], { stdio: ['ignore', 'pipe', 'pipe'] });
      try {
        const said = await firstLine(server.stdout);
        const url = /open (http:\/\/127\.0\.0\.1:(\d+)\/)/.exec(said);
        check(/taken/.test(said) && url && Number(url[2]) !== taken, `on a taken port the server says ${JSON.stringify(said)}`);
        const body = await get(url[1] + 'index.html');
        check(body.includes('kytcube.js'), 'the server on the free port does not serve the page');
      } finally {
        server.kill('SIGTERM');
      }
      const refused = spawn('python3', [kServeScript, webFolder, String(taken)], { stdio: ['ignore', 'pipe', 'pipe'] });
      let stderr = '';
      refused.stderr.on('data', (chunk) => { stderr += chunk; });
      const timer = setTimeout(() => refused.kill('SIGKILL'), 10000);
      const status = await new Promise((resolve) => refused.on('exit', resolve));
      clearTimeout(timer);
      const lines = stderr.trim().split('\n');
      check(status === 1 && lines.length === 1 && lines[0].includes(String(taken)) && !/Traceback/.test(stderr),
        `asked for the taken port only, the server ended with ${status} and said ${JSON.stringify(stderr)}`);
    } finally {
      holder.close();
    }
  } },
};

function firstLine(stream) {
  return new Promise((resolve, reject) => {
    let text = '';
    const timer = setTimeout(() => reject(new Error(`the server said nothing in 10 s: ${text}`)), 10000);
    stream.on('data', (chunk) => {
      text += chunk;
      if (text.includes('\n')) {
        clearTimeout(timer);
        resolve(text.split('\n')[0]);
      }
    });
  });
}

function get(url) {
  return new Promise((resolve, reject) => {
    http.get(url, (response) => {
      let body = '';
      response.on('data', (chunk) => { body += chunk; });
      response.on('end', () => resolve(body));
    }).on('error', reject);
  });
}

runCase(cases);
