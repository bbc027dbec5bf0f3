// The page's storage and start in a real browser: saves that IndexedDB refuses fail as
// on a full disk and leave the folder as it was kept, uploads say what was kept, a start with
// IndexedDB missing or silent still starts and says so, a start that cannot go on says why, and
// the editor's recovered pictures are listed beside the saved ones.
import {after, before, describe, test} from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import {compareCanvas, desktopScreen, folderFile, kept, load, openBrowser, settle, started,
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

async function press(b, keys) {
  await b.focus('#screen');
  for (const key of keys) await b.keyboard.press(key);
}

async function tonesSince(b, count) {
  return b.evaluate((n) => Module.zedStats.toneHz.slice(n), count);
}

async function storageNote(b) {
  return b.evaluate(() => {
    const note = document.getElementById('storage-note');
    return note && !note.hidden ? note.textContent : '';
  });
}

describe('saves the browser cannot keep', () => {
  let b;
  before(async () => {
    b = await openBrowser();
    await b.addInitScript(refusingStorage);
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
      await load(b);
      await b.evaluate(() => {
        for (const n of FS.readdir('/zed')) if (n !== '.' && n !== '..') FS.unlink('/zed/' + n);
      });
      if (c.edit) {
        await b.upload('#upload', {name: c.edit, buffer: picture});
        await b.waitForSelector(`#files li[data-name="${c.edit}"]`);
        await kept(b);
        await b.click(`#files li[data-name="${c.edit}"] button`, {text: 'Edit'});
        await b.waitFor((t) => document.title === t, `ZEDcells - ${c.edit}`);
      }
      await kept(b);
      await settle(b);
      const tones = await b.evaluate(() => Module.zedStats.toneHz.length);
      await b.evaluate((mode) => { window.zedRefuse = mode; }, c.refuse);
      await press(b, c.keys);
      await b.waitFor((n) => Module.zedStats.toneHz.length > n, tones);
      // A waiting tone looks as idle as a program waiting for a key: past its end.
      await b.sleep(400);
      await settle(b);
      await kept(b);
      assert.deepEqual(await tonesSince(b, tones), [c.tone], label);
      const expected = c.refuse === 'quota' ? /QuotaExceededError/ : /AbortError/;
      assert.match(await storageNote(b), /Could not keep the pictures in this browser/, label);
      assert.match(await storageNote(b), expected, label);
      for (const name of c.gone) assert.equal(await folderFile(b, name), null, `${label}: ${name}`);
      for (const [name, bytes] of Object.entries(c.unchanged || {})) {
        assert.deepEqual(await folderFile(b, name), Array.from(bytes), `${label}: ${name}`);
      }
      if (!c.edit) {
        // The screen is the desktop editor's after the same command failed there.
        const diff = await compareCanvas(b, c.what === 'cut'
            ? desktopScreen(['X:67', 'X:67'], {'ZEDCELLS.TMP': {directory: true}})
            : desktopScreen(['K:s', 'K:pic\r'], {'PIC.ZED': {directory: true}}));
        assert.equal(diff.differing, 0, `${label}: ${JSON.stringify(diff)}`);
      }

      // Once the storage takes writes again, the same command is kept, also across a reload.
      await b.evaluate(() => { window.zedRefuse = null; });
      await press(b, c.keys);
      await settle(b);
      await kept(b);
      assert.deepEqual(await tonesSince(b, tones), [c.tone], `${label}: kept the second time`);
      assert.equal(await storageNote(b), '', label);
      const made = c.gone[0];
      const bytes = await folderFile(b, made);
      assert.ok(bytes, `${label}: ${made} written`);
      await load(b);
      assert.deepEqual(await folderFile(b, made), bytes, `${label}: ${made} after a reload`);
    }
    assert.deepEqual(b.messages.filter((w) => /in flight/.test(w)), [],
                     'two synchronisations ran at once');
  });

  test('an upload says how many files were kept, and a refused one that none were', async () => {
    await load(b);
    const status = () => b.text('#status');
    await b.upload('#upload', [{name: 'ONE.ZED', buffer: Buffer.from('1')},
                                           {name: 'TWO.ZED', buffer: Buffer.from('2')}]);
    await b.waitFor(() => /^Kept/.test(document.getElementById('status').textContent));
    assert.equal(await status(), 'Kept 2 files.');
    await b.upload('#upload', {name: 'three.zed', buffer: Buffer.from('3')});
    await b.waitFor(() => document.getElementById('status').textContent !== 'Kept 2 files.');
    assert.equal(await status(), 'Kept three.zed.');

    await b.evaluate(() => { window.zedRefuse = 'quota'; });
    await b.upload('#upload', {name: 'FOUR.ZED', buffer: Buffer.from('4')});
    await b.waitFor(() => document.getElementById('status').textContent === 'Kept 0 files.');
    await kept(b);
    assert.equal(await folderFile(b, 'FOUR.ZED'), null);
    assert.match(await storageNote(b), /QuotaExceededError/);
    await b.evaluate(() => { window.zedRefuse = null; });
  });
});

