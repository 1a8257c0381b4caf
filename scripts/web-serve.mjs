// Serves a built site folder: `node scripts/web-serve.mjs DIR [PORT [HOST]]` listens on 127.0.0.1 unless
// another address is given, and prints the address to open. Also used by the browser tests, which
// import serve() and keep to 127.0.0.1.
//
// With another address (the way to reach a phone) anyone on that network can send it anything, so no
// request may stop it: a request it cannot make sense of gets 400, a method other than GET or HEAD
// 405, and nothing outside DIR is served, through an encoded path or a symbolic link either. Every
// answer carries validators, so that a phone revalidates its copy (304) instead of downloading the game
// again.
import { createServer } from 'node:http';
import { readFile, realpath, stat } from 'node:fs/promises';
import { realpathSync } from 'node:fs';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.webmanifest': 'application/manifest+json', '.png': 'image/png',
};

// The decoded path of a request target, or null when it is not one this server can serve: the origin
// form "/path?query" or a proxy's absolute form "http://host/path".
function targetPath(target) {
  let path;
  if (target.startsWith('/')) {
    path = target.split(/[?#]/, 1)[0];
  } else if (/^https?:\/\//i.test(target)) {
    try {
      path = new URL(target).pathname;
    } catch {
      return null;
    }
  } else {
    return null;
  }
  try {
    path = decodeURIComponent(path);
  } catch {
    return null;
  }
  return path.includes('\0') ? null : path;
}

// Whether the request's validators match the file as it is now. If-None-Match decides when sent (weak
// comparison, as for GET and HEAD); otherwise If-Modified-Since, at the one-second grain of HTTP dates.
function stillFresh(req, etag, modified) {
  const match = req.headers['if-none-match'];
  if (match !== undefined) {
    return match.split(',').some((tag) => {
      const t = tag.trim();
      return t === '*' || t.replace(/^W\//, '') === etag;
    });
  }
  const since = Date.parse(req.headers['if-modified-since'] ?? '');
  return !Number.isNaN(since) && Math.floor(modified / 1000) * 1000 <= since;
}

// An answer without a body; a 304 says nothing of the length, which is the file's.
function answer(res, status, headers = {}) {
  res.writeHead(status, { 'X-Content-Type-Options': 'nosniff', ...(status === 304 ? {} : { 'Content-Length': 0 }),
    ...headers });
  res.end();
}

// Resolves with { server, url } once listening; port 0 picks a free one.
export function serve(dir, port = 0, host = '127.0.0.1') {
  // Symbolic links inside the folder are followed only as far as they stay inside it.
  let root = resolve(dir);
  try {
    root = realpathSync(root);
  } catch { /* a folder that is not there yet serves 404s until it is */ }
  const handle = async (req, res) => {
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      answer(res, 405, { Allow: 'GET, HEAD' });
      return;
    }
    let path = targetPath(req.url);
    if (path === null) {
      answer(res, 400);
      return;
    }
    if (path.endsWith('/')) path += 'index.html';
    const inside = (file) => file === root || file.startsWith(root + sep);
    let file = normalize(join(root, path));
    if (!inside(file)) {
      answer(res, 403);
      return;
    }
    let info, body;
    try {
      file = await realpath(file);
      if (!inside(file)) {
        answer(res, 403);
        return;
      }
      info = await stat(file);
      body = info.isFile() && req.method === 'GET' ? await readFile(file) : null;
    } catch {
      answer(res, 404);
      return;
    }
    if (!info.isFile()) {
      answer(res, 404);
      return;
    }
    const etag = `"${info.size.toString(16)}-${Math.floor(info.mtimeMs * 1000).toString(16)}"`;
    const headers = { 'Cache-Control': 'no-cache', ETag: etag, 'Last-Modified': new Date(info.mtimeMs).toUTCString() };
    if (stillFresh(req, etag, info.mtimeMs)) {
      answer(res, 304, headers);
      return;
    }
    headers['Content-Type'] = TYPES[extname(file)] || 'application/octet-stream';
    // HEAD says how long the body would be.
    res.writeHead(200, { 'X-Content-Type-Options': 'nosniff', 'Content-Length': info.size, ...headers });
    res.end(body);
  };
  const server = createServer((req, res) => {
    handle(req, res).catch(() => {
      if (!res.headersSent) answer(res, 500);
      else res.destroy();
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => resolve({ server, url: `http://${host}:${server.address().port}/` }));
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [dir, port = '8080', host = '127.0.0.1'] = process.argv.slice(2);
  const { url } = await serve(dir, Number(port), host);
  console.log(`Saltwind is served at ${url} (Ctrl-C stops it)`);
}
