// The site served to one browser, with what the tests do to the network between them: answers
// of their own for some paths (held back, missing, spoilt), the server gone as if the device were
// offline, and scripts put into the page before its own for a browser that cannot add them itself.
// Done at the server, so every engine sees the same network.
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';

import {serve} from '../../../scripts/serve_web.mjs';

// A script that runs before the page's own: inline, and allowed by the page's content policy
// when it has one (by the script's hash, as the page's own scripts are).
function withScripts(html, scripts) {
  if (!scripts.length) return html;
  const source = scripts.map((s) => `(${s})();`).join('\n');
  const hash = `'sha256-${crypto.createHash('sha256').update(source).digest('base64')}'`;
  // (the policy's sources are in single quotes, the attribute in double ones)
  html = html.replace(/(<meta[^>]+http-equiv="Content-Security-Policy"[^>]*content=")([^"]*)/i,
                      (all, head, policy) => head + policy.replace(/script-src[^;]*/, (d) => `${d.trimEnd()} ${hash}`));
  return html.replace(/<head>/i, `<head>\n<script>${source}</script>`);
}

export async function serveSite(dir) {
  const routes = [];    // [{match(pathname), handle(req, res, next)}], the latest first
  const scripts = [];   // sources of functions, run in every page before its own scripts
  const sockets = new Set();
  let offline = false;

  const server = await serve(dir, 0, (req, res, next) => {
    const where = new URL(req.url, 'http://localhost').pathname;
    const route = routes.find((r) => r.match(where));
    if (route) return route.handle(req, res, next);
    if (scripts.length && (where === '/' || where === '/index.html')) {
      const html = fs.readFileSync(path.join(dir, 'index.html'), 'utf8');
      res.writeHead(200, {'Content-Type': 'text/html; charset=utf-8', 'Cache-Control': 'no-store'});
      res.end(withScripts(html, scripts));
      return;
    }
    next();
  });
  server.on('connection', (socket) => {
    if (offline) return socket.destroy();
    sockets.add(socket);
    socket.on('close', () => sockets.delete(socket));
  });

  return {
    server,
    url: `http://127.0.0.1:${server.address().port}/`,
    // `handle(req, res, next)` answers the paths `match` takes; next() serves the file as usual.
    route(match, handle) { routes.unshift({match, handle}); },
    // The file as the server would send it: its bytes.
    file(name) { return fs.readFileSync(path.join(dir, name)); },
    addScript(fn, arg) { scripts.push(arg === undefined ? String(fn) : `() => (${fn})(${JSON.stringify(arg)})`); },
    // Every connection refused at once, as on a device without a network; kept-alive ones too.
    setOffline(on) {
      offline = on;
      if (on) for (const s of sockets) s.destroy();
    },
    close() {
      for (const s of sockets) s.destroy();
      server.close();
    },
  };
}
