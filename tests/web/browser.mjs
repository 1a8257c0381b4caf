// Debian's chromium, headless, with a phone emulated: what the browser tests and scripts/web-figures.mjs
// both drive. Nothing is downloaded; the browser is the one on PATH (or SALTWIND_CHROMIUM).
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import puppeteer from 'puppeteer-core';

// A 2400 x 1080 phone screen held sideways: 800 x 360 CSS pixels at a device-pixel ratio of 3, touch.
export const PHONE = { width: 800, height: 360, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true };

export function findChromium() {
  if (process.env.SALTWIND_CHROMIUM) return process.env.SALTWIND_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch { /* next */ }
  }
  throw new Error('no chromium on PATH (scripts/setup-web installs it; SALTWIND_CHROMIUM names another)');
}

// A browser on a profile folder: a fresh one of its own, removed again by close(), unless `profileDir`
// names one to keep (a browser started again on it finds what the last one stored). `extraArgs` go on
// its command line after the usual ones.
export async function launchBrowser(protocolTimeout, profileDir = null, extraArgs = []) {
  const own = profileDir === null;
  if (own) profileDir = mkdtempSync(join(tmpdir(), 'saltwind-chromium-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    `--user-data-dir=${profileDir}`, ...extraArgs];
  // Chromium's sandbox refuses to start as root.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: findChromium(), headless: true, args, protocolTimeout });
  return {
    browser,
    async close() {
      await browser.close();
      if (own) rmSync(profileDir, { recursive: true, force: true });
    },
  };
}

// The game's read-only state (sw_state()), or null before the program runs.
export const gameState = (page) => page.evaluate(() => (globalThis.Module && Module.ccall && Module.calledRun
  ? JSON.parse(Module.ccall('sw_state', 'string')) : null));

// Waits until `want(state)` holds, for at most `ms`; the error says what was awaited and what the game and
// the page last showed.
export async function waitFor(page, what, want, ms) {
  const end = Date.now() + ms;
  let last = null;
  while (Date.now() < end) {
    last = await gameState(page);
    if (last && want(last)) return last;
    await new Promise((r) => setTimeout(r, 100));
  }
  const message = await page.evaluate(() => document.getElementById('message').textContent);
  throw new Error(`timed out waiting for ${what}; last state ${JSON.stringify(last)}; page message "${message}"; ` +
    `page errors ${JSON.stringify(page.errors ?? [])}`);
}

// Canvas pixels to the page's CSS pixels.
export const css = (page, s, [x, y]) => {
  const view = page.viewport();
  return { x: x * view.width / s.canvas[0], y: y * view.height / s.canvas[1] };
};

// A finger's tap on the shown button `path`: down and up in separate frames, as a person's tap is.
export async function tap(page, path, ms) {
  const s = await waitFor(page, `the button ${path}`, (st) => st.buttons[path], ms);
  const p = css(page, s, s.buttons[path]);
  await page.touchscreen.touchStart(p.x, p.y);
  await waitFor(page, 'a frame with the finger down', (st) => st.frames > s.frames + 1, ms);
  await page.touchscreen.touchEnd();
}

// At the shipwright, taps the items in turn until one takes coins; resolves with the coins left, or null
// when none could be bought.
export async function buySomething(page, ms) {
  const s = await waitFor(page, 'the shipwright', (st) => st.scene === 'Store' &&
    Object.keys(st.buttons).some((p) => /\/Items\/[^/]+\/Button$/.test(p)), ms);
  for (const item of Object.keys(s.buttons).filter((p) => /\/Items\/[^/]+\/Button$/.test(p))) {
    await tap(page, item, ms);
    const lifted = (await gameState(page)).frames;
    const after = await waitFor(page, 'frames after the tap', (st) => st.frames > lifted + 1, ms);
    if (after.coins < s.coins) return after.coins;
  }
  return null;
}
