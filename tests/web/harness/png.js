// Decodes the PNG screenshots the browser gives: 8-bit RGB or RGBA, not
// interlaced. Returns { width, height, channels, pixels } with the rows top
// to bottom. And cuts a rectangle out of such an image.
'use strict';
const zlib = require('zlib');

function decodePng(file) {
  if (file.readUInt32BE(0) !== 0x89504e47) throw new Error('not a PNG');
  let offset = 8;
  let width = 0;
  let height = 0;
  let channels = 0;
  const data = [];
  while (offset < file.length) {
    const length = file.readUInt32BE(offset);
    const type = file.toString('latin1', offset + 4, offset + 8);
    const body = file.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const [depth, colourType, , , interlace] = body.subarray(8, 13);
      channels = { 2: 3, 6: 4 }[colourType];
      if (depth !== 8 || !channels || interlace !== 0) throw new Error('unexpected PNG kind');
    } else if (type === 'IDAT') {
      data.push(body);
    }
    offset += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const row = pixels.subarray(y * stride, (y + 1) * stride);
    const above = y > 0 ? pixels.subarray((y - 1) * stride, y * stride) : Buffer.alloc(stride);
    for (let i = 0; i < stride; ++i) {
      const left = i >= channels ? row[i - channels] : 0;
      const up = above[i];
      const upLeft = i >= channels ? above[i - channels] : 0;
      let predicted = 0;
      if (filter === 1) predicted = left;
      else if (filter === 2) predicted = up;
      else if (filter === 3) predicted = (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - upLeft;
        const pa = Math.abs(p - left);
        const pb = Math.abs(p - up);
        const pc = Math.abs(p - upLeft);
        predicted = pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
      }
      row[i] = (line[i] + predicted) & 0xff;
    }
  }
  return { width, height, channels, pixels };
}

// The part of the image from column x, row y on, `width` x `height` pixels,
// where it lies wholly inside.
function cropImage(image, x, y, width, height) {
  if (x < 0 || y < 0 || x + width > image.width || y + height > image.height ||
      ![x, y, width, height].every(Number.isInteger)) {
    throw new Error(`cannot cut ${width}x${height} at (${x}, ${y}) out of a ${image.width}x${image.height} image`);
  }
  const stride = image.width * image.channels;
  const rowBytes = width * image.channels;
  const pixels = Buffer.alloc(rowBytes * height);
  for (let row = 0; row < height; ++row) {
    const from = (y + row) * stride + x * image.channels;
    image.pixels.copy(pixels, row * rowBytes, from, from + rowBytes);
  }
  return { width, height, channels: image.channels, pixels };
}

module.exports = { decodePng, cropImage };
