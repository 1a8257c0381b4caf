// Writes the small TrueType fonts the font fuzzer starts from (fuzz/corpus/font/) and the fonts that
// once crashed, hung or corrupted the UI font's bake (fuzz/font-crashes/), all made here byte by byte:
// the outlines are drawn by this script or copied from Debian's DejaVu Sans (fonts-dejavu-core).
// The files are kept in the repo; run this again only to change them:
//
//   node fuzz/make-fonts.mjs
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const dejaVu = '/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf';

// --- bytes -------------------------------------------------------------------------------------------
const u8 = (...v) => Buffer.from(v.map((x) => x & 0xff));
function u16(...v) {
  const b = Buffer.alloc(2 * v.length);
  v.forEach((x, i) => b.writeUInt16BE(x & 0xffff, 2 * i));
  return b;
}
function u32(...v) {
  const b = Buffer.alloc(4 * v.length);
  v.forEach((x, i) => b.writeUInt32BE(x >>> 0, 4 * i));
  return b;
}
const cat = (...parts) => Buffer.concat(parts.flat());
const pad4 = (b) => cat(b, Buffer.alloc((4 - (b.length % 4)) % 4));

// --- glyphs ------------------------------------------------------------------------------------------
// A simple glyph from contours of [x, y, onCurve] points, every coordinate written as a word. `box`
// overrides the box the header states (which the bake sizes the glyph's bitmap by).
function simpleGlyph(contours, box) {
  const points = contours.flat();
  const xs = points.map((p) => p[0]), ys = points.map((p) => p[1]);
  const [x0, y0, x1, y1] = box ?? [Math.min(...xs), Math.min(...ys), Math.max(...xs), Math.max(...ys)];
  let end = -1;
  const ends = contours.map((c) => (end += c.length));
  let px = 0, py = 0;
  const dx = [], dy = [];
  for (const [x, y] of points) {
    dx.push(x - px);
    dy.push(y - py);
    px = x;
    py = y;
  }
  return cat(u16(contours.length, x0, y0, x1, y1), u16(...ends), u16(0), u8(...points.map((p) => (p[2] ? 1 : 0))),
    u16(...dx), u16(...dy));
}
// A compound glyph: parts [{glyph, dx, dy, scale}] placed by offsets (and an optional uniform scale).
function compoundGlyph(parts, box) {
  const body = parts.map((p, i) => {
    const flags = 1 | 2 | (p.scale !== undefined ? 8 : 0) | (i + 1 < parts.length ? 0x20 : 0);
    return cat(u16(flags, p.glyph, p.dx ?? 0, p.dy ?? 0), p.scale !== undefined ? u16(Math.round(p.scale * 16384)) : []);
  });
  return cat(u16(0xffff, ...box), body);
}
const rect = (x0, y0, x1, y1) => [[x0, y0, 1], [x0, y1, 1], [x1, y1, 1], [x1, y0, 1]];

// --- character maps ----------------------------------------------------------------------------------
// Format 4, one segment per character (and the closing 0xFFFF segment).
function cmap4(map) {
  const cps = Object.keys(map).map(Number).sort((a, b) => a - b);
  const ends = [...cps, 0xffff], starts = [...cps, 0xffff];
  const deltas = [...cps.map((c) => map[c] - c), 1];
  const n = ends.length;
  const log = Math.floor(Math.log2(n));
  const body = cat(u16(2 * n, 2 * 2 ** log, log, 2 * n - 2 * 2 ** log), u16(...ends), u16(0), u16(...starts),
    u16(...deltas), u16(...Array(n).fill(0)));
  return cat(u16(4, 6 + body.length, 0), body);
}
// Formats 12 and 13: groups of [firstChar, lastChar, glyph].
function cmap1213(format, groups) {
  return cat(u16(format, 0), u32(16 + 12 * groups.length, 0, groups.length), groups.map((g) => u32(...g)));
}
function cmap0(map) {
  const ids = Array(256).fill(0);
  for (const [c, g] of Object.entries(map)) if (c < 256) ids[c] = g;
  return cat(u16(0, 262, 0), u8(...ids));
}
function cmap6(first, ids) {
  return cat(u16(6, 10 + 2 * ids.length, 0, first, ids.length), u16(...ids));
}
// Format 2 (high-byte mapping for CJK): every byte through the one empty subheader.
function cmap2() {
  return cat(u16(2, 6 + 512 + 8, 0), u16(...Array(256).fill(0)), u16(0, 0, 0, 0));
}
function cmapTable(subtables) {
  let at = 4 + 8 * subtables.length;
  const records = subtables.map((s) => {
    const r = cat(u16(s.platform ?? 3, s.encoding ?? 1), u32(at));
    at += s.table.length;
    return r;
  });
  return cat(u16(0, subtables.length), records, subtables.map((s) => s.table));
}

