// Runs the web build's page in headless Chromium for a few seconds, sweeps
// the pointer across it, and saves a screenshot of its canvas as a PNG.
//   node tools/web/screenshot.js WEB_FOLDER SCREENSHOT.png
'use strict';
const fs = require('fs');
const { startServer } = require('./server');
const { startBrowser } = require('./browser');

const kViewport = { width: 1280, height: 960 };
const kWaitTimeoutMs = 15000;

async function main() {
  const [webFolder, screenshot] = process.argv.slice(2);
  if (!webFolder || !screenshot) {
    console.error('usage: node tools/web/screenshot.js WEB_FOLDER SCREENSHOT.png');
    process.exit(2);
  }
  const server = await startServer(webFolder);
  let browser = null;
  try {
    browser = await startBrowser();
    const evaluate = async (expression) =>
      (await browser.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true })).result.value;
    const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
    await browser.send('Emulation.setDeviceMetricsOverride', { ...kViewport, deviceScaleFactor: 1, mobile: false });
    await browser.send('Page.navigate', { url: server.url + 'index.html' });
    for (const start = Date.now(); !(await evaluate("document.querySelector('canvas.shown') !== null"));) {
      if (Date.now() - start > kWaitTimeoutMs) throw new Error(`the page showed no canvas: ${browser.consoleLines.join('; ')}`);
      await pause(50);
    }
    // The pointer steers the cube: across the canvas and back.
    for (let step = 0; step <= 24; ++step) {
      await browser.send('Input.dispatchMouseEvent', { type: 'mouseMoved', x: 360 + step * 25, y: 270 + step * 12 });
      await pause(80);
    }
    await browser.send('Input.dispatchMouseEvent', { type: 'mouseMoved', x: 780, y: 540 });
    await pause(500);
    const rect = await evaluate(
      "(() => { const r = document.querySelector('canvas.shown').getBoundingClientRect();" +
      ' return { x: r.left, y: r.top, width: r.width, height: r.height, scale: 1 }; })()');
    const { data } = await browser.send('Page.captureScreenshot', { format: 'png', clip: rect });
    fs.writeFileSync(screenshot, Buffer.from(data, 'base64'));
    console.log(`Screenshot saved: ${screenshot}`);
  } finally {
    if (browser) await browser.stop();
    server.stop();
  }
}

main().catch((error) => {
  console.error(`web-demo: ${error.message}`);
  process.exit(1);
});
