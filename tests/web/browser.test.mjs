// The web build in a real browser: Debian's chromium, headless, driven by puppeteer-core, with a phone
// emulated (a 2400 x 1080 screen held sideways: 800 x 360 CSS pixels at a device-pixel ratio of 3,
// touch). The page's read-only sw_state() says what the game shows; everything else goes through
// touches, as a player's would.
//
// node --test tests/web/  (after the web preset was built; SALTWIND_SITE names another site folder,
// SALTWIND_CHROMIUM another browser; SALTWIND_WEB_WAIT_MS the longest wait for one step).
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { inflateSync } from 'node:zlib';
import { serve } from '../../scripts/web-serve.mjs';
import { PHONE, buySomething, gameState, launchBrowser, tap as tapInView } from './browser.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const site = process.env.SALTWIND_SITE || join(here, '../../build/web/site');
// Software WebGL draws a frame of the sea at 2400 x 1080 in about a second on a slow machine.
const WAIT_MS = Number(process.env.SALTWIND_WEB_WAIT_MS || 90000);

let launched, server, url;

before(async () => {
  ({ server, url } = await serve(site));
  launched = await launchBrowser(WAIT_MS);
});

after(async () => {
  await launched?.close();
  server?.close();
});

async function openPage() {
  const page = await launched.browser.newPage();
  await page.setViewport(PHONE);
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.errors = errors;
  return page;
}

const state = gameState;

// Waits until `want(state)` holds; the message says what was awaited and what the game last showed.
async function waitFor(page, what, want) {
  const end = Date.now() + WAIT_MS;
  let last = null;
  while (Date.now() < end) {
    last = await state(page);
    if (last && want(last)) return last;
    await new Promise((r) => setTimeout(r, 100));
  }
  const message = await page.evaluate(() => document.getElementById('message').textContent);
  throw new Error(`timed out waiting for ${what}; last state ${JSON.stringify(last)}; page message "${message}"; ` +
    `page errors ${JSON.stringify(page.errors)}`);
}

// Canvas pixels to the page's CSS pixels.
const css = (s, [x, y]) => ({ x: x * PHONE.width / s.canvas[0], y: y * PHONE.height / s.canvas[1] });

async function tap(page, path) {
  const s = await waitFor(page, `the button ${path}`, (st) => st.buttons[path]);
  const p = css(s, s.buttons[path]);
  const frame = s.frames;
  // Finger down and up in separate frames, as a person's tap is.
  await page.touchscreen.touchStart(p.x, p.y);
  await waitFor(page, 'a frame with the finger down', (st) => st.frames > frame + 1);
  await page.touchscreen.touchEnd();
}

// The page's storage emptied and then holding `idb` (name to text or bytes, in IndexedDB) and `local`
// (localStorage key to text), set from a page of the site that runs no game.
async function seedStorage({ idb = {}, local = {} }) {
  const page = await launched.browser.newPage();
  await page.goto(url + 'manifest.webmanifest');
  await page.evaluate(async (idbFiles, localKeys) => {
    localStorage.clear();
    // Emptied rather than deleted: a game page left open holds the database.
    const db = await new Promise((resolve) => {
      const req = indexedDB.open('saltwind', 1);
      req.onupgradeneeded = () => req.result.createObjectStore('files');
      req.onsuccess = () => resolve(req.result);
    });
    const tx = db.transaction('files', 'readwrite');
    tx.objectStore('files').clear();
    for (const [name, value] of Object.entries(idbFiles)) {
      tx.objectStore('files').put(typeof value === 'string' ? value : new Uint8Array(value), name);
    }
    await new Promise((resolve) => { tx.oncomplete = resolve; });
    db.close();
    for (const [key, value] of Object.entries(localKeys)) localStorage.setItem(key, value);
  }, Object.fromEntries(Object.entries(idb).map(([k, v]) => [k, typeof v === 'string' ? v : [...v]])), local);
  await page.close();
}

