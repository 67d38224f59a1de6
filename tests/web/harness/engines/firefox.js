// The page's driver for Firefox ESR, headless on a virtual X server of its
// own (without a display it has no WebGL), over WebDriver BiDi: a
// WebSocket (web_socket.js).
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { stopProcessGroup } = require('../../../../tools/web/process_group');
const { decodePng, cropImage } = require('../png');
const { webDriverMoves } = require('../input');
const { openWebSocket } = require('../web_socket');
const { startVirtualDisplay } = require('../virtual_display');

const kFirefox = '/usr/bin/firefox-esr';
const kStartTimeoutMs = 30000;
const kCommandTimeoutMs = 30000;

function missing() {
  if (!fs.existsSync(kFirefox)) return `no Firefox ESR at ${kFirefox} (Debian package firefox-esr)`;
  if (!fs.existsSync('/usr/bin/Xvfb')) return 'no Xvfb for Firefox (Debian package xvfb)';
  return null;
}

// The ratio is the one a high-density screen would give, from the profile;
// the remote agent sets the preferences automation needs by itself.
function makeProfile(ratio) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'kytcube-firefox-'));
  fs.writeFileSync(path.join(profile, 'user.js'), `user_pref("layout.css.devPixelsPerPx", "${ratio}");\n`);
  return profile;
}

// Resolves to the address the remote agent says, on standard error, it
// listens at.
function agentAddress(browser, said) {
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`Firefox gave no BiDi address in ${kStartTimeoutMs} ms: ${said.text}`)),
      kStartTimeoutMs);
    browser.stderr.on('data', (chunk) => {
      said.text = (said.text + chunk).slice(-4000);
      const address = /WebDriver BiDi listening on (ws:\/\/\S+)/.exec(said.text);
      if (address) {
        clearTimeout(timer);
        resolve(address[1]);
      }
    });
    browser.on('exit', (code) => {
      clearTimeout(timer);
      reject(new Error(`Firefox ended with status ${code}: ${said.text}`));
    });
  });
}

// A BiDi connection: send(method, params) resolves to the result, and
// every event goes to onEvent.
async function connect(address, onEvent) {
  const socket = await openWebSocket(`${address}/session`);
  const pending = new Map();
  let nextId = 1;
  socket.onMessage((text) => {
    const message = JSON.parse(text);
    if (message.type === 'event') {
      onEvent(message);
    } else if (pending.has(message.id)) {
      const { resolve, reject, timer, method } = pending.get(message.id);
      pending.delete(message.id);
      clearTimeout(timer);
      if (message.type === 'error') reject(new Error(`${method}: ${message.error}: ${message.message}`));
      else resolve(message.result);
    }
  });
  socket.onClose(() => {
    for (const { reject, timer, method } of pending.values()) {
      clearTimeout(timer);
      reject(new Error(`${method}: the connection to Firefox closed`));
    }
    pending.clear();
  });
  const send = (method, params = {}) => new Promise((resolve, reject) => {
    const id = nextId++;
    const timer = setTimeout(() => {
      pending.delete(id);
      reject(new Error(`${method}: no answer from Firefox in ${kCommandTimeoutMs} ms`));
    }, kCommandTimeoutMs);
    pending.set(id, { resolve, reject, timer, method });
    socket.send(JSON.stringify({ id, method, params }));
  });
  return { send, close: () => socket.close() };
}

// The console as the DevTools protocol words it, so that the checks read
// one form: "warning: ...", "error: ...", "exception: ...".
function consoleLine({ type, level, text }) {
  if (type === 'javascript') return `exception: ${text}`;
  return `${level === 'warn' ? 'warning' : level}: ${text}`;
}

async function launch({ width, height, ratio, browserArguments = [] }) {
  // Headless, the viewport is not bound by the screen: any size will do.
  const display = await startVirtualDisplay(1024, 768);
  const profile = makeProfile(ratio);
  const browser = spawn(kFirefox, ['--headless', '--no-remote', '--remote-debugging-port=0', '--profile', profile,
    ...browserArguments], {
    stdio: ['ignore', 'ignore', 'pipe'], detached: true, env: { ...process.env, DISPLAY: display.display },
  });
  const exited = new Promise((resolve) => browser.on('exit', resolve));
  let connection = null;
  const close = async () => {
    if (connection) {
      await connection.send('browser.close').catch(() => {});
      connection.close();
    }
    await stopProcessGroup(browser.pid, exited);
    fs.rmSync(profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
    await display.stop();
  };
  const consoleLines = [];
  try {
    const address = await agentAddress(browser, { text: '' });
    connection = await connect(address, (event) => {
      if (event.method === 'log.entryAdded') consoleLines.push(consoleLine(event.params));
    });
    const { send } = connection;
    await send('session.new', { capabilities: {} });
    const { contexts } = await send('browsingContext.getTree');
    const context = contexts[0].context;
    await send('session.subscribe', { events: ['log.entryAdded'] });
    await send('browsingContext.setViewport', { context, viewport: { width, height } });
    const actions = (list) => send('input.performActions', { context, actions: list });
    const moves = webDriverMoves(actions);
    let ratioEmulated = false;
    return {
      consoleLines,
      navigate: (url) => send('browsingContext.navigate', { context, url, wait: 'complete' }),
      // The value comes back as JSON: BiDi's own form of values would need
      // a decoder of its own.
      async evaluate(expression) {
        const answer = await send('script.evaluate', {
          expression: `(async () => JSON.stringify(await (\n${expression}\n)))()`,
          target: { context }, awaitPromise: true, resultOwnership: 'none',
        });
        if (answer.type === 'exception') throw new Error(`${expression}: ${answer.exceptionDetails.text}`);
        return answer.result.type === 'string' ? JSON.parse(answer.result.value) : undefined;
      },
      // The whole viewport, in device pixels, cut to the rectangle: a clip
      // is in page pixels, which Firefox takes to whole ones at a ratio
      // that is not whole, shifting the picture by part of a device pixel.
      async screenshot({ left, top, width: clipWidth, height: clipHeight }) {
        const { data } = await send('browsingContext.captureScreenshot', { context, origin: 'viewport' });
        return cropImage(decodePng(Buffer.from(data, 'base64')), left, top, clipWidth, clipHeight);
      },
      // A viewport of another size or ratio; the same size, another ratio,
      // is a change of the ratio alone.
      async setViewport({ width: newWidth, height: newHeight, ratio: newRatio }) {
        await send('browsingContext.setViewport', {
          context, viewport: { width: newWidth, height: newHeight }, devicePixelRatio: newRatio,
        });
        ratioEmulated = true;
      },
      ...moves,
      // At an emulated ratio the pointer goes to whole page pixels: the
      // place it is really at.
      async movePointer(x, y) {
        const at = ratioEmulated ? { x: Math.trunc(x), y: Math.trunc(y) } : { x, y };
        await moves.movePointer(at.x, at.y);
        return at;
      },
      close,
    };
  } catch (error) {
    await close();
    throw error;
  }
}

module.exports = { missing, launch };
