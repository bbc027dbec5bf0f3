// The page as an app of the device, in the headless Chromium: pictures opened from the device
// (Open…, the system's launchQueue, a drop) and saved back to it byte for byte, a share to the
// installed page (online and offline) and a share out, PNG both ways through the page's
// converter against the desktop's zedconv, persistent storage, and two pages of the site that
// keep each other's pictures.
import {after, before, describe, test} from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';

import {compareCanvas, desktopRun, folderFile, kept, load, openBrowser, settle} from './browser_support.mjs';
import {HOUSE, zedconv} from './zedconv_support.mjs';

// A real file handle of the origin's private file system holding `bytes`, kept as
// window.zedHandles[name]; Open… (showOpenFilePicker) picks window.zedPick.
async function deviceFile(page, name, bytes) {
  await page.evaluate(async ({name, bytes}) => {
    const root = await navigator.storage.getDirectory();
    const handle = await root.getFileHandle(name, {create: true});
    const out = await handle.createWritable();
    await out.write(new Uint8Array(bytes));
    await out.close();
    window.zedHandles = window.zedHandles || {};
    window.zedHandles[name] = handle;
    window.zedPick = handle;
    window.showOpenFilePicker = async () => [window.zedPick];
  }, {name, bytes: [...bytes]});
}

// What the device holds under `name` now.
async function onDevice(page, name) {
  return page.evaluate(async (name) => {
    const root = await navigator.storage.getDirectory();
    const file = await (await root.getFileHandle(name)).getFile();
    return [...new Uint8Array(await file.arrayBuffer())];
  }, name);
}

async function press(page, ...keys) {
  await page.focus('#screen');
  for (const k of keys) await page.keyboard.press(k);
  await settle(page);
}

const tones = (page) => page.evaluate(() => Module.zedStats.toneHz.slice());

