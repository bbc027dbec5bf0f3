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

// Compares the canvas with a PNG of the screen, pixel by pixel: the number of pixels that
// differ and the first of them.
export async function compareCanvas(page, png) {
  return page.evaluate(async (b64) => {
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
