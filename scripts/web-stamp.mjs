// Names the service worker's cache after the contents of the site, so that a new build replaces the
// cached copy on the next visit and an unchanged one keeps working offline.
import { createHash } from 'node:crypto';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

const dir = process.argv[2];
const files = ['index.html', 'saltwind.js', 'saltwind.wasm', 'saltwind.data', 'manifest.webmanifest',
  'icon-192.png', 'icon-512.png'];
const hash = createHash('sha256');
for (const f of files) hash.update(readFileSync(join(dir, f)));
const worker = join(dir, 'sw.js');
writeFileSync(worker, readFileSync(worker, 'utf8').replace(/saltwind-[0-9a-f]{12}|saltwind-BUILD/,
  `saltwind-${hash.digest('hex').slice(0, 12)}`));
