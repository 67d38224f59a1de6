// Debian's Chromium, headless, driven through the DevTools protocol over a
// pipe (no port is opened), with one page to work on. Started and stopped by
// its process id.
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { stopProcessGroup } = require('./process_group');

const kChromium = '/usr/lib/chromium/chromium';
const kCommandTimeoutMs = 30000;

// Starts the browser; resolves to a session with send(method, params) for
// the page, the console and log lines seen so far, and stop().
async function startBrowser(extraArguments = []) {
  if (!fs.existsSync(kChromium)) throw new Error(`no Chromium at ${kChromium} (Debian package chromium)`);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'kytcube-chromium-'));
  const args = [
    '--headless=new',
    '--remote-debugging-pipe',
    `--user-data-dir=${profile}`,
    '--no-first-run',
    '--no-default-browser-check',
    // Nothing to fetch on a closed network, and nothing to wait for.
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--disable-background-timer-throttling',
    '--disable-renderer-backgrounding',
    // WebGL without a GPU: SwiftShader, asked for by name.
    '--enable-unsafe-swiftshader',
    ...extraArguments,
    'about:blank',
  ];
  // Chromium's sandbox cannot start for root.
  if (process.getuid() === 0) args.unshift('--no-sandbox');
  const browser = spawn(kChromium, args, { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'], detached: true });
  let stderrText = '';
  browser.stdio[2].on('data', (chunk) => {
    stderrText = (stderrText + chunk).slice(-4000);
  });

  const pending = new Map();
  const listeners = [];
  let nextId = 1;
  let buffered = '';
  const toBrowser = browser.stdio[3];
  browser.stdio[4].on('data', (chunk) => {
    buffered += chunk;
    let end;
    while ((end = buffered.indexOf('\0')) >= 0) {
      const message = JSON.parse(buffered.slice(0, end));
      buffered = buffered.slice(end + 1);
      if (message.id !== undefined && pending.has(message.id)) {
        const { resolve, reject, timer, method } = pending.get(message.id);
        pending.delete(message.id);
        clearTimeout(timer);
        if (message.error) reject(new Error(`${method}: ${message.error.message}`));
        else resolve(message.result);
      } else if (message.method) {
        for (const listener of listeners) listener(message);
      }
    }
  });
  const exited = new Promise((resolve) => browser.on('exit', resolve));
  exited.then(() => {
    for (const { reject, method } of pending.values()) reject(new Error(`${method}: the browser ended: ${stderrText}`));
    pending.clear();
  });

  const rawSend = (method, params = {}, sessionId) =>
    new Promise((resolve, reject) => {
      const id = nextId++;
      const timer = setTimeout(() => {
        pending.delete(id);
        reject(new Error(`${method}: no answer from the browser in ${kCommandTimeoutMs} ms`));
      }, kCommandTimeoutMs);
      pending.set(id, { resolve, reject, timer, method });
      toBrowser.write(JSON.stringify({ id, method, params, sessionId }) + '\0');
    });

  const stop = async () => {
    await stopProcessGroup(browser.pid, exited);
    fs.rmSync(profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
  };

  try {
    const { targetId } = await rawSend('Target.createTarget', { url: 'about:blank' });
    const { sessionId } = await rawSend('Target.attachToTarget', { targetId, flatten: true });
    const session = {
      pid: browser.pid,
      consoleLines: [],
      send: (method, params) => rawSend(method, params, sessionId),
      on: (listener) => listeners.push(listener),
      stop,
    };
    listeners.push((message) => {
      if (message.sessionId !== sessionId) return;
      if (message.method === 'Runtime.consoleAPICalled') {
        const text = message.params.args.map((arg) => (arg.value !== undefined ? arg.value : arg.description)).join(' ');
        session.consoleLines.push(`${message.params.type}: ${text}`);
      } else if (message.method === 'Log.entryAdded') {
        session.consoleLines.push(`${message.params.entry.level}: ${message.params.entry.text}`);
      } else if (message.method === 'Runtime.exceptionThrown') {
        session.consoleLines.push(`exception: ${message.params.exceptionDetails.exception?.description}`);
      }
    });
    await session.send('Runtime.enable');
    await session.send('Log.enable');
    await session.send('Page.enable');
    return session;
  } catch (error) {
    await stop();
    throw error;
  }
}

module.exports = { kChromium, startBrowser };
