'use strict';
// A minimal PNG writer (8-bit RGB, one IDAT, zlib from Node) for the banner pictures, so the server ships no
// image files: each banner is a colour gradient with stripes, its colours derived from its name.
const zlib = require('node:zlib');
const crypto = require('node:crypto');

const CRC_TABLE = (() => {
  const t = new Uint32Array(256);
  for (let n = 0; n < 256; n++) {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    t[n] = c >>> 0;
  }
  return t;
})();

function crc32(buf) {
  let c = 0xffffffff;
  for (const b of buf) c = CRC_TABLE[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const len = Buffer.alloc(4);
  len.writeUInt32BE(data.length);
  const td = Buffer.concat([Buffer.from(type, 'ascii'), data]);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(td));
  return Buffer.concat([len, td, crc]);
}

/** Encodes `pixel(x, y) -> [r, g, b]` as a PNG of width × height. */
function encodePng(width, height, pixel) {
  const raw = Buffer.alloc((width * 3 + 1) * height);
  let o = 0;
  for (let y = 0; y < height; y++) {
    raw[o++] = 0; // filter type None
    for (let x = 0; x < width; x++) {
      const [r, g, b] = pixel(x, y);
      raw[o++] = r;
      raw[o++] = g;
      raw[o++] = b;
    }
  }
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(width, 0);
  ihdr.writeUInt32BE(height, 4);
  ihdr[8] = 8; // bit depth
  ihdr[9] = 2; // colour type RGB
  ihdr[10] = 0;
  ihdr[11] = 0;
  ihdr[12] = 0;
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', ihdr),
    chunk('IDAT', zlib.deflateSync(raw)),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

function bannerPng(name, width = 640, height = 240) {
  const h = crypto.createHash('sha256').update(name).digest();
  const a = [h[0], h[1], h[2]];
  const b = [h[3], h[4], h[5]];
  return encodePng(width, height, (x, y) => {
    const t = x / (width - 1);
    const stripe = ((x + y) >> 4) % 2 === 0 ? 1 : 0.85;
    return [0, 1, 2].map((i) => Math.round((a[i] * (1 - t) + b[i] * t) * stripe));
  });
}

module.exports = { encodePng, bannerPng, crc32 };
