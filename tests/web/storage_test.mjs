// The page's storage and start in a real headless Chromium: saves that IndexedDB refuses fail as
// on a full disk and leave the folder as it was kept, uploads say what was kept, a start with
// IndexedDB missing or silent still starts and says so, a start that cannot go on says why, and
// the editor's recovered pictures are listed beside the saved ones.
import {after, before, describe, test} from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import {compareCanvas, desktopScreen, folderFile, kept, load, openBrowser, settle,
        takeMouse} from './browser_support.mjs';

const FAILURE = 500;    // Hz: a picture file could not be written
const CLIPBOARD = 2000; // Hz: the clipboard file could not be written

// In the page before its scripts: IndexedDB refuses every write while window.zedRefuse says so,
// at once ('quota', as a full quota does) or by aborting the write's transaction ('abort').
function refusingStorage() {
  window.zedRefuse = null;
  const put = IDBObjectStore.prototype.put;
  IDBObjectStore.prototype.put = function(...args) {
    if (window.zedRefuse === 'quota') {
      throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
    }
    const request = put.apply(this, args);
    if (window.zedRefuse === 'abort') this.transaction.abort();
    return request;
  };
}

async function press(page, keys) {
  await page.focus('#screen');
  for (const key of keys) await page.keyboard.press(key);
}

async function tonesSince(page, count) {
  return page.evaluate((n) => Module.zedStats.toneHz.slice(n), count);
}

async function storageNote(page) {
  return page.evaluate(() => {
    const note = document.getElementById('storage-note');
    return note && !note.hidden ? note.textContent : '';
  });
}