// --- kerning -----------------------------------------------------------------------------------------
function kernTable(unsorted) {
  // Sorted by the pair, as the reader looks pairs up by halving.
  const pairs = [...unsorted].sort((a, b) => a[0] - b[0] || a[1] - b[1]);
  const n = pairs.length, log = Math.floor(Math.log2(Math.max(n, 1)));
  const sub = cat(u16(0, 14 + 6 * n, 1, n, 6 * 2 ** log, log, 6 * (n - 2 ** log)),
    pairs.map(([a, b, v]) => u16(a, b, v)));
  return cat(u16(0, 1), sub);
}
function coverage1(glyphs) {
  return cat(u16(1, glyphs.length), u16(...glyphs));
}
// GPOS with one pair-adjustment lookup: a subtable of explicit pairs (format 1) and one of classes
// (format 2), both adjusting the first glyph's advance only, the one kind the bake reads.
function gposTable({ pairs, classes }) {
  const firsts = [...new Set(pairs.map((p) => p[0]))].sort((a, b) => a - b);
  const sets = firsts.map((f) => {
    const seconds = pairs.filter((p) => p[0] === f).sort((a, b) => a[1] - b[1]);
    return cat(u16(seconds.length), seconds.map(([, b, v]) => u16(b, v)));
  });
  const cov1 = coverage1(firsts);
  let at = 10 + 2 * sets.length;
  const setOffsets = sets.map((s) => ((at += s.length), at - s.length));
  const format1 = cat(u16(1, at, 4, 0, sets.length, ...setOffsets), sets, cov1);

  const { first, second, values } = classes;
  const classDef = (glyphClasses) => {
    const gs = Object.keys(glyphClasses).map(Number).sort((a, b) => a - b);
    const start = gs[0], count = gs[gs.length - 1] - start + 1;
    return cat(u16(1, start, count), u16(...Array.from({ length: count }, (_, i) => glyphClasses[start + i] ?? 0)));
  };
  const def1 = classDef(first), def2 = classDef(second);
  const c1 = values.length, c2 = values[0].length;
  const head = 16 + 2 * c1 * c2;
  const cov2 = cat(u16(2, 1), u16(Math.min(...Object.keys(first).map(Number)),
    Math.max(...Object.keys(first).map(Number)), 0));
  const format2 = cat(u16(2, head + def1.length + def2.length, 4, 0, head, head + def1.length, c1, c2),
    u16(...values.flat()), def1, def2, cov2);

  const lookup = cat(u16(2, 0, 2, 10, 10 + format1.length), format1, format2);
  // Header, then empty script and feature lists, then the lookup list.
  return cat(u16(1, 0, 10, 12, 14), u16(0), u16(0), u16(1, 4), lookup);
}