describe('uploads over 64 MiB', () => {
  let b, dir;
  before(async () => {
    b = await openBrowser();
    // Every read of a file's bytes, by its size.
    await b.addInitScript(() => {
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
    await load(b);
    await b.upload('#upload', files);
    await b.waitFor(() => /^Kept/.test(document.getElementById('status').textContent),
                                 null, {timeout: 60000});
    assert.equal(await b.text('#status'),
                 'Kept 2 files. Not kept: BIG.ZED is larger than 64 MiB.');
    assert.deepEqual((await b.evaluate(() => window.zedReads)).sort((x, y) => x - y), [3, limit]);
    assert.deepEqual(await b.names('#files li'), ['EXACT.ZED', 'SMALL.ZED']);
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
        await b.addInitScript(c.init);
        await b.goto(b.url);
        await b.waitFor(() => window.Module && Module.zedStats && Module.zedStats.frames > 0);
        await settle(b);
        const diff = await compareCanvas(b, desktopScreen([]));
        assert.equal(diff.differing, 0, JSON.stringify(diff));
        // Keys typed while the page still waits for the storage reach the program once it has
        // given up, all of them and in order. Nothing can be kept: the Save As fails as a
        // refused one does, and its file can still be downloaded until the page is closed.
        const tones = await b.evaluate(() => Module.zedStats.toneHz.length);
        await press(b, ['s', 'p', 'i', 'c', 'Enter']);
        if (c.slow) {
          assert.equal(await b.evaluate(() => ZedPage.filesReady()), false);
          assert.ok(await b.evaluate(() => Module.zedStats.firstFrameMs < 3000),
                    'the first frame waited for the storage');
        }
        await b.waitFor((n) => Module.zedStats.toneHz.length > n, tones, {timeout: 10000});
        if (c.slow) {
          const gaveUp = await b.evaluate(() => ZedPage.startTimes.storage - ZedPage.startTimes.page);
          assert.ok(gaveUp >= 3000 && gaveUp < 4000, `gave up on the storage after ${gaveUp} ms`);
        }
        assert.match(await storageNote(b), c.note);
        assert.deepEqual(await tonesSince(b, tones), [FAILURE]);
        await b.waitForSelector('#files li[data-name="PIC.ZED"]');
        assert.deepEqual(b.errors, []);
      } finally {
        await b.close();
      }
    });
  }
});

describe('one page of the site after another', () => {
  test('a save in a page reached from another page of the site is kept at once', async () => {
    const b = await openBrowser();
    try {
      await load(b);
      await b.upload('#upload', {name: 'FIRST.ZED', buffer: Buffer.from('first')});
      await b.waitForSelector('#files li[data-name="FIRST.ZED"]');
      await kept(b);
      // Another address of the site: the page left stays in the browser's back/forward cache
      // where it has one.
      await load(b, b.url + '?again');
      await press(b, ['s', 'N', 'E', 'X', 'T', 'Enter']);
      await b.waitForSelector('#files li[data-name="NEXT.ZED"]');
      await kept(b);
      assert.deepEqual(await tonesSince(b, 0), [], 'the save failed');
      await load(b);
      assert.deepEqual(await b.names('#files li'), ['FIRST.ZED', 'NEXT.ZED']);
    } finally {
      await b.close();
    }
  });
});

