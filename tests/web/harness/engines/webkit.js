// The page's driver for WebKitGTK: its WebKitWebDriver running MiniBrowser
// on a virtual X server of its own, over classic WebDriver (HTTP).
'use strict';
const { execFile, spawn } = require('child_process');
const fs = require('fs');
const net = require('net');
const path = require('path');
const { stopProcessGroup } = require('../../../../tools/web/process_group');
const { decodePng, cropImage } = require('../png');
const { webDriverMoves } = require('../input');
const { startVirtualDisplay } = require('../virtual_display');

const kDriver = '/usr/bin/WebKitWebDriver';
const kXdotool = '/usr/bin/xdotool';
const kStartTimeoutMs = 30000;
const kCommandTimeoutMs = 30000;
// How long a new window size may take to reach the page, and a bound on the
// whole sizing.
const kSizeShownMs = 2000;
const kSizeTimeoutMs = 30000;

// MiniBrowser sits in the library's folder, under the machine's triplet.
function miniBrowser() {
  const lib = '/usr/lib';
  for (const triplet of fs.existsSync(lib) ? fs.readdirSync(lib) : []) {
    const binary = path.join(lib, triplet, 'webkit2gtk-4.1', 'MiniBrowser');
    if (fs.existsSync(binary)) return binary;
  }
  return null;
}

function missing() {
  if (!fs.existsSync(kDriver)) return `no WebKitWebDriver at ${kDriver} (Debian package webkit2gtk-driver)`;
  if (!miniBrowser()) return 'no MiniBrowser in /usr/lib/*/webkit2gtk-4.1 (Debian package libwebkit2gtk-4.1-0)';
  if (!fs.existsSync('/usr/bin/Xvfb')) return 'no Xvfb for WebKit (Debian package xvfb)';
  return null;
}