describe('saves the browser cannot keep', () => {
  let b;
  const warnings = [];
  before(async () => {
    b = await openBrowser();
    await b.context.addInitScript(refusingStorage);
    b.page.on('console', (m) => warnings.push(m.text()));
  });
  after(async () => { await b.close(); });

  test('a refused Save As, Save or cut sounds its failure tone and leaves the folder as kept', async () => {
    const picture = Buffer.concat([Buffer.from('ZEDcells 256 colors picture, ver 2.3\r\n2\r\n1\r\n'),
                                   Buffer.from([5, 6])]);
    const cases = [
      {what: 'Save As', refuse: 'quota', keys: ['s', 'p', 'i', 'c', 'Enter'], tone: FAILURE, gone: ['PIC.ZED']},
      {what: 'Save As', refuse: 'abort', keys: ['s', 'p', 'i', 'c', 'Enter'], tone: FAILURE, gone: ['PIC.ZED']},
      {what: 'cut', refuse: 'quota', keys: ['F9', 'F9'], tone: CLIPBOARD, gone: ['ZEDCELLS.TMP']},
      {what: 'Save', refuse: 'abort', edit: 'OLD.ZED', keys: ['r'], tone: FAILURE, gone: ['OLD.BAK'],
       unchanged: {'OLD.ZED': picture}},
    ];
    for (const c of cases) {
      const label = `${c.what} (${c.refuse})`;
      await load(b.page, b.url);
      await b.page.evaluate(() => {
        for (const n of FS.readdir('/zed')) if (n !== '.' && n !== '..') FS.unlink('/zed/' + n);
      });
      if (c.edit) {
        await b.page.setInputFiles('#upload', {name: c.edit, buffer: picture});
        await b.page.waitForSelector(`#files li[data-name="${c.edit}"]`);
        await kept(b.page);
        await b.page.click(`#files li[data-name="${c.edit}"] button:text("Edit")`);
        await b.page.waitForFunction((t) => document.title === t, `ZEDcells - ${c.edit}`);
      }
      await kept(b.page);
      await settle(b.page);
      const tones = await b.page.evaluate(() => Module.zedStats.toneHz.length);
      await b.page.evaluate((mode) => { window.zedRefuse = mode; }, c.refuse);
      await press(b.page, c.keys);
      await b.page.waitForFunction((n) => Module.zedStats.toneHz.length > n, tones);
      // A waiting tone looks as idle as a program waiting for a key: past its end.
      await b.page.waitForTimeout(400);
      await settle(b.page);
      await kept(b.page);
      assert.deepEqual(await tonesSince(b.page, tones), [c.tone], label);
      const expected = c.refuse === 'quota' ? /QuotaExceededError/ : /AbortError/;
      assert.match(await storageNote(b.page), /Could not keep the pictures in this browser/, label);
      assert.match(await storageNote(b.page), expected, label);
      for (const name of c.gone) assert.equal(await folderFile(b.page, name), null, `${label}: ${name}`);
      for (const [name, bytes] of Object.entries(c.unchanged || {})) {
        assert.deepEqual(await folderFile(b.page, name), Array.from(bytes), `${label}: ${name}`);
      }
      if (!c.edit) {
        // The screen is the desktop editor's after the same command failed there.
        const diff = await compareCanvas(b.page, c.what === 'cut'
            ? desktopScreen(['X:67', 'X:67'], {'ZEDCELLS.TMP': {directory: true}})
            : desktopScreen(['K:s', 'K:pic\r'], {'PIC.ZED': {directory: true}}));
        assert.equal(diff.differing, 0, `${label}: ${JSON.stringify(diff)}`);
      }

      // Once the storage takes writes again, the same command is kept, also across a reload.
      await b.page.evaluate(() => { window.zedRefuse = null; });
      await press(b.page, c.keys);
      await settle(b.page);
      await kept(b.page);
      assert.deepEqual(await tonesSince(b.page, tones), [c.tone], `${label}: kept the second time`);
      assert.equal(await storageNote(b.page), '', label);
      const made = c.gone[0];
      const bytes = await folderFile(b.page, made);
      assert.ok(bytes, `${label}: ${made} written`);
      await load(b.page, b.url);
      assert.deepEqual(await folderFile(b.page, made), bytes, `${label}: ${made} after a reload`);
    }
    assert.deepEqual(warnings.filter((w) => /in flight/.test(w)), [],
                     'two synchronisations ran at once');
  });

  test('an upload says how many files were kept, and a refused one that none were', async () => {
    await load(b.page, b.url);
    const status = () => b.page.textContent('#status');
    await b.page.setInputFiles('#upload', [{name: 'ONE.ZED', buffer: Buffer.from('1')},
                                           {name: 'TWO.ZED', buffer: Buffer.from('2')}]);
    await b.page.waitForFunction(() => /^Kept/.test(document.getElementById('status').textContent));
    assert.equal(await status(), 'Kept 2 files.');
    await b.page.setInputFiles('#upload', {name: 'three.zed', buffer: Buffer.from('3')});
    await b.page.waitForFunction(() => document.getElementById('status').textContent !== 'Kept 2 files.');
    assert.equal(await status(), 'Kept three.zed.');

    await b.page.evaluate(() => { window.zedRefuse = 'quota'; });
    await b.page.setInputFiles('#upload', {name: 'FOUR.ZED', buffer: Buffer.from('4')});
    await b.page.waitForFunction(() => document.getElementById('status').textContent === 'Kept 0 files.');
    await kept(b.page);
    assert.equal(await folderFile(b.page, 'FOUR.ZED'), null);
    assert.match(await storageNote(b.page), /QuotaExceededError/);
    await b.page.evaluate(() => { window.zedRefuse = null; });
  });
});

describe('uploads over 64 MiB', () => {
  let b, dir;
  before(async () => {
    b = await openBrowser();
    // Every read of a file's bytes, by its size.
    await b.context.addInitScript(() => {
      window.zedReads = [];
      const read = Blob.prototype.arrayBuffer;
      Blob.prototype.arrayBuffer = function() {
        window.zedReads.push(this.size);
        return read.call(this);
      };
    });
    dir = fs.mkdtempSync(path.join(os.tmpdir(), 'zed-upload-'));
  });
  after(async () => {
    await b.close();
    fs.rmSync(dir, {recursive: true, force: true});
  });

  test('are refused with a message before they are read, the others kept', async () => {
    const limit = 64 * 1024 * 1024;
    const files = [['BIG.ZED', limit + 1], ['EXACT.ZED', limit], ['SMALL.ZED', 3]].map(([name, size]) => {
      const file = path.join(dir, name);
      fs.writeFileSync(file, '');
      fs.truncateSync(file, size);  // sparse: nothing written
      return file;
    });
    await load(b.page, b.url);
    await b.page.setInputFiles('#upload', files);
    await b.page.waitForFunction(() => /^Kept/.test(document.getElementById('status').textContent),
                                 null, {timeout: 60000});
    assert.equal(await b.page.textContent('#status'),
                 'Kept 2 files. Not kept: BIG.ZED is larger than 64 MiB.');
    assert.deepEqual((await b.page.evaluate(() => window.zedReads)).sort((x, y) => x - y), [3, limit]);
    const names = await b.page.$$eval('#files li', (items) => items.map((li) => li.dataset.name));
    assert.deepEqual(names, ['EXACT.ZED', 'SMALL.ZED']);
  });
});