describe('pictures on the device', () => {
  let b;
  before(async () => { b = await openBrowser(); });
  after(async () => { await b.close(); });

  test('Open… loads a picture from the device as Load As loads a name, and R writes it back there', async () => {
    await load(b.page, b.url);
    await deviceFile(b.page, 'HOUSE.ZED', HOUSE);
    await b.page.click('#open');
    await b.page.waitForFunction(() => document.title === 'ZEDcells - HOUSE.ZED');
    await settle(b.page);
    const files = {'HOUSE.ZED': {bytes: HOUSE}};
    assert.equal((await compareCanvas(b.page, desktopRun(['K:lHOUSE\r'], files).png)).differing, 0,
                 'the screen of a Load As of the same picture');
    // F2 recolours the cursor cell's colour, then R saves: the device holds the desktop's bytes.
    await press(b.page, 'ArrowDown', 'F2', 'r');
    await b.page.waitForFunction(() => /no backup was made there/.test(document.getElementById('status').textContent));
    const desk = desktopRun(['K:lHOUSE\r', 'X:80', 'X:60', 'K:r'], files);
    assert.deepEqual(await onDevice(b.page, 'HOUSE.ZED'), [...desk.files['HOUSE.ZED']]);
    assert.equal((await compareCanvas(b.page, desk.png)).differing, 0);
    assert.deepEqual(await tones(b.page), [], 'no failure tone');
  });

  test('Save As of a picture from the device asks where, and saves there and in the browser', async () => {
    await load(b.page, b.url);
    await deviceFile(b.page, 'HOUSE.ZED', HOUSE);
    await b.page.evaluate(async () => {
      const root = await navigator.storage.getDirectory();
      window.showSaveFilePicker = async (options) => {
        window.zedSuggested = options.suggestedName;
        return root.getFileHandle('CHOSEN.ZED', {create: true});
      };
    });
    await b.page.click('#open');
    await b.page.waitForFunction(() => document.title === 'ZEDcells - HOUSE.ZED');
    await press(b.page, 'ArrowDown', 'F2', 's', 'C', 'O', 'P', 'Y', 'Enter');
    await kept(b.page);
    const desk = desktopRun(['K:lHOUSE\r', 'X:80', 'X:60', 'K:sCOPY\r'], {'HOUSE.ZED': {bytes: HOUSE}});
    assert.equal(await b.page.evaluate(() => window.zedSuggested), 'COPY.ZED');
    assert.deepEqual(await onDevice(b.page, 'CHOSEN.ZED'), [...desk.files['COPY.ZED']]);
    assert.deepEqual(await folderFile(b.page, 'COPY.ZED'), [...desk.files['COPY.ZED']]);
    assert.deepEqual(await onDevice(b.page, 'HOUSE.ZED'), [...HOUSE], 'the opened file is as it was');
    // R now writes to the file chosen.
    await press(b.page, 'F2', 'r');
    await b.page.waitForFunction(() => /Saved COPY.ZED on the device/.test(document.getElementById('status').textContent));
    const again = desktopRun(['K:lHOUSE\r', 'X:80', 'X:60', 'K:sCOPY\r', 'X:60', 'K:r'], {'HOUSE.ZED': {bytes: HOUSE}});
    assert.deepEqual(await onDevice(b.page, 'CHOSEN.ZED'), [...again.files['COPY.ZED']]);
  });

  test('a refusal of the device is the failure tone and the panel\'s reason, with the file as it was', async () => {
    await load(b.page, b.url);
    await deviceFile(b.page, 'HOUSE.ZED', HOUSE);
    // A handle whose writes the browser refuses.
    await b.page.evaluate(() => {
      const real = window.zedPick;
      window.zedPick = {name: real.name, kind: 'file', getFile: () => real.getFile(),
                        queryPermission: async () => 'granted',
                        createWritable: async () => { throw new DOMException('the disk is full', 'QuotaExceededError'); }};
      window.showSaveFilePicker = async () => { throw new DOMException('the user chose nothing', 'AbortError'); };
    });
    await b.page.click('#open');
    await b.page.waitForFunction(() => document.title === 'ZEDcells - HOUSE.ZED');
    await press(b.page, 'ArrowDown', 'F2', 'r');
    await b.page.waitForFunction(() => Module.zedStats.toneHz.length > 0);
    assert.deepEqual(await tones(b.page), [500]);
    assert.match(await b.page.textContent('#status'), /Could not save HOUSE.ZED on the device: QuotaExceededError/);
    assert.deepEqual(await onDevice(b.page, 'HOUSE.ZED'), [...HOUSE]);
    // A Save As asks where; with no place chosen it fails as well, and keeps nothing.
    await press(b.page, 's', 'K', 'E', 'P', 'T', 'Enter');
    await b.page.waitForFunction(() => Module.zedStats.toneHz.length > 1);
    await kept(b.page);
    assert.deepEqual(await tones(b.page), [500, 500]);
    assert.equal(await folderFile(b.page, 'KEPT.ZED'), null);
    assert.match(await b.page.textContent('#status'), /KEPT.ZED on the device: no place was chosen/);
  });

  test('the system\'s launchQueue hands the installed page a file: the first one opens', async () => {
    const page = await b.context.newPage();
    try {
      await page.addInitScript(() => {
        Object.defineProperty(window, 'launchQueue', {
          configurable: true, value: {setConsumer: (consumer) => { window.zedLaunch = consumer; }}});
      });
      await load(page, b.url);
      await deviceFile(page, 'HOUSE.ZED', HOUSE);
      await deviceFile(page, 'OTHER.ZED', Buffer.from('not opened'));
      await page.evaluate(() => window.zedLaunch({files: [window.zedHandles['HOUSE.ZED'], window.zedHandles['OTHER.ZED']]}));
      await page.waitForFunction(() => document.title === 'ZEDcells - HOUSE.ZED');
      await settle(page);
      const desk = desktopRun(['K:lHOUSE\r'], {'HOUSE.ZED': {bytes: HOUSE}});
      assert.equal((await compareCanvas(page, desk.png)).differing, 0);
    } finally {
      await page.close();
    }
  });

  test('a drop opens its first file, the shown picture\'s unsaved changes kept as a recovered picture first', async () => {
    await load(b.page, b.url);
    await press(b.page, 'ArrowDown', 'F2');  // the untitled picture's every cell is colour 2
    await b.page.evaluate((bytes) => {
      const data = new DataTransfer();
      data.items.add(new File([new Uint8Array(bytes)], 'DROPPED.ZED'));
      data.items.add(new File([new Uint8Array(bytes)], 'SECOND.ZED'));
      document.dispatchEvent(new DragEvent('drop', {dataTransfer: data, bubbles: true, cancelable: true}));
    }, [...HOUSE]);
    await b.page.waitForFunction(() => document.title === 'ZEDcells - DROPPED.ZED');
    await settle(b.page);
    await kept(b.page);
    const desk = desktopRun(['X:80', 'X:60', 'K:lDROPPED\r'], {'DROPPED.ZED': {bytes: HOUSE}});
    assert.equal((await compareCanvas(b.page, desk.png)).differing, 0);
    assert.deepEqual(await folderFile(b.page, 'SECOND.ZED'), [...HOUSE], 'the other file kept as an upload keeps it');
    const recovered = await b.page.evaluate(() => FS.readdir('/state/zedcells').filter((n) => n.startsWith('UNTITLED-'))
        .map((n) => Array.from(FS.readFile('/state/zedcells/' + n))));
    assert.equal(recovered.length, 1);
    const untitled = desktopRun(['X:80', 'X:60', 'K:sX\r']).files['X.ZED'];
    assert.deepEqual(recovered[0], [...untitled]);
    assert.ok(await b.page.locator('#recovered li').count() >= 1, 'listed among the recovered pictures');
  });
});

