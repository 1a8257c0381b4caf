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

// A fresh browser with a profile folder of its own, removed again by close().
export async function launchBrowser(protocolTimeout) {
  const profileDir = mkdtempSync(join(tmpdir(), 'saltwind-chromium-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    `--user-data-dir=${profileDir}`];
  // Chromium's sandbox refuses to start as root.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: findChromium(), headless: true, args, protocolTimeout });
  return {
    browser,
    async close() {
      await browser.close();
      rmSync(profileDir, { recursive: true, force: true });
    },
  };
}

// The game's read-only state (sw_state()), or null before the program runs.
export const gameState = (page) => page.evaluate(() => (globalThis.Module && Module.ccall && Module.calledRun
  ? JSON.parse(Module.ccall('sw_state', 'string')) : null));