// What the page's storage holds: IndexedDB's files (bytes as arrays of numbers) and localStorage's keys.
const storedFiles = (page) => page.evaluate(async () => {
  const db = await new Promise((resolve) => {
    const req = indexedDB.open('saltwind', 1);
    req.onupgradeneeded = () => req.result.createObjectStore('files');
    req.onsuccess = () => resolve(req.result);
  });
  const files = db.transaction('files').objectStore('files');
  const get = (req) => new Promise((resolve) => { req.onsuccess = () => resolve(req.result); });
  const [names, values] = await Promise.all([get(files.getAllKeys()), get(files.getAll())]);
  db.close();
  const idb = Object.fromEntries(names.map((n, i) => [n, typeof values[i] === 'string' ? values[i] : [...values[i]]]));
  return { idb, local: Object.fromEntries(Object.keys(localStorage).map((k) => [k, localStorage.getItem(k)])) };
});

const OLD_KEY = 'saltwind:file:profile.json';
const pageMessage = (page) => page.evaluate(() => document.getElementById('message').textContent);

async function startWithProfile(page, text) {
  await seedStorage({ idb: text === null ? {} : { 'profile.json': new TextEncoder().encode(text) } });
  await page.goto(url);
  return waitFor(page, 'the menu', (s) => s.scene === 'Menu' && s.frames >= 2);
}

// A PNG from the screenshot as RGB rows (8-bit RGB or RGBA, no interlace: what chromium writes).
function decodePng(buf) {
  let pos = 8, width = 0, height = 0, channels = 0;
  const idat = [];
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos), type = buf.toString('ascii', pos + 4, pos + 8);
    const data = buf.subarray(pos + 8, pos + 8 + len);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0); height = data.readUInt32BE(4);
      channels = data[9] === 6 ? 4 : 3;
    } else if (type === 'IDAT') idat.push(data);
    pos += 12 + len;
  }
  const raw = inflateSync(Buffer.concat(idat));
  const stride = width * channels, out = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const f = raw[y * (stride + 1)], row = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const a = x >= channels ? out[y * stride + x - channels] : 0, b = y ? out[(y - 1) * stride + x] : 0;
      const c = x >= channels && y ? out[(y - 1) * stride + x - channels] : 0;
      const pr = f === 4 ? (() => { const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        return pa <= pb && pa <= pc ? a : pb <= pc ? b : c; })() : 0;
      const add = [0, a, b, (a + b) >> 1, pr][f];
      out[y * stride + x] = (row[x] + add) & 255;
    }
  }
  return { width, height, channels, pixels: out };
}

// How many colours (4 bits a channel) a sample of the picture holds: a blank or one-colour canvas has one.
function distinctColours(shot) {
  const colours = new Set();
  for (let i = 0; i < shot.pixels.length; i += shot.channels * 97) {
    colours.add((shot.pixels[i] >> 4) << 8 | (shot.pixels[i + 1] >> 4) << 4 | shot.pixels[i + 2] >> 4);
  }
  return colours.size;
}

