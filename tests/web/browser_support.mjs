// Helpers of the browser tests: the site served on 127.0.0.1, a browser in a fresh profile
// driven through a small layer that is the same for every engine (ZED_BROWSER: chromium, the
// default, firefox or webkit; driver/ holds each engine's half), and reading the program's
// screen back from the canvas. A test is written once against the session openBrowser gives.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {execFileSync} from 'node:child_process';
import {fileURLToPath} from 'node:url';

import {serveSite} from './driver/site.mjs';

export const SITE = process.env.ZED_WEB_SITE;
export const SCREEN_DUMP = process.env.ZED_SCREEN_DUMP;
export const VIEWER_DUMP = process.env.ZED_VIEWER_DUMP;
export const ENGINE = process.env.ZED_BROWSER || 'chromium';
const ENGINES = {
  chromium: () => import('./driver/chromium.mjs'),
  firefox: () => import('./driver/firefox.mjs'),
  webkit: () => import('./driver/webkit.mjs'),
};
if (!ENGINES[ENGINE]) throw new Error(`ZED_BROWSER=${ENGINE}: not one of ${Object.keys(ENGINES)}`);
const engine = await ENGINES[ENGINE]();
// What only some engines can say (e.g. Chromium's installability verdict).
export const CAN = engine.can;

// The page at 1400 x 900 CSS pixels shows the screen at scale 1: one driver unit per pixel moved.
export const VIEWPORT = {width: 1400, height: 900};

