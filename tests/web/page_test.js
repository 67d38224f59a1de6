// The demo's page in a browser: what the canvas shows, against the frames
// the core draws, and how the page answers keys and buttons. The checks of
// what any browser must do run in each engine; those that need Chromium's
// own means (its heap, its switches) in Chromium alone.
//   node page_test.js CASE WEB_FOLDER NATIVE_RENDERER [ENGINE]
'use strict';
const fs = require('fs');
const path = require('path');
const page = require('./harness/demo_page');
const { centredWindow } = require('./harness/window_place');
const { runCase } = require('./harness/run_case');
const { coloursOf } = require('./harness/frames');
const { axeSource, axeViolations } = require('./harness/axe');

const kFolderBudgetBytes = 150 * 1000;

function check(condition, message) {
  if (!condition) throw new Error(message);
}

// Within a hundredth of a page pixel: the browser keeps a rectangle in
// floats, and a place of a third of a page pixel is not one.
function sameRect(actual, left, top, width, height) {
  const near = (a, b) => Math.abs(a - b) < 0.01;
  return actual && near(actual.left, left) && near(actual.top, top) && near(actual.right, left + width) &&
    near(actual.bottom, top + height);
}

async function expectCanvasAt(demo, rect, what) {
  const { count, rect: shown, buffer } = await page.canvasState(demo);
  check(count === 1, `${what}: ${count} canvases in the page, expected 1`);
  check(sameRect(shown, rect.left, rect.top, rect.width, rect.height),
    `${what}: canvas at ${JSON.stringify(shown)}, expected ${JSON.stringify(rect)}`);
  check(buffer.width === Math.round(rect.width * demo.ratio) && buffer.height === Math.round(rect.height * demo.ratio),
    `${what}: drawing buffer ${buffer.width}x${buffer.height}, expected one pixel per device pixel`);
}

// Errors, and warnings about contexts, such as the one the browser gives
// when it has to drop the oldest of too many. (The driver's notes on the
// screenshots' read-backs are no fault of the page.)
function warningsIn(demo) {
  return page.consoleLines(demo).filter((line) => /^(error|exception)/.test(line) ||
    (/^warning/.test(line) && /context/i.test(line)));
}

// Nothing smoothed: every device pixel shows one of the palette's colours.
function expectOnlyColoursOf(palette, image, what) {
  const foreign = new Set();
  for (let at = 0; at < image.pixels.length; at += image.channels) {
    const colour = image.pixels.readUIntBE(at, 3);
    if (!palette.has(colour)) foreign.add(colour);
  }
  const hex = (colour) => `#${colour.toString(16).padStart(6, '0')}`;
  check(foreign.size === 0, `${what}: ${foreign.size} colours that no frame has, such as ` +
    `${[...foreign].slice(0, 3).map(hex).join(', ')}: the canvas is smoothed`);
}

const everyEngine = page.engineNames;
const chromiumOnly = ['chromium'];
// The engines whose drivers change the ratio of a page already open.
const ratioChangers = ['chromium', 'firefox'];

// Frame columns to put the pointer on, spread over the window.
const kEdgeColumns = [1, 97, 160, 233, 319];

// The pointer on the left edge of each of the frame columns, on one row,
// given in page pixels as the edge's device pixel divided by the ratio. The
// browser keeps the place as a float, which for some columns falls just
// below the edge: a page that loses that reads the column before, and the
// frame shows it.
async function pointersOnColumnEdges(demo, scale, columns) {
  const { rect } = await page.canvasState(demo);
  const block = scale * demo.pixel;
  const left = Math.round(rect.left * demo.ratio);
  const top = Math.round(rect.top * demo.ratio);
  const y = (top + block * 100 + block / 2) / demo.ratio;
  return columns.map((column) => [(left + block * column) / demo.ratio, y]);
}

