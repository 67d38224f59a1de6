// A static web server for one folder on 127.0.0.1, on a free port: Python's
// http.server, started and stopped by its process id.
'use strict';
const { spawn } = require('child_process');

// Resolves to { url, pid, stop } once the server says where it listens:
// on `port`, or on a free one.
function startServer(folder, port = 0) {
  const server = spawn('python3', ['-u', '-m', 'http.server', String(port), '--bind', '127.0.0.1', '--directory', folder], {
    stdio: ['ignore', 'pipe', 'ignore'],
  });
  const stop = () => {
    if (server.exitCode === null && server.signalCode === null) process.kill(server.pid, 'SIGTERM');
  };
  return new Promise((resolve, reject) => {
    let said = '';
    const timer = setTimeout(() => {
      stop();
      reject(new Error('the web server did not start: ' + said));
    }, 10000);
    server.on('error', (error) => {
      clearTimeout(timer);
      reject(new Error('cannot start python3 -m http.server: ' + error.message));
    });
    server.stdout.on('data', (chunk) => {
      said += chunk;
      const port = /port (\d+)/.exec(said);
      if (!port) return;
      clearTimeout(timer);
      server.stdout.removeAllListeners('data');
      server.stdout.resume();
      resolve({ url: `http://127.0.0.1:${port[1]}/`, pid: server.pid, stop });
    });
  });
}

module.exports = { startServer };