describe('the web build on an emulated phone', () => {
  test('a fresh page draws the menu, runs frames and plays by touch; the coins survive a reload', async () => {
    const page = await openPage();
    const profile = JSON.stringify({ version: 1, values: { Coin: 5000 } });
    let s = await startWithProfile(page, profile);
    assert.equal(s.coins, 5000, 'the stored profile was read');
    assert.deepEqual(s.canvas, [2400, 1080], 'the canvas holds the device pixels');

    const later = await waitFor(page, 'frames to advance', (st) => st.frames > s.frames + 2);
    assert.ok(later.frames > s.frames);
    // Headless chromium draws WebGL in software, which the game sees through the unmasked renderer
    // and then does not multisample.
    assert.match(later.renderer, /SwiftShader/i);
    assert.equal(later.samples, 0, `no multisampling on ${later.renderer}`);

    // Not blank: the menu's sky, sea and buttons give many colours.
    const colours = distinctColours(decodePng(Buffer.from(await page.screenshot({ type: 'png' }))));
    assert.ok(colours > 40, `the canvas shows ${colours} colours`);

    await tap(page, 'Canvas/Main/PlayButton');
    s = await waitFor(page, 'the sea', (st) => st.scene === 'Game' && st.ship && st.buttons['Canvas/HUD/Joystick']);

    // The joystick pushed forward by a finger for a while: the ship sails off.
    const start = s.ship;
    const stick = css(s, s.buttons['Canvas/HUD/Joystick']);
    await page.touchscreen.touchStart(stick.x, stick.y);
    await page.touchscreen.touchMove(stick.x, stick.y - 40);
    const pushed = s.frames;
    s = await waitFor(page, 'the ship to move', (st) => st.frames > pushed + 3 &&
      Math.hypot(st.ship[0] - start[0], st.ship[1] - start[1]) > 1);
    await page.touchscreen.touchEnd();

    // The hold opens over the deck and closes again.
    await tap(page, 'Canvas/HUD/InventoryButton');
    await waitFor(page, 'the hold to open', (st) => st.buttons['Canvas/InventoryPanel/Close']);
    await tap(page, 'Canvas/InventoryPanel/Close');
    await waitFor(page, 'the hold to close', (st) => !st.buttons['Canvas/InventoryPanel/Close']);

    // Back to the menu through the pause panel (a save point), then a purchase at the shipwright.
    await tap(page, 'Canvas/HUD/PauseButton');
    await tap(page, 'Canvas/PausePanel/Panel/MenuButton');
    await waitFor(page, 'the menu', (st) => st.scene === 'Menu');
    await tap(page, 'Canvas/Main/StoreButton');
    s = await waitFor(page, 'the shipwright', (st) => st.scene === 'Store' &&
      Object.keys(st.buttons).some((p) => /\/Items\/[^/]+\/Button$/.test(p)));
    const items = Object.keys(s.buttons).filter((p) => /\/Items\/[^/]+\/Button$/.test(p));
    let bought = null;
    for (const item of items) {
      await tap(page, item);
      const after = await state(page);
      if (after.coins < 5000) {
        bought = after.coins;
        break;
      }
    }
    assert.ok(bought !== null, `a purchase among ${items.join(', ')} took coins`);
    await tap(page, 'Canvas/BackButton');
    await waitFor(page, 'the menu', (st) => st.scene === 'Menu');

    await page.reload();
    s = await waitFor(page, 'the menu after the reload', (st) => st.scene === 'Menu');
    assert.equal(s.coins, bought, 'the coins after the purchase survived the reload');
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test('an idle menu draws its backdrop at a low rate and a paused game draws nothing while frames run on', async () => {
    // A screen small enough that the browser's software WebGL draws every animation frame it gets: a
    // game that drew regardless would draw some 60 a second here.
    const page = await openPage();
    await page.setViewport({ ...PHONE, width: 400, height: 180, deviceScaleFactor: 1 });
    await page.goto(url);
    await waitFor(page, 'the menu', (st) => st.scene === 'Menu' && st.frames >= 2);
    const rates = async (seconds) => {
      const a = await state(page), t = Date.now();
      await new Promise((r) => setTimeout(r, seconds * 1000));
      const b = await state(page), elapsed = (Date.now() - t) / 1000;
      return { drawn: (b.drawn - a.drawn) / elapsed, frames: (b.frames - a.frames) / elapsed };
    };
    // Past the moment that the first frames settle.
    await new Promise((r) => setTimeout(r, 1500));
    const menu = await rates(3);
    assert.ok(menu.drawn > 3 && menu.drawn < 20, `the idle menu drew ${menu.drawn.toFixed(1)} frames a second`);

    await tapInView(page, 'Canvas/Main/PlayButton', WAIT_MS);
    await waitFor(page, 'the sea', (st) => st.scene === 'Game' && st.buttons['Canvas/HUD/PauseButton']);
    await tapInView(page, 'Canvas/HUD/PauseButton', WAIT_MS);
    await waitFor(page, 'the pause panel', (st) => st.buttons['Canvas/PausePanel/Panel/MenuButton']);
    await new Promise((r) => setTimeout(r, 1000));
    const paused = await rates(2);
    assert.ok(paused.drawn < 0.5, `the paused game drew ${paused.drawn.toFixed(1)} frames a second`);
    assert.ok(paused.frames > 5, `the paused game ran ${paused.frames.toFixed(1)} frames a second`);
    // A tap on the pause panel is drawn at once, and play goes on at full rate.
    const before = await state(page);
    await tapInView(page, 'Canvas/PausePanel/Panel/ResumeButton', WAIT_MS);
    await waitFor(page, 'play to go on', (st) => !st.buttons['Canvas/PausePanel/Panel/MenuButton'] && st.drawn > before.drawn + 10);
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test('a gamepad plugged in mid-game works the menu, steers, fires with a rumble, and comes and goes', async () => {
    const page = await openPage();
    // A pad in the browser's standard layout that the test plugs in and out, presses, and feels rumble.
    await page.evaluateOnNewDocument(() => {
      const rumbles = [];
      const pad = { id: 'Test pad (STANDARD GAMEPAD)', index: 0, connected: false, mapping: 'standard', timestamp: 0,
        axes: [0, 0, 0, 0], buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })),
        vibrationActuator: { playEffect(type, params) { rumbles.push({ type, ...params }); return Promise.resolve('complete'); } } };
      Object.defineProperty(Navigator.prototype, 'getGamepads', { configurable: true,
        value: () => [pad.connected ? pad : null, null, null, null] });
      const tell = (type) => {
        const e = new Event(type);
        Object.defineProperty(e, 'gamepad', { value: pad });
        window.dispatchEvent(e);
      };
      window.testPad = {
        rumbles,
        plug(on) { pad.connected = on; tell(on ? 'gamepadconnected' : 'gamepaddisconnected'); },
        button(i, down) { Object.assign(pad.buttons[i], { pressed: down, touched: down, value: down ? 1 : 0 }); },
        axis(i, v) { pad.axes[i] = v; },
      };
    });
    let s = await startWithProfile(page, null);
    assert.equal(s.gamepads, 0);
    assert.equal(s.focus, '', 'no focus without a pad');
    await page.evaluate(() => testPad.plug(true));
    s = await waitFor(page, 'the pad and a focus', (st) => st.gamepads === 1 && st.focus);

    // A button held over a few frames, as a thumb's press is.
    const press = async (i) => {
      const frame = (await state(page)).frames;
      await page.evaluate((b) => testPad.button(b, true), i);
      await waitFor(page, 'frames with the button down', (st) => st.frames > frame + 2);
      await page.evaluate((b) => testPad.button(b, false), i);
    };
    // The focus starts on PLAY, the first button; the d-pad moves it down the column and back, and A
    // presses it.
    const play = 'Canvas/Main/PlayButton';
    assert.equal(s.focus, play);
    await press(13);
    await waitFor(page, 'the focus to move down', (st) => st.focus === 'Canvas/Main/StoreButton');
    await press(12);
    await waitFor(page, 'the focus back on PLAY', (st) => st.focus === play);
    await press(0);
    s = await waitFor(page, 'the sea', (st) => st.scene === 'Game' && st.ship && st.buttons['Canvas/HUD/Joystick']);

    // The left stick held to the right: the ship turns.
    const turned = (a, b) => Math.abs(((a - b + 540) % 360) - 180);
    const heading = s.heading;
    await page.evaluate(() => testPad.axis(0, 1));
    s = await waitFor(page, 'the ship to turn', (st) => turned(st.heading, heading) > 10);

    // The right trigger fires; the pad feels the shot.
    await press(7);
    await page.waitForFunction(() => testPad.rumbles.length > 0, { timeout: WAIT_MS });
    const [rumble] = await page.evaluate(() => testPad.rumbles);
    assert.equal(rumble.type, 'dual-rumble');
    assert.ok(rumble.duration > 0 && rumble.strongMagnitude > 0, JSON.stringify(rumble));

    // Unplugged while steering: the pad is gone; plugged in again, START pauses.
    await page.evaluate(() => testPad.plug(false));
    await waitFor(page, 'the pad to go', (st) => st.gamepads === 0);
    await page.evaluate(() => { testPad.axis(0, 0); testPad.plug(true); });
    await waitFor(page, 'the pad to come back', (st) => st.gamepads === 1);
    await press(9);
    await waitFor(page, 'the pause panel', (st) => st.buttons['Canvas/PausePanel/Panel/ResumeButton'] &&
      st.focus.startsWith('Canvas/PausePanel/'));
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test('a lost WebGL context is reported, and the game draws on once the browser gives it back', async () => {
    const page = await openPage();
    let s = await startWithProfile(page, null);
    await page.evaluate(() => {
      window.lose = document.getElementById('canvas').getContext('webgl2').getExtension('WEBGL_lose_context');
      window.lose.loseContext();
    });
    await page.waitForFunction(() => /taken away/.test(document.getElementById('message').textContent),
      { timeout: WAIT_MS });
    await page.evaluate(() => window.lose.restoreContext());
    await page.waitForFunction(() => document.getElementById('message').style.display === 'none', { timeout: WAIT_MS });
    s = await state(page);
    await waitFor(page, 'frames after the restore', (st) => st.frames > s.frames + 2);
    const shot = decodePng(Buffer.from(await page.screenshot({ type: 'png' })));
    assert.ok(distinctColours(shot) > 40, 'the menu is drawn again');
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test('the saved game from the old localStorage key moves into IndexedDB, and the key goes once it is there', async () => {
    const text = JSON.stringify({ version: 1, values: { Coin: 4321 } });
    await seedStorage({ local: { [OLD_KEY]: text } });
    const page = await openPage();
    await page.goto(url);
    const s = await waitFor(page, 'the menu', (st) => st.scene === 'Menu' && st.frames >= 2);
    assert.equal(s.coins, 4321);
    await page.waitForFunction((key) => localStorage.getItem(key) === null, { timeout: WAIT_MS }, OLD_KEY);
    const stored = await storedFiles(page);
    assert.deepEqual(stored.idb['profile.json'], [...new TextEncoder().encode(text)]);
    assert.deepEqual(stored.local, {});
    // Started again, the game reads it from IndexedDB.
    await page.reload();
    assert.equal((await waitFor(page, 'the menu again', (st) => st.scene === 'Menu')).coins, 4321);
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test('a damaged saved game is kept aside byte for byte, the page says so, and play starts fresh', async () => {
    const bytes = (text) => [...new TextEncoder().encode(text)];
    const cases = [
      { what: 'a NUL byte, in IndexedDB', idb: [...bytes('{"version": 1, "values": {"Coin": 12'), 0, ...bytes('}}')] },
      { what: 'cut short, in IndexedDB', idb: bytes('{"version": 1, "values": {"Coin": 12') },
      { what: 'bytes that are not UTF-8, in IndexedDB', idb: [0xff, 0xfe, 0x00, 0x7b, 0xc0, 0xaf] },
      { what: 'a NUL byte, under the old localStorage key', local: '{"version": 1, "values": {"Coin": 12\u0000}}' },
      { what: 'a NUL byte, in localStorage without IndexedDB', local: '{"Coin": 7}\u0000 garbage', noIndexedDb: true },
    ];
    for (const c of cases) {
      await seedStorage(c.idb ? { idb: { 'profile.json': c.idb } } : { local: { [OLD_KEY]: c.local } });
      const page = await openPage();
      if (c.noIndexedDb) {
        await page.evaluateOnNewDocument(() => Object.defineProperty(window, 'indexedDB', { value: undefined }));
      }
      await page.goto(url);
      const s = await waitFor(page, `the menu (${c.what})`, (st) => st.scene === 'Menu' && st.frames >= 2);
      assert.equal(s.coins, 0, c.what);
      await page.waitForFunction(() => /damaged/.test(document.getElementById('message').textContent),
        { timeout: WAIT_MS });
      const message = await pageMessage(page);
      let kept;
      if (c.noIndexedDb) {
        kept = Object.entries(await page.evaluate(() => Object.fromEntries(Object.keys(localStorage)
          .map((k) => [k, localStorage.getItem(k)])))).filter(([k]) => k.startsWith(OLD_KEY + '.corrupt-'));
      } else {
        await page.waitForFunction((key) => localStorage.getItem(key) === null, { timeout: WAIT_MS }, OLD_KEY);
        for (const end = Date.now() + WAIT_MS; Date.now() < end; await new Promise((r) => setTimeout(r, 100))) {
          const { idb } = await storedFiles(page);
          kept = Object.entries(idb).filter(([k]) => k.startsWith('profile.json.corrupt-'));
          if (kept.length && !('profile.json' in idb)) break;
        }
      }
      assert.equal(kept.length, 1, `${c.what}: one copy kept, ${JSON.stringify(kept)}`);
      assert.deepEqual(kept[0][1], c.idb ?? c.local, `${c.what}: the copy holds the stored bytes`);
      assert.ok(message.includes(kept[0][0].replace(/^saltwind:file:/, '')), `${c.what}: the page names the copy: ${message}`);
      await page.close();
    }
  });

  test('with storage full the saved coins still show, the page says saving failed, and the line clears once a save works', async () => {
    await seedStorage({ idb: { 'profile.json': new TextEncoder().encode(JSON.stringify({ version: 1, values: { Coin: 5000 } })) } });
    const page = await openPage();
    // Every write refused, as a full disk refuses it, until the test lifts it.
    await page.evaluateOnNewDocument(() => {
      window.storageFull = true;
      const quota = () => new DOMException('the quota has been exceeded', 'QuotaExceededError');
      for (const [proto, name] of [[IDBObjectStore.prototype, 'put'], [Storage.prototype, 'setItem']]) {
        const real = proto[name];
        proto[name] = function (...args) {
          if (window.storageFull) throw quota();
          return real.apply(this, args);
        };
      }
    });
    await page.goto(url);
    let s = await waitFor(page, 'the menu', (st) => st.scene === 'Menu' && st.frames >= 2);
    assert.equal(s.coins, 5000, 'the stored profile was read');
    await tap(page, 'Canvas/Main/StoreButton');
    const coins = await buySomething(page, WAIT_MS);
    assert.ok(coins !== null && coins < 5000);
    await tap(page, 'Canvas/BackButton');
    await page.waitForFunction(() => /storage is full/.test(document.getElementById('message').textContent),
      { timeout: WAIT_MS });
    assert.match(await pageMessage(page), /IndexedDB/);
    await page.evaluate(() => { window.storageFull = false; });
    await page.waitForFunction(() => document.getElementById('message').style.display === 'none', { timeout: WAIT_MS });
    assert.equal(await pageMessage(page), '');
    await page.reload();
    s = await waitFor(page, 'the menu after the reload', (st) => st.scene === 'Menu');
    assert.equal(s.coins, coins, 'the purchase was saved once storage had room');
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test('the first visit downloads each file once: the offline copy takes what the page downloaded', async () => {
    const bodies = {};
    const count = (req, res) => res.on('finish', () => {
      // By file: the page as opened ('/') is index.html.
      const file = req.url === '/' ? '/index.html' : req.url;
      if (req.method === 'GET' && res.statusCode === 200) bodies[file] = (bodies[file] ?? 0) + 1;
    });
    server.on('request', count);
    // A context of its own: no HTTP cache and no worker from the other tests.
    const context = await launched.browser.createBrowserContext();
    try {
      const page = await context.newPage();
      await page.setViewport(PHONE);
      await page.goto(url);
      await waitFor(page, 'the menu', (st) => st.scene === 'Menu' && st.frames >= 2);
      const cached = await page.evaluate(async () => {
        await navigator.serviceWorker.ready;
        const names = await caches.keys();
        const cache = await caches.open(names.find((n) => n.startsWith('saltwind-')));
        return (await cache.keys()).map((r) => new URL(r.url).pathname).sort();
      });
      assert.deepEqual(cached, ['/', '/icon-192.png', '/icon-512.png', '/index.html', '/manifest.webmanifest',
        '/saltwind.data', '/saltwind.js', '/saltwind.wasm']);
      const twice = Object.entries(bodies).filter(([, n]) => n > 1);
      assert.deepEqual(twice, [], `downloaded more than once: ${JSON.stringify(bodies)}`);
    } finally {
      server.off('request', count);
      await context.close();
    }
  });

  test('the page says so when it cannot draw or cannot keep the profile', async () => {
    const cases = [
      { what: 'no WebGL2', says: /no WebGL2/,
        setup: () => {
          const get = HTMLCanvasElement.prototype.getContext;
          HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
            return kind === 'webgl2' ? null : get.call(this, kind, ...rest);
          };
        } },
      { what: 'no storage', says: /playing without saving/,
        setup: () => {
          Object.defineProperty(window, 'indexedDB', { value: undefined });
          Object.defineProperty(window, 'localStorage', { get() { throw new DOMException('denied', 'SecurityError'); } });
        } },
    ];
    for (const c of cases) {
      const page = await openPage();
      await page.evaluateOnNewDocument(c.setup);
      await page.goto(url);
      await page.waitForFunction((re) => new RegExp(re).test(document.getElementById('message').textContent),
        { timeout: WAIT_MS }, c.says.source);
      await page.close();
    }
  });
});
