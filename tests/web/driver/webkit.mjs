// WebKitGTK: Debian's MiniBrowser driven by WebKitWebDriver (W3C WebDriver over HTTP), in a
// private Xvfb. WebKitGTK has no headless mode, no WebDriver BiDi and no per-page device
// emulation, so the device is the browser's own: the window sized to the viewport, GDK_SCALE for
// the device pixel ratio. The mouse is the X server's (xdotool), as a user's is: the pointer lock
// then sees real relative motion.
import {execFile, spawn} from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import {promisify} from 'node:util';

import {dispatchPointer, dispatchTouches} from './synthetic_pointer.mjs';
import {keyAction} from './webdriver_keys.mjs';

const run = promisify(execFile);

function findMiniBrowser() {
  if (process.env.ZED_MINIBROWSER) return process.env.ZED_MINIBROWSER;
  for (const lib of fs.readdirSync('/usr/lib')) {
    const p = path.join('/usr/lib', lib, 'webkit2gtk-4.1/MiniBrowser');
    if (fs.existsSync(p)) return p;
  }
  throw new Error('no MiniBrowser: install libwebkit2gtk-4.1-0 and webkit2gtk-driver (scripts/bootstrap browser)');
}

// (WebKitGTK 2.50 has no storage manager at all: no persist(), no origin's private files.)
export const can = {fractionalRatio: false, installability: false, audio: true,
                    fileSystemAccess: false, persistentStorage: false, customClipboardFormats: false,
                    // (its paste event carries no image; a page may write the clipboard only from
                    // within the user's gesture, not once the program has handled the key)
                    clipboardImages: false, clipboardWriteAfterKey: false};

