// The web build's steady frame beside its floor, in one headless chromium: the game page on the play
// scene (the harbour at the start, as the desktop's harbour figure) and the floor page
// (build/web/floor/, bench/web/FloorPage.cpp: one lit quad filling the canvas with depth and forty
// blended UI quads, the least a frame costs in this browser), at 1280x720 and 2400x1080 CSS pixels at a
// device-pixel ratio of 1, in rounds that take game, floor, game, floor... so that a busy machine slows
// both alike. Each round's ratio is game / floor of that round. Beside it, the desktop's harbour frame
// and floor from build/release/bench in the same rounds (the floor where the bench has BM_FloorFrame).
//
// The frame time is the time per animation frame over the measured seconds, with the browser's
// frame-rate limit off: WebGL only queues commands on the page's thread, and the drawing happens
// afterwards in the GPU process, so the time a callback takes misses the drawing, while the frames that
// get through in a stretch of time hold every stage of the pipeline (the program, WebGL's checks and
// command buffer, the rasteriser, the compositor), as the player sees it. Not the median interval:
// the pipeline lets a few frames run ahead and then holds the page back for them, so the intervals come
// in two sizes and their median says little. The median callback time is printed beside it: the
// page's own share.
//
// The game page is opened with ?unpaced: paced, a slow machine's frames would draw the 3D view at a
// lower render scale and let animation frames go by, and the figure would not be a whole frame at full
// resolution, as the desktop's is.
//
// WebGL draws through chromium's own software rasteriser, as in the browser tests; the desktop through
// the machine's Mesa GL. Each side's game / floor is measured against its own rasteriser.
//
// `node scripts/web-bench.mjs [--rounds N] [--seconds S] [--sizes 1280x720,2400x1080] [--no-desktop]`
// after the web build (and the release build for the desktop columns).
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { gameState, launchBrowser } from '../tests/web/browser.mjs';
import { serve } from './web-serve.mjs';

const root = new URL('..', import.meta.url).pathname;
const WAIT_MS = 120000;
// Frames run before the measured ones: the page's first frames compile shaders and fill caches.
const WARM_MS = 2000;

function parseArgs(argv) {
  const o = { rounds: 5, seconds: 6, sizes: [[1280, 720], [2400, 1080]], desktop: true };
  for (let i = 0; i < argv.length; i++) {
    const a = argv[i], v = argv[i + 1];
    if (a === '--rounds' && /^[1-9][0-9]*$/.test(v ?? '')) o.rounds = Number(argv[++i]);
    else if (a === '--seconds' && Number(v) > 0) o.seconds = Number(argv[++i]);
    else if (a === '--sizes' && /^[0-9]+x[0-9]+(,[0-9]+x[0-9]+)*$/.test(v ?? '')) {
      o.sizes = argv[++i].split(',').map((s) => s.split('x').map(Number));
    } else if (a === '--no-desktop') o.desktop = false;
    else throw new Error(`web-bench: unknown or incomplete option ${a}; see the comment at the top`);
  }
  return o;
}

// Before any script of the page: every animation-frame callback is timed, from its start to its end.
function timeAnimationFrames() {
  const raf = window.requestAnimationFrame.bind(window);
  const log = { starts: [], works: [] };
  window.swFrameLog = log;
  window.requestAnimationFrame = (callback) => raf((t) => {
    const start = performance.now();
    try {
      callback(t);
    } finally {
      log.starts.push(start);
      log.works.push(performance.now() - start);
    }
  });
}

const median = (v) => {
  const s = [...v].sort((a, b) => a - b);
  return s.length ? s[Math.floor(s.length / 2)] : NaN;
};
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function until(page, what, read, ms = WAIT_MS) {
  const end = Date.now() + ms;
  for (;;) {
    const got = await read();
    if (got) return got;
    if (Date.now() > end) throw new Error(`web-bench: timed out waiting for ${what}`);
    await sleep(100);
  }
}

// The steady frames of the loaded page for `seconds`: the time per frame and the median callback, in ms.
async function measure(page, seconds) {
  await sleep(WARM_MS);
  await page.evaluate(() => { swFrameLog.starts.length = 0; swFrameLog.works.length = 0; });
  await sleep(seconds * 1000);
  const { starts, works } = await page.evaluate(() => ({ starts: swFrameLog.starts, works: swFrameLog.works }));
  if (starts.length < 3) throw new Error(`web-bench: only ${starts.length} frames in ${seconds} s`);
  return { frameMs: (starts[starts.length - 1] - starts[0]) / (starts.length - 1), workMs: median(works), frames: starts.length };
}

