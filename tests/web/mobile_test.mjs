// The page on phones and tablets and offline, in a real browser emulating the device:
// the screen's size at each viewport, painting with touches (the engine's own touch input) and
// the key bar against the desktop editor's files and screen, the device keyboard's
// typing, the page installed and opened offline, and a new build taken at the next visit.
import {after, before, describe, test} from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import {CAN, compareCanvas, compareShown, desktopRun, desktopScreen, EDIT_AREA, folderFile, HERE, kept, LEGEND,
        load, openBrowser, PHONE, settle, SITE, TABLET, VIEWPORT} from './browser_support.mjs';

// A touch stroke over screen pixels of the program's screen.
async function touchStroke(b, points) {
  const box = await b.box('#screen');
  const at = ([x, y]) => ({x: box.x + (x + 0.5) * box.width / 1024, y: box.y + (y + 0.5) * box.height / 768});
  await b.touch(points.map(at));
}

async function tapKey(b, key, ctrl = false) {
  await b.tap(`#keys button[data-key="${key}"]${ctrl ? '[data-ctrl]' : ':not([data-ctrl])'}`);
}

// The middle of cell (c, r) on the screen and in driver units.
const pixelOf = (cellSize, c, r) => [cellSize * (c - 1) + (cellSize >> 1), cellSize * (r - 1) + (cellSize >> 1)];
const unitsOf = (step, c, r) => `@${step * (c - 1) + (step >> 1)},${step * (r - 1) + (step >> 1)}`;

// A picture size, a cursor speed and a zoom, then strokes over cells: what to do on the page and
// the same as desktop steps.
const STROKE_CASES = [
  {name: 'TOUCH40', w: 40, h: 40, step: 10, speedKeys: [], zoom: [],
   strokes: [{cells: [[3, 3], [4, 3], [5, 4], [5, 5]]}, {cells: [[4, 3]], right: true},
             {cells: [[40, 40], [39, 40]]}]},
  {name: 'TOUCH20', w: 20, h: 13, step: 12, speedKeys: ['ArrowLeft', 'ArrowLeft'], zoom: ['-', '-'],
   strokes: [{cells: [[1, 1], [2, 2], [3, 3], [20, 13]]}, {cells: [[7, 4], [8, 4]]}]},
  {name: 'TOUCH100', w: 100, h: 60, step: 2, speedKeys: Array(8).fill('ArrowRight'), zoom: ['-'],
   strokes: [{cells: [[10, 10], [11, 10], [12, 11], [100, 60]]}, {cells: [[50, 30], [51, 31]], right: true},
             {cells: [[51, 31], [52, 31]]}]},
];
const SCAN = {ArrowLeft: 75, ArrowRight: 77};
const cellSizeOf = (w, h) => Math.floor(767 / Math.max(w, h));

async function paintCase(b, c) {
  // Format through the key bar and the device keyboard: each field starts with the old value.
  await tapKey(b, 'f');
  assert.equal(await b.evaluate(() => document.activeElement.id), 'type-field',
               'the text field has the focus for the device keyboard');
  await b.keyboard.press('Backspace');
  await b.keyboard.press('Backspace');
  await b.keyboard.type(String(c.w));
  await b.keyboard.press('Enter');
  await b.keyboard.press('Backspace');
  await b.keyboard.press('Backspace');
  await b.keyboard.type(String(c.h));
  await b.keyboard.press('Enter');
  for (const k of c.speedKeys) await tapKey(b, k);
  for (const k of c.zoom) await tapKey(b, k);
  await settle(b);
  const steps = ['K:f\b\b' + c.w + '\r\b\b' + c.h + '\r', ...c.speedKeys.map((k) => 'X:' + SCAN[k]),
                 ...c.zoom.map((k) => 'K:' + k)];
  for (const s of c.strokes) {
    if (s.right) await b.tap('#right-button');
    await touchStroke(b, s.cells.map(([x, y]) => pixelOf(cellSizeOf(c.w, c.h), x, y)));
    if (s.right) await b.tap('#right-button');
    const button = s.right ? 'R' : 'L';
    steps.push(unitsOf(c.step, ...s.cells[0]), button + 'D',
               ...s.cells.slice(1).map(([x, y]) => unitsOf(c.step, x, y)), button + 'U');
  }
  await settle(b);
  return steps;
}

