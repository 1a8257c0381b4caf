// Keeps the whole game in the browser's cache after the first visit, so that it starts offline. The
// cache's name changes with every build (scripts/web-stamp.mjs), and an old cache is dropped. Other apps
// may share the origin: only caches named by this game (PREFIX) are ever dropped.
const PREFIX = 'saltwind-';
const CACHE = 'saltwind-BUILD';
//
// The page registers the worker once the game runs, when the browser's HTTP cache holds what the page
// downloaded: each file is asked for with that copy's validators ('no-cache'), so the server answers
// "not modified" and nothing is downloaded twice, while a file changed since (a new build) comes whole.
const FILES = ['./', 'saltwind.js', 'saltwind.wasm', 'saltwind.data', 'manifest.webmanifest', 'icon-192.png',
  'icon-512.png'];
// The page as opened ('./') is also the page by its name.
const ALSO = { './': 'index.html' };
const fetchInto = (cache, file) => fetch(new Request(file, { cache: 'no-cache' })).then((res) => {
  if (!res.ok) throw new Error(`${file}: ${res.status}`);
  return Promise.all([cache.put(file, res.clone()), ALSO[file] && cache.put(ALSO[file], res)]);
});
self.addEventListener('install', (e) => {
  e.waitUntil(caches.open(CACHE).then((c) => Promise.all(FILES.map((f) => fetchInto(c, f))))
    .then(() => self.skipWaiting()));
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
