// Draws the web app's icons (192 and 512 pixels) into the folder given: a white sail on a dark blue
// sea, written as PNG by this script itself (zlib from node), so no image file is kept in the repo.
import { writeFileSync } from 'node:fs';
import { deflateSync } from 'node:zlib';
import { join } from 'node:path';

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(buf) {
  let c = 0xffffffff;
  for (const b of buf) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}
function chunk(type, data) {
  const len = Buffer.alloc(4); len.writeUInt32BE(data.length);
  const body = Buffer.concat([Buffer.from(type, 'ascii'), data]);
  const crc = Buffer.alloc(4); crc.writeUInt32BE(crc32(body));
  return Buffer.concat([len, body, crc]);
}
function png(size) {
  const rows = [];
  for (let y = 0; y < size; y++) {
    const row = Buffer.alloc(1 + size * 3);
    for (let x = 0; x < size; x++) {
      const u = x / size, v = y / size;
      let c = [10, 38, 70];                                   // sea
      if (v > 0.72) c = [16, 70, 110];                        // near water
      if (v > 0.66 && v < 0.76 && Math.abs(u - 0.5) < 0.3 - (v - 0.66) * 1.5) c = [120, 72, 40]; // hull
      if (v > 0.2 && v < 0.64 && u > 0.5 && u < 0.5 + (v - 0.2) * 0.7) c = [245, 240, 225];     // sail
      if (u > 0.48 && u < 0.5 && v > 0.16 && v < 0.68) c = [90, 60, 35];                        // mast
      row.set(c, 1 + x * 3);
    }
    rows.push(row);
  }
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(size, 0); ihdr.writeUInt32BE(size, 4);
  ihdr[8] = 8; ihdr[9] = 2;
  return Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', ihdr),
    chunk('IDAT', deflateSync(Buffer.concat(rows))), chunk('IEND', Buffer.alloc(0))]);
}
const dir = process.argv[2];
for (const size of [192, 512]) writeFileSync(join(dir, `icon-${size}.png`), png(size));
