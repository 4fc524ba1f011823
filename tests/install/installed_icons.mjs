// Checks installed icons against the picture they are made from, read here
// on its own rather than by the build's tools: each one a PNG with sound
// chunk CRCs, 8-bit RGBA (colour type 6), not interlaced, of the given size,
// whose pixels are the picture's, each enlarged to a uniform block.
// Usage: node installed_icons.mjs PICTURE PNG=SIZE...
import { readFileSync } from 'node:fs';
import { inflateSync } from 'node:zlib';

// "color <letter> RRGGBBAA" lines, then one "row" line per pixel row.
function readPicture(text) {
  const palette = new Map();
  const rows = [];
  for (const line of text.split(/\r?\n/)) {
    const [kind, ...rest] = line.split(' ');
    if (kind === 'color') {
      palette.set(rest[0], Buffer.from(rest[1], 'hex'));
    } else if (kind === 'row') {
      rows.push([...rest[0]].map((letter) => palette.get(letter)));
    }
  }
  return { width: rows[0].length, height: rows.length, rows };
}

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k += 1) {
    c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  }
  return c >>> 0;
});

function crc32(bytes) {
  let c = 0xffffffff;
  for (const byte of bytes) {
    c = crcTable[(c ^ byte) & 0xff] ^ (c >>> 8);
  }
  return (c ^ 0xffffffff) >>> 0;
}

function paeth(a, b, c) {
  const p = a + b - c;
  const pa = Math.abs(p - a);
  const pb = Math.abs(p - b);
  const pc = Math.abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// Any of the five filter types, since any is a valid encoding.
function readPng(bytes) {
  if (!bytes.subarray(0, 8).equals(Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]))) {
    throw new Error('no PNG signature');
  }
  let header;
  const idat = [];
  for (let at = 8; at < bytes.length; ) {
    const length = bytes.readUInt32BE(at);
    const typeAndData = bytes.subarray(at + 4, at + 8 + length);
    const type = typeAndData.subarray(0, 4).toString('latin1');
    if (crc32(typeAndData) !== bytes.readUInt32BE(at + 8 + length)) {
      throw new Error(`bad CRC in ${type}`);
    }
    const data = typeAndData.subarray(4);
    if (type === 'IHDR') {
      header = {
        width: data.readUInt32BE(0),
        height: data.readUInt32BE(4),
        bitDepth: data[8],
        colourType: data[9],
        interlace: data[12],
      };
    } else if (type === 'IDAT') {
      idat.push(data);
    }
    at += 12 + length;
  }
  if (!header || header.bitDepth !== 8 || header.colourType !== 6 || header.interlace !== 0) {
    throw new Error(`not 8-bit RGBA without interlacing: ${JSON.stringify(header)}`);
  }
  const stride = header.width * 4;
  const raw = inflateSync(Buffer.concat(idat));
  const pixels = Buffer.alloc(stride * header.height);
  for (let y = 0; y < header.height; y += 1) {
    const filter = raw[y * (stride + 1)];
    for (let i = 0; i < stride; i += 1) {
      const a = i >= 4 ? pixels[y * stride + i - 4] : 0;
      const b = y > 0 ? pixels[(y - 1) * stride + i] : 0;
      const c = i >= 4 && y > 0 ? pixels[(y - 1) * stride + i - 4] : 0;
      const predictor = [0, a, b, (a + b) >> 1, paeth(a, b, c)][filter];
      pixels[y * stride + i] = (raw[y * (stride + 1) + 1 + i] + predictor) & 0xff;
    }
  }
  return { ...header, pixels };
}

const [picturePath, ...icons] = process.argv.slice(2);
const picture = readPicture(readFileSync(picturePath, 'utf8'));
let failures = 0;
for (const icon of icons) {
  const [path, sizeText] = icon.split(/=(?=\d+$)/);
  const size = Number(sizeText);
  try {
    const png = readPng(readFileSync(path));
    if (png.width !== size || png.height !== size) {
      throw new Error(`${png.width} x ${png.height}, not ${size} x ${size}`);
    }
    const factor = size / picture.width;
    for (let y = 0; y < size; y += 1) {
      for (let x = 0; x < size; x += 1) {
        const expected = picture.rows[Math.floor(y / factor)][Math.floor(x / factor)];
        const actual = png.pixels.subarray((y * size + x) * 4, (y * size + x + 1) * 4);
        if (!actual.equals(expected)) {
          throw new Error(`pixel ${x},${y} is ${actual.toString('hex')}, not ${expected.toString('hex')}`);
        }
      }
    }
    console.log(`ok: ${path} (${size} x ${size})`);
  } catch (error) {
    console.error(`${path}: ${error.message}`);
    failures += 1;
  }
}
process.exit(failures === 0 && icons.length > 0 ? 0 : 1);