// --- the font ----------------------------------------------------------------------------------------
// `before`: [tag, body] tables listed ahead of the rest (a reader takes the first of a name).
function sfnt(tables, before = []) {
  const entries = [...before, ...Object.keys(tables).sort().map((tag) => [tag, tables[tag]])];
  const n = entries.length, log = Math.floor(Math.log2(n));
  let at = 12 + 16 * n;
  const records = [], bodies = [];
  for (const [tag, body] of entries) {
    let sum = 0;
    const padded = pad4(body);
    for (let i = 0; i < padded.length; i += 4) sum = (sum + padded.readUInt32BE(i)) >>> 0;
    records.push(cat(Buffer.from(tag, 'latin1'), u32(sum, at, body.length)));
    bodies.push(padded);
    at += padded.length;
  }
  return cat(u32(0x00010000), u16(n, 16 * 2 ** log, log, 16 * n - 16 * 2 ** log), records, bodies);
}
// glyphs: [{data, advance, lsb}]; the rest of the tables as the bake reads them.
function makeFont({ glyphs, cmaps, unitsPerEm = 1000, ascent = 800, descent = -200, numGlyphs, extra = {}, before }) {
  let at = 0;
  const offsets = [0];
  const glyf = glyphs.map((g) => {
    const body = pad4(g.data ?? Buffer.alloc(0));
    offsets.push((at += body.length));
    return body;
  });
  const xs = glyphs.map((g) => (g.data?.length ? g.data.readInt16BE(6) : 0));
  const head = cat(u32(0x00010000, 0x00010000, 0, 0x5f0f3cf5), u16(0b1011, unitsPerEm), u32(0, 0, 0, 0),
    u16(0, descent, Math.max(...xs), ascent, 0, 8, 2, 1, 0));
  const hhea = cat(u32(0x00010000), u16(ascent, descent, 0, Math.max(...glyphs.map((g) => g.advance)), 0, 0, 0,
    1, 0, 0, 0, 0, 0, 0, 0, glyphs.length));
  return sfnt({
    cmap: cmapTable(cmaps),
    glyf: cat(glyf),
    head,
    hhea,
    hmtx: cat(glyphs.map((g) => u16(g.advance, g.lsb ?? 0))),
    loca: u32(...offsets),
    maxp: cat(u32(0x00005000), u16(numGlyphs ?? glyphs.length)),
    ...extra,
  }, before);
}

// The drawn glyphs: a box for .notdef, a space, a triangle with a curved side, a square with a hole, and a
// compound of the two.
const notdef = { data: simpleGlyph([rect(50, 0, 450, 700), rect(100, 50, 400, 650).reverse()]), advance: 500, lsb: 50 };
const space = { advance: 300 };
const triangle = { data: simpleGlyph([[[0, 0, 1], [300, 700, 1], [450, 400, 0], [600, 0, 1]]]), advance: 650 };
const square = { data: simpleGlyph([rect(50, 0, 550, 500), rect(150, 100, 450, 400).reverse()]), advance: 600, lsb: 50 };
const both = { data: compoundGlyph([{ glyph: 2 }, { glyph: 3, dx: 100, dy: 100, scale: 0.5 }], [0, 0, 600, 700]),
  advance: 650 };
const drawn = [notdef, space, triangle, square, both];
const map = { 32: 1, 65: 2, 66: 3, 67: 4, 0xe9: 4, 0x2192: 2 };
const kerning = [[2, 3, -40], [3, 2, -30], [2, 4, 25]];
const gpos = gposTable({ pairs: kerning, classes: { first: { 2: 1, 4: 1 }, second: { 3: 1, 4: 2 }, values: [[0, 0, 0], [0, -20, 15]] } });

