// Firefox: Debian's firefox-esr, headless in a fresh profile, through WebDriver BiDi
// (puppeteer-core). A phone's or a tablet's touch screen is the one Firefox's own preferences
// describe; touches and pens are WebDriver input actions of those pointer types.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import puppeteer from '../node_modules/puppeteer-core/lib/esm/puppeteer/puppeteer-core.js';

import {dispatchPointer, dispatchTouches} from './synthetic_pointer.mjs';
import {keyAction} from './webdriver_keys.mjs';

const FIREFOX = process.env.ZED_FIREFOX || '/usr/bin/firefox-esr';

// (Firefox ESR 153 finds no audio output without a sound server: its AudioContext stays
// suspended there, whatever the page does.)
export const can = {fractionalRatio: true, installability: false, audio: false,
                    fileSystemAccess: false, persistentStorage: true, customClipboardFormats: false,
                    // (headless, its clipboard keeps text alone)
                    clipboardImages: false, clipboardWriteAfterKey: true};

const POLICY_REPORT = /^Content-Security-Policy: /;

// The device's pointers as Firefox asks its platform for them (widget/LookAndFeel): 1 coarse,
// 2 fine, 4 hover.
function devicePrefs(hasTouch) {
  return hasTouch
      ? {'ui.primaryPointerCapabilities': 1, 'ui.allPointerCapabilities': 1,
         'dom.w3c_touch_events.enabled': 1, 'dom.maxtouchpoints.testing.value': 5}
      : {};
}

export async function launch({viewport, deviceScaleFactor, isMobile, hasTouch}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'zed-firefox-'));
  const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'zed-firefox-downloads-'));
  const browser = await puppeteer.launch({
    browser: 'firefox', executablePath: FIREFOX, headless: true, userDataDir: profile,
    env: {...process.env, TZ: 'UTC'},
    extraPrefsFirefox: {
      ...devicePrefs(hasTouch),
      // A download is saved at once, into a folder of the test's.
      'browser.download.folderList': 2, 'browser.download.dir': downloads,
      'browser.download.useDownloadDir': true, 'browser.download.always_ask_before_handling_new_types': false,
      'browser.download.start_downloads_in_tmp_dir': false,
      'browser.helperApps.neverAsk.saveToDisk': 'application/octet-stream',
      'browser.download.alwaysOpenPanel': false,
      // Firefox ESR 153 asks the user with a prompt of its own before it keeps a site's storage
      // for good, and locks no pointer while the prompt is up; a user answers it, the tests'
      // profile has "not now" for an answer.
      'dom.storageManager.prompt.testing': true, 'dom.storageManager.prompt.testing.allow': false,
    },
  });
  // Firefox ESR 153: the first tab of a session started through WebDriver BiDi never has the
  // focus (document.hasFocus() stays false), so the pointer lock refuses it; a new tab has it.
  const first = await browser.newPage();
  for (const p of await browser.pages()) if (p !== first) await p.close();
  const session = first.mainFrame().browsingContext.userContext.browser.session;
  await session.subscribe(['browsingContext.downloadEnd']);
  const shared = {browser, session, downloads, size: {...viewport, deviceScaleFactor, isMobile, hasTouch},
                  front: null, close: async () => {
                    await browser.close();
                    fs.rmSync(profile, {recursive: true, force: true});
                    fs.rmSync(downloads, {recursive: true, force: true});
                  }};
  return pageOf(first, shared, true);
}

// Whether a node WebDriver BiDi gives ({localName, attributes}) is one a user may reach or has
// a role.
function reachable({localName, attributes = {}}) {
  return ['button', 'input', 'select', 'textarea', 'canvas'].includes(localName) ||
         (localName === 'a' && 'href' in attributes) || 'role' in attributes || 'tabindex' in attributes;
}

