// The frames the core draws, from the native kytcube-render, and the frame a
// screenshot of the canvas shows.
'use strict';
const { execFileSync } = require('child_process');
const crypto = require('crypto');
const fs = require('fs');
const os = require('os');
const path = require('path');

const kFrameWidth = 320;
const kFrameHeight = 240;
const kSpinCycle = 361;

// The cursor mapping in 32-bit float arithmetic, as the program does it:
// frame column 0..320 and frame row 0..240 counted from the top.
function frameCursor(pointer, rect) {
  const f = Math.fround;
  let column;
  if (pointer.x > rect.right) column = 320;
  else if (pointer.x < rect.left) column = 0;
  else column = Math.trunc(f(f(f(pointer.x - rect.left) / f(rect.right - rect.left)) * 320));
  let rowUp;
  if (pointer.y < rect.top) rowUp = 240;
  else if (pointer.y > rect.bottom) rowUp = 0;
  else rowUp = Math.trunc(f(f(f(rect.bottom - pointer.y) / f(rect.bottom - rect.top)) * 240));
  return { x: column, y: 240 - rowUp };
}

const cycles = new Map();
const folders = [];
process.on('exit', () => {
  for (const folder of folders) fs.rmSync(folder, { recursive: true, force: true });
});

const digest = (bytes) => crypto.createHash('sha256').update(bytes).digest('hex');

// Every frame of a spin cycle for a cursor held at (x, y), as raw images
// (rows bottom-up) in a folder of their own, and the frame numbers by
// their bytes' digests. The folders go when the process ends.
function spinCycle(renderer, cursor) {
  const key = `${cursor.x},${cursor.y}`;
  if (cycles.has(key)) return cycles.get(key);
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'kytcube-frames-'));
  folders.push(folder);
  execFileSync(renderer, ['--count', String(kSpinCycle), '--mouse', key, '--format', 'raw', '--out',
    path.join(folder, '%03d')]);
  const cycle = { byDigest: new Map(), frame: (n) => fs.readFileSync(path.join(folder, String(n).padStart(3, '0'))) };
  for (let n = 1; n <= kSpinCycle; ++n) cycle.byDigest.set(digest(cycle.frame(n)), n);
  cycles.set(key, cycle);
  return cycle;
}

// The frame a screenshot of exactly the canvas shows, when every frame pixel
// is a block of `block` x `block` screenshot pixels of one colour: raw, rows
// bottom-up. Otherwise null, with the first block that is not one colour.
function shownFrame(image, block) {
  if (image.width !== kFrameWidth * block || image.height !== kFrameHeight * block) {
    return { frame: null, problem: `screenshot ${image.width}x${image.height}, expected ${kFrameWidth * block}x${kFrameHeight * block}` };
  }
  const frame = Buffer.alloc(kFrameWidth * kFrameHeight * 3);
  const stride = image.width * image.channels;
  for (let y = 0; y < kFrameHeight; ++y) {
    for (let x = 0; x < kFrameWidth; ++x) {
      const first = (y * block) * stride + x * block * image.channels;
      for (let dy = 0; dy < block; ++dy) {
        for (let dx = 0; dx < block; ++dx) {
          const at = first + dy * stride + dx * image.channels;
          for (let c = 0; c < 3; ++c) {
            if (image.pixels[at + c] !== image.pixels[first + c]) {
              return { frame: null, problem: `frame pixel (${x}, ${y}) is not one colour across its block` };
            }
          }
        }
      }
      image.pixels.copy(frame, ((kFrameHeight - 1 - y) * kFrameWidth + x) * 3, first, first + 3);
    }
  }
  return { frame, problem: null };
}

// Which frame of the cycle the screenshot shows: its number, or 0 with the
// fewest pixels by which it differs from any of them.
function matchFrame(cycle, frame) {
  const found = cycle.byDigest.get(digest(frame));
  if (found) return { spin: found, differing: 0 };
  let fewest = Infinity;
  for (let n = 1; n <= kSpinCycle; ++n) {
    const expected = cycle.frame(n);
    let differing = 0;
    for (let i = 0; i < expected.length; i += 3) {
      if (expected[i] !== frame[i] || expected[i + 1] !== frame[i + 1] || expected[i + 2] !== frame[i + 2]) ++differing;
    }
    fewest = Math.min(fewest, differing);
  }
  return { spin: 0, differing: fewest };
}

// Every colour in a spin cycle's frames, as 0xRRGGBB.
function coloursOf(cycle) {
  const colours = new Set();
  for (let n = 1; n <= kSpinCycle; ++n) {
    const frame = cycle.frame(n);
    for (let i = 0; i < frame.length; i += 3) colours.add(frame.readUIntBE(i, 3));
  }
  return colours;
}

module.exports = { frameCursor, spinCycle, shownFrame, matchFrame, coloursOf };