// A page in a browser of its own (a fresh profile, so the game starts as a new captain every round,
// and nothing left running from the page before) at `size`. The frame-rate limit is off: a callback
// runs as soon as the last frame is through, not at 60 Hz.
async function openPage([width, height], url) {
  const launched = await launchBrowser(WAIT_MS, null, ['--disable-frame-rate-limit', '--disable-gpu-vsync']);
  const page = await launched.browser.newPage();
  page.errors = [];
  page.on('pageerror', (e) => page.errors.push(String(e)));
  await page.setViewport({ width, height, deviceScaleFactor: 1 });
  await page.evaluateOnNewDocument(timeAnimationFrames);
  await page.goto(url);
  return { page, close: () => launched.close() };
}

async function gameFrame(size, url, seconds) {
  const { page, close } = await openPage(size, `${url}?seed=3&unpaced`);
  try {
    let s = await until(page, 'the game\'s first frames', async () => {
      const st = await gameState(page);
      return st && st.frames >= 3 && st;
    });
    // A page that does not open a sea from its address shows the menu: PLAY sets sail.
    if (s.scene !== 'Game') {
      const [x, y] = s.buttons['Canvas/Main/PlayButton'];
      await page.mouse.click(x * size[0] / s.canvas[0], y * size[1] / s.canvas[1]);
      s = await until(page, 'the play scene', async () => {
        const st = await gameState(page);
        return st && st.scene === 'Game' && st;
      });
    }
    if (s.canvas[0] !== size[0] || s.canvas[1] !== size[1]) {
      throw new Error(`web-bench: the game's canvas is ${s.canvas.join('x')}, not ${size.join('x')}`);
    }
    const m = await measure(page, seconds);
    const after = await gameState(page);
    if (after.scene !== 'Game') throw new Error(`web-bench: the game left the play scene for ${after.scene}`);
    if (after.frames - after.drawn > 1) {
      throw new Error(`web-bench: the game drew ${after.drawn} of its ${after.frames} frames: its pacing is on`);
    }
    if (page.errors.length) throw new Error(`web-bench: the game page failed: ${page.errors.join('; ')}`);
    return { ...m, renderer: after.renderer };
  } finally {
    await close();
  }
}

async function floorFrame(size, url, seconds) {
  const { page, close } = await openPage(size, `${url}floor.html`);
  try {
    const s = await until(page, 'the floor\'s first frames', () => page.evaluate(() => {
      const st = globalThis.floorState;
      return st && (st.error || st.frames >= 3) ? st : null;
    }));
    if (s.error) throw new Error(`web-bench: the floor page cannot draw: ${s.error}`);
    if (s.canvas[0] !== size[0] || s.canvas[1] !== size[1]) {
      throw new Error(`web-bench: the floor's canvas is ${s.canvas.join('x')}, not ${size.join('x')}`);
    }
    const m = await measure(page, seconds);
    const after = await page.evaluate(() => globalThis.floorState);
    if (!after.onWindow) throw new Error('web-bench: the floor did not draw straight onto the canvas with depth');
    if (page.errors.length) throw new Error(`web-bench: the floor page failed: ${page.errors.join('; ')}`);
    return { ...m, renderer: after.renderer, drawCalls: after.drawCalls, uiQuads: after.uiQuads };
  } finally {
    await close();
  }
}