// --- glyphs copied from DejaVu Sans ------------------------------------------------------------------
// The outlines, advances and compound parts of `text`'s characters, without the hinting instructions.
function dejaVuSubset(text) {
  const f = readFileSync(dejaVu);
  const tables = {};
  for (let i = 0; i < f.readUInt16BE(4); i++) {
    const r = 12 + 16 * i;
    tables[f.toString('latin1', r, r + 4)] = f.readUInt32BE(r + 8);
  }
  const longLoca = f.readUInt16BE(tables.head + 50) === 1;
  const longMetrics = f.readUInt16BE(tables.hhea + 34);
  const loca = (g) => (longLoca ? f.readUInt32BE(tables.loca + 4 * g) : 2 * f.readUInt16BE(tables.loca + 2 * g));
  // The Unicode BMP map, format 4.
  let sub = 0;
  for (let i = 0; i < f.readUInt16BE(tables.cmap + 2); i++) {
    const r = tables.cmap + 4 + 8 * i;
    if (f.readUInt16BE(r) === 3 && f.readUInt16BE(r + 2) === 1) sub = tables.cmap + f.readUInt32BE(r + 4);
  }
  const segs = f.readUInt16BE(sub + 6) / 2;
  const glyphOf = (c) => {
    for (let s = 0; s < segs; s++) {
      const end = f.readUInt16BE(sub + 14 + 2 * s), start = f.readUInt16BE(sub + 16 + 2 * segs + 2 * s);
      if (c < start || c > end) continue;
      const delta = f.readUInt16BE(sub + 16 + 4 * segs + 2 * s), rangeAt = sub + 16 + 6 * segs + 2 * s;
      const range = f.readUInt16BE(rangeAt);
      const g = range ? f.readUInt16BE(rangeAt + range + 2 * (c - start)) : c;
      return (g + delta) & 0xffff;
    }
    return 0;
  };
  const order = [0], index = new Map([[0, 0]]);
  const want = (g) => {
    if (!index.has(g)) {
      index.set(g, order.length);
      order.push(g);
    }
    return index.get(g);
  };
  const cmap = {};
  for (const ch of text) cmap[ch.codePointAt(0)] = want(glyphOf(ch.codePointAt(0)));
  const glyphs = [];
  for (let k = 0; k < order.length; k++) {
    const g = order[k];
    const m = Math.min(g, longMetrics - 1);
    const metrics = { advance: f.readUInt16BE(tables.hmtx + 4 * m), lsb: f.readInt16BE(tables.hmtx + 4 * m + 2) };
    const from = tables.glyf + loca(g), to = tables.glyf + loca(g + 1);
    if (from === to) {
      glyphs.push(metrics);
      continue;
    }
    const src = Buffer.from(f.subarray(from, to));
    const contours = src.readInt16BE(0);
    if (contours >= 0) {
      const ins = 10 + 2 * contours;
      const skip = src.readUInt16BE(ins);
      glyphs.push({ ...metrics, data: cat(src.subarray(0, ins), u16(0), src.subarray(ins + 2 + skip)) });
      continue;
    }
    let p = 10, more = true;
    while (more) {
      const flags = src.readUInt16BE(p);
      src.writeUInt16BE(flags & ~0x100, p);
      src.writeUInt16BE(want(src.readUInt16BE(p + 2)), p + 2);
      p += 4 + (flags & 1 ? 4 : 2) + (flags & 8 ? 2 : flags & 0x40 ? 4 : flags & 0x80 ? 8 : 0);
      more = flags & 0x20;
    }
    glyphs.push({ ...metrics, data: src.subarray(0, p) });
  }
  return { glyphs, cmap, unitsPerEm: 2048, ascent: f.readInt16BE(tables.hhea + 4), descent: f.readInt16BE(tables.hhea + 6) };
}

