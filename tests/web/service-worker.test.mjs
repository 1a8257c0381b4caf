// web/sw.js run outside a browser, in a context whose `self` and `caches` stand in for a worker's: what
// its activation leaves of the caches that the origin holds.
//
// node --test tests/web/service-worker.test.mjs
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { runInNewContext } from 'node:vm';

const here = dirname(fileURLToPath(import.meta.url));
const source = readFileSync(join(here, '../../web/sw.js'), 'utf8');

// Loads the worker over caches named `names` and runs its activation; resolves with the names left.
async function activateOver(names) {
  const held = new Set(names);
  const listeners = {};
  const context = {
    self: {
      addEventListener: (type, fn) => { listeners[type] = fn; },
      clients: { claim: async () => {} },
      skipWaiting: async () => {},
    },
    caches: {
      keys: async () => [...held],
      delete: async (name) => held.delete(name),
    },
  };
  runInNewContext(source, context);
  let done;
  listeners.activate({ waitUntil: (p) => { done = p; } });
  await done;
  return [...held].sort();
}

test("activation drops only this game's older caches", async () => {
  const current = source.match(/const CACHE = '([^']+)'/)[1];
  const left = await activateOver([current, 'saltwind-0123456789ab', 'saltwind-BUILD-old', 'other-app-v1',
    'workbox-precache', 'Saltwind', 'my-saltwind-notes']);
  assert.deepEqual(left, [current, 'other-app-v1', 'workbox-precache', 'Saltwind', 'my-saltwind-notes'].sort());
});
