// A WebSocket client of the least kind WebDriver BiDi needs, over Node's
// own http: whole text messages, pings answered, no extensions. Debian's
// Node 18 has no WebSocket of its own, and Node 20 only behind a switch.
'use strict';
const crypto = require('crypto');
const http = require('http');

const kAcceptGuid = '258EAFA5-E914-47DA-95CA-C5AB0DC85B11';
const kText = 0x1;
const kContinuation = 0x0;
const kClose = 0x8;
const kPing = 0x9;
const kPong = 0xa;

// One final frame from the client, which must mask what it sends.
function clientFrame(opcode, payload) {
  const length = payload.length;
  let header;
  if (length < 126) {
    header = Buffer.from([0x80 | opcode, 0x80 | length]);
  } else if (length < 0x10000) {
    header = Buffer.from([0x80 | opcode, 0x80 | 126, length >> 8, length & 0xff]);
  } else {
    header = Buffer.alloc(10);
    header[0] = 0x80 | opcode;
    header[1] = 0x80 | 127;
    header.writeBigUInt64BE(BigInt(length), 2);
  }
  const mask = crypto.randomBytes(4);
  const masked = Buffer.alloc(length);
  for (let i = 0; i < length; ++i) masked[i] = payload[i] ^ mask[i & 3];
  return Buffer.concat([header, mask, masked]);
}

// The first whole frame at the start of `bytes` (the server's are not
// masked), or null while more must come.
function serverFrame(bytes) {
  if (bytes.length < 2) return null;
  let length = bytes[1] & 0x7f;
  let start = 2;
  if (length === 126) {
    if (bytes.length < 4) return null;
    length = bytes.readUInt16BE(2);
    start = 4;
  } else if (length === 127) {
    if (bytes.length < 10) return null;
    length = Number(bytes.readBigUInt64BE(2));
    start = 10;
  }
  if (bytes.length < start + length) return null;
  return { final: (bytes[0] & 0x80) !== 0, opcode: bytes[0] & 0x0f, payload: bytes.subarray(start, start + length),
           size: start + length };
}

function connection(socket, head) {
  const listeners = { message: [], close: [] };
  let received = head;
  let pieces = [];
  let closed = false;
  const finish = () => {
    if (closed) return;
    closed = true;
    for (const listener of listeners.close) listener();
  };
  socket.on('data', (chunk) => {
    received = received.length ? Buffer.concat([received, chunk]) : chunk;
    for (let frame = serverFrame(received); frame; frame = serverFrame(received)) {
      received = received.subarray(frame.size);
      if (frame.opcode === kPing) {
        socket.write(clientFrame(kPong, frame.payload));
      } else if (frame.opcode === kClose) {
        socket.end(clientFrame(kClose, Buffer.alloc(0)));
        finish();
      } else if (frame.opcode === kText || frame.opcode === kContinuation) {
        pieces.push(Buffer.from(frame.payload));
        if (frame.final) {
          const text = Buffer.concat(pieces).toString('utf8');
          pieces = [];
          for (const listener of listeners.message) listener(text);
        }
      }
    }
  });
  socket.on('close', finish);
  socket.on('error', finish);
  return {
    send: (text) => socket.write(clientFrame(kText, Buffer.from(text, 'utf8'))),
    close: () => {
      if (!closed) socket.end(clientFrame(kClose, Buffer.alloc(0)));
    },
    onMessage: (listener) => listeners.message.push(listener),
    onClose: (listener) => listeners.close.push(listener),
  };
}

// Resolves to { send(text), close(), onMessage(listener), onClose(listener) }
// once the server has taken the upgrade, for a ws:// address.
function openWebSocket(address) {
  const url = new URL(address);
  const key = crypto.randomBytes(16).toString('base64');
  return new Promise((resolve, reject) => {
    const request = http.request({
      host: url.hostname, port: url.port, path: url.pathname + url.search,
      headers: { Connection: 'Upgrade', Upgrade: 'websocket', 'Sec-WebSocket-Version': '13', 'Sec-WebSocket-Key': key },
    });
    request.on('error', (error) => reject(new Error(`cannot connect to ${address}: ${error.message}`)));
    request.on('response', (response) => {
      response.resume();
      reject(new Error(`${address} answered ${response.statusCode}, not a WebSocket`));
    });
    request.on('upgrade', (response, socket, head) => {
      const accept = crypto.createHash('sha1').update(key + kAcceptGuid).digest('base64');
      if (response.headers['sec-websocket-accept'] !== accept) {
        socket.destroy();
        reject(new Error(`${address} did not accept the WebSocket key`));
        return;
      }
      resolve(connection(socket, head));
    });
    request.end();
  });
}

module.exports = { openWebSocket };
