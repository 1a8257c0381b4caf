// scripts/web-serve.mjs as a player runs it to reach the game from a phone: a process of its own, spoken
// to over raw sockets so that request lines no browser would send get through as written. Needs no
// browser and no web build: it serves a small folder of its own.
//
// node --test tests/web/web-serve.test.mjs
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import { connect } from 'node:net';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const script = join(here, '../../scripts/web-serve.mjs');

let scratch, server, port;

before(async () => {
  // scratch/secret.txt sits beside the site folder: nothing may reach it through the server.
  scratch = mkdtempSync(join(tmpdir(), 'saltwind-serve-'));
  const site = join(scratch, 'site');
  mkdirSync(join(site, 'sub'), { recursive: true });
  writeFileSync(join(site, 'index.html'), '<p>index</p>');
  writeFileSync(join(site, 'saltwind.js'), 'let game;');
  writeFileSync(join(site, 'sub', 'index.html'), '<p>sub</p>');
  writeFileSync(join(scratch, 'secret.txt'), 'secret');
  symlinkSync(join(scratch, 'secret.txt'), join(site, 'leak.txt'));
  server = spawn(process.execPath, [script, site, '0'], { stdio: ['ignore', 'pipe', 'pipe'] });
  server.stderrText = '';
  server.stderr.on('data', (d) => { server.stderrText += d; });
  port = await new Promise((resolve, reject) => {
    let out = '';
    server.stdout.on('data', (d) => {
      out += d;
      const m = out.match(/127\.0\.0\.1:(\d+)\//);
      if (m) resolve(Number(m[1]));
    });
    server.once('exit', (code) => reject(new Error(`the server exited (${code}): ${server.stderrText}`)));
  });
});

after(() => {
  server?.kill();
  rmSync(scratch, { recursive: true, force: true });
});

// Sends `text` on a new connection and resolves with everything the server wrote before it closed the
// connection (or the `Connection: close` request was answered).
function exchange(text) {
  return new Promise((resolve, reject) => {
    const socket = connect(port, '127.0.0.1');
    let got = '';
    socket.setEncoding('latin1');
    socket.on('data', (d) => { got += d; });
    socket.on('end', () => resolve(got));
    socket.on('error', (e) => (got ? resolve(got) : reject(e)));
    socket.setTimeout(10000, () => { socket.destroy(); reject(new Error(`no answer to ${JSON.stringify(text)}`)); });
    socket.write(text, 'latin1');
  });
}

// One request, answered: { status, headers (lower-case names), body }.
async function request(target, { method = 'GET', headers = {} } = {}) {
  const lines = [`${method} ${target} HTTP/1.1`, 'Host: 127.0.0.1', 'Connection: close',
    ...Object.entries(headers).map(([k, v]) => `${k}: ${v}`)];
  const raw = await exchange(lines.join('\r\n') + '\r\n\r\n');
  const split = raw.indexOf('\r\n\r\n');
  assert.ok(split > 0, `no complete answer to ${method} ${target}: ${JSON.stringify(raw)}`);
  const [statusLine, ...headerLines] = raw.slice(0, split).split('\r\n');
  const out = { status: Number(statusLine.split(' ')[1]), headers: {}, body: raw.slice(split + 4) };
  for (const line of headerLines) {
    const colon = line.indexOf(':');
    out.headers[line.slice(0, colon).toLowerCase()] = line.slice(colon + 1).trim();
  }
  if (out.headers['transfer-encoding'] === 'chunked') out.body = unchunked(out.body);
  return out;
}

function unchunked(text) {
  let body = '';
  for (let at = 0; ;) {
    const eol = text.indexOf('\r\n', at);
    const size = parseInt(text.slice(at, eol), 16);
    if (!(size > 0)) return body;
    body += text.slice(eol + 2, eol + 2 + size);
    at = eol + 2 + size + 2;
  }
}

function assertStillServing() {
  assert.equal(server.exitCode, null, `the server stopped: ${server.stderrText}`);
}

describe('web-serve', () => {
  test('serves the site, with the headers a phone needs to revalidate', async () => {
    const page = await request('/');
    assert.equal(page.status, 200);
    assert.equal(page.body, '<p>index</p>');
    assert.equal(page.headers['content-type'], 'text/html; charset=utf-8');
    assert.equal(page.headers['x-content-type-options'], 'nosniff');
    assert.ok(page.headers.etag, 'an ETag');
    assert.ok(!Number.isNaN(Date.parse(page.headers['last-modified'])), 'a Last-Modified date');
    assert.equal((await request('/sub/')).body, '<p>sub</p>');
    assert.equal((await request('/saltwind.js?v=3')).body, 'let game;');
    // A proxy's absolute form names the same file.
    assert.equal((await request(`http://127.0.0.1:${port}/saltwind.js`)).body, 'let game;');
    assert.equal((await request('/missing.js')).status, 404);
  });

  test('answers a request whose copy is still good with 304 and no body', async () => {
    const { headers } = await request('/saltwind.js');
    const cases = [
      [{ 'If-None-Match': headers.etag }, 304],
      [{ 'If-None-Match': `"other", ${headers.etag}` }, 304],
      [{ 'If-None-Match': `W/${headers.etag}` }, 304],
      [{ 'If-None-Match': '*' }, 304],
      [{ 'If-None-Match': '"other"' }, 200],
      [{ 'If-Modified-Since': headers['last-modified'] }, 304],
      [{ 'If-Modified-Since': 'Thu, 01 Jan 1970 00:00:00 GMT' }, 200],
      [{ 'If-Modified-Since': 'not a date' }, 200],
      // The entity tag decides when both are sent.
      [{ 'If-None-Match': '"other"', 'If-Modified-Since': headers['last-modified'] }, 200],
    ];
    for (const [sent, status] of cases) {
      const got = await request('/saltwind.js', { headers: sent });
      assert.equal(got.status, status, JSON.stringify(sent));
      assert.equal(got.body, status === 304 ? '' : 'let game;', JSON.stringify(sent));
      assert.equal(got.headers.etag, headers.etag, JSON.stringify(sent));
    }
  });

  test('HEAD answers like GET without a body; other methods get 405', async () => {
    const head = await request('/saltwind.js', { method: 'HEAD' });
    assert.equal(head.status, 200);
    assert.equal(head.headers['content-length'], String('let game;'.length));
    assert.equal(head.body, '');
    for (const method of ['POST', 'PUT', 'DELETE', 'OPTIONS', 'PATCH', 'PROPFIND']) {
      const got = await request('/', { method, headers: { 'Content-Length': '0' } });
      assert.equal(got.status, 405, method);
      assert.equal(got.headers.allow, 'GET, HEAD', method);
      assert.ok(!got.body.includes('index'), `${method} gets no page`);
    }
  });

  test('serves nothing from outside its folder, however the path is written', async () => {
    const targets = ['/../secret.txt', '/%2e%2e/secret.txt', '/%2E%2E%2Fsecret.txt', '/sub/..%2f..%2fsecret.txt',
      '/..%5csecret.txt', '//../secret.txt', '/leak.txt', `http://127.0.0.1:${port}/%2e%2e/secret.txt`,
      '/%00index.html', '/index.html%00'];
    for (const target of targets) {
      const got = await request(target);
      assert.ok([400, 403, 404].includes(got.status), `${target}: ${got.status}`);
      assert.ok(!got.body.includes('secret'), target);
    }
    assertStillServing();
  });

  test('a malformed request gets 400 and the server goes on serving', async () => {
    const targets = ['/%', '/%ff', '/%C0%AF', '/a%zz', 'http://[', 'http://[::1', 'x', '*'];
    for (const target of targets) {
      assert.equal((await request(target)).status, 400, target);
    }
    // Lines the HTTP parser itself refuses.
    for (const raw of ['GARBAGE\r\n\r\n', 'BREW / HTTP/1.1\r\n\r\n', 'GET / HTTP/9.9\r\n\r\n', 'GET /\0 HTTP/1.1\r\n\r\n']) {
      assert.match(await exchange(raw), /^HTTP\/1\.1 400 /, JSON.stringify(raw));
    }
    assertStillServing();
  });

  test('1000 malformed requests are each answered, and the site is still served', async () => {
    const bad = ['/%', '/%ff', '/%C0%AF', 'http://[', '/%e0%80%80'];
    let answered = 0;
    // In batches of 50 connections at once.
    for (let start = 0; start < 1000; start += 50) {
      const batch = [];
      for (let i = start; i < start + 50; ++i) batch.push(request(bad[i % bad.length]));
      for (const got of await Promise.all(batch)) answered += got.status === 400;
    }
    assert.equal(answered, 1000);
    assertStillServing();
    assert.equal((await request('/')).status, 200);
  });
});
