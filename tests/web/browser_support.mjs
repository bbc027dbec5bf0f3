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
// What only some engines can do or say (driver/*.mjs: `can`).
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

// Nothing asked of a browser waits without end: what gets no answer within its bound fails the
// test, saying what was asked (a browser's own limits, where it has them, are minutes).
const ANSWER_MS = 60000, LAUNCH_MS = 120000;

function answered(promise, ms, what) {
  let timer;
  const limit = new Promise((resolve, reject) => {
    timer = setTimeout(() => reject(new Error(`${ENGINE} gave no answer in ${ms / 1000} s to ${what}`)), ms);
  });
  return Promise.race([promise, limit]).finally(() => clearTimeout(timer));
}

// What a call of the engine's half was, for a message: its name and the start of its arguments.
function describeCall(name, args) {
  const text = args.map((a) => (typeof a === 'function' ? String(a) : JSON.stringify(a) ?? String(a))).join(', ');
  return `${name}(${text.replace(/\s+/g, ' ').slice(0, 160)})`;
}

// The engine's half with each of its calls bounded.
function bounded(d) {
  const out = {};
  for (const [name, value] of Object.entries(d)) {
    out[name] = typeof value !== 'function' || name.startsWith('on') ? value
        : (...args) => answered(Promise.resolve(value(...args)), ANSWER_MS, describeCall(name, args));
  }
  return out;
}

// `device` (PHONE, TABLET) emulates one; `site` serves another copy of the site.
export async function openBrowser({deviceScaleFactor = 1, device = null, site = SITE} = {}) {
  if (!site || !fs.existsSync(path.join(site, 'zedcells.wasm'))) {
    throw new Error(`no web build at ZED_WEB_SITE=${site}: run make web`);
  }
  const served = await serveSite(site);
  const d = await answered(
      engine.launch({viewport: VIEWPORT, deviceScaleFactor, isMobile: false, hasTouch: false, ...(device || {}),
                     site: served}),
      LAUNCH_MS, 'the start of a browser');
  return session(bounded(d), served, true);
}