// The canvas whole and crisp at the page's ratio and screen pixel: a drawing
// buffer of one pixel per device pixel, no colour the frames lack, and the
// core's frame, in blocks of scale x k device pixels, for the pointer on
// each column's edge.
async function expectCrispAndExact(demo, scale, what) {
  const { rect, buffer } = await page.canvasState(demo);
  const devices = (extent) => Math.round(extent * demo.ratio);
  check(buffer.width === 320 * scale * demo.pixel && devices(rect.right - rect.left) === buffer.width &&
    devices(rect.bottom - rect.top) === buffer.height,
  `${what}: a drawing buffer of ${buffer.width}x${buffer.height} for a canvas of ` +
    `${rect.right - rect.left}x${rect.bottom - rect.top} page pixels; expected ${320 * scale * demo.pixel} wide`);
  for (const [x, y] of await pointersOnColumnEdges(demo, scale, kEdgeColumns)) {
    await page.movePointer(demo, x, y);
    await page.nextFrames(demo);
    const at = `${what}, pointer at (${x.toFixed(3)}, ${y.toFixed(3)})`;
    expectOnlyColoursOf(coloursOf(await page.framesFor(demo)), (await page.canvasScreenshot(demo)).image, at);
    await page.expectCoresFrame(demo, scale, at);
  }
}