// The desktop's harbour frame (render only, each frame timed to the GPU's end) and its floor where the
// bench has one, at each size: ms by name.
function desktopFrames(sizes, withFloor) {
  const bench = join(root, 'build/release/bench');
  const names = sizes.flatMap(([w, h]) => [`BM_GameSteadyFrame/${w}/${h}/0/1/`, ...(withFloor ? [`BM_FloorFrame/${w}/${h}/`] : [])]);
  const dir = mkdtempSync(join(tmpdir(), 'saltwind-web-bench-'));
  try {
    execFileSync(bench, [`--benchmark_filter=^(${names.join('|')})`, '--benchmark_format=json',
      `--benchmark_out=${join(dir, 'out.json')}`],
    { env: { ...process.env, SDL_VIDEODRIVER: 'offscreen', SDL_AUDIODRIVER: 'dummy' }, stdio: 'ignore' });
    const out = {};
    for (const b of JSON.parse(readFileSync(join(dir, 'out.json'), 'utf8')).benchmarks) {
      if (b.median_ms === undefined) throw new Error(`web-bench: ${b.name}: ${b.error_message ?? 'no figure'}`);
      out[b.name] = { ms: b.median_ms, renderer: b.label };
    }
    return out;
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

const opt = parseArgs(process.argv.slice(2));
const site = join(root, 'build/web/site'), floorSite = join(root, 'build/web/floor');
for (const f of [join(site, 'saltwind.js'), join(floorSite, 'floor.js')]) {
  if (!existsSync(f)) throw new Error(`web-bench: ${f} is missing: build the web preset first`);
}
const bench = join(root, 'build/release/bench');
const desktop = opt.desktop && existsSync(bench);
const desktopFloor = desktop && execFileSync(bench, ['--benchmark_list_tests', '--benchmark_filter=BM_FloorFrame'],
  { encoding: 'utf8', env: { ...process.env, SDL_VIDEODRIVER: 'offscreen' } }).trim() !== '';

const servers = [await serve(site), await serve(floorSite)];
const rows = opt.sizes.map(() => ({ game: [], floor: [], ratio: [], gameWork: [], floorWork: [], desk: [], deskFloor: [], deskRatio: [] }));
let webRenderer = '', deskRenderer = '', floorDraws = null;
try {
  for (let round = 1; round <= opt.rounds; round++) {
    for (const [i, size] of opt.sizes.entries()) {
      const g = await gameFrame(size, servers[0].url, opt.seconds);
      const f = await floorFrame(size, servers[1].url, opt.seconds);
      const r = rows[i];
      r.game.push(g.frameMs);
      r.floor.push(f.frameMs);
      r.ratio.push(g.frameMs / f.frameMs);
      r.gameWork.push(g.workMs);
      r.floorWork.push(f.workMs);
      webRenderer = g.renderer;
      floorDraws = `${f.drawCalls} draw calls, ${f.uiQuads} UI quads`;
      process.stderr.write(`round ${round} ${size.join('x')}: game ${g.frameMs.toFixed(2)} ms (${g.frames} frames), ` +
        `floor ${f.frameMs.toFixed(2)} ms (${f.frames} frames)\n`);
    }
    if (desktop) {
      const d = desktopFrames(opt.sizes, desktopFloor);
      for (const [i, [w, h]] of opt.sizes.entries()) {
        const game = d[`BM_GameSteadyFrame/${w}/${h}/0/1/iterations:1`];
        rows[i].desk.push(game.ms);
        deskRenderer = game.renderer;
        if (desktopFloor) {
          const floor = d[`BM_FloorFrame/${w}/${h}/iterations:1`].ms;
          rows[i].deskFloor.push(floor);
          rows[i].deskRatio.push(game.ms / floor);
        }
      }
    }
  }
} finally {
  for (const s of servers) s.server.close();
}

const spread = (v, digits = 2) => (v.length ? [Math.min(...v), median(v), Math.max(...v)].map((x) => x.toFixed(digits)).join(' / ') : 'n/a');
console.log(`Web build in headless chromium (${webRenderer}), frame-rate limit off; ${opt.rounds} rounds of ` +
  `${opt.seconds} s a page, game and floor in turn. Figures min / median / max over the rounds, ms.`);
console.log(`Floor: one lit quad filling the canvas with depth and forty blended UI quads (${floorDraws}).`);
if (desktop) {
  console.log(`Desktop: build/release/bench in the same rounds (${deskRenderer}), the harbour's render ` +
    `(each frame timed to the GPU's end)${desktopFloor ? ' and BM_FloorFrame' : '; this bench has no floor yet'}.`);
}
const header = ['Size', 'Web game frame', 'Web floor', 'Web game/floor', 'Page thread, game', 'Page thread, floor'];
if (desktop) header.push('Desktop game', 'Desktop floor', 'Desktop game/floor', 'Web/desktop game', 'Web/desktop floor');
const table = rows.map((r, i) => {
  const cells = [opt.sizes[i].join('x'), spread(r.game), spread(r.floor), spread(r.ratio), spread(r.gameWork), spread(r.floorWork)];
  if (desktop) {
    cells.push(spread(r.desk), spread(r.deskFloor), spread(r.deskRatio), spread(r.game.map((g, k) => g / r.desk[k])),
      spread(r.deskFloor.map((d, k) => r.floor[k] / d)));
  }
  return cells;
});
const w = header.map((h, i) => Math.max(h.length, ...table.map((c) => c[i].length)));
const line = (cells) => '| ' + cells.map((c, i) => c.padEnd(w[i])).join(' | ') + ' |';
console.log(line(header));
console.log('|' + w.map((n) => '-'.repeat(n + 2)).join('|') + '|');
for (const c of table) console.log(line(c));