describe('ZEDcells on a phone and a tablet', () => {
  let phone;
  before(async () => { phone = await openBrowser({device: PHONE}); });
  after(async () => { await phone.close(); });

  test('the screen is as large as the viewport allows at 4:3, beside or above the key bar', async () => {
    const cases = [
      // viewport, device pixel ratio, the screen's least CSS size
      {viewport: PHONE.viewport, dpr: 3, least: [389, 291]},
      {viewport: PHONE.viewport, dpr: 1, least: [389, 291]},
      {viewport: {width: 844, height: 390}, dpr: 3, least: [519, 389]},
      {viewport: {width: 320, height: 480}, dpr: 2, least: [319, 239]},
      {viewport: TABLET.viewport, dpr: 2, least: [819, 614]},
      {viewport: {width: 1180, height: 820}, dpr: 2, least: [979, 734]},
    ];
    for (const c of cases) {
      const b = await openBrowser({device: {...PHONE, viewport: c.viewport, deviceScaleFactor: c.dpr}});
      try {
        await load(b);
        const screen = await b.box('#screen');
        const bar = await b.box('#keys');
        const what = JSON.stringify({viewport: c.viewport, screen, bar});
        assert.ok(screen.width >= c.least[0] && screen.height >= c.least[1], what);
        assert.ok(screen.width <= c.viewport.width && screen.height <= c.viewport.height, what);
        assert.ok(Math.abs(screen.width * 3 - screen.height * 4) < 4 / c.dpr, 'not 4:3: ' + what);
        // Whole device pixels, and the key bar clear of the screen with buttons a finger hits.
        assert.ok(Math.abs(screen.width * c.dpr - Math.round(screen.width * c.dpr)) < 0.05, what);
        const overlaps = !(bar.x >= screen.x + screen.width - 0.5 || bar.y >= screen.y + screen.height - 0.5);
        assert.ok(!overlaps, 'the key bar covers the screen: ' + what);
        const sizes = await b.evaluate(() => [...document.querySelectorAll('#keys button')].map((e) => {
          const r = e.getBoundingClientRect();
          return [e.textContent, r.width, r.height];
        }));
        for (const [name, w, h] of sizes) assert.ok(w >= 44 && h >= 44, `${name}: ${w} x ${h} in ${what}`);
        // The side panel is a drawer, shut until the key bar's Files opens it.
        const drawer = await b.evaluate(() => {
          const e = document.getElementById('side');
          return {left: e.getBoundingClientRect().left, innerWidth, body: document.body.className,
                  transform: getComputedStyle(e).transform};
        });
        assert.ok(drawer.left >= drawer.innerWidth - 1, 'the drawer is not shut: ' + JSON.stringify(drawer) + ' ' + what);
        await b.tap('#files-button');
        await b.waitFor(() => document.getElementById('side').getBoundingClientRect().right <= innerWidth + 0.5);
        // The drawn pixels: the desktop's screen, each of its pixels a whole block of device
        // pixels or, between whole multiples, its nearest neighbour (no blended colours); below
        // one device pixel a screen pixel, each device pixel the average of the screen pixels
        // it covers, the canvas shown pixel for pixel.
        await b.tap('#close-side');
        await b.sleep(300);
        const shot = await b.screenshot();
        const onDevice = [screen.x, screen.y, screen.width, screen.height].map((v) => Math.round(v * c.dpr));
        const start = desktopScreen([]);
        // (the screenshot's colour conversion moves a channel by a few steps; the outermost
        // device pixels left out: the compositor may round the canvas's edge)
        const diff = await compareShown(b, start, {shot, rect: onDevice, tolerance: 10, step: 3, margin: 1});
        assert.equal(diff.differing, 0, JSON.stringify({what, diff}));
        if (onDevice[2] < 1024) {
          // The canvas itself: the averages to a level, and every stroke of the legend and every
          // grid line of the edit area still there.
          const canvas = await compareShown(b, start, {tolerance: 1, strokes: [LEGEND, EDIT_AREA]});
          assert.deepEqual([canvas.size, canvas.differing, canvas.lost], [onDevice.slice(2), 0, 0],
                           JSON.stringify({what, canvas}));
        }
      } finally {
        await b.close();
      }
    }
  });

  test('touch strokes over cells at several sizes, speeds and zooms, saved from the key bar, give the desktop\'s file', async () => {
    for (const c of STROKE_CASES) {
      await load(phone);
      const steps = await paintCase(phone, c);
      // Save As from the key bar, the name through the device keyboard.
      await tapKey(phone, 's');
      await phone.keyboard.type(c.name);
      await phone.keyboard.press('Enter');
      await settle(phone);
      await kept(phone);
      steps.push('K:s' + c.name + '\r');
      const desk = desktopRun(steps);
      const diff = await compareCanvas(phone, desk.png);
      assert.equal(diff.differing, 0, c.name + ': ' + JSON.stringify(diff));
      assert.equal(await phone.evaluate(() => document.pointerLockElement), null, 'a finger asks for no pointer lock');
      assert.deepEqual(await folderFile(phone, c.name + '.ZED'), [...desk.files[c.name + '.ZED']], c.name);
      // The field lets go of the device keyboard once the program no longer waits for a key.
      assert.notEqual(await phone.evaluate(() => document.activeElement.id), 'type-field');
    }
  });

  test('a touch on the tablet, and on a phone showing the screen smaller than its pixels, lands on the cell under the finger too', async () => {
    // (at a device pixel ratio of 1 the phone's canvas is 390 x 292: the averages of the screen)
    for (const [device, c] of [[TABLET, STROKE_CASES[1]], [{...PHONE, deviceScaleFactor: 1}, STROKE_CASES[0]]]) {
      const b = await openBrowser({device});
      try {
        await load(b);
        const steps = await paintCase(b, c);
        const diff = await compareCanvas(b, desktopScreen(steps));
        assert.equal(diff.differing, 0, JSON.stringify({device, diff}));
      } finally {
        await b.close();
      }
    }
  });

  test('each key-bar button sends the key the keyboard sends', async () => {
    await load(phone);
    // The key events reaching the screen, from the keyboard and from the key bar.
    const seen = () => phone.evaluate(() => {
      const list = window.zedSeenKeys || [];
      window.zedSeenKeys = [];
      return list;
    });
    await phone.evaluate(() => {
      window.zedSeenKeys = [];
      document.getElementById('screen').addEventListener('keydown', (e) => {
        if (e.key !== 'Control') window.zedSeenKeys.push([e.key, e.code, e.ctrlKey]);
        e.stopImmediatePropagation();  // only looked at: the program does not get these
      }, true);
    });
    const keys = await phone.evaluate(() => ZedKeyBar.keys.map((k) => [k[2], k[4] ? 1 : 0]));
    assert.equal(keys.length, 29, 'the legend\'s 23 commands and Undo, Redo, Ctrl+V, Enter, Backspace, Esc');
    for (const [key, ctrl] of keys) {
      await phone.focus('#screen');
      const keyboardName = key.length === 1 ? (ctrl ? 'Control+' + key : key) : key;
      await phone.keyboard.press(keyboardName);
      const fromKeyboard = await seen();
      await tapKey(phone, key, !!ctrl);
      const fromBar = await seen();
      assert.deepEqual(fromBar, fromKeyboard, key);
    }
  });

  test('every key-bar button does what its key does: the same screen and the same files', async () => {
    await load(phone);
    await phone.evaluate(() => {
      for (const n of ['KEYS.ZED', 'KEYS.BAK', 'ZEDCELLS.TMP']) {
        if (FS.analyzePath('/zed/' + n).exists) FS.unlink('/zed/' + n);
      }
    });
    const cs = 19, cell = (c, r) => pixelOf(cs, c, r);
    const steps = [];
    let step = 10;  // the cursor speed, for the desktop's driver units
    const touch = async (cells) => {
      await touchStroke(phone, cells.map(([x, y]) => cell(x, y)));
      steps.push(unitsOf(step, ...cells[0]), 'LD', ...cells.slice(1).map(([x, y]) => unitsOf(step, x, y)), 'LU');
    };
    const tap = async (key, desk, ctrl = false) => {
      await tapKey(phone, key, ctrl);
      steps.push(desk);
    };
    // Colours, painting, picking and replacing a colour.
    await tap('PageDown', 'X:81'); await tap('ArrowDown', 'X:80'); await tap('ArrowDown', 'X:80');
    await touch([[2, 2], [3, 2], [4, 2], [4, 3]]);
    await tap('PageUp', 'X:73'); await tap('ArrowUp', 'X:72');
    await touch([[6, 6], [7, 6]]);
    await touch([[3, 2]]);                  // the cursor onto a cell of the first colour
    await tap('F1', 'X:59');               // takes it
    await tap('ArrowDown', 'X:80');
    await tap('F2', 'X:60');               // and replaces it throughout
    // Line & Bar and Fill Bar: the selection's corner follows the finger, the key ends it.
    await touch([[10, 10]]); await tap('F3', 'X:61'); await touch([[14, 13]]); await tap('F3', 'X:61');
    await touch([[11, 11]]); await tap('F4', 'X:62'); await touch([[13, 12]]); await tap('F4', 'X:62');
    // Cut a block and paste it four ways.
    await touch([[2, 2]]); await tap('F9', 'X:67'); await touch([[7, 6]]); await tap('F9', 'X:67');
    for (const [at, f, scan] of [[[20, 20], 'F5', 63], [[28, 20], 'F6', 64], [[20, 28], 'F7', 65], [[28, 28], 'F8', 66]]) {
      await touch([at]);
      await tap(f, 'X:' + scan);
    }
    // Undo twice, redo once; zoom out and in; the cursor speed slower and faster.
    await tap('z', 'K:\x1a', true); await tap('z', 'K:\x1a', true); await tap('y', 'K:\x19', true);
    await tap('-', 'K:-'); await tap('-', 'K:-'); await tap('+', 'K:+');
    await tap('ArrowLeft', 'X:75'); await tap('ArrowLeft', 'X:75'); await tap('ArrowRight', 'X:77');
    step = 11;
    await touch([[30, 5]]);
    // Save As with a name typed on the key bar's own keys: Backspace, Esc (cancels), Enter.
    await tap('s', 'K:s');
    for (const ch of 'KEYX') await phone.keyboard.type(ch);
    steps.push('K:KEYX');
    await tap('Backspace', 'K:\b');
    await tap('Escape', 'K:\x1b');         // the entry is cancelled, nothing saved
    await tap('s', 'K:s');
    await phone.keyboard.type('KEYS');
    steps.push('K:KEYS');
    await tap('Enter', 'K:\r');
    await touch([[31, 6]]);
    await tap('r', 'K:r');                 // saved again, the first save kept as the backup
    // Format, Load As and New.
    await tap('f', 'K:f'); await tap('Enter', 'K:\r'); await tap('Enter', 'K:\r');
    await tap('n', 'K:n');
    await tap('l', 'K:l');
    await phone.keyboard.type('KEYS');
    steps.push('K:KEYS');
    await tap('Enter', 'K:\r');
    await settle(phone);
    await kept(phone);
    const desk = desktopRun(steps);
    const diff = await compareCanvas(phone, desk.png);
    assert.equal(diff.differing, 0, JSON.stringify(diff));
    for (const name of ['KEYS.ZED', 'KEYS.BAK', 'ZEDCELLS.TMP']) {
      assert.ok(desk.files[name], 'the desktop run made ' + name);
      assert.deepEqual(await folderFile(phone, name), [...desk.files[name]], name);
    }
    // E ends the editor.
    await tapKey(phone, 'e');
    await phone.waitFor(() => !document.getElementById('ended').hidden);
    // Esc in the loop ends it too.
    await phone.tap('#restart');
    await phone.waitFor(() => document.getElementById('ended').hidden);
    await settle(phone);
    await tapKey(phone, 'Escape');
    await phone.waitFor(() => !document.getElementById('ended').hidden);
  });

  test('the Type field passes corrections on as Backspaces, however the keyboard made them', async () => {
    await load(phone);
    await tapKey(phone, 's');
    // Key by key with a Backspace in the field, then a whole-word correction as an on-screen
    // keyboard's suggestion makes it (the field's value replaced at once).
    await phone.keyboard.type('ABX');
    await phone.keyboard.press('Backspace');
    await phone.keyboard.type('CEF');
    await phone.evaluate(() => {
      const field = document.getElementById('type-field');
      field.value = 'ABCDE';
      field.dispatchEvent(new InputEvent('input', {inputType: 'insertReplacementText', data: 'ABCDE'}));
    });
    await phone.keyboard.press('Enter');
    await settle(phone);
    await kept(phone);
    const desk = desktopRun(['K:sABX\bCEF\b\bDE\r']);
    assert.deepEqual(await folderFile(phone, 'ABCDE.ZED'), [...desk.files['ABCDE.ZED']]);
    const diff = await compareCanvas(phone, desk.png);
    assert.equal(diff.differing, 0, JSON.stringify(diff));
  });

  test('a program waiting for a key after a touch gets the device keyboard: the viewer ends on one', async () => {
    await load(phone);
    await phone.evaluate((bytes) => {
      FS.writeFile('/zed/HOUSE.ZED', new Uint8Array(bytes));
      ZedPage.showFiles();
    }, [...fs.readFileSync(path.join(HERE, '../../doc/HOUSE.ZED'))]);
    await phone.tap('#files-button');
    await phone.tap('#files li[data-name="HOUSE.ZED"] button', {text: 'View'});
    await phone.waitFor(() => document.title === 'ZEDshow - HOUSE.ZED');
    await phone.waitFor(() => document.activeElement.id === 'type-field');
    await phone.keyboard.type('x');
    await phone.waitFor(() => !document.getElementById('ended').hidden);
    assert.match(await phone.text('#ended-text'), /ZEDshow has ended/);
    assert.notEqual(await phone.evaluate(() => document.activeElement.id), 'type-field');
  });

  test('the screen neither scrolls nor zooms nor selects under a finger', async () => {
    await load(phone);
    const style = await phone.evaluate(() => {
      const s = getComputedStyle(document.getElementById('screen'));
      return [s.touchAction, s.userSelect || s.webkitUserSelect];
    });
    assert.deepEqual(style, ['none', 'none']);
    // A long press paints one cell and opens no menu.
    const menus = await phone.evaluate(() => {
      window.zedMenus = 0;
      document.addEventListener('contextmenu', (e) => { if (!e.defaultPrevented) window.zedMenus++; });
      return 0;
    });
    await touchStroke(phone, [pixelOf(19, 5, 5), pixelOf(19, 5, 5)]);
    await phone.sleep(900);
    assert.equal(await phone.evaluate(() => window.zedMenus), menus);
    assert.equal(await phone.evaluate(() => [scrollX, scrollY, visualViewport.scale].join()), '0,0,1');
  });
});

