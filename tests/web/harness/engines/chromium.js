// The page's driver for headless Chromium, over the DevTools protocol.
'use strict';
const fs = require('fs');
const { kChromium, startBrowser } = require('../../../../tools/web/browser');
const { decodePng } = require('../png');
const { devToolsKeyEvent, modifierOf } = require('../input');

function missing() {
  return fs.existsSync(kChromium) ? null : `no Chromium at ${kChromium} (Debian package chromium)`;
}

// The ratio is the screen's, as on a high-density display; the viewport's
// size alone is emulated.
async function launch({ width, height, ratio, browserArguments = [] }) {
  let modifiers = 0;
  const session = await startBrowser([`--force-device-scale-factor=${ratio}`, ...browserArguments]);
  const buttonEvent = (type, button, x, y) =>
    session.send('Input.dispatchMouseEvent', { type, x, y, button, clickCount: 1 });
  try {
    await session.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: 0, mobile: false });
  } catch (error) {
    await session.stop();
    throw error;
  }
  return {
    consoleLines: session.consoleLines,
    // For the checks that only this protocol can make: the heap.
    devTools: session,
    navigate: (url) => session.send('Page.navigate', { url }),
    async evaluate(expression) {
      const { result, exceptionDetails } = await session.send('Runtime.evaluate', {
        expression, returnByValue: true, awaitPromise: true,
      });
      if (exceptionDetails) {
        throw new Error(`${expression}: ${exceptionDetails.exception?.description || exceptionDetails.text}`);
      }
      return result.value;
    },
    // The clip is in page pixels; a quarter of a device pixel more than the
    // rectangle's device pixels, it covers those whether the browser rounds
    // or truncates.
    async screenshot({ left, top, width: clipWidth, height: clipHeight }) {
      const toPage = (devicePixels) => (devicePixels + 0.25) / ratio;
      const { data } = await session.send('Page.captureScreenshot', {
        format: 'png',
        clip: { x: toPage(left), y: toPage(top), width: toPage(clipWidth), height: toPage(clipHeight), scale: 1 },
      });
      return decodePng(Buffer.from(data, 'base64'));
    },
    // A viewport of another size or ratio, as a window dragged to another
    // screen or the browser's zoom gives it; the same size, another ratio,
    // is a change of the ratio alone.
    async setViewport({ width: newWidth, height: newHeight, ratio: newRatio }) {
      await session.send('Emulation.setDeviceMetricsOverride', {
        width: newWidth, height: newHeight, deviceScaleFactor: newRatio, mobile: false,
      });
      ratio = newRatio;
    },
    async movePointer(x, y) {
      await session.send('Input.dispatchMouseEvent', { type: 'mouseMoved', x, y });
    },
    key(type, key) {
      modifiers = type === 'down' ? modifiers | modifierOf(key) : modifiers & ~modifierOf(key);
      return session.send('Input.dispatchKeyEvent', devToolsKeyEvent(type, key, modifiers));
    },
    button: (type, button, x, y) => buttonEvent(type === 'down' ? 'mousePressed' : 'mouseReleased', button, x, y),
    close: () => session.stop(),
  };
}

module.exports = { missing, launch };