// Run in the page before its scripts: IndexedDB opens the database `only` (every one, if null),
// but says so only `ms` later.
function lateOpen([ms, only]) {
  const open = IDBFactory.prototype.open;
  IDBFactory.prototype.open = function(...args) {
    const real = open.apply(this, args);
    if (only !== null && args[0] !== only) return real;
    const late = {get result() { return real.result; }, get error() { return real.error; },
                  get transaction() { return real.transaction; }};
    real.onupgradeneeded = (e) => late.onupgradeneeded && late.onupgradeneeded(e);
    real.onerror = (e) => late.onerror && late.onerror(e);
    real.onsuccess = (e) => setTimeout(() => late.onsuccess && late.onsuccess(e), ms);
    return late;
  };
}

describe('a start while the storage is slow', () => {
  let b;
  before(async () => {
    b = await openBrowser();
    await b.addInitScript(lateOpen, [1000, null]);
  });
  after(async () => { await b.close(); });

  test('the editor draws at once, and what the user does waits for the kept files', async () => {
    const picture = Buffer.concat([Buffer.from('ZEDcells 256 colors picture, ver 2.3\r\n3\r\n2\r\n'),
                                   Buffer.from([1, 2, 3, 4, 5, 6])]);
    await load(b);
    await b.upload('#upload', {name: 'A.ZED', buffer: picture});
    await b.waitForSelector('#files li[data-name="A.ZED"]');
    await kept(b);

    await b.goto(b.url);
    await b.waitFor(() => window.Module && Module.zedStats && Module.zedStats.frames > 0);
    assert.equal(await b.evaluate(() => ZedPage.filesReady()), false, 'the files were read already');
    // A Load As typed now opens the kept file once it is there; an upload now is kept too.
    await press(b, ['l', 'a', 'Enter']);
    await b.upload('#upload', {name: 'B.ZED', buffer: Buffer.from('b')});
    await b.waitFor(() => ZedPage.filesReady());
    await b.waitForSelector('#files li[data-name="B.ZED"]');
    await settle(b);
    const diff = await compareCanvas(b, desktopScreen(['K:la\r'], {'A.ZED': {bytes: picture}}));
    assert.equal(diff.differing, 0, JSON.stringify(diff));
    await kept(b);
    await load(b);
    assert.deepEqual(await folderFile(b, 'B.ZED'), [98]);
    assert.deepEqual(await folderFile(b, 'A.ZED'), Array.from(picture));
  });
});

// The folders are read at the same time, each from its own database: whichever comes last, a
// file removed from the other one after the start stays removed.
describe('the folders read at once', () => {
  for (const [folder, late] of [['/state/zedcells', '/zed'], ['/zed', '/state/zedcells']]) {
    test(`a file removed from ${folder} after a start that read ${late} last is gone at the next`, async () => {
      const b = await openBrowser();
      try {
        await load(b);
        await b.evaluate((f) => { FS.mkdirTree(f); FS.writeFile(f + '/GONE.ZED', new Uint8Array([7])); }, folder);
        await kept(b);
        await b.addInitScript(lateOpen, [300, late]);
        await load(b);
        const there = () => b.evaluate((f) => FS.readdir(f).includes('GONE.ZED'), folder);
        assert.equal(await there(), true, 'kept');
        await b.evaluate((f) => FS.unlink(f + '/GONE.ZED'), folder);
        await kept(b);
        await load(b);
        assert.equal(await there(), false, 'back from the storage');
      } finally {
        await b.close();
      }
    });
  }
});

