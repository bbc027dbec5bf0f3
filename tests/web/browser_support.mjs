// Helpers of the browser tests: the site served on 127.0.0.1, the system's Chromium driven by
// playwright-core in a fresh profile, and reading the program's screen back from the canvas.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {execFileSync} from 'node:child_process';
import {fileURLToPath} from 'node:url';

import {chromium} from './node_modules/playwright-core/index.mjs';
import {serve} from '../../scripts/serve_web.mjs';

export const SITE = process.env.ZED_WEB_SITE;
export const SCREEN_DUMP = process.env.ZED_SCREEN_DUMP;
export const VIEWER_DUMP = process.env.ZED_VIEWER_DUMP;
const CHROMIUM = process.env.ZED_CHROMIUM || '/usr/bin/chromium';

// The page at 1400 x 900 CSS pixels shows the screen at scale 1: one driver unit per pixel moved.
export const VIEWPORT = {width: 1400, height: 900};

// A phone (390 x 844 at DPR 3) and a tablet (820 x 1180 at DPR 2), both with touch screens.
export const PHONE = {viewport: {width: 390, height: 844}, deviceScaleFactor: 3, isMobile: true, hasTouch: true};
export const TABLET = {viewport: {width: 820, height: 1180}, deviceScaleFactor: 2, isMobile: true, hasTouch: true};

// `device` (PHONE, TABLET) emulates one; `site` serves another copy of the site.
export async function openBrowser({deviceScaleFactor = 1, device = null, site = SITE} = {}) {
  if (!site || !fs.existsSync(path.join(site, 'zedcells.wasm'))) {
    throw new Error(`no web build at ZED_WEB_SITE=${site}: run make web`);
  }
  const server = await serve(site);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'zed-chromium-'));
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  // Dates on the screen are local times: the same zone in the browser and the desktop dumps.
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: CHROMIUM, headless: true, viewport: VIEWPORT, args, timezoneId: 'UTC',
    acceptDownloads: true, deviceScaleFactor, ...(device || {})});
  const page = context.pages()[0] || await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  return {
    url, page, context, errors, server,
    async close() {
      await context.close();
      server.close();
      fs.rmSync(profile, {recursive: true, force: true});
    },
  };
}

// Waits until the program waits for input with everything it drew on the canvas.
export async function settle(page) {
  await page.waitForFunction(() => window.Module && Module.zedIdle && Module.zedIdle(), null,
                             {timeout: 20000});
  // One more animation frame: the last one drawn has reached the canvas.
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => r())));
}

// Waits until the folder's changes are in IndexedDB.
export async function kept(page) {
  await page.waitForFunction(() => !ZedPage.syncPending());
}

// Loads the page: the program has drawn its first frame and the kept files have been read.
export async function load(page, url) {
  await page.goto(url);
  await page.waitForFunction(() => window.Module && Module.zedStats && Module.zedStats.frames > 0 &&
                                   ZedPage.filesReady(), null, {timeout: 20000});
  await settle(page);
}

// Clicks into the canvas (which takes the pointer lock, and is not seen by the program).
export async function takeMouse(page) {
  const box = await page.locator('#screen').boundingBox();
  await page.mouse.click(box.x + 10, box.y + 10);
  await page.waitForFunction(() => document.pointerLockElement &&
                                   document.pointerLockElement.id === 'screen');
  await settle(page);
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
export async function compareShown(page, png, {shot = null, rect = null, tolerance = 0, step = 1, margin = 0,
                                               strokes = []} = {}) {
  return page.evaluate(async ({ref, shot, rect, tolerance, step, margin, strokes}) => {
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
export async function compareCanvas(page, png) {
  const shrunk = await page.evaluate(() => document.getElementById('screen').width < 1024);
  return compareShown(page, png, {tolerance: shrunk ? 1 : 0});
}

// One pixel of the canvas as [r, g, b].
export async function canvasPixel(page, x, y) {
  return page.evaluate(([x, y]) => [...document.getElementById('screen').getContext('2d')
                                        .getImageData(x, y, 1, 1).data.slice(0, 3)], [x, y]);
}

// A file in the programs' folder: {bytes, mtimeMs}, or null.
export async function folderEntry(page, name) {
  return page.evaluate((name) => {
    try {
      return {bytes: Array.from(FS.readFile('/zed/' + name)),
              mtimeMs: FS.stat('/zed/' + name).mtime.getTime()};
    } catch (e) {
      return null;
    }
  }, name);
}

// The bytes of a file in the programs' folder, or null.
export async function folderFile(page, name) {
  return page.evaluate((name) => {
    try {
      return Array.from(FS.readFile('/zed/' + name));
    } catch (e) {
      return null;
    }
  }, name);
}

export const HERE = path.dirname(fileURLToPath(import.meta.url));