// The copy of the site a test may change, as publishing a new build would.
function copySite() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'zed-site-'));
  fs.cpSync(SITE, dir, {recursive: true});
  return dir;
}

// Polls `check` (run in the page, may be async) until it gives something true.
function until(b, check, arg, what) {
  return b.waitFor(check, arg, {what});
}

// Waits until the service worker controls the page and its one cache holds every file it lists.
async function workerReady(b, site) {
  const worker = fs.readFileSync(path.join(site, 'service_worker.js'), 'utf8');
  const files = JSON.parse('[' + worker.match(/var FILES = \[(.*)\];/)[1].replace(/'/g, '"') + ']');
  await b.evaluate(() => navigator.serviceWorker.ready.then(() => true));
  return until(b, async (files) => {
    const names = await caches.keys();
    if (names.length !== 1 || !navigator.serviceWorker.controller) return null;
    const cache = await caches.open(names[0]);
    for (const f of files) if (!(await cache.match(f))) return null;
    return names;
  }, files, 'the service worker');
}

describe('ZEDcells installed and offline', () => {
  let b, site;
  before(async () => {
    site = copySite();
    b = await openBrowser({device: PHONE, site});
  });
  after(async () => {
    await b.close();
    fs.rmSync(site, {recursive: true, force: true});
  });

  test('the browser finds the page installable, with the manifest\'s name, icons and display', async () => {
    await load(b);
    await workerReady(b, site);
    // Only Chromium gives a verdict; in every engine the manifest is the page's and the worker
    // controls it.
    if (CAN.installability) assert.deepEqual(await b.installabilityErrors(), []);
    assert.deepEqual(await b.evaluate(() => [document.querySelector('link[rel="manifest"]').getAttribute('href'),
                                              !!navigator.serviceWorker.controller]), ['manifest.json', true]);
    const manifest = JSON.parse(fs.readFileSync(path.join(site, 'manifest.json'), 'utf8'));
    assert.equal(manifest.display, 'standalone');
    assert.equal(manifest.name, 'ZEDcells');
    assert.match(manifest.theme_color, /^#[0-9a-f]{6}$/);
    for (const size of [192, 512]) {
      const icon = manifest.icons.find((i) => i.sizes === `${size}x${size}`);
      const png = fs.readFileSync(path.join(site, icon.src));
      assert.deepEqual([png.readUInt32BE(16), png.readUInt32BE(20)], [size, size], icon.src);
    }
  });

  test('online, the page is asked of the server and this build\'s program files come from the cache', async () => {
    await load(b);
    await workerReady(b, site);
    const asked = [];
    const note = (req) => asked.push(req.url);
    b.server.on('request', note);
    try {
      await load(b);
    } finally {
      b.server.off('request', note);
    }
    assert.ok(asked.includes('/'), `the page itself was asked for: ${asked}`);
    const program = asked.filter((u) => /^\/zedcells\.(js|wasm)/.test(u));
    assert.deepEqual(program, [], 'the program\'s files, named by their version, were not');
  });

  test('offline the editor starts from the cache and the saved picture is still there', async () => {
    await load(b);
    const before = await workerReady(b, site);
    await touchStroke(b, [pixelOf(19, 8, 8), pixelOf(19, 9, 8)]);
    await tapKey(b, 's');
    await b.keyboard.type('OFFLINE');
    await b.keyboard.press('Enter');
    await settle(b);
    await kept(b);
    const saved = await folderFile(b, 'OFFLINE.ZED');
    assert.ok(saved, 'saved');
    b.site.setOffline(true);
    try {
      await b.reload();
      // The kept files are read once the page's later scripts are there, after the first frame.
      await b.waitFor(() => window.Module && Module.zedStats && Module.zedStats.frames > 0 &&
                                   ZedPage.filesReady(), null, {timeout: 20000});
      await settle(b);
      assert.deepEqual(await folderFile(b, 'OFFLINE.ZED'), saved);
      const diff = await compareCanvas(b, desktopScreen([]));
      assert.equal(diff.differing, 0, JSON.stringify(diff));
      assert.deepEqual(await b.evaluate(() => caches.keys()), before);
    } finally {
      b.site.setOffline(false);
    }
  });

  test('a new build published afterwards is taken at the next visit, and the old cache deleted', async () => {
    await load(b);
    const [oldCache] = await workerReady(b, site);
    // Publishing: a changed page and the service worker of its build.
    const index = path.join(site, 'index.html');
    fs.writeFileSync(index, fs.readFileSync(index, 'utf8').replace('<title>', '<meta name="zed-build" content="next">\n<title>'));
    const worker = path.join(site, 'service_worker.js');
    fs.writeFileSync(worker, fs.readFileSync(worker, 'utf8').replace(/var VERSION = '([^']*)'/, "var VERSION = '$1-next'"));
    await load(b);
    assert.equal(await b.evaluate(() => !!document.querySelector('meta[name="zed-build"]')), true,
                 'the next visit shows the new build');
    await until(b, async (old) => {
      const names = await caches.keys();
      return names.length === 1 && names[0] !== old;
    }, oldCache, 'the old cache to go');
    const [newCache] = await workerReady(b, site);
    assert.equal(newCache, oldCache + '-next');
    // And that build is the one kept for offline.
    b.site.setOffline(true);
    try {
      await b.reload();
      await settle(b);
      assert.equal(await b.evaluate(() => !!document.querySelector('meta[name="zed-build"]')), true);
    } finally {
      b.site.setOffline(false);
    }
  });
});

describe('ZEDcells with a pen, and a mouse that points', () => {
  test('a pen moves the cursor hovering, paints touching, and its barrel button paints colour 0', async () => {
    const b = await openBrowser({device: TABLET});
    try {
      await load(b);
      const box = await b.box('#screen');
      const at = ([x, y]) => ({x: box.x + (x + 0.5) * box.width / 1024, y: box.y + (y + 0.5) * box.height / 768});
      await b.pen([
        {type: 'move', ...at(pixelOf(19, 12, 9))},                 // hovering: the cursor only
        {type: 'down', button: 'left'},
        {type: 'move', ...at(pixelOf(19, 13, 9))},
        {type: 'up', button: 'left'},
        {type: 'move', ...at(pixelOf(19, 12, 9))},
        {type: 'down', button: 'right'},                           // the barrel button
        {type: 'up', button: 'right'},
        {type: 'move', ...at(pixelOf(19, 20, 20))},
      ]);
      await settle(b);
      const diff = await compareCanvas(b, desktopScreen(
          [unitsOf(10, 12, 9), 'LD', unitsOf(10, 13, 9), 'LU', unitsOf(10, 12, 9), 'R', unitsOf(10, 20, 20)]));
      assert.equal(diff.differing, 0, JSON.stringify(diff));
      assert.equal(await b.evaluate(() => document.pointerLockElement), null);
    } finally {
      await b.close();
    }
  });

  test('a mouse chosen to point paints where it clicks, without the pointer lock', async () => {
    const b = await openBrowser();
    try {
      await load(b);
      await b.check('#point-mouse');
      const box = await b.box('#screen');
      const at = ([x, y]) => [box.x + (x + 0.5) * box.width / 1024, box.y + (y + 0.5) * box.height / 768];
      await b.mouse.move(...at(pixelOf(19, 7, 3)));
      await b.mouse.down();
      await b.mouse.move(...at(pixelOf(19, 8, 3)));
      await b.mouse.up();
      await b.mouse.click(...at(pixelOf(19, 8, 3)), {button: 'right'});
      await b.mouse.move(...at(pixelOf(19, 2, 30)));
      await settle(b);
      assert.equal(await b.evaluate(() => document.pointerLockElement), null);
      const diff = await compareCanvas(b, desktopScreen(
          [unitsOf(10, 7, 3), 'LD', unitsOf(10, 8, 3), 'LU', 'R', unitsOf(10, 2, 30)]));
      assert.equal(diff.differing, 0, JSON.stringify(diff));
    } finally {
      await b.close();
    }
  });
});

describe('ZEDcells on a desk keeps its mouse', () => {
  test('with a fine pointer the key bar is off until asked for, and the drawer is a side panel', async () => {
    const b = await openBrowser();
    try {
      await load(b);
      assert.equal(await b.visible('#keybar'), false);
      const side = await b.box('#side');
      assert.ok(Math.abs(side.x + side.width - VIEWPORT.width) < 1, JSON.stringify(side));
      await b.check('#show-keys');
      await b.waitFor(() => document.getElementById('keybar').offsetHeight > 0);
      const screen = await b.box('#screen');
      const bar = await b.box('#keybar');
      assert.ok(bar.y >= screen.y + screen.height - 0.5, 'the key bar below the screen');
      // A key from the bar on a desk reaches the program as the key does.
      await b.click('#keys button[data-key="ArrowDown"]');
      await settle(b);
      const diff = await compareCanvas(b, desktopScreen(['X:80']));
      assert.equal(diff.differing, 0, JSON.stringify(diff));
    } finally {
      await b.close();
    }
  });
});