describe('PNG both ways and sharing', () => {
  let b;
  before(async () => { b = await openBrowser(); });
  after(async () => { await b.close(); });

  test('the converter loads only when first used, and Download as PNG is zedconv\'s PNG at the scale chosen', async () => {
    await load(b.page, b.url);
    assert.equal(await b.page.evaluate(() => ZedConvert.loaded() || !!window.ZedConverter), false,
                 'not loaded for the start');
    await b.page.evaluate((bytes) => { FS.writeFile('/zed/HOUSE.ZED', new Uint8Array(bytes)); ZedPage.showFiles(); }, [...HOUSE]);
    for (const scale of [1, 6]) {
      await b.page.fill('#png-scale', String(scale));
      const [download] = await Promise.all([
        b.page.waitForEvent('download'),
        b.page.click('#files li[data-name="HOUSE.ZED"] button:text-is("PNG")'),
      ]);
      assert.equal(download.suggestedFilename(), 'HOUSE.png');
      const png = fs.readFileSync(await download.path());
      assert.deepEqual(png, zedconv('HOUSE.ZED', HOUSE, 'house.png', ['--scale', String(scale)]), 'scale ' + scale);
    }
  });

  test('a PNG uploaded becomes a picture by zedconv\'s rules, and one zedconv refuses is refused in its words', async () => {
    await load(b.page, b.url);
    // 288 x 240 pixels: larger than a picture, so zedconv finds the scale (6) and says so.
    const png = zedconv('HOUSE.ZED', HOUSE, 'house.png', ['--scale', '6']);
    const broken = Buffer.concat([png.subarray(0, 40), Buffer.from('broken')]);
    await b.page.setInputFiles('#upload', [{name: 'house.png', mimeType: 'image/png', buffer: png},
                                           {name: 'odd.png', mimeType: 'image/png', buffer: broken}]);
    await b.page.waitForFunction(() => /Kept HOUSE.ZED/.test(document.getElementById('status').textContent));
    assert.deepEqual(await folderFile(b.page, 'HOUSE.ZED'), [...zedconv('house.png', png, 'HOUSE.ZED')]);
    assert.deepEqual(await folderFile(b.page, 'HOUSE.ZED'), [...HOUSE], 'back to the very picture');
    const status = await b.page.textContent('#status');
    assert.match(status, /Not kept: odd.png: not a readable PNG/);
    assert.match(status, /house.png: note: .*6/, 'zedconv\'s note of the scale it found');
  });

  test('Share sends the picture as .ZED and as PNG', async () => {
    const page = await b.context.newPage();
    try {
      await page.addInitScript(() => {
        window.zedShared = [];
        navigator.canShare = (data) => data.files.every((f) => f.type === 'image/png' || f.type === 'image/x-zedcells-picture');
        navigator.share = async (data) => {
          for (const f of data.files) window.zedShared.push({name: f.name, type: f.type, bytes: [...new Uint8Array(await f.arrayBuffer())]});
        };
      });
      await load(page, b.url);
      await page.evaluate((bytes) => { FS.writeFile('/zed/HOUSE.ZED', new Uint8Array(bytes)); ZedPage.showFiles(); }, [...HOUSE]);
      await page.click('#files li[data-name="HOUSE.ZED"] button:text-is("Share")');
      await page.waitForFunction(() => window.zedShared.length === 2);
      const shared = await page.evaluate(() => window.zedShared);
      assert.deepEqual(shared.map((f) => [f.name, f.type]), [['HOUSE.ZED', 'image/x-zedcells-picture'], ['HOUSE.png', 'image/png']]);
      assert.deepEqual(shared[0].bytes, [...HOUSE]);
      assert.deepEqual(shared[1].bytes, [...zedconv('HOUSE.ZED', HOUSE, 'house.png')]);
    } finally {
      await page.close();
    }
  });
});