// The page started in a browser whose IndexedDB is missing, or never answers.
describe('a start without the browser\'s storage', () => {
  const cases = [
    {what: 'IndexedDB missing', init: () => { delete window.indexedDB; Object.defineProperty(window, 'indexedDB', {value: undefined}); },
     note: /started without the pictures kept in this browser: the browser's storage cannot be used/},
    {what: 'IndexedDB silent', init: () => {
      IDBFactory.prototype.open = function() { return {}; };  // a request that never answers
    }, note: /did not answer within 3 s/, slow: true},
  ];
  for (const c of cases) {
    test(`${c.what}: the editor starts without the kept files, the page says so, and a save fails`, async () => {
      const b = await openBrowser();
      try {
        await b.context.addInitScript(c.init);
        await b.page.goto(b.url);
        await b.page.waitForFunction(() => window.Module && Module.zedStats && Module.zedStats.frames > 0);
        await settle(b.page);
        const diff = await compareCanvas(b.page, desktopScreen([]));
        assert.equal(diff.differing, 0, JSON.stringify(diff));
        // Keys typed while the page still waits for the storage reach the program once it has
        // given up, all of them and in order. Nothing can be kept: the Save As fails as a
        // refused one does, and its file can still be downloaded until the page is closed.
        const tones = await b.page.evaluate(() => Module.zedStats.toneHz.length);
        await press(b.page, ['s', 'p', 'i', 'c', 'Enter']);
        if (c.slow) {
          assert.equal(await b.page.evaluate(() => ZedPage.filesReady()), false);
          assert.ok(await b.page.evaluate(() => Module.zedStats.firstFrameMs < 3000),
                    'the first frame waited for the storage');
        }
        await b.page.waitForFunction((n) => Module.zedStats.toneHz.length > n, tones, {timeout: 10000});
        if (c.slow) {
          const gaveUp = await b.page.evaluate(() => ZedPage.startTimes.storage - ZedPage.startTimes.page);
          assert.ok(gaveUp >= 3000 && gaveUp < 4000, `gave up on the storage after ${gaveUp} ms`);
        }
        assert.match(await storageNote(b.page), c.note);
        assert.deepEqual(await tonesSince(b.page, tones), [FAILURE]);
        await b.page.waitForSelector('#files li[data-name="PIC.ZED"]');
        assert.deepEqual(b.errors, []);
      } finally {
        await b.close();
      }
    });
  }
});

describe('a start while the storage is slow', () => {
  let b;
  before(async () => {
    b = await openBrowser();
    // IndexedDB opens, but says so only a second later.
    await b.context.addInitScript(() => {
      const open = IDBFactory.prototype.open;
      IDBFactory.prototype.open = function(...args) {
        const real = open.apply(this, args);
        const late = {get result() { return real.result; }, get error() { return real.error; },
                      get transaction() { return real.transaction; }};
        real.onupgradeneeded = (e) => late.onupgradeneeded && late.onupgradeneeded(e);
        real.onerror = (e) => late.onerror && late.onerror(e);
        real.onsuccess = (e) => setTimeout(() => late.onsuccess && late.onsuccess(e), 1000);
        return late;
      };
    });
  });
  after(async () => { await b.close(); });

  test('the editor draws at once, and what the user does waits for the kept files', async () => {
    const picture = Buffer.concat([Buffer.from('ZEDcells 256 colors picture, ver 2.3\r\n3\r\n2\r\n'),
                                   Buffer.from([1, 2, 3, 4, 5, 6])]);
    await load(b.page, b.url);
    await b.page.setInputFiles('#upload', {name: 'A.ZED', buffer: picture});
    await b.page.waitForSelector('#files li[data-name="A.ZED"]');
    await kept(b.page);

    await b.page.goto(b.url);
    await b.page.waitForFunction(() => window.Module && Module.zedStats && Module.zedStats.frames > 0);
    assert.equal(await b.page.evaluate(() => ZedPage.filesReady()), false, 'the files were read already');
    // A Load As typed now opens the kept file once it is there; an upload now is kept too.
    await press(b.page, ['l', 'a', 'Enter']);
    await b.page.setInputFiles('#upload', {name: 'B.ZED', buffer: Buffer.from('b')});
    await b.page.waitForFunction(() => ZedPage.filesReady());
    await b.page.waitForSelector('#files li[data-name="B.ZED"]');
    await settle(b.page);
    const diff = await compareCanvas(b.page, desktopScreen(['K:la\r'], {'A.ZED': {bytes: picture}}));
    assert.equal(diff.differing, 0, JSON.stringify(diff));
    await kept(b.page);
    await load(b.page, b.url);
    assert.deepEqual(await folderFile(b.page, 'B.ZED'), [98]);
    assert.deepEqual(await folderFile(b.page, 'A.ZED'), Array.from(picture));
  });
});

describe('the start', () => {
  test('before its first frame the page asks the server for the program\'s script and WebAssembly alone, once each; its other scripts after it', async () => {
    const b = await openBrowser();
    try {
      const asked = [];
      b.page.on('request', (r) => {
        // The icons and the manifest are the browser's own, asked for beside the start.
        const where = new URL(r.url()).pathname;
        if (r.resourceType() === 'manifest' || where.startsWith('/icons/')) return;
        // When the browser sent it (ms since 1970), as the page's clock has the frame.
        asked.push({where, at: r.timing().startTime > 0 ? r.timing().startTime : Date.now()});
      });
      await b.page.goto(b.url);
      await b.page.waitForFunction(() => window.Module && Module.zedStats && Module.zedStats.frames > 0 &&
                                         ZedPage.filesReady());
      const frameAt = await b.page.evaluate(() => performance.timeOrigin + Module.zedStats.firstFrameMs);
      const before = asked.filter((r) => r.at < frameAt).map((r) => r.where).sort();
      assert.deepEqual(before, ['/', '/zedcells.js', '/zedcells.wasm']);
      assert.ok(asked.some((r) => r.where === '/zed_page_later.js' && r.at >= frameAt), JSON.stringify(asked));
      const diff = await compareCanvas(b.page, desktopScreen([]));
      assert.equal(diff.differing, 0, JSON.stringify(diff));
    } finally {
      await b.close();
    }
  });

  test('a program slow to arrive leaves the side panel saying so; once it runs the panel is whole', async () => {
    const b = await openBrowser();
    try {
      let release;
      const arrived = new Promise((resolve) => { release = resolve; });
      await b.page.route('**/zedcells.js?*', async (route) => {
        await arrived;
        await route.continue();
      });
      await b.page.goto(b.url, {waitUntil: 'commit'});
      await b.page.waitForSelector('#status', {state: 'visible'});
      assert.match(await b.page.textContent('#status'), /^Loading/);
      assert.equal(await b.page.evaluate(() => !!(window.Module && Module.zedStats)), false,
                   'the program ran before its script arrived');
      release();
      await b.page.waitForFunction(() => window.Module && Module.zedStats && Module.zedStats.frames > 0 &&
                                         ZedPage.filesReady(), null, {timeout: 20000});
      await settle(b.page);
      assert.match(await b.page.textContent('#status'), /ZEDcells is running/);
      assert.equal(await b.page.isVisible('#no-files'), true);
    } finally {
      await b.close();
    }
  });
});

describe('a start that cannot go on', () => {
  const cases = [
    {what: 'the program\'s script is missing', file: 'zedcells.js', status: /zedcells\.js did not arrive/},
    {what: 'the WebAssembly is missing', file: 'zedcells.wasm', status: /could not be loaded: .*404/},
    {what: 'the WebAssembly is not WebAssembly', file: 'zedcells.wasm', body: 'not a program',
     status: /could not be loaded: CompileError/},
  ];
  for (const c of cases) {
    test(`says why: ${c.what}`, async () => {
      const b = await openBrowser();
      try {
        await b.page.route(`**/${c.file}?*`, (route) => route.fulfill(
            c.body ? {status: 200, contentType: 'application/wasm', body: c.body}
                   : {status: 404, body: 'Not found'}));
        await b.page.goto(b.url);
        await b.page.waitForFunction(() => !/^Loading/.test(document.getElementById('status').textContent));
        assert.match(await b.page.textContent('#status'), c.status);
      } finally {
        await b.close();
      }
    });
  }

  test('a server that sends the WebAssembly under another type only costs the streaming', async () => {
    const b = await openBrowser();
    try {
      await b.page.route('**/zedcells.wasm?*', async (route) => {
        const response = await route.fetch();
        await route.fulfill({response, contentType: 'application/octet-stream'});
      });
      await load(b.page, b.url);
      const diff = await compareCanvas(b.page, desktopScreen([]));
      assert.equal(diff.differing, 0, JSON.stringify(diff));
    } finally {
      await b.close();
    }
  });
});

describe('recovered pictures', () => {
  let b;
  before(async () => { b = await openBrowser(); });
  after(async () => { await b.close(); });

  // The page loaded, with no recovered picture kept.
  async function withNoneRecovered() {
    await load(b.page, b.url);
    await b.page.evaluate(() => {
      for (const n of FS.readdir('/state/zedcells')) {
        if (n !== '.' && n !== '..') FS.unlink('/state/zedcells/' + n);
      }
    });
    await kept(b.page);
  }

  // Paints one cell with colour 1 (the mouse moved `offset` screen pixels from the corner, at
  // the start-up speed cell floor(offset / 10) + 1 both ways), then ends the editor with E.
  async function paintAndEnd(offset) {
    const at = await takeMouse(b.page);
    await b.page.mouse.move(at.x + offset, at.y + offset);
    await b.page.mouse.down();
    await b.page.mouse.up();
    await settle(b.page);
    await b.page.evaluate(() => document.exitPointerLock());
    await b.page.keyboard.press('e');
    await b.page.waitForFunction(() => !document.getElementById('ended').hidden);
  }

  // An untitled 40 x 40 picture with colour 1 at cell (n, n), as its file.
  function paintedPicture(n) {
    const cells = Buffer.alloc(1600);
    cells[(n - 1) * 40 + (n - 1)] = 1;
    return Buffer.concat([Buffer.from('ZEDcells 256 colors picture, ver 2.3\r\n40\r\n40\r\n'), cells]);
  }

  test('are listed newest first beside the saved ones, with Edit, Download and Delete', async () => {
    await load(b.page, b.url);
    const older = Buffer.concat([Buffer.from('ZEDcells 256 colors picture, ver 2.3\r\n1\r\n1\r\n'),
                                 Buffer.from([9])]);
    const newer = Buffer.concat([Buffer.from('ZEDcells 256 colors picture, ver 2.3\r\n1\r\n1\r\n'),
                                 Buffer.from([12])]);
    await b.page.evaluate(([o, n]) => {
      FS.mkdirTree('/state/zedcells');
      FS.writeFile('/state/zedcells/OLDER.ZED', new Uint8Array(o));
      FS.utime('/state/zedcells/OLDER.ZED', 1000000, 1000000);
      FS.writeFile('/state/zedcells/NEWER.ZED', new Uint8Array(n));
    }, [[...older], [...newer]]);
    await kept(b.page);
    await load(b.page, b.url);
    const listed = await b.page.$$eval('#recovered li', (items) => items.map((li) => li.dataset.name));
    assert.deepEqual(listed, ['NEWER.ZED', 'OLDER.ZED']);
    assert.equal(await b.page.isVisible('#recovered-title'), true);
    assert.equal(await b.page.locator('#files li').count(), 0, 'listed among the saved pictures');

    const [download] = await Promise.all([
      b.page.waitForEvent('download'),
      b.page.click('#recovered li[data-name="OLDER.ZED"] button:text("Download")'),
    ]);
    assert.equal(download.suggestedFilename(), 'OLDER.ZED');
    assert.deepEqual(fs.readFileSync(await download.path()), older);

    // Edit starts the editor as `ZEDcells --recover PATH`.
    await b.page.evaluate(() => {
      const ccall = Module.ccall;
      Module.ccall = function(name, type, types, args, options) {
        if (name === 'zed_web_run') window.zedLastRun = args;
        return ccall.apply(this, arguments);
      };
    });
    await b.page.click('#recovered li[data-name="NEWER.ZED"] button:text("Edit")');
    await b.page.waitForFunction(() => window.zedLastRun);
    assert.deepEqual(await b.page.evaluate(() => window.zedLastRun),
                     [0, '--recover\n/state/zedcells/NEWER.ZED']);

    await settle(b.page);
    b.page.once('dialog', (d) => d.accept());
    await b.page.click('#recovered li[data-name="OLDER.ZED"] button:text("Delete")');
    await kept(b.page);
    await load(b.page, b.url);
    assert.deepEqual(await b.page.$$eval('#recovered li', (items) => items.map((li) => li.dataset.name)),
                     ['NEWER.ZED']);
  });

  test('an editor ended with a change no save wrote leaves one, and Edit opens it untitled', async () => {
    await withNoneRecovered();
    await paintAndEnd(205);
    await b.page.waitForSelector('#recovered li');
    await kept(b.page);
    const names = await b.page.$$eval('#recovered li', (items) => items.map((li) => li.dataset.name));
    assert.equal(names.length, 1, JSON.stringify(names));
    assert.match(names[0], /^UNTITLED-\d{8}-\d{6}-\d+\.ZED$/);
    const picture = paintedPicture(21);
    const read = (path) => b.page.evaluate((p) => Array.from(FS.readFile(p)), path);
    assert.deepEqual(await read('/state/zedcells/' + names[0]), Array.from(picture));

    // Kept across a reload; Edit opens it as an untitled picture, which Save As writes out.
    await load(b.page, b.url);
    await b.page.click(`#recovered li[data-name="${names[0]}"] button:text("Edit")`);
    await b.page.waitForFunction(() => document.getElementById('ended').hidden);
    await settle(b.page);
    // Untitled: Save (R) has nothing to save in place, so no backup appears beside the file.
    await press(b.page, ['r']);
    await settle(b.page);
    await kept(b.page);
    assert.deepEqual(await b.page.evaluate(() => FS.readdir('/state/zedcells').filter((n) => n[0] !== '.')),
                     names);
    await press(b.page, ['s', 'b', 'a', 'c', 'k', 'Enter']);
    await b.page.waitForSelector('#files li[data-name="BACK.ZED"]');
    assert.deepEqual(await folderFile(b.page, 'BACK.ZED'), Array.from(picture));
  });

  // The page runs the editor again in the same module, whose process id never changes: two
  // pictures kept within one second (the clock held inside it) are both kept, under two names.
  test('two kept within the same second are both listed, neither replacing the other', async () => {
    await withNoneRecovered();
    // Time goes on, but not past the second it started in.
    await b.page.evaluate(() => {
      const now = Date.now.bind(Date);
      const start = now();
      const second = Math.floor(start / 1000) * 1000;
      Date.now = () => second + Math.min(999, start - second + (now() - start));
    });
    await paintAndEnd(205);  // cell (21, 21)
    await b.page.waitForSelector('#recovered li');
    await b.page.click('#restart');
    await b.page.waitForFunction(() => document.getElementById('ended').hidden);
    await settle(b.page);
    await paintAndEnd(255);  // cell (26, 26)
    await b.page.waitForFunction(() => document.querySelectorAll('#recovered li').length === 2);
    await kept(b.page);

    const names = (await b.page.$$eval('#recovered li', (items) => items.map((li) => li.dataset.name))).sort();
    assert.match(names[1], /^UNTITLED-\d{8}-\d{6}-\d+\.ZED$/, JSON.stringify(names));
    assert.equal(names[0], names[1].replace(/\.ZED$/, '-2.ZED'), JSON.stringify(names));
    const read = (name) => b.page.evaluate((p) => Array.from(FS.readFile(p)), '/state/zedcells/' + name);
    assert.deepEqual(await read(names[1]), Array.from(paintedPicture(21)), names[1]);
    assert.deepEqual(await read(names[0]), Array.from(paintedPicture(26)), names[0]);
    // Both kept in the browser's storage.
    await load(b.page, b.url);
    assert.deepEqual((await b.page.$$eval('#recovered li', (items) => items.map((li) => li.dataset.name))).sort(),
                     names);
  });
});
