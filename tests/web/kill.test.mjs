// A few rounds of scripts/web-kill-test.mjs: the browser killed 1 s after a shipwright purchase, in the
// foreground and in the background, keeps the purchase. The full run is `node scripts/web-kill-test.mjs`.
//
// node --test tests/web/kill.test.mjs  (after the web preset was built; SALTWIND_SITE names another site)
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { killTest } from '../../scripts/web-kill-test.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const site = process.env.SALTWIND_SITE || join(here, '../../build/web/site');

test('a purchase survives the browser killed 1 s later, in the foreground and in the background', async () => {
  const rounds = [];
  const { lost } = await killTest(site, 4, (line) => rounds.push(line));
  assert.equal(lost, 0, rounds.join('\n'));
});
