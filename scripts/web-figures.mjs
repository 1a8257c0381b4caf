// Figures of the web build in headless chromium with the browser tests' phone (2400 x 1080 device
// pixels): time from navigation to the first frame, frame times in the menu and at sea, the page's
// memory (and how much of its WebAssembly memory the program has taken), and the same frame times of
// the desktop build (release preset, SDL's offscreen driver, the same size) measured in the same
// run. `node scripts/web-figures.mjs` after both builds.
import { execFileSync } from 'node:child_process';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { PHONE, gameState, launchBrowser } from '../tests/web/browser.mjs';
import { serve } from './web-serve.mjs';

const root = new URL('..', import.meta.url).pathname;
const SECONDS = Number(process.env.SECONDS_EACH || 15);

function desktopFrameMs(scene) {
  // Two runs that differ only in frame count: the difference is the frames' own time.
  const run = (frames) => {
    const t = process.hrtime.bigint();
    execFileSync(join(root, 'build/release/saltwind'), ['--frames', String(frames), '--scene', scene, '--seed', '3',
      '--size', '2400x1080', '--profile', join(tmpdir(), `saltwind-figures-${process.pid}.json`)],
      { env: { ...process.env, SDL_VIDEODRIVER: 'offscreen', SDL_AUDIODRIVER: 'dummy' }, stdio: 'ignore' });
    return Number(process.hrtime.bigint() - t) / 1e6;
  };
  return (run(130) - run(10)) / 120;
}

const { server, url } = await serve(join(root, 'build/web/site'));
const launched = await launchBrowser(600000);
const page = await launched.browser.newPage();
await page.setViewport(PHONE);
const state = () => gameState(page);
const until = async (want) => { for (;;) { const s = await state(); if (s && want(s)) return s; await new Promise((r) => setTimeout(r, 100)); } };
const perFrame = async () => {
  const a = await state(), t = Date.now();
  await new Promise((r) => setTimeout(r, SECONDS * 1000));
  const b = await state();
  return (Date.now() - t) / Math.max(1, b.frames - a.frames);
};
await page.goto(url);
await until((s) => s.frames >= 3);
const firstFrame = await page.evaluate(() => window.saltwindTiming.navigationToFirstFrameMs);
const menuWeb = await perFrame();
const s = await state();
const [px, py] = s.buttons['Canvas/Main/PlayButton'];
await page.touchscreen.tap(px * PHONE.width / s.canvas[0], py * PHONE.height / s.canvas[1]);
await until((st) => st.scene === 'Game');
const seaWeb = await perFrame();
const metrics = await page.metrics();
const wasmHeap = await page.evaluate(() => Module.HEAPU8.length);
// Everything the program has taken of its memory so far (static data, stack, heap): the heap's break.
const wasmBreak = await page.evaluate(() => Module._sbrk(0));
await launched.close();
server.close();
const menuDesk = desktopFrameMs('Menu'), seaDesk = desktopFrameMs('Game');
const mb = (n) => (n / 1048576).toFixed(1) + ' MiB';
console.log(`navigation to first frame: ${firstFrame.toFixed(0)} ms`);
console.log(`menu frame: web ${menuWeb.toFixed(1)} ms, desktop ${menuDesk.toFixed(1)} ms, ratio ${(menuWeb / menuDesk).toFixed(2)}`);
console.log(`sea frame:  web ${seaWeb.toFixed(1)} ms, desktop ${seaDesk.toFixed(1)} ms, ratio ${(seaWeb / seaDesk).toFixed(2)}`);
console.log(`page memory: JS heap ${mb(metrics.JSHeapUsedSize)} used of ${mb(metrics.JSHeapTotalSize)}, WebAssembly memory ${mb(wasmHeap)} (in use to its break ${mb(wasmBreak)})`);
