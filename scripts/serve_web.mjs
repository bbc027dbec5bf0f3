// Serves the web build's static files on this machine only:
//   node scripts/serve_web.mjs SITE_DIR [PORT]      (PORT 0: any free one)
// Any static web server does the same; this one needs nothing but Node.
import crypto from 'node:crypto';
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.json': 'application/manifest+json',
};

// Every answer can be cached but is revalidated each time (no-cache), as a real server's: a
// reload costs a 304, the browser may keep the code it compiled from the file (it does so only
// for responses it can cache), and an update is still seen on the next load. The ETag is the content's hash,
// so a file rewritten within the same second of its Last-Modified is never taken for the old one.
function validators(stat, data) {
  return {
    etag: '"' + crypto.createHash('sha256').update(data).digest('base64url').slice(0, 27) + '"',
    lastModified: new Date(Math.floor(stat.mtimeMs / 1000) * 1000).toUTCString(),
  };
}

// If-None-Match decides when the request has it; If-Modified-Since only without it.
function unchanged(req, {etag, lastModified}) {
  const tags = req.headers['if-none-match'];
  if (tags !== undefined) {
    return tags.trim() === '*' || tags.split(',').some((t) => t.trim().replace(/^W\//, '') === etag);
  }
  const since = Date.parse(req.headers['if-modified-since'] || '');
  return Number.isFinite(since) && Date.parse(lastModified) <= since;
}

function answer(req, res, file, stat, data) {
  const v = validators(stat, data);
  const headers = {'Cache-Control': 'no-cache', 'ETag': v.etag, 'Last-Modified': v.lastModified};
  if ((req.method === 'GET' || req.method === 'HEAD') && unchanged(req, v)) {
    res.writeHead(304, headers).end();
    return;
  }
  res.writeHead(200, {
    ...headers,
    'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
    'Content-Length': data.length,
  });
  res.end(req.method === 'HEAD' ? undefined : data);
}

function notFound(res) {
  res.writeHead(404, {'Content-Type': 'text/plain'}).end('Not found\n');
}

// Resolves to the server once it listens on 127.0.0.1; server.address().port is the port.
// `before(req, res, next)`, when given, sees each request first and calls next() to have the file
// served (the tests' own answers).
export function serve(siteDir, port = 0, before = null) {
  const root = path.resolve(siteDir);
  const server = http.createServer((req, res) => {
    if (before) before(req, res, () => sendFile(req, res));
    else sendFile(req, res);
  });
  function sendFile(req, res) {
    let urlPath;
    try {
      urlPath = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    if (urlPath.endsWith('/')) urlPath += 'index.html';
    const file = path.resolve(root, '.' + urlPath);
    // Nothing outside the site, whatever the request says.
    if (file !== root && !file.startsWith(root + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    fs.promises.open(file, fs.constants.O_RDONLY | fs.constants.O_NONBLOCK).then(async (handle) => {
      try {
        // Only plain files: a FIFO or device planted in the site would hang or flood the reply.
        const stat = await handle.stat();
        if (!stat.isFile()) return notFound(res);
        const data = await handle.readFile();
        answer(req, res, file, stat, data);
      } finally {
        await handle.close();
      }
    }).catch(() => { if (!res.headersSent) notFound(res); });
  }
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

if (process.argv[1] && fileURLToPath(import.meta.url) === path.resolve(process.argv[1])) {
  const [siteDir, port] = process.argv.slice(2);
  if (!siteDir || !fs.existsSync(path.join(siteDir, 'index.html'))) {
    console.error('usage: serve_web.mjs SITE_DIR [PORT] (SITE_DIR holds index.html: run make web)');
    process.exit(2);
  }
  const server = await serve(siteDir, Number(port || 8080));
  console.log(`ZEDcells in the browser: http://127.0.0.1:${server.address().port}/  (Ctrl+C stops)`);
}
