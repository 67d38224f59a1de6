// The demo's page in headless Chromium: what the canvas shows, against the
// frames the core draws, and how the page answers keys and buttons.
//   node page_test.js CASE WEB_FOLDER NATIVE_RENDERER
'use strict';
const fs = require('fs');
const path = require('path');
const page = require('./harness/demo_page');
const { coloursOf } = require('./harness/frames');

const kFrameWidth = 320;
const kFrameHeight = 240;
const kFolderBudgetBytes = 150 * 1000;

function check(condition, message) {
  if (!condition) throw new Error(message);
}

function sameRect(actual, left, top, width, height) {
  return actual && actual.left === left && actual.top === top && actual.right === left + width &&
    actual.bottom === top + height;
}

// A window of `scale` centred in a viewport, as the program centres it on
// the screen of `pixel` x `pixel` device pixels a screen pixel; in page
// pixels.
function centredRect(viewport, scale, ratio = 1, pixel = 1) {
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

async function expectCanvasAt(demo, rect, what) {
  const { count, rect: shown, buffer } = await page.canvasState(demo);
  check(count === 1, `${what}: ${count} canvases in the page, expected 1`);
  check(sameRect(shown, rect.left, rect.top, rect.width, rect.height),
    `${what}: canvas at ${JSON.stringify(shown)}, expected ${JSON.stringify(rect)}`);
  check(buffer.width === rect.width * demo.ratio && buffer.height === rect.height * demo.ratio,
    `${what}: drawing buffer ${buffer.width}x${buffer.height}, expected one pixel per device pixel`);
}

// Errors, and warnings about contexts, such as the one the browser gives
// when it has to drop the oldest of too many. (The driver's notes on the
// screenshots' read-backs are no fault of the page.)
function warningsIn(demo) {
  return demo.session.consoleLines.filter((line) => /^(error|exception)/.test(line) ||
    (/^warning/.test(line) && /context/i.test(line)));
}

const cases = {
  // The folder's files, within the budget.
  async 'folder-size'(webFolder) {
    let total = 0;
    for (const name of fs.readdirSync(webFolder)) total += fs.statSync(path.join(webFolder, name)).size;
    check(total <= kFolderBudgetBytes, `the page's files take ${total} bytes, more than ${kFolderBudgetBytes}`);
  },

  // Centred at scale 3 on a black page titled KYT, the pointer hidden, and
  // the core's frame for cursors inside, on the edges of and outside the
  // canvas.
  async centred(webFolder, renderer) {
    const viewport = { width: 1280, height: 960 };
    const demo = await page.openDemoPage({ webFolder, renderer, ...viewport });
    try {
      check((await page.evaluate(demo, 'document.title')) === 'KYT', 'the page is not titled KYT');
      check((await page.evaluate(demo, 'getComputedStyle(document.body).backgroundColor')) === 'rgb(0, 0, 0)',
        'the page is not black');
      const rect = centredRect(viewport, 3);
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
  },

  // F1 and F5 reopen the canvas centred at their sizes; M moves it to the
  // pointer and shows the pointer; Esc then ends the program.
  async 'scale-keys-and-move'(webFolder, renderer) {
    const viewport = { width: 1700, height: 1300 };
    const demo = await page.openDemoPage({ webFolder, renderer, ...viewport });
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
        await expectCanvasAt(demo, centredRect(viewport, scale), `after ${key}`);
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
  },

  // A button pressed anywhere on the page ends the program, as Esc does.
  async ends(webFolder, renderer) {
    const viewport = { width: 1280, height: 960 };
    const ways = [
      ['Esc', (demo) => page.pressKey(demo, 'Escape')],
      ['a left click beside the canvas', (demo) => page.pressButton(demo, 'left', 5, 5)],
      ['a right click on the canvas', (demo) => page.pressButton(demo, 'right', 640, 480)],
    ];
    for (const [way, act] of ways) {
      const demo = await page.openDemoPage({ webFolder, renderer, ...viewport });
      try {
        await act(demo);
        await page.waitUntil(demo, "document.getElementById('ended').hidden === false");
        check(await page.endedPageShows(demo), `the canvas is still there after ${way}`);
        const text = await page.evaluate(demo, "document.getElementById('ended').textContent");
        check(/ended/.test(text) && /again/i.test(text), `the ended page does not say so: ${text}`);
      } finally {
        await demo.close();
      }
    }
  },

  // Each frame pixel is exactly 3 x 2 device pixels at a ratio of 2.
  async 'device-pixel-ratio-2'(webFolder, renderer) {
    const viewport = { width: 1000, height: 760 };
    const demo = await page.openDemoPage({ webFolder, renderer, ...viewport, ratio: 2 });
    try {
      await expectCanvasAt(demo, centredRect(viewport, 3), 'at start-up');
      for (const [x, y] of [[300, 200], [900, 700]]) {
        await page.movePointer(demo, x, y);
        await page.nextFrames(demo);
        await page.expectCoresFrame(demo, 3, `pointer at (${x}, ${y})`);
      }
    } finally {
      await demo.close();
    }
  },

  // At a ratio of 1.5 a screen pixel is one device pixel, the largest whole
  // block at which the start window fits, so a frame pixel is 3 x 3 device
  // pixels; and nothing may be smoothed: every device pixel shows a colour
  // that the core's frames have.
  async 'fractional-device-pixel-ratio'(webFolder, renderer) {
    const viewport = { width: 1000, height: 760 };
    const demo = await page.openDemoPage({ webFolder, renderer, ...viewport, ratio: 1.5 });
    try {
      await expectCanvasAt(demo, centredRect(viewport, 3, 1.5, 1), 'at start-up');
      await page.movePointer(demo, 300, 200);
      await page.nextFrames(demo);
      const palette = coloursOf(await page.framesFor(demo));
      const { image } = await page.canvasScreenshot(demo);
      check(image.width === 960 && image.height === 720, `screenshot ${image.width}x${image.height}, expected 960x720`);
      for (let at = 0; at < image.pixels.length; at += image.channels) {
        const colour = image.pixels.readUIntBE(at, 3);
        check(palette.has(colour), `device pixel ${at / image.channels} shows #${colour.toString(16).padStart(6, '0')}, ` +
          'a colour no frame has: the canvas is smoothed');
      }
      await page.expectCoresFrame(demo, 3, 'pointer at (300, 200)');
    } finally {
      await demo.close();
    }
  },

  // Held for two seconds, F3 reopens the canvas in every frame; every
  // context is released at once, so the browser never has to drop one, and
  // the page's memory stays where it was.
  async 'held-scale-key'(webFolder, renderer) {
    const viewport = { width: 1280, height: 960 };
    const demo = await page.openDemoPage({ webFolder, renderer, ...viewport });
    try {
      await page.movePointer(demo, 500, 400);
      await page.nextFrames(demo);
      const heapBefore = await usedHeapAfterCollection(demo);
      // Every canvas opened and every context made during the hold, the
      // contexts kept so that none is collected before it is counted.
      await page.evaluate(demo, `(() => {
        window.canvasesAdded = 0;
        new MutationObserver((changes) => {
          for (const change of changes) window.canvasesAdded += change.addedNodes.length;
        }).observe(document.body, { childList: true });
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
      await expectCanvasAt(demo, centredRect(viewport, 3), 'after F3');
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
  },

  // Without WebGL the program's own boxes say so, it runs on without a
  // window, and Esc still ends it, after the closing's own box.
  async 'without-webgl'(webFolder, renderer) {
    const demo = await page.openDemoPage({
      webFolder, renderer, width: 1280, height: 960, browserArguments: ['--disable-webgl', '--disable-3d-apis'],
    });
    try {
      await page.waitUntil(demo, "document.querySelector('dialog[open]') !== null");
      const opening = await page.dismissMessageBox(demo);
      check(opening.caption === 'ERROR' && opening.text === "Can't Set The PixelFormat.",
        `unexpected box: ${opening.caption}: ${opening.text}`);
      check(demo.session.consoleLines.some((line) => line.endsWith("ERROR: Can't Set The PixelFormat.")),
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
  },
};

async function usedHeapAfterCollection(demo) {
  await demo.session.send('HeapProfiler.collectGarbage');
  const { usedSize } = await demo.session.send('Runtime.getHeapUsage');
  return usedSize;
}

async function main() {
  const [name, webFolder, renderer] = process.argv.slice(2);
  if (!cases[name] || !webFolder || !renderer) {
    console.error(`usage: node page_test.js ${Object.keys(cases).join('|')} WEB_FOLDER NATIVE_RENDERER`);
    process.exit(2);
  }
  try {
    await cases[name](webFolder, renderer);
    console.log(`${name}: passed`);
  } catch (error) {
    console.error(`FAIL: ${name}: ${error.message}`);
    const lines = page.consoleOfLastPage();
    if (lines.length > 0) console.error(`The page's console:\n  ${lines.slice(-20).join('\n  ')}`);
    process.exit(1);
  }
}

main();