// One page of a browser, as the tests drive it; `main`: the browser's first, whose closing ends it.
function session(d, served, main) {
  const errors = [], messages = [];
  d.onError((m) => errors.push(m));
  d.onConsole((m) => messages.push(m));
  let at = {x: 0, y: 0};  // where the mouse is, in CSS pixels of the viewport
  const evaluate = (fn, arg) => d.evaluate(fn, arg);
  // The element `selector` finds, the first whose text contains `text` (or is `text`, with
  // `exact`) when that is given: its box, scrolled into view.
  const box = (selector, text, exact = false) => evaluate(([s, t, exact]) => {
    const e = [...document.querySelectorAll(s)].find((x) => t === null ||
        (exact ? x.textContent.trim() === t : x.textContent.includes(t)));
    if (!e) return null;
    e.scrollIntoView({block: 'nearest', inline: 'nearest'});
    const r = e.getBoundingClientRect();
    return {x: r.x, y: r.y, width: r.width, height: r.height};
  }, [selector, text ?? null, exact]);
  // Its middle, once it is shown, inside the viewport, and still (not sliding in) over two
  // animation frames.
  const where = async (selector, text, exact = false) => {
    const r = await waitFor(d, ([s, t, exact]) => {
      const e = [...document.querySelectorAll(s)].find((x) => t === null ||
          (exact ? x.textContent.trim() === t : x.textContent.includes(t)));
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
    }, [selector, text ?? null, exact], {what: selector + (text ? ` "${text}"` : '')});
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
    // A click of the mouse on the element (on the first of them whose text has `text`, or is
    // `text` with `exact`).
    async click(selector, {text, exact, button} = {}) {
      const p = await where(selector, text, exact);
      await mouse.click(p.x, p.y, {button});
    },
    // A finger's tap on it.
    async tap(selector, {text, exact} = {}) {
      const p = await where(selector, text, exact);
      await d.touches([[p], []]);
    },
    async check(selector) {
      if (!await evaluate((s) => document.querySelector(s).checked, selector)) await b.click(selector);
    },
    // The field's text replaced by `text`, typed into it.
    async fill(selector, text) {
      await evaluate((s) => {
        const e = document.querySelector(s);
        e.focus();
        e.value = '';
      }, selector);
      await keyboard.type(text);
    },
    // A stroke of one finger through points of the viewport, in CSS pixels.
    touch: (points) => d.touches([...points.map((p) => [p]), []]),
    // Fingers on the screen: each step the places of the fingers down, in order (none: all lifted).
    touches: (steps) => d.touches(steps),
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
    // Runs `fn(arg)` in this page from its next document on, before the page's own scripts (in
    // WebKit, whose automation cannot, in every page the site serves from now on).
    async addInitScript(fn, arg) {
      if (d.addInitScript) await d.addInitScript(fn, arg);
      else served.addScript(fn, arg);
    },
    screenshot: () => d.screenshot(),
    // What the browser saved from the download `start` began: {name, bytes}.
    download: (start) => d.download(start),
    // Does `start`, accepting the dialog it opens.
    acceptDialog: (start) => d.acceptDialog(start),
    // Lets the page write the system clipboard, and with `read` read it, without asking.
    allowClipboard: (read = true) => d.allowClipboard(read),
    // `fn(arg)` run in the page as what a click of the user's starts (the clipboard, say, wants
    // one in some engines): its result.
    withGesture: (fn, arg) => d.withGesture(fn, arg),
    // The browser's verdict on installing the page (null: the engine gives none).
    installabilityErrors: () => d.installabilityErrors(),
    // What a user may reach that the accessibility tree gives no name: a line on each.
    unnamedNodes: () => d.unnamedNodes(),
    // Another page of the same browser, at the same site.
    openPage: async () => session(bounded(await d.openPage()), served, false),
    async close() {
      await d.close();
      if (main) served.close();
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

// The editor's key legend and edit area on its screen ([x1, y1, x2, y2], inside their frames).
export const LEGEND = [783, 411, 899, 766];
export const EDIT_AREA = [0, 0, 767, 767];

// How the page shows the screen of `png` (a PNG of the program's 1024 x 768 screen): the canvas's
// own pixels, or with `shot` (a PNG screenshot) the device pixels of `rect` ([x, y, w, h]) in it.
// Shown at the screen's size each pixel must be the screen's; scaled up, each device pixel the
// screen pixel under it or a neighbour's; smaller than the screen, the average of the screen
// pixels it covers (each weighted by the part of it inside, worked out here from the screen).
// Every `step`-th pixel is looked at, `margin` pixels from the edges on; a channel may be off by
// `tolerance` levels. With `strokes` (rectangles of the screen, [x1, y1, x2, y2] inclusive) every
// screen pixel there that is not black must leave a trace: the pixel shown over its centre is at
// least 2 levels above black in some channel.
// Returns {differing, first, size, corner (where the canvas was found), lost, firstLost}.
export async function compareShown(b, png, {shot = null, rect = null, tolerance = 0, step = 1, margin = 0,
                                               strokes = []} = {}) {
  return b.evaluate(async ({ref, shot, rect, tolerance, step, margin, strokes}) => {
    const read = async (b64) => {
      const img = new Image();
      img.src = 'data:image/png;base64,' + b64;
      await img.decode();
      const cv = document.createElement('canvas');
      cv.width = img.width;
      cv.height = img.height;
      const cx = cv.getContext('2d');
      cx.drawImage(img, 0, 0);
      return {w: img.width, h: img.height, d: cx.getImageData(0, 0, img.width, img.height).data};
    };
    const want = await read(ref);
    let got, ox = 0, oy = 0, w, h;
    if (shot) {
      got = await read(shot);
      [ox, oy, w, h] = rect;
    } else {
      const screen = document.getElementById('screen');
      w = screen.width;
      h = screen.height;
      got = {w, h, d: screen.getContext('2d').getImageData(0, 0, w, h).data};
    }
    const shrunk = w < want.w || h < want.h;
    // The area averages, straight from their definition.
    let average = null;
    if (shrunk) {
      average = new Float64Array(w * h * 3);
      const across = want.w / w, down = want.h / h;
      for (let y = 0; y < h; ++y) {
        const top = y * down, bottom = (y + 1) * down;
        for (let x = 0; x < w; ++x) {
          const left = x * across, right = (x + 1) * across;
          const sum = [0, 0, 0];
          for (let sy = Math.floor(top); sy < bottom && sy < want.h; ++sy) {
            const dy = Math.min(sy + 1, bottom) - Math.max(sy, top);
            for (let sx = Math.floor(left); sx < right && sx < want.w; ++sx) {
              const part = (Math.min(sx + 1, right) - Math.max(sx, left)) * dy;
              const j = (sy * want.w + sx) * 4;
              for (let k = 0; k < 3; ++k) sum[k] += part * want.d[j + k];
            }
          }
          for (let k = 0; k < 3; ++k) average[(y * w + x) * 3 + k] = sum[k] / (across * down);
        }
      }
    }
    const near = (a, b) => [0, 1, 2].every((k) => Math.abs(a[k] - b[k]) <= tolerance);
    const screenAt = (sx, sy) => {
      const j = (Math.min(Math.max(sy, 0), want.h - 1) * want.w + Math.min(Math.max(sx, 0), want.w - 1)) * 4;
      return [want.d[j], want.d[j + 1], want.d[j + 2]];
    };
    const expected = (x, y) => {
      if (shrunk) return [0, 1, 2].map((k) => average[(y * w + x) * 3 + k]);
      return screenAt(Math.floor((x + 0.5) * want.w / w), Math.floor((y + 0.5) * want.h / h));
    };
    const scaled = !shrunk && (w !== want.w || h !== want.h);
    // The pixels shown with the canvas's corner at (left, top) of what was read.
    const compare = (left, top) => {
      const at = (x, y) => {
        const i = ((y + top) * got.w + x + left) * 4;
        return [got.d[i], got.d[i + 1], got.d[i + 2]];
      };
      let differing = 0, first = null;
      for (let y = margin; y < h - margin; y += step) {
        for (let x = margin; x < w - margin; x += step) {
          const g = at(x, y);
          let ok = near(g, expected(x, y));
          if (!ok && scaled) {
            // Scaled up by other than a whole multiple: a device pixel may show either neighbour.
            const sx = Math.floor((x + 0.5) * want.w / w), sy = Math.floor((y + 0.5) * want.h / h);
            for (let dy = -1; dy <= 1 && !ok; ++dy)
              for (let dx = -1; dx <= 1 && !ok; ++dx) ok = near(g, screenAt(sx + dx, sy + dy));
          }
          if (!ok) {
            if (!first) first = {x, y, want: expected(x, y).map((v) => Math.round(v * 10) / 10), got: g};
            ++differing;
          }
        }
      }
      return {differing, first, at, corner: [left, top]};
    };
    // In a screenshot the browser may have put the canvas a device pixel from where its box says
    // (it rounds a position of half a CSS pixel, say): the closest of those places counts.
    let best = compare(ox, oy);
    for (let dy = -1; shot && dy <= 1; ++dy) {
      for (let dx = -1; dx <= 1; ++dx) {
        if ((dx || dy) && ox + dx >= 0 && oy + dy >= 0 && ox + dx + w <= got.w && oy + dy + h <= got.h) {
          const other = compare(ox + dx, oy + dy);
          if (other.differing < best.differing) best = other;
        }
      }
    }
    const {differing, first, at: gotAt, corner} = best;
    let lost = 0, firstLost = null;
    for (const [x1, y1, x2, y2] of strokes) {
      for (let sy = y1; sy <= y2; ++sy) {
        for (let sx = x1; sx <= x2; ++sx) {
          if (screenAt(sx, sy).every((v) => v === 0)) continue;
          const x = Math.floor((sx + 0.5) * w / want.w), y = Math.floor((sy + 0.5) * h / want.h);
          if (Math.max(...gotAt(x, y)) >= 2) continue;
          if (!firstLost) firstLost = {screen: [sx, sy], shown: [x, y]};
          ++lost;
        }
      }
    }
    return {differing, first, size: [w, h], corner, lost, firstLost};
  }, {ref: png.toString('base64'), shot: shot && shot.toString('base64'), rect, tolerance, step, margin, strokes});
}

// Compares the canvas with a PNG of the screen: the number of pixels that differ and the first
// of them. A canvas smaller than the screen holds the screen's area averages (to within a level).
export async function compareCanvas(b, png) {
  const shrunk = await b.evaluate(() => document.getElementById('screen').width < 1024);
  return compareShown(b, png, {tolerance: shrunk ? 1 : 0});
}

// The canvas's own size in pixels, [width, height].
export async function canvasSize(b) {
  return b.evaluate(() => [document.getElementById('screen').width, document.getElementById('screen').height]);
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
