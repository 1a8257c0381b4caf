// Frames drawn a second by the web build in headless chromium with the browser tests' phone: in the idle
// menu, at sea, and with the game paused. A frame counts as drawn when the page's WebGL drew or cleared
// anything during its animation frame, so any build of the site can be measured, one from before the
// frame pacer too. `node scripts/web-pacing.mjs [SITE]` (default build/web/site); SECONDS_EACH sets how
// long each is watched, VIEWPORT=WxHxRATIO another screen (CSS pixels and device-pixel ratio: a small one
// lets the software WebGL of headless chromium keep up with the display).
import { join } from 'node:path';
import { PHONE, gameState, launchBrowser } from '../tests/web/browser.mjs';
import { serve } from './web-serve.mjs';

const root = new URL('..', import.meta.url).pathname;
const site = process.argv[2] || join(root, 'build/web/site');
const SECONDS = Number(process.env.SECONDS_EACH || 6);

const { server, url } = await serve(site);
const launched = await launchBrowser(600000);
const page = await launched.browser.newPage();
const [w, h, ratio] = (process.env.VIEWPORT || '').split('x').map(Number);
await page.setViewport(process.env.VIEWPORT ? { ...PHONE, width: w, height: h, deviceScaleFactor: ratio } : PHONE);
await page.evaluateOnNewDocument(() => {
  let drew = false;
  globalThis.pacing = { ticks: 0, drawn: 0 };
  const proto = WebGL2RenderingContext.prototype;
  for (const name of ['clear', 'drawArrays', 'drawElements', 'drawArraysInstanced', 'drawElementsInstanced']) {
    const original = proto[name];
    proto[name] = function (...args) {
      drew = true;
      return original.apply(this, args);
    };
  }
  const request = globalThis.requestAnimationFrame.bind(globalThis);
  globalThis.requestAnimationFrame = (callback) => request((t) => {
    drew = false;
    callback(t);
    globalThis.pacing.ticks++;
    if (drew) globalThis.pacing.drawn++;
  });
});
const state = () => gameState(page);
const until = async (want) => {
  for (;;) {
    const s = await state();
    if (s && want(s)) return s;
    await new Promise((r) => setTimeout(r, 100));
  }
};
const tap = async (path) => {
  const s = await until((st) => st.buttons[path]);
  const [x, y] = s.buttons[path];
  const view = page.viewport();
  await page.touchscreen.tap(x * view.width / s.canvas[0], y * view.height / s.canvas[1]);
};
const pause = (ms) => new Promise((r) => setTimeout(r, ms));
// Animation frames, frames drawn and game frames run a second over SECONDS.
const watch = async () => {
  const a = await page.evaluate(() => ({ ...globalThis.pacing })), s0 = await state(), t = Date.now();
  await pause(SECONDS * 1000);
  const b = await page.evaluate(() => ({ ...globalThis.pacing })), s1 = await state();
  const per = (n) => (n / ((Date.now() - t) / 1000)).toFixed(1);
  return `${per(b.drawn - a.drawn)} drawn a second (${per(b.ticks - a.ticks)} animation frames, ` +
    `${per(s1.frames - s0.frames)} game frames)`;
};

await page.goto(url);
await until((s) => s.scene === 'Menu' && s.frames >= 3);
await pause(2000);
console.log(`idle menu: ${await watch()}`);
await tap('Canvas/Main/PlayButton');
await until((s) => s.scene === 'Game' && s.buttons['Canvas/HUD/PauseButton']);
await pause(2000);
console.log(`at sea:    ${await watch()}`);
await tap('Canvas/HUD/PauseButton');
await until((s) => s.buttons['Canvas/PausePanel/Panel/MenuButton']);
await pause(1000);
console.log(`paused:    ${await watch()}`);
await launched.close();
server.close();