// --- what is written ---------------------------------------------------------------------------------
const seeds = {
  // The usual layout: a Unicode BMP map (format 4) and kerning by GPOS, with a kern table beside it.
  'format4-gpos.ttf': makeFont({ glyphs: drawn, cmaps: [{ table: cmap4(map) }],
    extra: { GPOS: gpos, kern: kernTable(kerning) } }),
  // A full Unicode map (format 12) under the Unicode platform, kerning by the kern table alone.
  'format12-kern.ttf': makeFont({ glyphs: drawn, cmaps: [{ platform: 0, encoding: 4, table: cmap1213(12, [[32, 32, 1], [65, 67, 2], [0x2192, 0x2192, 2]]) }],
    extra: { kern: kernTable(kerning) } }),
  'format13.ttf': makeFont({ glyphs: drawn, cmaps: [{ platform: 3, encoding: 10, table: cmap1213(13, [[32, 32, 1], [65, 90, 4]]) }] }),
  'format0.ttf': makeFont({ glyphs: drawn, cmaps: [{ platform: 0, encoding: 0, table: cmap0(map) }] }),
  'format6.ttf': makeFont({ glyphs: drawn, cmaps: [{ table: cmap6(64, [0, 2, 3, 4]) }] }),
  // Real outlines (curves, compound accents) from DejaVu Sans, with kerning of its own.
  'dejavu-subset.ttf': (() => {
    const s = dejaVuSubset('Saltwind 07?é→');
    return makeFont({ ...s, cmaps: [{ table: cmap4(s.cmap) }],
      extra: { GPOS: gposTable({ pairs: [[1, 2, -60], [3, 4, 30]], classes: { first: { 1: 1 }, second: { 2: 1 }, values: [[0, 0], [0, -10]] } }) } });
  })(),
};
const crashes = {
  // Character map format 2: stb_truetype asserts on looking a character up in it.
  'cmap-format-2.ttf': makeFont({ glyphs: drawn, cmaps: [{ table: cmap2() }] }),
  // 'A' maps to a glyph far past the font's five: its metrics are read two gigabytes away.
  'glyph-past-the-glyph-count.ttf': makeFont({ glyphs: drawn, cmaps: [{ table: cmap1213(12, [[65, 65, 0x40000000]]) }] }),
  // A line one unit high and a glyph box 30,000 units wide: width times height overflows.
  'tiny-ascent.ttf': makeFont({ glyphs: [notdef, space, { data: simpleGlyph([rect(0, 0, 30000, 30000)]), advance: 1 }],
    ascent: 1, descent: 0, cmaps: [{ table: cmap4({ 65: 2 }) }] }),
  // A glyph 2,600 pixels wide and a few high, the only one drawn: it was packed into the 1,024-pixel
  // atlas anyway, its rows running past the atlas's end.
  'wide-glyph.ttf': makeFont({ glyphs: [{ advance: 500 }, space, { data: simpleGlyph([rect(0, 0, 6000, 20)]), advance: 100 }],
    unitsPerEm: 100, ascent: 80, descent: -20, cmaps: [{ table: cmap4({ 65: 2 }) }] }),
  // A glyph 45,000 pixels square: two gigabytes a face and minutes of distance field.
  'large-glyph.ttf': makeFont({ glyphs: [notdef, space, { data: simpleGlyph([rect(0, 0, 32000, 32000)]), advance: 20 }],
    unitsPerEm: 31, ascent: 25, descent: -6, cmaps: [{ table: cmap4({ 65: 2 }) }] }),
  // The positioning table's lookups said to start where the table ends: they were read past it.
  'gpos-lookups-past-the-end.ttf': makeFont({ glyphs: drawn, cmaps: [{ table: cmap4(map) }],
    extra: { GPOS: cat(u16(1, 0, 10, 10, 12), u16(0)) } }),
  // A second character map table listed first, the one the reader takes, with 268 million groups.
  'second-cmap-table.ttf': makeFont({ glyphs: drawn, cmaps: [{ table: cmap4(map) }],
    before: [['cmap', cmapTable([{ table: cat(u16(12, 0), u32(28, 0, 0x10000000), u32(65, 65, 2)) }])]] }),
  // A format 0 map whose length claims 64 KiB: characters past its 256 entries were read after it.
  'cmap-format-0-past-its-end.ttf': makeFont({ glyphs: drawn, cmaps: [{ table: cat(u16(0, 0xffff, 0), u8(...cmap0(map).subarray(6))) }] }),
  // Six levels of compound glyphs of sixty parts each: 47 billion outlines read for one letter.
  'compound-bomb.ttf': (() => {
    const glyphs = [notdef, space, triangle];
    for (let level = 0; level < 6; level++) {
      const below = glyphs.length - 1;
      glyphs.push({ data: compoundGlyph(Array.from({ length: 60 }, () => ({ glyph: below })), [0, 0, 600, 700]), advance: 650 });
    }
    return makeFont({ glyphs, cmaps: [{ table: cmap4({ 65: glyphs.length - 1 }) }] });
  })(),
  // A part placed 30,000 units across, itself reaching 30,000: its points leave the reader's 16 bits.
  'compound-parts-out-of-range.ttf': makeFont({ glyphs: [notdef, space, { data: simpleGlyph([rect(0, 0, 30000, 500)]), advance: 650 },
    { data: compoundGlyph([{ glyph: 2, dx: 30000 }], [0, 0, 600, 700]), advance: 650 }], cmaps: [{ table: cmap4({ 65: 3 }) }] }),
  // Every letter a compound of sixty copies of a 1,000-point star: 60,000 vertices a letter, each looked
  // at for every pixel of its field (a start held up for over fifteen seconds on eight cores).
  'detailed-glyph.ttf': (() => {
    const star = Array.from({ length: 1000 }, (_, i) => {
      const a = (2 * Math.PI * i) / 1000, r = i % 2 ? 200 : 300;
      return [Math.round(300 + r * Math.cos(a)), Math.round(350 + r * Math.sin(a)), 1];
    });
    const copies = compoundGlyph(Array.from({ length: 60 }, (_, i) => ({ glyph: 2, dx: i % 3, dy: 0 })), [0, 0, 600, 700]);
    return makeFont({ glyphs: [notdef, space, { data: simpleGlyph([star]), advance: 650 }, { data: copies, advance: 650 }],
      cmaps: [{ table: cmap1213(13, [[33, 126, 3]]) }] });
  })(),
};
for (const [dir, files] of [['corpus/font', seeds], ['font-crashes', crashes]]) {
  mkdirSync(join(here, dir), { recursive: true });
  for (const [name, bytes] of Object.entries(files)) writeFileSync(join(here, dir, name), bytes);
}