describe('the page asks to keep its pictures', () => {
  for (const granted of [true, false]) {
    test(`persistent storage ${granted ? 'granted' : 'refused'} is said in the panel`, async () => {
      const b = await openBrowser();
      try {
        await b.page.addInitScript((granted) => {
          window.zedPersistAsked = 0;
          navigator.storage.persisted = async () => false;
          navigator.storage.persist = async () => { window.zedPersistAsked++; return granted; };
        }, granted);
        await load(b.page, b.url);
        await b.page.waitForFunction(() => !document.getElementById('persist-note').hidden);
        assert.equal(await b.page.evaluate(() => window.zedPersistAsked), 1);
        assert.match(await b.page.textContent('#persist-note'),
                     granted ? /keeps these pictures for good/ : /may remove these pictures.*did not grant/);
      } finally {
        await b.close();
      }
    });
  }
});

// Waits until the service worker controls the page with its cache filled.
async function workerReady(page) {
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(async () => {
    const names = await caches.keys();
    return navigator.serviceWorker.controller && names.some((n) => n.startsWith('zedcells-'));
  }, null, {timeout: 20000});
}

describe('a share to the installed page', () => {
  for (const offline of [false, true]) {
    test(`a POSTed share keeps the pictures and opens the first${offline ? ', offline' : ''}`, async () => {
      const b = await openBrowser();
      try {
        await load(b.page, b.url);
        await workerReady(b.page);
        await load(b.page, b.url);  // now under the worker
        if (offline) await b.context.setOffline(true);
        const png = zedconv('HOUSE.ZED', HOUSE, 'house.png');
        // As the system posts it; the worker answers with the page to open.
        const answer = await b.page.evaluate(async ({zed, png}) => {
          const form = new FormData();
          form.append('pictures', new File([new Uint8Array(zed)], 'SHARED.ZED'));
          form.append('pictures', new File([new Uint8Array(png)], 'photo.png', {type: 'image/png'}));
          const answer = await fetch('share-target', {method: 'POST', body: form, redirect: 'manual'});
          return answer.type;
        }, {zed: [...HOUSE], png: [...png]});
        assert.equal(answer, 'opaqueredirect');
        await b.page.goto(b.url + '?shared=2');
        await b.page.waitForFunction(() => document.title === 'ZEDcells - SHARED.ZED', null, {timeout: 20000});
        await settle(b.page);
        await kept(b.page);
        assert.deepEqual(await folderFile(b.page, 'SHARED.ZED'), [...HOUSE]);
        assert.deepEqual(await folderFile(b.page, 'PHOTO.ZED'), [...HOUSE], 'the PNG made the picture again');
        assert.equal(await b.page.evaluate(() => location.search), '', 'the address is the page\'s again');
        const desk = desktopRun(['K:lSHARED\r'], {'SHARED.ZED': {bytes: HOUSE}});
        assert.equal((await compareCanvas(b.page, desk.png)).differing, 0);
        assert.deepEqual(await b.page.evaluate(async () => (await (await caches.open('zed-inbox')).keys()).length), 0,
                         'the inbox is emptied');
      } finally {
        await b.context.setOffline(false);
        await b.close();
      }
    });
  }
});

describe('two pages of the site', () => {
  test('keep each other\'s pictures, and each lists what the other saved', async () => {
    const b = await openBrowser();
    try {
      const other = await b.context.newPage();
      await load(b.page, b.url);
      await load(other, b.url);
      await press(b.page, 's', 'O', 'N', 'E', 'Enter');
      await kept(b.page);
      await other.waitForFunction(() => !!document.querySelector('#files li[data-name="ONE.ZED"]'));
      await press(other, 'ArrowDown', 'F2', 's', 'T', 'W', 'O', 'Enter');
      await kept(other);
      // Another save in the first page: it removes nothing the other page added.
      await press(b.page, 'F2', 's', 'T', 'H', 'R', 'E', 'E', 'Enter');
      await kept(b.page);
      // What one page deletes, a save in the other does not bring back.
      await other.waitForFunction(() => !!document.querySelector('#files li[data-name="THREE.ZED"]'));
      b.page.once('dialog', (d) => d.accept());
      await b.page.click('#files li[data-name="ONE.ZED"] button:text-is("Delete")');
      await kept(b.page);
      await other.waitForFunction(() => !document.querySelector('#files li[data-name="ONE.ZED"]'));
      await press(other, 's', 'F', 'O', 'U', 'R', 'Enter');
      await kept(other);
      await other.close();
      await load(b.page, b.url);
      const names = await b.page.$$eval('#files li', (items) => items.map((li) => li.dataset.name));
      assert.deepEqual(names, ['FOUR.ZED', 'THREE.ZED', 'TWO.ZED']);
      assert.deepEqual(await folderFile(b.page, 'TWO.ZED'), [...desktopRun(['X:80', 'X:60', 'K:sTWO\r']).files['TWO.ZED']]);
    } finally {
      await b.close();
    }
  });
});
