// The web build's kill test: headless chromium on one profile folder kept across ROUNDS rounds. Each round
// starts from a stored profile with coins to spend, buys an item at the shipwright through touches, in
// every other round puts the page in the background (another tab in front), and 1 s after the purchase
// kills the whole browser (SIGKILL to its process group), as a phone does to a backgrounded browser. The
// browser is started again on the same folder and the game shows what the page's storage kept: the
// coins after the purchase, or the purchase was lost.
//
//   node scripts/web-kill-test.mjs [ROUNDS]     (after the web preset was built; default 100 rounds)
//
// SALTWIND_SITE names another site folder. It ends with one line: rounds, purchases lost (foreground and
// background), and exits 1 when any was lost. The browser tests run a few rounds through killTest().
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { buySomething, gameState, launchBrowser, tap, waitFor } from '../tests/web/browser.mjs';
import { serve } from './web-serve.mjs';

import { fileURLToPath } from 'node:url';

const root = new URL('..', import.meta.url).pathname;
const WAIT_MS = 120000;
// A phone held sideways at one device pixel to a CSS pixel: software WebGL draws it quickly.
const VIEW = { width: 800, height: 360, deviceScaleFactor: 1, isMobile: true, hasTouch: true, isLandscape: true };
const SEED = JSON.stringify({ version: 1, values: { Coin: 100000 } });

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function open(browser) {
  const page = (await browser.pages())[0] ?? await browser.newPage();
  await page.setViewport(VIEW);
  return page;
}

// The page's storage emptied and the seed profile put where every build of the page reads it from: the
// key earlier builds kept it under (a build on IndexedDB moves it there at its start).
async function seed(page, url) {
  await page.goto(url + 'manifest.webmanifest');
  await page.evaluate(async (text) => {
    localStorage.clear();
    if (globalThis.indexedDB) {
      await new Promise((resolve, reject) => {
        const req = indexedDB.deleteDatabase('saltwind');
        req.onsuccess = resolve;
        req.onerror = () => reject(req.error);
        req.onblocked = () => reject(new Error('the database is still open'));
      });
    }
    localStorage.setItem('saltwind:file:profile.json', text);
  }, SEED);
}

// Plays `rounds` rounds on the site in `site`; resolves with the purchases lost, all and in the background.
export async function killTest(site, rounds, log = () => {}) {
  const { server, url } = await serve(site);
  const profileDir = mkdtempSync(join(tmpdir(), 'saltwind-kill-'));
  try {
    return await playRounds(url, profileDir, rounds, log);
  } finally {
    server.close();
    rmSync(profileDir, { recursive: true, force: true });
  }
}

async function playRounds(url, profileDir, rounds, log) {
  let lost = 0, lostBackground = 0;
  for (let round = 1; round <= rounds; round++) {
    const background = round % 2 === 0;
    let launched = await launchBrowser(WAIT_MS, profileDir);
    let page = await open(launched.browser);
    await seed(page, url);
    await page.goto(url);
    await waitFor(page, 'the menu', (s) => s.scene === 'Menu' && s.frames >= 2 && s.coins === 100000, WAIT_MS);
    await tap(page, 'Canvas/Main/StoreButton', WAIT_MS);
    const coins = await buySomething(page, WAIT_MS);
    const bought = Date.now();
    if (coins === null) throw new Error(`round ${round}: nothing at the shipwright could be bought`);
    if (background) {
      const other = await launched.browser.newPage();
      await other.bringToFront();
      await page.waitForFunction(() => document.visibilityState === 'hidden', { timeout: 5000 });
    }
    await sleep(Math.max(0, bought + 1000 - Date.now()));
    const child = launched.browser.process();
    const gone = new Promise((r) => (child.exitCode !== null ? r() : child.once('exit', r)));
    process.kill(-child.pid, 'SIGKILL');
    await gone;
    await launched.browser.disconnect();

    launched = await launchBrowser(WAIT_MS, profileDir);
    page = await open(launched.browser);
    await page.goto(url);
    const s = await waitFor(page, 'the menu after the kill', (st) => st.scene === 'Menu' && st.frames >= 2, WAIT_MS);
    const kept = s.coins === coins;
    if (!kept) {
      lost++;
      if (background) lostBackground++;
    }
    log(`round ${round}${background ? ' (background)' : ''}: bought down to ${coins}, ` +
      `the page kept ${s.coins}${kept ? '' : ': lost'}`);
    await launched.close();
  }
  return { lost, lostBackground };
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const rounds = Number(process.argv[2] || 100);
  const { lost, lostBackground } = await killTest(process.env.SALTWIND_SITE || join(root, 'build/web/site'), rounds,
    console.log);
  console.log(`web kill test: ${rounds} rounds, ${lost} purchases lost (${lost - lostBackground} in the ` +
    `foreground, ${lostBackground} in the background)`);
  process.exit(lost ? 1 : 0);
}