// The process `root` and every process it started, and they theirs (the browser, its web and
// network processes).
function descendants(root) {
  const parent = new Map();
  for (const p of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(p)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${p}/stat`, 'utf8');
      // (after the name in parentheses: the state, then the parent's id)
      parent.set(Number(p), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
    } catch { /* ended meanwhile */ }
  }
  const all = new Set([root]);
  for (let grew = true; grew;) {
    grew = false;
    for (const [child, of] of parent) {
      if (all.has(of) && !all.has(child)) {
        all.add(child);
        grew = true;
      }
    }
  }
  return all;
}

// Whether one of the processes `pids` has `file` open.
function heldOpen(pids, file) {
  for (const pid of pids) {
    let fds;
    try {
      fds = fs.readdirSync(`/proc/${pid}/fd`);
    } catch {
      continue;  // ended meanwhile
    }
    for (const fd of fds) {
      try {
        if (fs.readlinkSync(`/proc/${pid}/fd/${fd}`) === file) return true;
      } catch { /* closed meanwhile */ }
    }
  }
  return false;
}

async function freePort() {
  const s = net.createServer();
  await new Promise((r) => s.listen(0, '127.0.0.1', r));
  const {port} = s.address();
  await new Promise((r) => s.close(r));
  return port;
}

// A private X server on a display it picks itself: [process, ':N'].
async function startXvfb() {
  const x = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '3840x3840x24', '-nolisten', 'tcp'],
                  {stdio: ['ignore', 'ignore', 'ignore', 'pipe']});
  const display = await new Promise((resolve, reject) => {
    let text = '';
    x.stdio[3].on('data', (d) => {
      text += d;
      if (text.includes('\n')) resolve(':' + text.trim());
    });
    x.on('exit', (code) => reject(new Error('Xvfb ended: ' + code)));
  });
  return [x, display];
}

// The X server's events reach the page on a way of their own, beside the driver's commands: each
// is waited for, as the page counts what arrives, before the next command goes. Pointer events
// as well as mouse events: a page that cancels a pointerdown gets no mouse events after it.
function countInput() {
  window.zedInputSeen = 0;
  for (const type of ['pointermove', 'pointerdown', 'pointerup', 'mousemove', 'mousedown', 'mouseup']) {
    addEventListener(type, (e) => { if (e.isTrusted) window.zedInputSeen++; }, true);
  }
}

const REPORT = '/zed-test-console';

function reportConsole() {
  const send = (kind, text) => navigator.sendBeacon('/zed-test-console', JSON.stringify({kind, text}));
  for (const level of ['log', 'info', 'warn', 'error', 'debug']) {
    const original = console[level];
    console[level] = function(...args) {
      send('console', args.map(String).join(' '));
      return original.apply(this, args);
    };
  }
  addEventListener('error', (e) => send('error', e.message));
  addEventListener('unhandledrejection', (e) => send('error', String(e.reason && e.reason.message || e.reason)));
}

// A phone's or a tablet's pointer as the page asks for it: WebKitGTK cannot be told it has a
// touch screen (it asks GDK's seat, and Xvfb has none), so its media queries for the pointer
// answer as the device's (coarse, no hover) from a script before the page's.
function touchScreen() {
  const ask = window.matchMedia.bind(window);
  const yes = '(min-width: 0px)', no = 'not all';
  window.matchMedia = (query) => ask(query
      .replace(/\(\s*(any-)?pointer\s*:\s*coarse\s*\)/g, yes).replace(/\(\s*(any-)?pointer\s*:\s*fine\s*\)/g, no)
      .replace(/\(\s*(any-)?hover\s*:\s*none\s*\)/g, yes).replace(/\(\s*(any-)?hover\s*:\s*hover\s*\)/g, no));
  Object.defineProperty(Navigator.prototype, 'maxTouchPoints', {get: () => 5});
}

export async function launch({viewport, deviceScaleFactor, hasTouch, site}) {
  if (hasTouch) site.addScript(touchScreen);
  const scale = Math.round(deviceScaleFactor);
  if (scale !== deviceScaleFactor) {
    throw new Error(`WebKitGTK shows whole device pixel ratios only, not ${deviceScaleFactor}`);
  }
  const home = fs.mkdtempSync(path.join(os.tmpdir(), 'zed-webkit-'));
  const [xvfb, display] = await startXvfb();
  const port = await freePort();
  const env = {
    ...process.env, DISPLAY: display, GDK_SCALE: String(scale), GDK_BACKEND: 'x11', TZ: 'UTC',
    HOME: home, XDG_CONFIG_HOME: path.join(home, '.config'), XDG_DATA_HOME: path.join(home, '.local/share'),
    XDG_CACHE_HOME: path.join(home, '.cache'),
    NO_AT_BRIDGE: '1', MESA_SHADER_CACHE_DISABLE: 'true',
  };
  delete env.WAYLAND_DISPLAY;
  env.XDG_DOWNLOAD_DIR = path.join(home, 'Downloads');
  fs.mkdirSync(env.XDG_DOWNLOAD_DIR, {recursive: true});
  // Where MiniBrowser saves a download: the desktop's own setting (GLib reads it from here).
  fs.mkdirSync(env.XDG_CONFIG_HOME, {recursive: true});
  fs.writeFileSync(path.join(env.XDG_CONFIG_HOME, 'user-dirs.dirs'), `XDG_DOWNLOAD_DIR="${env.XDG_DOWNLOAD_DIR}"\n`);
  // A phone is narrower than MiniBrowser's toolbar (447 pixels at least): its controls as small
  // as the desktop's theme allows, so the window narrows to the page.
  fs.mkdirSync(path.join(env.XDG_CONFIG_HOME, 'gtk-3.0'));
  fs.writeFileSync(path.join(env.XDG_CONFIG_HOME, 'gtk-3.0/gtk.css'),
                   '* { font-size: 1px; padding: 0; margin: 0; min-width: 0; min-height: 0; border-width: 0; -gtk-icon-style: symbolic; }\n' +
                   'image { -gtk-icon-transform: scale(0.1); }\n');
  const driver = spawn('WebKitWebDriver', ['--port=' + port], {env, stdio: ['ignore', 'pipe', 'pipe']});
  const consoleListeners = [], errorListeners = [];
  // MiniBrowser under automation writes nothing of the page's console anywhere: the page sends
  // it to the site.
  site.addScript(reportConsole);
  site.route((where) => where === REPORT, (req, res) => {
    let body = '';
    req.on('data', (d) => { body += d; });
    req.on('end', () => {
      res.writeHead(204).end();
      try {
        const {kind, text} = JSON.parse(body);
        for (const f of kind === 'error' ? errorListeners : consoleListeners) f(text);
      } catch { /* not one of ours */ }
    });
  });
  // What the driver and the browser it starts say, the last of it, for a start that fails.
  let said = '';
  const hear = (d) => { said = (said + d).slice(-4000); };
  driver.stdout.on('data', hear);
  driver.stderr.on('data', hear);
  const stop = async () => {
    // The browser and its processes too, should the driver leave them (a start that failed).
    for (const pid of descendants(driver.pid)) {
      try {
        process.kill(pid);
      } catch { /* ended already */ }
    }
    await new Promise((r) => (driver.exitCode !== null || driver.signalCode !== null ? r() : driver.once('exit', r)));
    xvfb.kill();
    await new Promise((r) => (xvfb.exitCode !== null || xvfb.signalCode !== null ? r() : xvfb.once('exit', r)));
    // (a web process of the browser may still be writing its caches as it ends)
    fs.rmSync(home, {recursive: true, force: true, maxRetries: 10, retryDelay: 100});
  };

  const base = `http://127.0.0.1:${port}`;
  // Every command is answered within its bound or fails saying which it was: WebKitWebDriver
  // itself would wait as long as its page-load limit for a page it thinks is still loading.
  const ANSWER_MS = 30000, START_MS = 60000;
  async function send(method, where, body, within = ANSWER_MS) {
    const end = Date.now() + within;
    for (;;) {
      let r, answer;
      try {
        r = await fetch(base + where, {method, headers: {'content-type': 'application/json'},
                                       body: body === undefined ? undefined : JSON.stringify(body),
                                       signal: AbortSignal.timeout(Math.max(end - Date.now(), 1))});
        answer = await r.json();
      } catch (e) {
        if (e.name === 'TimeoutError') {
          throw new Error(`WebKitWebDriver gave no answer to ${method} ${where} within ${within / 1000} s`);
        }
        // The driver not yet listening: it is still starting.
        if (e.cause && e.cause.code === 'ECONNREFUSED' && where === '/session' && driver.exitCode === null) {
          await new Promise((ok) => setTimeout(ok, 100));
          continue;
        }
        throw e;
      }
      const {value} = answer;
      if (value && value.error) {
        const e = new Error(`${where}: ${value.error}: ${value.message}`);
        e.webdriver = value.error;
        throw e;
      }
      return value;
    }
  }

  const start = send('POST', '/session', {capabilities: {alwaysMatch: {
    'webkitgtk:browserOptions': {binary: findMiniBrowser(),
                                 args: ['--automation', '--enable-write-console-messages-to-stdout=true']},
    pageLoadStrategy: 'none', unhandledPromptBehavior: 'ignore',
    // WebKitGTK 2.50 may run a script in the document a navigation is replacing, whose callback
    // then never comes: such a script gives up soon and is asked again (the tests' polls). Its
    // own waits for a page it thinks is still loading end within 20 s, not its 300.
    timeouts: {script: 8000, pageLoad: 20000}}}}, START_MS);
  let sessionId;
  try {
    ({sessionId} = await start);
  } catch (e) {
    await stop();
    throw new Error(`${e.message}; WebKitWebDriver ${driver.exitCode !== null ? 'ended with ' + driver.exitCode : 'ran'}` +
                    (said ? `, saying:\n${said}` : ', saying nothing'));
  }
  const S = '/session/' + sessionId;
  site.addScript(countInput);
  const shared = {current: await send('GET', S + '/window'), windows: 0};
  const first = pageOf({send, S, scale, env, driver, stop, shared, consoleListeners, errorListeners, viewport},
                       shared.current, 0);
  await first.setViewport(viewport);
  return first;
}

// One window of the MiniBrowser: its commands go to it (WebDriver's current window), and it
// stands at a place of the X screen of its own, beside the others, so that the X mouse meets it.
function pageOf(browser, handle, index) {
  const {send: sendAny, S, scale, env, driver, stop, shared} = browser;
  const left = index * 1600;
  async function send(method, where, body, within) {
    if (shared.current !== handle) {
      await sendAny('POST', S + '/window', {handle});
      shared.current = handle;
    }
    return sendAny(method, where, body, within);
  }

  async function evaluate(fn, arg) {
    const script = `const done = arguments[1];
      Promise.resolve().then(() => (${fn})(arguments[0])).then(
          (v) => done({v: v === undefined ? null : v}), (e) => done({e: String(e && e.stack || e)}));`;
    const r = await send('POST', S + '/execute/async', {script, args: [arg === undefined ? null : arg]});
    // (what WebKitGTK answers while a dialog holds the page)
    if (!r) throw new Error('the page gave no answer: a dialog holds it');
    if (r.e) throw new Error(r.e);
    return r.v;
  }

  // A navigation is answered at once (WebKitGTK 2.50 may otherwise hold its answer until its
  // page-load limit while a script of the page is still on its way): it is over once the new
  // document, without the old one's mark, is being read.
  async function navigate(go) {
    await evaluate(() => { window.zedLeft = true; }).catch(() => {});
    await go();
    const end = Date.now() + 20000;
    while (!(await evaluate(() => !window.zedLeft && document.readyState !== 'loading').catch(() => false))) {
      if (Date.now() > end) throw new Error('the new page did not come');
      await new Promise((r) => setTimeout(r, 20));
    }
  }

  // The window's size for a viewport: the MiniBrowser's toolbar above the page, in CSS pixels.
  // The page has the window's new size a little after the window does (later on a busy machine,
  // and its outer size may come before its inner one): what the toolbar takes is measured again
  // only from the same sizes read twice over, the window's as asked.
  let chrome = {w: 0, h: 0};
  async function setViewport(v) {
    const end = Date.now() + 10000;
    let asked = null, before = '';
    for (;;) {
      const want = {width: v.width + chrome.w, height: v.height + chrome.h};
      if (!asked || asked.width !== want.width || asked.height !== want.height) {
        asked = want;
        await send('POST', S + '/window/rect', {x: left, y: 0, ...want});
      }
      const sizes = await evaluate(() => [innerWidth, innerHeight, outerWidth, outerHeight]);
      const [w, h, ow, oh] = sizes;
      if (w === v.width && h === v.height) return;
      if (ow === asked.width && oh === asked.height && String(sizes) === before) {
        chrome = {w: Math.max(ow - w, 0), h: Math.max(oh - h, 0)};
      }
      before = String(sizes);
      if (Date.now() > end) {
        throw new Error(`the MiniBrowser's window of ${ow} x ${oh} gives a viewport of ${w} x ${h}, ` +
                        `not ${v.width} x ${v.height}, after 10 s`);
      }
      await new Promise((r) => setTimeout(r, 20));
    }
  }

  // Where the viewport's CSS pixel (x, y) is on the X screen.
  async function onScreen(x, y) {
    const rect = await send('GET', S + '/window/rect');
    const [iw, ih, ow, oh] = await evaluate(() => [innerWidth, innerHeight, outerWidth, outerHeight]);
    return [Math.round((rect.x + (ow - iw) / 2 + x) * scale), Math.round((rect.y + (oh - ih) + y) * scale)];
  }
  const inputSeen = () => evaluate(() => window.zedInputSeen);
  // A click that opens a dialog holds the page, and a script sent to it just as the dialog
  // opens is never answered by WebKitGTK 2.50 (not even at its script limit): the release of
  // the button before a dialog the test waits for is not waited for in the page; the dialog is.
  let dialogAhead = false;
  async function xdotool(...args) {
    if (dialogAhead && args[0] === 'mouseup') {
      await run('xdotool', args, {env});
      return;
    }
    const seen = await inputSeen();
    await run('xdotool', args, {env});
    const end = Date.now() + 5000;
    while (await inputSeen() === seen) {
      if (Date.now() > end) throw new Error(`the X server's ${args.join(' ')} did not reach the page within 5 s`);
      await new Promise((r) => setTimeout(r, 10));
    }
  }
  // Where the X server has the pointer: [x, y].
  async function pointerOnX() {
    const {stdout} = await run('xdotool', ['getmouselocation'], {env});
    const m = /x:(-?\d+) y:(-?\d+)/.exec(stdout);
    if (!m) throw new Error(`xdotool getmouselocation said: ${stdout}`);
    return [Number(m[1]), Number(m[2])];
  }
  let last = {x: 0, y: 0}, rest = {x: 0, y: 0}, onX = {x: -1, y: -1};
  const XBUTTON = {left: '1', right: '3'};

  const actions = (list) => send('POST', S + '/actions', {actions: list});
  const mouse = {
    async move(x, y) {
      const locked = await evaluate(() => !!document.pointerLockElement);
      if (locked) {
        // Whole pixels of the X screen: the remainder goes with the next motion.
        const dx = (x - last.x) * scale + rest.x, dy = (y - last.y) * scale + rest.y;
        const ix = Math.round(dx), iy = Math.round(dy);
        rest = {x: dx - ix, y: dy - iy};
        if (ix || iy) {
          // WebKitGTK measures a locked motion from the point where it holds the pointer, and puts
          // the pointer back there after each: the next motion goes once it is back, or a motion
          // made before would count twice.
          const held = await pointerOnX();
          await xdotool('mousemove_relative', '--', String(ix), String(iy));
          const end = Date.now() + 5000;
          for (let p = await pointerOnX(); p[0] !== held[0] || p[1] !== held[1]; p = await pointerOnX()) {
            if (Date.now() > end) throw new Error(`the locked pointer was not put back at ${held} within 5 s, but stays at ${p}`);
            await new Promise((r) => setTimeout(r, 10));
          }
        }
        onX = {x: -1, y: -1};
      } else {
        rest = {x: 0, y: 0};
        const [sx, sy] = await onScreen(x, y);
        if (sx !== onX.x || sy !== onX.y) await xdotool('mousemove', String(sx), String(sy));
        onX = {x: sx, y: sy};
      }
      last = {x, y};
    },
  };

  async function readUnnamed() {
    const found = await send('POST', S + '/elements', {
      using: 'css selector', value: 'a[href], button, input, select, textarea, canvas, [role], [tabindex]'});
    const unnamed = [];
    for (const el of found) {
      const id = Object.values(el)[0];
      if (!await send('GET', `${S}/element/${id}/displayed`)) continue;
      if ((await send('GET', `${S}/element/${id}/computedlabel`)).trim()) continue;
      const [tag, role] = [await send('GET', `${S}/element/${id}/name`), await send('GET', `${S}/element/${id}/computedrole`)];
      unnamed.push(`${tag} ${role}`);
    }
    return unnamed;
  }

  return {
    onConsole(f) { browser.consoleListeners.push(f); },
    onError(f) { browser.errorListeners.push(f); },
    goto: (url) => navigate(() => send('POST', S + '/url', {url})),
    reload: () => navigate(() => send('POST', S + '/refresh', {})),
    evaluate,
    setViewport,
    mouseMove: (x, y) => mouse.move(x, y),
    mouseDown: (button) => xdotool('mousedown', XBUTTON[button]),
    mouseUp: (button) => xdotool('mouseup', XBUTTON[button]),
    keyDown: (k) => actions([{type: 'key', id: 'keys', actions: [keyAction('keyDown', k)]}]),
    keyUp: (k) => actions([{type: 'key', id: 'keys', actions: [keyAction('keyUp', k)]}]),
    // WebKitGTK 2.50's WebDriver gives touch and pen actions as a mouse's events, and the X
    // server has no touch screen: fingers' and a pen's pointer events are made in the page.
    touches: (steps) => evaluate(dispatchTouches, steps),
    pen: (events) => evaluate(dispatchPointer, ['pen', events]),
    async upload(selector, files) {
      const el = await send('POST', S + '/element', {using: 'css selector', value: selector});
      const id = Object.values(el)[0];
      await send('POST', `${S}/element/${id}/value`, {text: files.join('\n')});
    },
    addInitScript: null,  // the site puts the script into the page (driver/site.mjs)
    screenshot: async () => Buffer.from(await send('GET', S + '/screenshot'), 'base64'),
    // WebKitGTK 2.50 makes the file under its own name, empty, and writes it while it holds it
    // open: the download is there once no process of the browser holds it any more.
    async download(start) {
      const dir = env.XDG_DOWNLOAD_DIR;
      for (const f of fs.readdirSync(dir)) fs.rmSync(path.join(dir, f), {force: true});
      await start();
      const end = Date.now() + 10000;
      for (;;) {
        const all = fs.readdirSync(dir);
        const done = all.filter((f) => !/\.wkdownload$/.test(f));
        if (done.length === 1 && all.length === 1) {
          const file = path.join(dir, done[0]);
          if (!heldOpen(descendants(driver.pid), file)) return {name: done[0], bytes: fs.readFileSync(file)};
        }
        if (Date.now() > end) throw new Error(`no download was whole within 10 s in ${dir}: ${all.join(', ')}`);
        await new Promise((r) => setTimeout(r, 50));
      }
    },
    async acceptDialog(start) {
      dialogAhead = true;
      try {
        await start();
      } finally {
        dialogAhead = false;
      }
      // (asked of the browser, not of the page the dialog holds)
      const end = Date.now() + 10000;
      for (;;) {
        try {
          await send('POST', S + '/alert/accept', {});
          return;
        } catch (e) {
          if (e.webdriver !== 'no such alert') throw e;
          if (Date.now() > end) throw new Error('no dialog opened within 10 s');
          await new Promise((r) => setTimeout(r, 50));
        }
      }
    },
    // WebKitGTK grants the clipboard to what a user's gesture starts, and asks no permission.
    allowClipboard: async () => {},
    // `fn(arg)` run from a click of the X mouse on a veil over the page, which goes with it.
    async withGesture(fn, arg) {
      // (the test's function stands in the script the driver runs, which the page's policy
      // does not govern, as it would a script put into the page)
      await evaluate(`([arg]) => {
        const veil = document.createElement('div');
        veil.style.cssText = 'position: fixed; inset: 0; z-index: 2147483647';
        window.zedGesture = null;
        veil.addEventListener('click', () => {
          veil.remove();
          window.zedGesture = Promise.resolve().then(() => (${fn})(arg)).then(
              (v) => ({v: v === undefined ? null : v}), (e) => ({e: String(e && e.stack || e)}));
        }, {once: true});
        document.body.appendChild(veil);
      }`, [arg === undefined ? null : arg]);
      await mouse.move(10, 10);
      await xdotool('mousedown', '1');
      await xdotool('mouseup', '1');
      const r = await evaluate(() => window.zedGesture);
      if (!r) throw new Error('the click on the veil made no gesture');
      if (r.e) throw new Error(r.e);
      return r.v;
    },
    installabilityErrors: async () => null,
    // The elements a user may reach or that have a role, shown, that the accessibility tree
    // gives no name, as WebDriver tells it element by element (WebKitGTK 2.50 gives no whole
    // tree). An element the page replaced while it was read is read again with the rest.
    async unnamedNodes() {
      for (let attempt = 1; ; ++attempt) {
        try {
          return await readUnnamed();
        } catch (e) {
          if (attempt === 3 || !/stale element/.test(e.message)) throw e;
        }
      }
    },
    async openPage() {
      const {handle} = await send('POST', S + '/window/new', {type: 'window'});
      const page = pageOf(browser, handle, ++shared.windows);
      await page.setViewport(browser.viewport);
      return page;
    },
    async close() {
      if (index > 0) {
        await send('DELETE', S + '/window');
        shared.current = null;
        return;
      }
      await sendAny('DELETE', S).catch(() => {});
      await stop();
    },
  };
}