async function pageOf(page, shared, main) {
  const size = {...shared.size};
  await page.setViewport(size);
  shared.front = page;
  const context = () => page.mainFrame().browsingContext;
  // Input goes to the tab in front: another page's tab is brought there first.
  async function inFront() {
    if (shared.front === page) return;
    await page.bringToFront();
    shared.front = page;
  }
  // Under the pointer lock Firefox measures each motion from the middle of the window, where it
  // puts the system's pointer back after every move (and a move to there is that, not seen): a
  // motion of (dx, dy) is a move to the middle, then one to dx, dy off it.
  let last = {x: 0, y: 0};

  const perform = async (list) => {
    await inFront();
    await context().performActions(list);
  };
  const actions = (pointerType, steps) => perform([{type: 'pointer', id: pointerType, parameters: {pointerType}, actions: steps}]);
  const BUTTON = {left: 0, right: 2};
  const at = (p) => ({type: 'pointerMove', x: Math.round(p.x), y: Math.round(p.y)});

  return {
    // Firefox ESR 153 logs what its content policy refused as a script error of the page's; that
    // is the browser's report of a refusal (the page sees it as a securitypolicyviolation event),
    // not an error the page's scripts threw: it goes with the console.
    onConsole(f) {
      page.on('console', (m) => f(m.text()));
      page.on('pageerror', (e) => { if (POLICY_REPORT.test(e.message)) f(e.message); });
    },
    onError(f) { page.on('pageerror', (e) => { if (!POLICY_REPORT.test(e.message)) f(e.message); }); },
    goto: (url) => page.goto(url, {waitUntil: 'domcontentloaded'}),
    reload: () => page.reload({waitUntil: 'domcontentloaded'}),
    evaluate: (fn, arg) => page.evaluate(fn, arg),
    async setViewport(v) {
      size.width = v.width;
      size.height = v.height;
      await page.setViewport(size);
    },
    async mouseMove(x, y) {
      const middle = await page.evaluate(() => document.pointerLockElement &&
                                                 [Math.floor(innerWidth / 2), Math.floor(innerHeight / 2)]);
      const to = (px, py) => ({type: 'pointerMove', x: Math.round(px), y: Math.round(py)});
      // (in whole pixels, which add up to the whole motion)
      const dx = Math.round(x) - Math.round(last.x), dy = Math.round(y) - Math.round(last.y);
      const steps = middle ? [to(...middle), to(middle[0] + dx, middle[1] + dy)] : [to(x, y)];
      last = {x, y};
      await actions('mouse', steps);
    },
    mouseDown: (button) => actions('mouse', [{type: 'pointerDown', button: BUTTON[button]}]),
    mouseUp: (button) => actions('mouse', [{type: 'pointerUp', button: BUTTON[button]}]),
    keyDown: (k) => perform([{type: 'key', id: 'keys', actions: [keyAction('keyDown', k)]}]),
    keyUp: (k) => perform([{type: 'key', id: 'keys', actions: [keyAction('keyUp', k)]}]),
    // Each finger a touch input of its own; each step one tick of moves, then one of the fingers
    // put down or lifted.
    touches(steps) {
      const fingers = Math.max(...steps.map((s) => s.length));
      // Firefox ESR 153 makes the pointer events of WebDriver's touches from its touch events
      // for the first finger alone (the others' touchmove and touchend come, their pointermove
      // and pointerup never): fingers at once are made in the page.
      if (fingers > 1) return page.evaluate(dispatchTouches, steps);
      const ticks = Array.from({length: fingers}, () => []);
      let down = 0;
      for (const points of steps) {
        for (let i = 0; i < fingers; ++i) {
          ticks[i].push(i < points.length ? at(points[i]) : {type: 'pause'});
          ticks[i].push(i < points.length && i >= down ? {type: 'pointerDown', button: 0}
                        : i >= points.length && i < down ? {type: 'pointerUp', button: 0} : {type: 'pause'});
        }
        down = points.length;
      }
      return perform(ticks.map((list, i) => ({type: 'pointer', id: 'finger' + i, parameters: {pointerType: 'touch'},
                                              actions: list})));
    },
    // Firefox ESR 153's WebDriver has no pen ("Unimplemented pointerMove for pointerType pen"):
    // the pen's pointer events are made in the page.
    pen: (events) => page.evaluate(dispatchPointer, ['pen', events]),
    async upload(selector, files) {
      const input = await page.$(selector);
      await input.uploadFile(...files);
    },
    addInitScript: (fn, arg) => page.evaluateOnNewDocument(fn, arg),
    screenshot: async () => Buffer.from(await page.screenshot()),
    // Firefox first writes a placeholder and a .part file beside it: the download is there
    // when WebDriver BiDi says it ended.
    async download(start) {
      // (a fresh folder each time: Firefox names a download after one already there NAME(1))
      for (const f of fs.readdirSync(shared.downloads)) fs.rmSync(path.join(shared.downloads, f), {force: true});
      const ended = new Promise((resolve, reject) => {
        const timer = setTimeout(() => reject(new Error('no download ended within 10 s')), 10000);
        shared.session.once('browsingContext.downloadEnd', (e) => {
          clearTimeout(timer);
          if (e.status === 'complete') resolve(e.filepath);
          else reject(new Error(`the download ended ${e.status}: ${e.url}`));
        });
      });
      await start();
      const file = await ended;
      return {name: path.basename(file), bytes: fs.readFileSync(file)};
    },
    async acceptDialog(start) {
      page.once('dialog', (d) => d.accept());
      await start();
    },
    // (the clipboard's permissions are the session's preferences, see launch)
    allowClipboard: async () => {},
    withGesture: (fn, arg) => page.evaluate(fn, arg),
    installabilityErrors: async () => null,
    // The elements a user may reach or that have a role, shown, that the accessibility tree
    // gives no name: WebDriver BiDi's accessibility locator with the empty name finds them
    // (and, in Firefox ESR 153, every element not rendered, which has no accessible at all).
    async unnamedNodes() {
      const {session} = shared;
      const target = {context: context().id};
      const {result} = await session.send('browsingContext.locateNodes', {
        ...target, locator: {type: 'accessibility', value: {name: ''}}});
      const nodes = result.nodes.filter((n) => reachable(n.value));
      const shown = await session.send('script.callFunction', {
        target, awaitPromise: false, arguments: nodes.map(({sharedId}) => ({sharedId})),
        functionDeclaration: String((...elements) => elements.map((e) =>
            e.getClientRects().length > 0 && getComputedStyle(e).visibility !== 'hidden'))});
      const isShown = shown.result.result.value.map((v) => v.value);
      return nodes.filter((n, i) => isShown[i]).map(({value: v}) => `${v.localName} ${JSON.stringify(v.attributes)}`);
    },
    async openPage() {
      return pageOf(await shared.browser.newPage(), shared, false);
    },
    async close() {
      if (main) return shared.close();
      await page.close();
      if (shared.front === page) shared.front = null;
    },
  };
}
