// Chromium: Debian's chromium, headless in a fresh profile, through playwright-core (the DevTools
// protocol). Touches and pens go through the protocol's own input events.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import {chromium} from '../node_modules/playwright-core/index.mjs';

const CHROMIUM = process.env.ZED_CHROMIUM || '/usr/bin/chromium';

// fractionalRatio: device pixel ratios such as 1.5; installability: the browser's verdict on
// installing the page; audio: its audio runs on a machine without a sound device.
// fileSystemAccess: the page's own pickers of files on the device; persistentStorage: the
// storage manager's persist(); customClipboardFormats: a page's own formats on the clipboard;
// clipboardImages: images on the clipboard, and handed to the page at Ctrl+V;
// clipboardWriteAfterKey: the page writing the clipboard once the program has handled the key.
export const can = {fractionalRatio: true, installability: true, audio: true,
                    fileSystemAccess: true, persistentStorage: true, customClipboardFormats: true,
                    clipboardImages: true, clipboardWriteAfterKey: true};

// The roles of what a user may reach, as Chromium's accessibility tree names them.
const REACHABLE_ROLES = new Set(['button', 'textbox', 'checkbox', 'spinbutton', 'combobox', 'link', 'Canvas']);

export async function launch({viewport, deviceScaleFactor, isMobile, hasTouch, site}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'zed-chromium-'));
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  // Dates on the screen are local times: the same zone in the browser and the desktop dumps.
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: CHROMIUM, headless: true, viewport, args, timezoneId: 'UTC', acceptDownloads: true,
    deviceScaleFactor, isMobile, hasTouch});
  const first = context.pages()[0] || await context.newPage();
  return pageOf(first, {context, site, profile, main: true});
}

function pageOf(page, {context, site, profile, main}) {
  let cdp = null;
  const protocol = async () => cdp || (cdp = await context.newCDPSession(page));
  return {
    page, context,
    onConsole(f) { page.on('console', (m) => f(m.text())); },
    onError(f) { page.on('pageerror', (e) => f(e.message)); },
    goto: (url) => page.goto(url, {waitUntil: 'commit'}),
    reload: () => page.reload({waitUntil: 'commit'}),
    evaluate: (fn, arg) => page.evaluate(fn, arg),
    setViewport: (size) => page.setViewportSize(size),
    mouseMove: (x, y) => page.mouse.move(x, y),
    mouseDown: (button) => page.mouse.down({button}),
    mouseUp: (button) => page.mouse.up({button}),
    keyDown: (key) => page.keyboard.down(key),
    keyUp: (key) => page.keyboard.up(key),
    // Each step the places of the fingers down, in order (none: all lifted).
    async touches(steps) {
      const c = await protocol();
      let down = 0;
      for (const points of steps) {
        const type = points.length === 0 ? 'touchEnd' : points.length > down ? 'touchStart' : 'touchMove';
        await c.send('Input.dispatchTouchEvent', {type, touchPoints: points.map((p, i) => ({x: p.x, y: p.y, id: i}))});
        down = points.length;
      }
    },
    async pen(events) {
      const c = await protocol();
      const type = {move: 'mouseMoved', down: 'mousePressed', up: 'mouseReleased'};
      const mask = {left: 1, right: 2};
      let held = null, x = 0, y = 0;
      for (const e of events) {
        if (e.type === 'move') ({x, y} = e);
        if (e.type === 'down') held = e.button;
        await c.send('Input.dispatchMouseEvent', {
          type: type[e.type], pointerType: 'pen', x, y, clickCount: e.type === 'move' ? 0 : 1,
          button: e.type === 'up' ? e.button : held || 'none', buttons: e.type === 'up' ? 0 : mask[held] || 0});
        if (e.type === 'up') held = null;
      }
    },
    upload: (selector, files) => page.setInputFiles(selector, files),
    addInitScript: (fn, arg) => page.addInitScript(fn, arg),
    screenshot: () => page.screenshot(),
    async download(start) {
      const [d] = await Promise.all([page.waitForEvent('download'), start()]);
      return {name: d.suggestedFilename(), bytes: fs.readFileSync(await d.path())};
    },
    async acceptDialog(start) {
      page.once('dialog', (d) => d.accept());
      await start();
    },
    // The page may read and write the system clipboard without asking.
    allowClipboard: (read) => context.grantPermissions(read ? ['clipboard-read', 'clipboard-write'] : ['clipboard-write'],
                                                       {origin: site.url.replace(/\/$/, '')}),
    // `fn(arg)` run in the page as though a click of the user's had started it.
    withGesture: (fn, arg) => page.evaluate(fn, arg),
    async installabilityErrors() {
      const {installabilityErrors} = await (await protocol()).send('Page.getInstallabilityErrors');
      return installabilityErrors;
    },
    // The nodes of the accessibility tree a user may reach without a name (the ignored left out).
    async unnamedNodes() {
      const {nodes} = await (await protocol()).send('Accessibility.getFullAXTree');
      return nodes.filter((n) => !n.ignored && REACHABLE_ROLES.has(n.role && n.role.value) && !(n.name && n.name.value.trim()))
          .map((n) => n.role.value + ' ' + JSON.stringify(n.properties || []));
    },
    // Another page of the same browser.
    openPage: async () => pageOf(await context.newPage(), {context, site, profile, main: false}),
    async close() {
      if (!main) return page.close();
      await context.close();
      fs.rmSync(profile, {recursive: true, force: true});
    },
  };
}