// The driver takes a port and cannot choose one itself: a port free a
// moment ago.
function freePort() {
  return new Promise((resolve, reject) => {
    const probe = net.createServer();
    probe.on('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

// The console is no part of classic WebDriver: the page's own calls are
// kept in the page, from the moment the page has loaded, and every
// evaluation takes those added since, worded as the DevTools protocol words
// them.
const kConsoleHook = `(() => {
  if (window.harnessConsole) return;
  window.harnessConsole = [];
  for (const [method, level] of [['log', 'log'], ['info', 'info'], ['warn', 'warning'], ['error', 'error']]) {
    const original = console[method].bind(console);
    console[method] = (...args) => {
      window.harnessConsole.push(level + ': ' + args.map(String).join(' '));
      original(...args);
    };
  }
  addEventListener('error', (event) => window.harnessConsole.push('exception: ' + event.message));
  addEventListener('unhandledrejection', (event) => window.harnessConsole.push('exception: ' + event.reason));
})()`;

async function launch({ width, height, ratio, browserArguments = [] }) {
  // GTK scales by whole numbers only.
  if (!Number.isInteger(ratio)) throw new Error(`WebKitGTK cannot show a device-pixel ratio of ${ratio}`);
  // Room for the window's toolbar, which the viewport's size leaves out.
  const display = await startVirtualDisplay((width + 100) * ratio, (height + 200) * ratio);
  const port = await freePort();
  const driver = spawn(kDriver, [`--port=${port}`], {
    stdio: ['ignore', 'ignore', 'pipe'], detached: true,
    env: { ...process.env, DISPLAY: display.display, GDK_SCALE: String(ratio) },
  });
  let said = '';
  driver.stderr.on('data', (chunk) => {
    said = (said + chunk).slice(-4000);
  });
  const exited = new Promise((resolve) => driver.on('exit', resolve));
  const base = `http://127.0.0.1:${port}`;
  const request = async (method, where, body) => {
    const response = await fetch(base + where, {
      method, headers: { 'content-type': 'application/json' }, body: body && JSON.stringify(body),
      signal: AbortSignal.timeout(kCommandTimeoutMs),
    });
    const { value } = await response.json();
    if (!response.ok) throw new Error(`${method} ${where}: ${value.error}: ${value.message}`);
    return value;
  };
  let session = null;
  const close = async () => {
    if (session) await request('DELETE', session).catch(() => {});
    await stopProcessGroup(driver.pid, exited);
    await display.stop();
  };
  const consoleLines = [];
  try {
    for (const start = Date.now(); !(await request('GET', '/status').then((status) => status.ready, () => false));) {
      if (driver.exitCode !== null) throw new Error(`WebKitWebDriver ended with status ${driver.exitCode}: ${said}`);
      if (Date.now() - start > kStartTimeoutMs) {
        throw new Error(`WebKitWebDriver did not start in ${kStartTimeoutMs} ms: ${said}`);
      }
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
    const { sessionId } = await request('POST', '/session', {
      capabilities: {
        alwaysMatch: { 'webkitgtk:browserOptions': { binary: miniBrowser(), args: ['--automation', ...browserArguments] } },
      },
    });
    session = `/session/${sessionId}`;
    const evaluate = async (expression) => {
      const answer = JSON.parse(await request('POST', `${session}/execute/async`, {
        script: `
          const done = arguments[0];
          const taken = () => (window.harnessConsole || []).splice(0);
          Promise.resolve().then(() => (\n${expression}\n)).then(
            (value) => done(JSON.stringify({ value, console: taken() })),
            (error) => done(JSON.stringify({ error: String(error), console: taken() })));`,
        args: [],
      }));
      consoleLines.push(...answer.console);
      if (answer.error !== undefined) throw new Error(`${expression}: ${answer.error}`);
      return answer.value;
    };
    // The window is sized so that its viewport, not its outside, has the
    // size asked for. On a loaded machine the page may learn of a new size
    // late, and a request worked out from its old size overshoots, so each
    // request is given time to show before the sizes are read again.
    const viewportSize = () => evaluate('({ width: innerWidth, height: innerHeight })');
    const sized = (inner) => inner.width === width && inner.height === height;
    let inner = await viewportSize();
    for (const start = Date.now(); !sized(inner);) {
      if (Date.now() - start > kSizeTimeoutMs) {
        throw new Error(`the viewport is ${inner.width}x${inner.height}, not ${width}x${height}, ` +
                        `after ${kSizeTimeoutMs} ms`);
      }
      const outer = await request('GET', `${session}/window/rect`);
      await request('POST', `${session}/window/rect`, {
        x: 0, y: 0, width: outer.width + width - inner.width, height: outer.height + height - inner.height,
      });
      for (const asked = Date.now(); !sized(inner = await viewportSize()) && Date.now() - asked < kSizeShownMs;) {
        await new Promise((resolve) => setTimeout(resolve, 50));
      }
    }
    const actions = (list) => request('POST', `${session}/actions`, { actions: list });
    return {
      consoleLines,
      async navigate(url) {
        await request('POST', `${session}/url`, { url });
        await evaluate(kConsoleHook);
      },
      evaluate,
      // The screenshot is of the whole viewport, in device pixels.
      async screenshot({ left, top, width: clipWidth, height: clipHeight }) {
        const viewport = decodePng(Buffer.from(await request('GET', `${session}/screenshot`), 'base64'));
        if (viewport.width !== width * ratio || viewport.height !== height * ratio) {
          throw new Error(`a screenshot of ${viewport.width}x${viewport.height}, not the viewport in device pixels`);
        }
        return cropImage(viewport, left, top, clipWidth, clipHeight);
      },
      ...webDriverMoves(actions),
      // A key pressed and released as the X server sends it, which goes
      // through GTK and the browser's own shortcuts, as WebDriver's keys do
      // not: to MiniBrowser's window, given the focus first.
      async realKey(key) {
        const env = { ...process.env, DISPLAY: display.display };
        const run = (args) => new Promise((resolve, reject) => {
          execFile(kXdotool, args, { env, timeout: kCommandTimeoutMs }, (error, stdout) =>
            (error ? reject(new Error(`xdotool ${args.join(' ')}: ${error.message}`)) : resolve(stdout)));
        });
        const windows = (await run(['search', '--onlyvisible', '--class', 'MiniBrowser'])).trim().split('\n');
        const window = windows[windows.length - 1];
        await run(['windowfocus', '--sync', window]);
        await run(['key', '--window', window, '--clearmodifiers', key]);
      },
      close,
    };
  } catch (error) {
    await close();
    throw error;
  }
}

module.exports = { missing, launch };
