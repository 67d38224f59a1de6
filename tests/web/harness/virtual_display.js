// A virtual X server of its own for a browser that draws WebGL only with a
// display (Firefox, even headless) or has no headless mode (WebKitGTK).
// Started and stopped by its process id.
'use strict';
const { spawn } = require('child_process');

const kXvfb = '/usr/bin/Xvfb';
const kStartTimeoutMs = 10000;

// Resolves to { display: ':N', stop() } once the server listens. -displayfd
// has it choose a free display number and write it, with a newline, when it
// is ready, so several tests can each have one at the same time; -noreset
// keeps it up when its first client leaves.
function startVirtualDisplay(width, height) {
  const server = spawn(kXvfb, ['-displayfd', '3', '-screen', '0', `${width}x${height}x24`, '-nolisten', 'tcp', '-noreset'], {
    stdio: ['ignore', 'ignore', 'pipe', 'pipe'],
  });
  const exited = new Promise((resolve) => server.on('exit', resolve));
  const stop = async () => {
    if (server.exitCode === null && server.signalCode === null) process.kill(server.pid, 'SIGTERM');
    await exited;
  };
  return new Promise((resolve, reject) => {
    let said = '';
    let number = '';
    const fail = (why) => {
      clearTimeout(timer);
      stop().then(() => reject(new Error(`the virtual X server did not start: ${why} ${said.trim()}`)));
    };
    const timer = setTimeout(() => fail(`no display in ${kStartTimeoutMs} ms.`), kStartTimeoutMs);
    server.on('error', (error) => fail(error.message));
    exited.then((code) => {
      if (!number.includes('\n')) fail(`it ended with status ${code}.`);
    });
    server.stderr.on('data', (chunk) => {
      said = (said + chunk).slice(-2000);
    });
    server.stdio[3].on('data', (chunk) => {
      number += chunk;
      if (!number.includes('\n')) return;
      clearTimeout(timer);
      resolve({ display: `:${number.trim()}`, stop });
    });
  });
}

module.exports = { startVirtualDisplay };