// A phone (390 x 844 at DPR 3) and a tablet (820 x 1180 at DPR 2), both with touch screens.
export const PHONE = {viewport: {width: 390, height: 844}, deviceScaleFactor: 3, isMobile: true, hasTouch: true};
export const TABLET = {viewport: {width: 820, height: 1180}, deviceScaleFactor: 2, isMobile: true, hasTouch: true};

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Polls `fn` (run in the page, may be async; what it throws counts as not yet) until it gives
// something true, which it returns.
async function waitFor(driver, fn, arg, {timeout = 20000, what = String(fn)} = {}) {
  const end = Date.now() + timeout;
  let last = null;
  for (;;) {
    try {
      const v = await driver.evaluate(fn, arg);
      if (v) return v;
      last = null;
    } catch (e) {
      last = e;
    }
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}` + (last ? `: ${last.message}` : ''));
    await sleep(50);
  }
}

// A key's name as the keyboard API names it ('a', 'ArrowDown', 'Control+z', '+'): modifiers first.
function keyParts(name) {
  const parts = name.length > 1 ? name.split('+') : [name];
  if (parts[parts.length - 1] === '') parts.splice(-2, 2, '+');
  return parts;
}

// `device` (PHONE, TABLET) emulates one; `site` serves another copy of the site.
export async function openBrowser({deviceScaleFactor = 1, device = null, site = SITE} = {}) {
  if (!site || !fs.existsSync(path.join(site, 'zedcells.wasm'))) {
    throw new Error(`no web build at ZED_WEB_SITE=${site}: run make web`);
  }
  const served = await serveSite(site);
  const d = await engine.launch({viewport: VIEWPORT, deviceScaleFactor, isMobile: false, hasTouch: false,
                                 ...(device || {}), site: served});
  const errors = [], messages = [];
  d.onError((m) => errors.push(m));
  d.onConsole((m) => messages.push(m));
  let at = {x: 0, y: 0};  // where the mouse is, in CSS pixels of the viewport
  const evaluate = (fn, arg) => d.evaluate(fn, arg);
  // The element `selector` finds, the first whose text contains `text` when that is given.
  const box = (selector, text) => evaluate(([s, t]) => {
    const e = [...document.querySelectorAll(s)].find((x) => t === null || x.textContent.includes(t));
    if (!e) return null;
    e.scrollIntoView({block: 'nearest', inline: 'nearest'});
    const r = e.getBoundingClientRect();
    return {x: r.x, y: r.y, width: r.width, height: r.height};
  }, [selector, text ?? null]);
  const where = async (selector, text) => {
    // Shown, inside the viewport, and still (not sliding in) over two animation frames.
    const r = await waitFor(d, ([s, t]) => {
      const e = [...document.querySelectorAll(s)].find((x) => t === null || x.textContent.includes(t));
      if (!e) return null;
      e.scrollIntoView({block: 'nearest', inline: 'nearest'});
      const frame = () => new Promise((ok) => requestAnimationFrame(() => requestAnimationFrame(ok)));
      const a = e.getBoundingClientRect();
      return frame().then(() => {
        const r = e.getBoundingClientRect();
        const inside = r.width > 0 && r.height > 0 && r.x + r.width / 2 < innerWidth && r.y + r.height / 2 < innerHeight &&
                       r.x + r.width / 2 >= 0 && r.y + r.height / 2 >= 0;
        return inside && r.x === a.x && r.y === a.y && {x: r.x, y: r.y, width: r.width, height: r.height};
      });
    }, [selector, text ?? null], {what: selector + (text ? ` "${text}"` : '')});
    return {x: r.x + r.width / 2, y: r.y + r.height / 2};
  };
  const mouse = {
    async move(x, y, {steps = 1} = {}) {
      const from = at;
      for (let i = 1; i <= steps; ++i) {
        await d.mouseMove(from.x + (x - from.x) * i / steps, from.y + (y - from.y) * i / steps);
      }
      at = {x, y};
    },
    down: ({button = 'left'} = {}) => d.mouseDown(button),
    up: ({button = 'left'} = {}) => d.mouseUp(button),
    async click(x, y, {button = 'left'} = {}) {
      await mouse.move(x, y);
      await d.mouseDown(button);
      await d.mouseUp(button);
    },
  };
  const keyboard = {
    async press(name) {
      const parts = keyParts(name);
      for (const k of parts) await d.keyDown(k);
      for (const k of parts.reverse()) await d.keyUp(k);
    },
    async type(text) {
      for (const c of text) await keyboard.press(c);
    },
  };
  const b = {
    engine: ENGINE, url: served.url, site: served, server: served.server, errors, messages,
    // Chromium's own objects (playwright-core), for the tools that need its DevTools protocol.
    page: d.page, context: d.context,
    mouse, keyboard, evaluate,
    goto: (url) => d.goto(url),
    reload: () => d.reload(),
    sleep,
    waitFor: (fn, arg, options) => waitFor(d, fn, arg, options),
    waitForSelector: (selector) => waitFor(d, (s) => !!document.querySelector(s), selector, {what: selector}),
    setViewport: (size) => d.setViewport(size),
    box,
    text: (selector) => evaluate((s) => document.querySelector(s).textContent, selector),
    visible: (selector) => evaluate((s) => {
      const e = document.querySelector(s);
      return !!e && e.getClientRects().length > 0 && getComputedStyle(e).visibility !== 'hidden';
    }, selector),
    count: (selector) => evaluate((s) => document.querySelectorAll(s).length, selector),
    names: (selector) => evaluate((s) => [...document.querySelectorAll(s)].map((e) => e.dataset.name), selector),
    focus: (selector) => evaluate((s) => document.querySelector(s).focus(), selector),
    // A click of the mouse on the element (on the first of them whose text has `text`).
    async click(selector, {text, button} = {}) {
      const p = await where(selector, text);
      await mouse.click(p.x, p.y, {button});
    },
    // A finger's tap on it.
    async tap(selector, {text} = {}) {
      const p = await where(selector, text);
      await d.touch([p]);
    },
    async check(selector) {
      if (!await evaluate((s) => document.querySelector(s).checked, selector)) await b.click(selector);
    },
    // A stroke of one finger through points of the viewport, in CSS pixels.
    touch: (points) => d.touch(points),
    // A pen's events: {type: 'move' | 'down' | 'up', x, y, button: 'left' | 'right'}.
    pen: (events) => d.pen(events),
    // The files (paths, or {name, buffer}) chosen in the file field `selector`.
    async upload(selector, files) {
      const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'zed-upload-'));
      try {
        const paths = [files].flat().map((f, i) => {
          if (typeof f === 'string') return f;
          fs.mkdirSync(path.join(dir, String(i)));
          const p = path.join(dir, String(i), f.name);
          fs.writeFileSync(p, f.buffer);
          return p;
        });
        await d.upload(selector, paths);
      } finally {
        // The browser has read the files' names; their bytes only once the page asks.
        setTimeout(() => fs.rmSync(dir, {recursive: true, force: true}), 30000).unref();
      }
    },
    // Runs `fn` in every page from now on, before the page's own scripts.
    async addInitScript(fn) {
      if (d.addInitScript) await d.addInitScript(fn);
      else served.addScript(fn);
    },
    screenshot: () => d.screenshot(),
    // What the browser saved from the download `start` began: {name, bytes}.
    download: (start) => d.download(start),
    // Does `start`, accepting the dialog it opens.
    acceptDialog: (start) => d.acceptDialog(start),
    // The browser's verdict on installing the page (null: the engine gives none).
    installabilityErrors: () => d.installabilityErrors(),
    async close() {
      await d.close();
      served.close();
    },
  };
  return b;
}

// Waits until the program waits for input with everything it drew on the canvas.
export async function settle(b) {
  await b.waitFor(() => window.Module && Module.zedIdle && Module.zedIdle());
  // One more animation frame: the last one drawn has reached the canvas.
  await b.evaluate(() => new Promise((r) => requestAnimationFrame(() => r())));
}

// Waits until the folder's changes are in IndexedDB.
export async function kept(b) {
  await b.waitFor(() => !ZedPage.syncPending());
}

// The program has drawn its first frame.
export async function started(b) {
  await b.waitFor(() => window.Module && Module.zedStats && Module.zedStats.frames > 0);
}

// Loads the page (b.url unless `url`): the program has drawn its first frame and the kept files
// have been read.
export async function load(b, url = b.url) {
  await b.goto(url);
  await b.waitFor(() => window.Module && Module.zedStats && Module.zedStats.frames > 0 && ZedPage.filesReady());
  await settle(b);
}

// Clicks into the canvas (which takes the pointer lock, and is not seen by the program).
export async function takeMouse(b) {
  const box = await b.box('#screen');
  await b.mouse.click(box.x + 10, box.y + 10);
  await b.waitFor(() => document.pointerLockElement && document.pointerLockElement.id === 'screen');
  await settle(b);
  return {x: box.x + 10, y: box.y + 10};
}

// Runs a desktop dump tool in a folder of its own holding `files` ({name: {bytes, mtimeMs}}, or
// {name: {directory: true}}):
// the PNG it wrote and the files the folder holds afterwards ({name: Buffer}).
function runDump(tool, args, files = {}) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'zed-dump-'));
  try {
    for (const [name, f] of Object.entries(files)) {
      if (f.directory) {
        fs.mkdirSync(path.join(dir, name));
        continue;
      }
      fs.writeFileSync(path.join(dir, name), f.bytes);
      if (f.mtimeMs !== undefined) fs.utimesSync(path.join(dir, name), f.mtimeMs / 1000, f.mtimeMs / 1000);
    }
    const out = path.join(dir, 'screen.png');
    execFileSync(tool, args(out), {cwd: dir, env: {...process.env, TZ: 'UTC'},
                                   stdio: ['ignore', 'ignore', 'inherit']});
    const png = fs.readFileSync(out);
    fs.rmSync(out);
    const left = {};
    for (const name of fs.readdirSync(dir)) {
      if (fs.statSync(path.join(dir, name)).isFile()) left[name] = fs.readFileSync(path.join(dir, name));
    }
    return {png, files: left};
  } finally {
    fs.rmSync(dir, {recursive: true, force: true});
  }
}

// The desktop editor's screen after the same steps (zedcells_screen_dump), and its files.
export function desktopRun(steps, files) {
  return runDump(SCREEN_DUMP, (out) => [out, ...steps], files);
}

export function desktopScreen(steps, files) {
  return desktopRun(steps, files).png;
}

// The desktop viewer's screen on a picture with these bytes, written at mtimeMs.
export function desktopViewerScreen(name, bytes, mtimeMs) {
  return runDump(VIEWER_DUMP, (out) => [name, out], {[name]: {bytes, mtimeMs}}).png;
}

// Compares the canvas with a PNG of the screen, pixel by pixel: the number of pixels that
// differ and the first of them.
export async function compareCanvas(b, png) {
  return b.evaluate(async (b64) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const ref = document.createElement('canvas');
    ref.width = img.width;
    ref.height = img.height;
    const rc = ref.getContext('2d');
    rc.drawImage(img, 0, 0);
    const want = rc.getImageData(0, 0, ref.width, ref.height).data;
    const screen = document.getElementById('screen');
    const got = screen.getContext('2d').getImageData(0, 0, screen.width, screen.height).data;
    if (ref.width !== screen.width || ref.height !== screen.height) {
      return {size: [screen.width, screen.height, ref.width, ref.height], differing: -1};
    }
    let differing = 0, first = null;
    for (let i = 0; i < want.length; i += 4) {
      if (want[i] !== got[i] || want[i + 1] !== got[i + 1] || want[i + 2] !== got[i + 2]) {
        if (!first) {
          const p = i / 4;
          first = {x: p % ref.width, y: Math.floor(p / ref.width), want: [...want.slice(i, i + 3)],
                   got: [...got.slice(i, i + 3)]};
        }
        ++differing;
      }
    }
    return {differing, first};
  }, png.toString('base64'));
}

// One pixel of the canvas as [r, g, b].
export async function canvasPixel(b, x, y) {
  return b.evaluate(([x, y]) => [...document.getElementById('screen').getContext('2d')
                                        .getImageData(x, y, 1, 1).data.slice(0, 3)], [x, y]);
}

// A file in the programs' folder: {bytes, mtimeMs}, or null.
export async function folderEntry(b, name) {
  return b.evaluate((name) => {
    try {
      return {bytes: Array.from(FS.readFile('/zed/' + name)),
              mtimeMs: FS.stat('/zed/' + name).mtime.getTime()};
    } catch (e) {
      return null;
    }
  }, name);
}

// The bytes of a file in the programs' folder, or null.
export async function folderFile(b, name) {
  return b.evaluate((name) => {
    try {
      return Array.from(FS.readFile('/zed/' + name));
    } catch (e) {
      return null;
    }
  }, name);
}

export const HERE = path.dirname(fileURLToPath(import.meta.url));
