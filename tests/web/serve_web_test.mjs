// The local web server answers as a real one does: validators on every file, 304 when the
// browser's copy is current, the new file as soon as it changes, nothing outside the site.
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import {serve} from '../../scripts/serve_web.mjs';

let dir, site, server, base;
before(async () => {
  dir = fs.mkdtempSync(path.join(os.tmpdir(), 'zed-serve-'));
  site = path.join(dir, 'site');
  fs.mkdirSync(site);
  fs.writeFileSync(path.join(site, 'index.html'), '<p>one</p>');
  fs.writeFileSync(path.join(site, 'prog.wasm'), Buffer.from([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0]));
  fs.writeFileSync(path.join(dir, 'secret.txt'), 'not for the web');
  server = await serve(site);
  base = `http://127.0.0.1:${server.address().port}`;
});
after(() => {
  server.close();
  fs.rmSync(dir, {recursive: true, force: true});
});

const get = (p, headers = {}) => fetch(base + p, {headers, cache: 'no-store'});
// The path exactly as written: fetch would tidy away the dot segments a hostile client sends.
const rawGet = (p) => new Promise((resolve, reject) => {
  http.get({host: '127.0.0.1', port: server.address().port, path: p}, (res) => {
    let body = '';
    res.on('data', (c) => { body += c; });
    res.on('end', () => resolve({status: res.statusCode, etag: res.headers.etag, body}));
  }).on('error', reject);
});

test('every file comes with validators and must be revalidated', async () => {
  for (const [p, type] of [['/', 'text/html; charset=utf-8'], ['/prog.wasm', 'application/wasm']]) {
    const r = await get(p);
    assert.equal(r.status, 200, p);
    assert.equal(r.headers.get('content-type'), type, p);
    assert.equal(r.headers.get('cache-control'), 'no-cache', p);
    assert.match(r.headers.get('etag'), /^"[^"]+"$/, p);
    assert.ok(Number.isFinite(Date.parse(r.headers.get('last-modified'))), p);
  }
  const wasm = await get('/prog.wasm');
  assert.deepEqual([...new Uint8Array(await wasm.arrayBuffer())], [0, 0x61, 0x73, 0x6d, 1, 0, 0, 0]);
  assert.notEqual((await get('/')).headers.get('etag'), wasm.headers.get('etag'));
});

test('a current copy gets 304, a stale one the file', async () => {
  const first = await get('/prog.wasm');
  const etag = first.headers.get('etag'), modified = first.headers.get('last-modified');
  const earlier = new Date(Date.parse(modified) - 60000).toUTCString();
  const cases = [
    [{'if-none-match': etag}, 304],
    [{'if-none-match': `W/${etag}`}, 304],
    [{'if-none-match': `"other", ${etag}`}, 304],
    [{'if-none-match': '*'}, 304],
    [{'if-none-match': '"other"'}, 200],
    [{'if-modified-since': modified}, 304],
    [{'if-modified-since': earlier}, 200],
    [{'if-modified-since': 'not a date'}, 200],
    // The tag decides when both are sent: a changed tag is a changed file, whatever the date says.
    [{'if-none-match': '"other"', 'if-modified-since': modified}, 200],
  ];
  for (const [headers, status] of cases) {
    const r = await get('/prog.wasm', headers);
    assert.equal(r.status, status, JSON.stringify(headers));
    assert.equal(r.headers.get('etag'), etag, JSON.stringify(headers));
    const body = new Uint8Array(await r.arrayBuffer());
    assert.equal(body.length, status === 304 ? 0 : 8, JSON.stringify(headers));
  }
});

test('a file rewritten within the same second is never taken for the old one', async () => {
  const file = path.join(site, 'index.html');
  const old = await get('/');
  const stamp = fs.statSync(file).mtime;
  fs.writeFileSync(file, '<p>two</p>');
  fs.utimesSync(file, stamp, stamp);  // the same Last-Modified as before
  const r = await get('/', {'if-none-match': old.headers.get('etag')});
  assert.equal(r.status, 200);
  assert.equal(await r.text(), '<p>two</p>');
  assert.notEqual(r.headers.get('etag'), old.headers.get('etag'));
});

// Dot segments are resolved inside the site (404); an encoded slash that would climb out is refused.
test('nothing outside the site, nothing but plain files', async () => {
  fs.mkdirSync(path.join(site, 'sub'));
  execFileSync('mkfifo', [path.join(site, 'pipe.js')]);
  for (const [p, status] of [['/../secret.txt', 404], ['/%2e%2e/secret.txt', 404], ['/..%2fsecret.txt', 403], ['/missing.js', 404],
                             ['/sub', 404], ['/pipe.js', 404], ['/%E0%A4%A', 400]]) {
    const r = await rawGet(p);
    assert.equal(r.status, status, p);
    assert.doesNotMatch(r.body, /not for the web/, p);
    assert.equal(r.etag, undefined, p);
  }
});