// Each case with the engines it runs in; a case in none opens no page.
const cases = {
  // The folder's files, within the budget.
  'folder-size': { engines: [], async run({ webFolder }) {
    let total = 0;
    for (const name of fs.readdirSync(webFolder)) total += fs.statSync(path.join(webFolder, name)).size;
    check(total <= kFolderBudgetBytes, `the page's files take ${total} bytes, more than ${kFolderBudgetBytes}`);
  } },

  // Centred at scale 3 on a black page titled KYT, the pointer hidden, and
  // the core's frame for cursors inside, on the edges of and outside the
  // canvas.
  centred: { engines: everyEngine, async run(target) {
    const viewport = { width: 1280, height: 960 };
    const demo = await page.openDemoPage({ ...target, ...viewport });
    try {
      check((await page.evaluate(demo, 'document.title')) === 'KYT', 'the page is not titled KYT');
      check((await page.evaluate(demo, 'getComputedStyle(document.body).backgroundColor')) === 'rgb(0, 0, 0)',
        'the page is not black');
      const rect = centredWindow(viewport, 3);
      await expectCanvasAt(demo, rect, 'at start-up');
      check((await page.canvasState(demo)).cursor === 'none', 'the pointer shows over the canvas');
      const pointers = [
        [400, 300], [rect.left, rect.top], [rect.left + rect.width - 1, rect.top + rect.height - 1],
        [20, 30], [1270, 950], [700, 10],
      ];
      for (const [x, y] of pointers) {
        await page.movePointer(demo, x, y);
        await page.nextFrames(demo);
        await page.expectCoresFrame(demo, 3, `pointer at (${x}, ${y})`);
      }
      check(warningsIn(demo).length === 0, `the console has warnings: ${warningsIn(demo).join('; ')}`);
    } finally {
      await demo.close();
    }
  } },

  // F1 and F5 reopen the canvas centred at their sizes; M moves it to the
  // pointer and shows the pointer; Esc then ends the program.
  'scale-keys-and-move': { engines: everyEngine, async run(target) {
    const viewport = { width: 1700, height: 1300 };
    const demo = await page.openDemoPage({ ...target, ...viewport });
    try {
      // A listener after the page's own sees whether the browser would still
      // act on the key: F5 would reload the page, F1 open help.
      await page.evaluate(demo, `(() => {
        window.keysLetThrough = [];
        addEventListener('keydown', (event) => { if (!event.defaultPrevented) window.keysLetThrough.push(event.key); });
      })()`);
      await page.movePointer(demo, 900, 700);
      for (const [key, scale] of [['F1', 1], ['F5', 5]]) {
        await page.holdKey(demo, key);
        await page.nextFrames(demo);
        await expectCanvasAt(demo, centredWindow(viewport, scale), `after ${key}`);
        await page.expectCoresFrame(demo, scale, `after ${key}`);
      }
      await page.movePointer(demo, 30, 40);
      await page.holdKey(demo, 'm');
      await page.nextFrames(demo);
      await expectCanvasAt(demo, { left: 30, top: 40, width: 1600, height: 1200 }, 'after M');
      await page.expectCoresFrame(demo, 5, 'after M');
      check((await page.canvasState(demo)).cursor !== 'none', 'the pointer is still hidden after M');
      const letThrough = await page.evaluate(demo, 'window.keysLetThrough');
      check(letThrough.length === 0, `keys that reach the browser: ${letThrough.join(', ')}`);
      await page.pressKey(demo, 'Escape');
      await page.waitUntil(demo, "document.getElementById('ended').hidden === false");
      check(await page.endedPageShows(demo), 'the canvas is still there after Esc');
    } finally {
      await demo.close();
    }
  } },

  // Tab and Shift+Tab keep the focus in the page, on the window, which has
  // it at start and after a scale key opens another; so the program's keys
  // still reach it after them, and the browser gets none (F5 would reload).
  // On the ended page they keep it on "Start it again", where Enter starts
  // the demo again, and a screen reader is told how.
  'tab-and-shift-tab': { engines: everyEngine, async run(target) {
    const viewport = { width: 1700, height: 1300 };
    const demo = await page.openDemoPage({ ...target, ...viewport });
    const focused = () => page.evaluate(demo, `(() => {
      const element = document.activeElement;
      return element && element !== document.body ? element.tagName.toLowerCase() + ' ' + element.textContent : 'nothing';
    })()`);
    const expectFocusOn = async (expected, what) => {
      const on = await focused();
      check(on === expected, `${what}: the focus is on ${on}, expected ${expected}`);
    };
    const tabs = async (what, expected) => {
      for (const shift of [false, true, false, false, true]) {
        await page.pressTab(demo, { shift });
        await expectFocusOn(expected, `${what}, after ${shift ? 'Shift+Tab' : 'Tab'}`);
      }
    };
    try {
      await expectFocusOn('canvas ', 'at start-up');
      await page.evaluate(demo, `(() => {
        window.keysLetThrough = [];
        addEventListener('keydown', (event) => { if (!event.defaultPrevented) window.keysLetThrough.push(event.key); });
      })()`);
      await page.movePointer(demo, 900, 700);
      await tabs('running', 'canvas ');
      for (const [key, scale] of [['F1', 1], ['F5', 5]]) {
        await page.holdKey(demo, key);
        await page.nextFrames(demo);
        await expectCanvasAt(demo, centredWindow(viewport, scale), `after Tabs and ${key}`);
        await expectFocusOn('canvas ', `after ${key}`);
      }
      await tabs('after F5', 'canvas ');
      // Shift alone is nothing to a browser.
      const letThrough = (await page.evaluate(demo, 'window.keysLetThrough')).filter((key) => key !== 'Shift');
      check(letThrough.length === 0, `keys that reach the browser: ${letThrough.join(', ')}`);
      await page.pressKey(demo, 'Escape');
      await page.waitUntil(demo, "document.getElementById('ended').hidden === false");
      await page.releaseKey(demo, 'Escape');
      await expectFocusOn('button Start it again', 'on the ended page');
      await tabs('on the ended page', 'button Start it again');
      const said = await page.evaluate(demo, "document.getElementById('ended-said').textContent");
      check(/ended/.test(said) && /Start it again/.test(said), `the ended page tells a screen reader: ${JSON.stringify(said)}`);
      // Headless Firefox's keys from BiDi reach the focused button, but do
      // not press it.
      if (target.engine === 'firefox') return;
      await page.evaluate(demo, 'window.harnessOldPage = true');
      await page.pressKey(demo, 'Enter');
      await page.releaseKey(demo, 'Enter');
      await page.waitUntil(demo, '!window.harnessOldPage && window.Module && Module.framesShown > 2');
      await expectFocusOn('canvas ', 'started again by Enter');
    } finally {
      await demo.close();
    }
  } },

  // What a screen reader finds: the window a picture with a name, described
  // by the page's words on the controls; and no violation axe-core knows,
  // on the running page and on the ended one.
  accessible: { engines: everyEngine, async run(target) {
    const axe = axeSource();
    const demo = await page.openDemoPage({ ...target, width: 1280, height: 960 });
    try {
      const canvas = await page.evaluate(demo, `(() => {
        const canvas = document.querySelector('canvas.shown');
        const described = document.getElementById(canvas.getAttribute('aria-describedby'));
        return { role: canvas.getAttribute('role'), name: canvas.getAttribute('aria-label'),
                 description: described ? described.textContent : '' };
      })()`);
      check(canvas.role === 'img' && /cube/.test(canvas.name), `the window is ${JSON.stringify(canvas)} to a screen reader`);
      for (const control of ['F1', 'F5', 'Esc', 'M']) {
        check(canvas.description.includes(control), `the page's words on the controls leave out ${control}`);
      }
      const running = await axeViolations(demo, axe);
      check(running.length === 0, `axe-core on the running page: ${running.join('; ')}`);
      await page.pressKey(demo, 'Escape');
      await page.waitUntil(demo, "document.getElementById('ended').hidden === false");
      await page.releaseKey(demo, 'Escape');
      const ended = await axeViolations(demo, axe);
      check(ended.length === 0, `axe-core on the ended page: ${ended.join('; ')}`);
    } finally {
      await demo.close();
    }
  } },

  // Keys as the X server sends them, through GTK and MiniBrowser's own
  // shortcuts, which WebDriver's keys skip: F1 to F4 reach the page, F5
  // reloads it (the browser takes it before the page can keep it), and the
  // demo starts again at scale 3, as the README says.
  'real-keys': { engines: ['webkit'], async run(target) {
    const viewport = { width: 1700, height: 1300 };
    const demo = await page.openDemoPage({ ...target, ...viewport });
    try {
      await page.movePointer(demo, 900, 700);
      for (const [key, scale] of [['F1', 1], ['F2', 2]]) {
        await page.evaluate(demo, 'window.harnessOldPage = true');
        await demo.driver.realKey(key);
        await page.waitUntil(demo, `document.querySelector('canvas.shown') !== null && ` +
          `document.querySelector('canvas.shown').width === ${320 * scale}`);
        check(await page.evaluate(demo, 'window.harnessOldPage === true'), `${key} reloaded the page`);
        await page.nextFrames(demo);
        await expectCanvasAt(demo, centredWindow(viewport, scale), `after ${key}`);
      }
      await demo.driver.realKey('F5');
      try {
        await page.waitUntil(demo, '!window.harnessOldPage && window.Module && Module.framesShown > 2');
      } catch {
        throw new Error('F5 did not reload the page, as the README says WebKitGTK does: the README and docs/web-tests.md ' +
          'must say what it does now');
      }
      await expectCanvasAt(demo, centredWindow(viewport, 3), 'after F5');
    } finally {
      await demo.close();
    }
  } },

  // A button pressed anywhere on the page ends the program, as Esc does.
  ends: { engines: everyEngine, async run(target) {
    const viewport = { width: 1280, height: 960 };
    // Each way is undone once the program has ended, so that the next
    // page starts with nothing held.
    const ways = [
      ['Esc', (demo) => page.pressKey(demo, 'Escape'), (demo) => page.releaseKey(demo, 'Escape')],
      ['a left click beside the canvas', (demo) => page.pressButton(demo, 'left', 5, 5),
        (demo) => page.releaseButton(demo, 'left', 5, 5)],
      ['a right click on the canvas', (demo) => page.pressButton(demo, 'right', 640, 480),
        (demo) => page.releaseButton(demo, 'right', 640, 480)],
    ];
    const demo = await page.openDemoPage({ ...target, ...viewport });
    try {
      for (const [index, [way, act, release]] of ways.entries()) {
        if (index > 0) await page.reloadDemoPage(demo);
        await act(demo);
        await page.waitUntil(demo, "document.getElementById('ended').hidden === false");
        check(await page.endedPageShows(demo), `the canvas is still there after ${way}`);
        const text = await page.evaluate(demo, "document.getElementById('ended').textContent");
        check(/ended/.test(text) && /again/i.test(text), `the ended page does not say so: ${text}`);
        await release(demo);
      }
    } finally {
      await demo.close();
    }
  } },

  // Crisp at a ratio of 2: only the frames' own colours appear, none
  // blended, and each frame pixel is one block of 6 x 6 device pixels.
  'device-pixel-ratio-2': { engines: everyEngine, async run(target) {
    const viewport = { width: 1000, height: 760 };
    const demo = await page.openDemoPage({ ...target, ...viewport, ratio: 2 });
    try {
      await expectCanvasAt(demo, centredWindow(viewport, 3), 'at start-up');
      for (const [x, y] of [[300, 200], [900, 700]]) {
        await page.movePointer(demo, x, y);
        await page.nextFrames(demo);
        const palette = coloursOf(await page.framesFor(demo));
        expectOnlyColoursOf(palette, (await page.canvasScreenshot(demo)).image, `pointer at (${x}, ${y})`);
        await page.expectCoresFrame(demo, 3, `pointer at (${x}, ${y})`);
      }
    } finally {
      await demo.close();
    }
  } },

  // At a ratio of 1.5 a screen pixel is one device pixel, the largest whole
  // number no greater than the ratio, so a frame pixel is 3 x 3 device
  // pixels; and nothing may be smoothed: every device pixel shows a colour
  // that the core's frames have. The same on a page where the start window
  // would fit at 2 x 2 (2100 x 1500 device pixels): rounded up, the ratio
  // would leave F5's window larger than the view.
  'fractional-device-pixel-ratio': { engines: chromiumOnly, async run(target) {
    for (const viewport of [{ width: 1000, height: 760 }, { width: 1400, height: 1000 }]) {
      const demo = await page.openDemoPage({ ...target, ...viewport, ratio: 1.5 });
      const what = `${viewport.width}x${viewport.height} at 1.5`;
      try {
        await expectCanvasAt(demo, centredWindow(viewport, 3, 1.5, 1), `${what}, at start-up`);
        await page.movePointer(demo, 300, 200);
        await page.nextFrames(demo);
        const palette = coloursOf(await page.framesFor(demo));
        const { image } = await page.canvasScreenshot(demo);
        check(image.width === 960 && image.height === 720, `${what}: screenshot ${image.width}x${image.height}, expected 960x720`);
        expectOnlyColoursOf(palette, image, `${what}, pointer at (300, 200)`);
        await page.expectCoresFrame(demo, 3, `${what}, pointer at (300, 200)`);
        if (viewport.width < 1400) continue;
        await page.holdKey(demo, 'F5');
        await page.nextFrames(demo);
        await expectCanvasAt(demo, centredWindow(viewport, 5, 1.5, 1), `${what}, after F5`);
        await page.expectCoresFrame(demo, 5, `${what}, after F5`);
      } finally {
        await demo.close();
      }
    }
  } },

  // The ratio changed while the page keeps its size, as when its window is
  // dragged from a laptop's screen to a denser monitor: 1, 1.5, 2, 1.25, 1.
  'ratio-changes': { engines: ratioChangers, async run(target) {
    const demo = await page.openDemoPage({ ...target, width: 1280, height: 960 });
    try {
      for (const ratio of [1.5, 2, 1.25, 1]) {
        await page.changeViewport(demo, { width: 1280, height: 960, ratio });
        await expectCrispAndExact(demo, 3, `at a ratio of ${ratio}, the size kept`);
      }
    } finally {
      await demo.close();
    }
  } },

  // The browser's zoom from 50 to 200 %: the ratio, and the page's size
  // with it, as the window of 1280 x 960 device pixels gives them. Each is
  // a page of its own: in Chromium the zoom is its emulated device's, in
  // Firefox the ratio the profile starts it with, since it takes a
  // pointer's place in fractions of a page pixel only at that ratio.
  'zoom-levels': { engines: ratioChangers, async run(target) {
    for (const zoom of [0.5, 0.67, 1.1, 1.2, 1.5, 1.7, 2]) {
      const viewport = { width: Math.round(1280 / zoom), height: Math.round(960 / zoom), ratio: zoom };
      const emulated = target.engine === 'chromium';
      const demo = await page.openDemoPage({ ...target, ...viewport, ratio: emulated ? 1 : zoom });
      try {
        if (emulated) await page.changeViewport(demo, viewport);
        await expectCrispAndExact(demo, 3, `zoomed to ${Math.round(zoom * 100)} %`);
      } finally {
        await demo.close();
      }
    }
  } },

  // Held for two seconds, F3 reopens the canvas in every frame; every
  // context is released at once, so the browser never has to drop one, and
  // the page's memory stays where it was.
  'held-scale-key': { engines: chromiumOnly, async run(target) {
    const viewport = { width: 1280, height: 960 };
    const demo = await page.openDemoPage({ ...target, ...viewport });
    try {
      await page.movePointer(demo, 500, 400);
      await page.nextFrames(demo);
      const heapBefore = await usedHeapAfterCollection(demo);
      // Every canvas opened and every context made during the hold, the
      // contexts kept so that none is collected before it is counted.
      await page.evaluate(demo, `(() => {
        window.canvasesAdded = 0;
        new MutationObserver((changes) => {
          for (const change of changes) window.canvasesAdded += [...change.addedNodes].filter((node) => node.nodeName === 'CANVAS').length;
        }).observe(document.body, { childList: true, subtree: true });
        window.madeContexts = [];
        const getContext = HTMLCanvasElement.prototype.getContext;
        HTMLCanvasElement.prototype.getContext = function (...args) {
          const context = getContext.apply(this, args);
          window.madeContexts.push(context);
          return context;
        };
      })()`);
      const framesBefore = await page.evaluate(demo, 'Module.framesShown');
      // Two seconds, and more frames than the 16 contexts a browser keeps
      // alive, however slowly a busy machine draws them.
      await page.pressKey(demo, 'F3');
      await new Promise((resolve) => setTimeout(resolve, 2000));
      await page.waitUntil(demo, `Module.framesShown > ${framesBefore + 20}`);
      const held = await page.evaluate(demo, '({ frames: Module.framesShown, added: window.canvasesAdded })');
      // Losing the focus hides the key's release from the page, so the key
      // counts as released: the reopening stops.
      await page.evaluate(demo, "dispatchEvent(new Event('blur'))");
      await page.nextFrames(demo);
      const addedAfterBlur = await page.evaluate(demo, 'window.canvasesAdded');
      await page.nextFrames(demo, 5);
      check((await page.evaluate(demo, 'window.canvasesAdded')) === addedAfterBlur,
        'F3 still reopens the canvas after the page lost the focus');
      await page.releaseKey(demo, 'F3');
      const frames = held.frames - framesBefore;
      // The first frame may have polled before the press arrived, and the
      // last may still be running when the counts are read.
      check(held.added >= frames - 2, `${held.added} canvases opened in ${frames} frames`);
      const live = await page.evaluate(demo, 'window.madeContexts.filter((context) => !context.isContextLost()).length');
      check(live === 1, `${live} of the contexts made are still alive; only the current one should be`);
      await page.evaluate(demo, 'window.madeContexts = null');
      await expectCanvasAt(demo, centredWindow(viewport, 3), 'after F3');
      await page.expectCoresFrame(demo, 3, 'after F3');
      // The browser's warning about too many contexts comes once it has made
      // one too many; a moment later it is surely in.
      await new Promise((resolve) => setTimeout(resolve, 500));
      const heapAfter = await usedHeapAfterCollection(demo);
      check(heapAfter - heapBefore < 1e6, `the page's heap grew from ${heapBefore} to ${heapAfter} bytes`);
      check(warningsIn(demo).length === 0, `the console has warnings: ${warningsIn(demo).join('; ')}`);
    } finally {
      await demo.close();
    }
  } },

  // Without WebGL the program's own boxes say so, it runs on without a
  // window, and Esc still ends it, after the closing's own box.
  'without-webgl': { engines: chromiumOnly, async run(target) {
    const demo = await page.openDemoPage({
      ...target, width: 1280, height: 960, browserArguments: ['--disable-webgl', '--disable-3d-apis'],
    });
    try {
      await page.waitUntil(demo, "document.querySelector('dialog[open]') !== null");
      const opening = await page.dismissMessageBox(demo);
      check(opening.caption === 'ERROR' && opening.text === "Can't Set The PixelFormat.",
        `unexpected box: ${opening.caption}: ${opening.text}`);
      check(page.consoleLines(demo).some((line) => line.endsWith("ERROR: Can't Set The PixelFormat.")),
        'the box is not on the console');
      await page.nextFrames(demo);
      check((await page.canvasState(demo)).count === 0, 'a canvas is left after the failed opening');
      await page.pressKey(demo, 'Escape');
      await page.waitUntil(demo, "document.querySelector('dialog[open]') !== null");
      await page.releaseKey(demo, 'Escape');
      const closing = await page.dismissMessageBox(demo);
      check(closing.caption === 'SHUTDOWN ERROR' && closing.text === 'Could Not Unregister Class.',
        `unexpected box: ${closing.caption}: ${closing.text}`);
      await page.waitUntil(demo, "document.getElementById('ended').hidden === false");
    } finally {
      await demo.close();
    }
  } },
};

async function usedHeapAfterCollection(demo) {
  await demo.driver.devTools.send('HeapProfiler.collectGarbage');
  const { usedSize } = await demo.driver.devTools.send('Runtime.getHeapUsage');
  return usedSize;
}

runCase(cases);