describe('the start', () => {
  test('before its first frame the page asks the server for the program\'s script and WebAssembly alone, once each; its other scripts after it', async () => {
    const b = await openBrowser();
    try {
      const asked = [];
      // The service worker kept out: what it downloads for later is not the page's start.
      b.site.route((where) => where === '/service_worker.js', (req, res) => res.writeHead(404).end());
      b.server.on('request', (r) => {
        // The icons and the manifest are the browser's own, asked for beside the start.
        const where = new URL(r.url, 'http://localhost').pathname;
        // (nor what the tests' own scripts in the page send: /zed-test-...)
        if (where === '/manifest.json' || where === '/service_worker.js' || where.startsWith('/icons/') ||
            where.startsWith('/zed-test-')) return;
        // When it came (ms since 1970), as the page's clock has the frame.
        asked.push({where, at: Date.now()});
      });
      await b.goto(b.url);
      await b.waitFor(() => window.Module && Module.zedStats && Module.zedStats.frames > 0 && ZedPage.filesReady());
      const frameAt = await b.evaluate(() => performance.timeOrigin + Module.zedStats.firstFrameMs);
      const before = asked.filter((r) => r.at < frameAt).map((r) => r.where).sort();
      assert.deepEqual(before, ['/', '/zedcells.js', '/zedcells.wasm'], JSON.stringify(asked));
      assert.ok(asked.some((r) => r.where === '/zed_page_later.js' && r.at >= frameAt), JSON.stringify(asked));
      const diff = await compareCanvas(b, desktopScreen([]));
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
      b.site.route((where) => where === '/zedcells.js', async (req, res, next) => {
        await arrived;
        next();
      });
      await b.goto(b.url);
      await b.waitFor(() => document.getElementById('status').getClientRects().length > 0);
      assert.match(await b.text('#status'), /^Loading/);
      assert.equal(await b.evaluate(() => !!(window.Module && Module.zedStats)), false,
                   'the program ran before its script arrived');
      release();
      await b.waitFor(() => window.Module && Module.zedStats && Module.zedStats.frames > 0 &&
                                         ZedPage.filesReady(), null, {timeout: 20000});
      await settle(b);
      assert.match(await b.text('#status'), /ZEDcells is running/);
      assert.equal(await b.visible('#no-files'), true);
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
        b.site.route((where) => where === '/' + c.file, (req, res) => {
          if (c.body) res.writeHead(200, {'Content-Type': 'application/wasm'}).end(c.body);
          else res.writeHead(404, {'Content-Type': 'text/plain'}).end('Not found');
        });
        await b.goto(b.url);
        await b.waitFor(() => !/^Loading/.test(document.getElementById('status').textContent));
        assert.match(await b.text('#status'), c.status);
      } finally {
        await b.close();
      }
    });
  }

  test('a server that sends the WebAssembly under another type only costs the streaming', async () => {
    const b = await openBrowser();
    try {
      b.site.route((where) => where === '/zedcells.wasm', (req, res) => {
        res.writeHead(200, {'Content-Type': 'application/octet-stream'}).end(b.site.file('zedcells.wasm'));
      });
      await load(b);
      const diff = await compareCanvas(b, desktopScreen([]));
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
    await load(b);
    await b.evaluate(() => {
      for (const n of FS.readdir('/state/zedcells')) {
        if (n !== '.' && n !== '..') FS.unlink('/state/zedcells/' + n);
      }
    });
    await kept(b);
  }

  // Paints one cell with colour 1 (the mouse moved `offset` screen pixels from the corner, at
  // the start-up speed cell floor(offset / 10) + 1 both ways), then ends the editor with E.
  async function paintAndEnd(offset) {
    const at = await takeMouse(b);
    await b.mouse.move(at.x + offset, at.y + offset);
    await b.mouse.down();
    await b.mouse.up();
    await settle(b);
    await b.evaluate(() => document.exitPointerLock());
    await b.keyboard.press('e');
    await b.waitFor(() => !document.getElementById('ended').hidden);
  }

  // An untitled 40 x 40 picture with colour 1 at cell (n, n), as its file.
  function paintedPicture(n) {
    const cells = Buffer.alloc(1600);
    cells[(n - 1) * 40 + (n - 1)] = 1;
    return Buffer.concat([Buffer.from('ZEDcells 256 colors picture, ver 2.3\r\n40\r\n40\r\n'), cells]);
  }

  test('are listed newest first beside the saved ones, with Edit, Download and Delete', async () => {
    await load(b);
    const older = Buffer.concat([Buffer.from('ZEDcells 256 colors picture, ver 2.3\r\n1\r\n1\r\n'),
                                 Buffer.from([9])]);
    const newer = Buffer.concat([Buffer.from('ZEDcells 256 colors picture, ver 2.3\r\n1\r\n1\r\n'),
                                 Buffer.from([12])]);
    await b.evaluate(([o, n]) => {
      FS.mkdirTree('/state/zedcells');
      FS.writeFile('/state/zedcells/OLDER.ZED', new Uint8Array(o));
      FS.utime('/state/zedcells/OLDER.ZED', 1000000, 1000000);
      FS.writeFile('/state/zedcells/NEWER.ZED', new Uint8Array(n));
    }, [[...older], [...newer]]);
    await kept(b);
    await load(b);
    const listed = await b.names('#recovered li');
    assert.deepEqual(listed, ['NEWER.ZED', 'OLDER.ZED']);
    assert.equal(await b.visible('#recovered-title'), true);
    assert.equal(await b.count('#files li'), 0, 'listed among the saved pictures');

    const download = await b.download(() => b.click('#recovered li[data-name="OLDER.ZED"] button', {text: 'Download'}));
    assert.equal(download.name, 'OLDER.ZED');
    assert.deepEqual(download.bytes, older);

    // Edit starts the editor as `ZEDcells --recover PATH`.
    await b.evaluate(() => {
      const ccall = Module.ccall;
      Module.ccall = function(name, type, types, args, options) {
        if (name === 'zed_web_run') window.zedLastRun = args;
        return ccall.apply(this, arguments);
      };
    });
    await b.click('#recovered li[data-name="NEWER.ZED"] button', {text: 'Edit'});
    await b.waitFor(() => window.zedLastRun);
    assert.deepEqual(await b.evaluate(() => window.zedLastRun),
                     [0, '--recover\n/state/zedcells/NEWER.ZED']);

    await settle(b);
    await b.acceptDialog(() => b.click('#recovered li[data-name="OLDER.ZED"] button', {text: 'Delete'}));
    await kept(b);
    await load(b);
    assert.deepEqual(await b.names('#recovered li'), ['NEWER.ZED']);
  });

  test('an editor ended with a change no save wrote leaves one, and Edit opens it untitled', async () => {
    await withNoneRecovered();
    await paintAndEnd(205);
    await b.waitForSelector('#recovered li');
    await kept(b);
    const names = await b.names('#recovered li');
    assert.equal(names.length, 1, JSON.stringify(names));
    assert.match(names[0], /^UNTITLED-\d{8}-\d{6}-\d+\.ZED$/);
    const picture = paintedPicture(21);
    const read = (path) => b.evaluate((p) => Array.from(FS.readFile(p)), path);
    assert.deepEqual(await read('/state/zedcells/' + names[0]), Array.from(picture));

    // Kept across a reload; Edit opens it as an untitled picture, which Save As writes out.
    await load(b);
    await b.click(`#recovered li[data-name="${names[0]}"] button`, {text: 'Edit'});
    await b.waitFor(() => document.getElementById('ended').hidden);
    await settle(b);
    // Untitled: Save (R) has nothing to save in place, so no backup appears beside the file.
    await press(b, ['r']);
    await settle(b);
    await kept(b);
    assert.deepEqual(await b.evaluate(() => FS.readdir('/state/zedcells').filter((n) => n[0] !== '.')),
                     names);
    await press(b, ['s', 'b', 'a', 'c', 'k', 'Enter']);
    await b.waitForSelector('#files li[data-name="BACK.ZED"]');
    assert.deepEqual(await folderFile(b, 'BACK.ZED'), Array.from(picture));
  });

  // The page runs the editor again in the same module, whose process id never changes: two
  // pictures kept within one second (the clock held inside it) are both kept, under two names.
  test('two kept within the same second are both listed, neither replacing the other', async () => {
    await withNoneRecovered();
    // Time goes on, but not past the second it started in.
    await b.evaluate(() => {
      const now = Date.now.bind(Date);
      const start = now();
      const second = Math.floor(start / 1000) * 1000;
      Date.now = () => second + Math.min(999, start - second + (now() - start));
    });
    await paintAndEnd(205);  // cell (21, 21)
    await b.waitForSelector('#recovered li');
    await b.click('#restart');
    await b.waitFor(() => document.getElementById('ended').hidden);
    await settle(b);
    await paintAndEnd(255);  // cell (26, 26)
    await b.waitFor(() => document.querySelectorAll('#recovered li').length === 2);
    await kept(b);

    const names = (await b.names('#recovered li')).sort();
    assert.match(names[1], /^UNTITLED-\d{8}-\d{6}-\d+\.ZED$/, JSON.stringify(names));
    assert.equal(names[0], names[1].replace(/\.ZED$/, '-2.ZED'), JSON.stringify(names));
    const read = (name) => b.evaluate((p) => Array.from(FS.readFile(p)), '/state/zedcells/' + name);
    assert.deepEqual(await read(names[1]), Array.from(paintedPicture(21)), names[1]);
    assert.deepEqual(await read(names[0]), Array.from(paintedPicture(26)), names[0]);
    // Both kept in the browser's storage.
    await load(b);
    assert.deepEqual((await b.names('#recovered li')).sort(),
                     names);
  });
});
