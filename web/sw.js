// Keeps the whole game in the browser's cache after the first visit, so that it starts offline. The
// cache's name changes with every build (scripts/web-stamp.mjs), and an old cache is dropped. Other apps
// may share the origin: only caches named by this game (PREFIX) are ever dropped.
const PREFIX = 'saltwind-';
const CACHE = 'saltwind-BUILD';
const FILES = ['./', 'index.html', 'saltwind.js', 'saltwind.wasm', 'saltwind.data', 'manifest.webmanifest',
  'icon-192.png', 'icon-512.png'];
self.addEventListener('install', (e) => {
  e.waitUntil(caches.open(CACHE).then((c) => c.addAll(FILES)).then(() => self.skipWaiting()));
});
self.addEventListener('activate', (e) => {
  e.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith(PREFIX) && n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});
self.addEventListener('fetch', (e) => {
  if (e.request.method !== 'GET') return;
  e.respondWith(caches.match(e.request, { ignoreSearch: true }).then((hit) => hit || fetch(e.request)));
});
