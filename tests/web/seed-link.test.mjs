// A shared sea in a real browser: the page opened with ?seed=CODE sails the sea of that code, the same
// one the desktop's --seed CODE generates. The page's developer log (?log) names the sea and where its
// islands lie in one line, which the desktop writes with --log for the same code.
//
// node --test tests/web/seed-link.test.mjs  (after the web preset was built; the desktop program at
// build/saltwind, when there, is run for the line to compare; SALTWIND_SITE and SALTWIND_CHROMIUM as
// for the other browser tests).
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve } from '../../scripts/web-serve.mjs';
import { PHONE, launchBrowser, waitFor } from './browser.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const site = process.env.SALTWIND_SITE || join(here, '../../build/web/site');
const desktop = join(here, '../../build/saltwind');
const WAIT_MS = Number(process.env.SALTWIND_WEB_WAIT_MS || 90000);
const CODE = 'coral-anchor-gull';

let launched, server, url;

before(async () => {
  ({ server, url } = await serve(site));
  launched = await launchBrowser(WAIT_MS);
});

after(async () => {
  await launched?.close();
  server?.close();
});

// A page of the game at `query`, with every line its log writes to the console.
async function openAt(query) {
  const page = await launched.browser.newPage();
  await page.setViewport(PHONE);
  page.lines = [];
  page.on('console', (m) => page.lines.push(m.text()));
  await page.goto(url + query);
  return page;
}

// The line that names the sea, from "sea " on.
const seaLine = (lines) => {
  const line = lines.find((l) => l.includes(': sea '));
  return line ? line.slice(line.indexOf('sea ')) : null;
};

test('?seed=CODE opens the sea of that code, the one the desktop generates from it', async () => {
  const page = await openAt(`?seed=${CODE.toUpperCase().replaceAll('-', '_')}&log`);
  const s = await waitFor(page, 'the shared sea', (st) => st.scene === 'Game' && st.frames >= 2, WAIT_MS);
  assert.equal(s.sea, CODE);
  const web = seaLine(page.lines);
  assert.ok(web, `the log names the sea: ${JSON.stringify(page.lines)}`);
  assert.match(web, new RegExp(`^sea ${CODE} \\(world seed 262149\\), islands at( -?\\d+\\.\\d,-?\\d+\\.\\d){5,}$`));
  await page.close();

  if (!existsSync(desktop)) {
    test.diagnostic('no desktop program at build/saltwind: the line is not compared with its');
    return;
  }
  const dir = mkdtempSync(join(tmpdir(), 'saltwind-seed-link-'));
  try {
    // The developer log goes to stderr.
    const run = spawnSync(desktop, ['--headless', '--scene', 'Game', '--frames', '2', '--seed', CODE, '--log',
      '--profile', join(dir, 'p.json')], { encoding: 'utf8' });
    assert.equal(run.status, 0, run.stderr);
    assert.equal(web, seaLine(run.stderr.split('\n')));
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});

test('a link whose seed is no code opens the menu, and a plain number is a seed too', async () => {
  const bad = await openAt('?seed=coral-anchor');
  await waitFor(bad, 'the menu', (st) => st.scene === 'Menu' && st.frames >= 2, WAIT_MS);
  await bad.close();
  const number = await openAt('?seed=16777216');
  const s = await waitFor(number, 'the numbered sea', (st) => st.scene === 'Game' && st.frames >= 2, WAIT_MS);
  assert.equal(s.sea, '16777216');
  await number.close();
});
