// The web build's frame rate in headless Chromium, against the floor page
// that presents a constant frame through the same canvas path, in one run;
// with the page's size and the time from loading it to its first frame,
// served (against the floor page's) and, from the offline worker's cache,
// with the server stopped.
//   node bench/web/frame_rate.js [WEB_FOLDER] [SECONDS]
// WEB_FOLDER defaults to build/web (built with the preset "web"), which
// holds the page in site/ and the floor in floor/; SECONDS, the length of
// each of the six alternating measurements, to 5.
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { startServer } = require('../../tools/web/server');
const { startBrowser } = require('../../tools/web/browser');

const kViewport = { width: 1280, height: 960 };
const kLoads = 5;
const kRounds = 3;

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

async function evaluate(browser, expression) {
  const { result } = await browser.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true });
  return result.value;
}

// Loads a page and waits for its first frames; gives when the first was
// shown, in milliseconds from the start of the load.
async function load(browser, url) {
  await browser.send('Page.navigate', { url });
  for (const start = Date.now(); !(await evaluate(browser, 'window.Module && Module.framesShown > 10'));) {
    if (Date.now() - start > 15000) throw new Error(`${url} shows no frames`);
    await pause(50);
  }
  return evaluate(browser, 'Module.firstFrameShownAt');
}

// Frames per second over `seconds`, counted by the page's own swaps.
async function frameRate(browser, seconds) {
  const sample = '({ frames: Module.framesShown, at: performance.now() })';
  const first = await evaluate(browser, sample);
  await pause(seconds * 1000);
  const last = await evaluate(browser, sample);
  return ((last.frames - first.frames) * 1000) / (last.at - first.at);
}

async function main() {
  const webFolder = path.resolve(process.argv[2] || 'build/web');
  const seconds = Number(process.argv[3] || 5);
  if (!fs.existsSync(path.join(webFolder, 'floor', 'kytcube.js'))) {
    throw new Error(`no web build with its floor page in ${webFolder}: cmake --preset web && cmake --build --preset web`);
  }
  const files = fs.readdirSync(path.join(webFolder, 'site'));
  const bytes = files.map((name) => fs.readFileSync(path.join(webFolder, 'site', name)));
  const size = bytes.reduce((sum, file) => sum + file.length, 0);
  const gzipped = bytes.reduce((sum, file) => sum + zlib.gzipSync(file, { level: 9 }).length, 0);

  const server = await startServer(webFolder);
  const browser = await startBrowser();
  try {
    await browser.send('Emulation.setDeviceMetricsOverride', { ...kViewport, deviceScaleFactor: 1, mobile: false });
    // The floor page's first frame is the least a page of this build can
    // take to show one: loaded in turn with the demo's.
    const firstFrames = [];
    const floorFirstFrames = [];
    for (let i = 0; i < kLoads; ++i) {
      firstFrames.push(await load(browser, server.url + 'site/index.html'));
      floorFirstFrames.push(await load(browser, server.url + 'floor/index.html'));
    }

    const rates = { demo: [], floor: [] };
    for (let round = 0; round < kRounds; ++round) {
      for (const [page, url] of [['demo', 'site/index.html'], ['floor', 'floor/index.html']]) {
        await load(browser, server.url + url);
        if (page === 'demo') await browser.send('Input.dispatchMouseEvent', { type: 'mouseMoved', x: 700, y: 400 });
        rates[page].push(await frameRate(browser, seconds));
      }
    }
    // Without the server: the offline worker, there since the first load,
    // answers from its cache, after the network has refused.
    await load(browser, server.url + 'site/index.html');
    for (const start = Date.now(); !(await evaluate(browser, 'navigator.serviceWorker.controller !== null'));) {
      if (Date.now() - start > 15000) throw new Error('the page has no offline worker');
      await pause(50);
    }
    server.stop();
    const offlineFirstFrames = [];
    for (let i = 0; i < kLoads; ++i) offlineFirstFrames.push(await load(browser, server.url + 'site/index.html'));

    const demo = median(rates.demo);
    const floor = median(rates.floor);
    const version = (await browser.send('Browser.getVersion').catch(() => ({}))).product || 'Chromium';
    console.log(`${version}, headless, viewport ${kViewport.width}x${kViewport.height}, scale 3`);
    console.log(`frames per second: demo ${rates.demo.map((r) => r.toFixed(1)).join(', ')}; ` +
      `floor ${rates.floor.map((r) => r.toFixed(1)).join(', ')} (${seconds} s each)`);
    console.log(`demo / floor: ${(demo / floor).toFixed(3)}`);
    console.log(`page files: ${size} bytes (${files.join(', ')}), ${gzipped} bytes gzipped`);
    console.log(`load to first frame: median ${median(firstFrames).toFixed(0)} ms of ${kLoads} loads ` +
      `(${firstFrames.map((t) => t.toFixed(0)).join(', ')})`);
    console.log(`floor page, load to first frame: median ${median(floorFirstFrames).toFixed(0)} ms of ${kLoads} loads ` +
      `(${floorFirstFrames.map((t) => t.toFixed(0)).join(', ')}); demo / floor ` +
      `${(median(firstFrames) / median(floorFirstFrames)).toFixed(2)}`);
    console.log(`offline, load to first frame: median ${median(offlineFirstFrames).toFixed(0)} ms of ${kLoads} loads ` +
      `(${offlineFirstFrames.map((t) => t.toFixed(0)).join(', ')})`);
  } finally {
    await browser.stop();
    server.stop();
  }
}

main().catch((error) => {
  console.error(`frame_rate: ${error.message}`);
  process.exit(1);
});
