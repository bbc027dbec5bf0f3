// The page as an app of the device: pictures opened from the device (Open…, the system's
// launchQueue, a drop) and saved back to it byte for byte where the browser lets the page write
// files there, and Open… as Upload… where it does not; a share to the installed page (online and
// offline) and a share out, PNG both ways through the page's converter against the desktop's
// zedconv, persistent storage (asked for where the browser can be asked), and two pages of the
// site that keep each other's pictures.
import {after, before, describe, test} from 'node:test';
import assert from 'node:assert/strict';

import {CAN, compareCanvas, desktopRun, folderFile, kept, load, openBrowser, settle} from './browser_support.mjs';
import {HOUSE, zedconv} from './zedconv_support.mjs';

// A file handle holding `bytes`, kept as window.zedHandles[name]: a real one of the origin's
// private file system where the engine has one, else one made of a File (all the page reads of
// a handle the system gives it). Open… (showOpenFilePicker) picks window.zedPick.
async function deviceFile(b, name, bytes) {
  await b.evaluate(async ({name, bytes}) => {
    let handle;
    if (navigator.storage && navigator.storage.getDirectory) {
      const root = await navigator.storage.getDirectory();
      handle = await root.getFileHandle(name, {create: true});
      const out = await handle.createWritable();
      await out.write(new Uint8Array(bytes));
      await out.close();
    } else {
      const file = new File([new Uint8Array(bytes)], name);
      handle = {name, kind: 'file', getFile: async () => file};
    }
    window.zedHandles = window.zedHandles || {};
    window.zedHandles[name] = handle;
    window.zedPick = handle;
    window.showOpenFilePicker = async () => [window.zedPick];
  }, {name, bytes: [...bytes]});
}

// What the device holds under `name` now.
async function onDevice(b, name) {
  return b.evaluate(async (name) => {
    const root = await navigator.storage.getDirectory();
    const file = await (await root.getFileHandle(name)).getFile();
    return [...new Uint8Array(await file.arrayBuffer())];
  }, name);
}

async function press(b, ...keys) {
  await b.focus('#screen');
  for (const k of keys) await b.keyboard.press(k);
  await settle(b);
}

const tones = (b) => b.evaluate(() => Module.zedStats.toneHz.slice());
const status = (b) => b.text('#status');

// Open… where the browser has no file picker of the page's: the upload's file field is clicked
// for it (its chooser kept closed here, as the test chooses the files itself) and what is chosen
// there opened.
async function openAsUpload(b, name, bytes) {
  await b.evaluate(() => {
    window.zedChooser = 0;
    const upload = document.getElementById('upload');
    upload.click = () => { window.zedChooser++; };
  });
  await b.click('#open');
  await b.waitFor(() => window.zedChooser === 1, null, {what: 'Open… to ask for the upload\'s chooser'});
  await b.upload('#upload', {name, buffer: bytes});
}

describe('pictures on the device', () => {
  let b;
  before(async () => {
    b = await openBrowser();
    await load(b);
    assert.equal(await b.evaluate(() => typeof window.showOpenFilePicker === 'function'), CAN.fileSystemAccess,
                 'the engine\'s file pickers');
  });
  after(async () => { await b.close(); });

  if (CAN.fileSystemAccess) {
    test('Open… loads a picture from the device as Load As loads a name, and R writes it back there', async () => {
      await load(b);
      await deviceFile(b, 'HOUSE.ZED', HOUSE);
      await b.click('#open');
      await b.waitFor(() => document.title === 'ZEDcells - HOUSE.ZED');
      await settle(b);
      const files = {'HOUSE.ZED': {bytes: HOUSE}};
      assert.equal((await compareCanvas(b, desktopRun(['K:lHOUSE\r'], files).png)).differing, 0,
                   'the screen of a Load As of the same picture');
      // F2 recolours the cursor cell's colour, then R saves: the device holds the desktop's bytes.
      await press(b, 'ArrowDown', 'F2', 'r');
      await b.waitFor(() => /no backup was made there/.test(document.getElementById('status').textContent));
      const desk = desktopRun(['K:lHOUSE\r', 'X:80', 'X:60', 'K:r'], files);
      assert.deepEqual(await onDevice(b, 'HOUSE.ZED'), [...desk.files['HOUSE.ZED']]);
      assert.equal((await compareCanvas(b, desk.png)).differing, 0);
      assert.deepEqual(await tones(b), [], 'no failure tone');
    });

    test('Save As of a picture from the device asks where, and saves there and in the browser', async () => {
      await load(b);
      await deviceFile(b, 'HOUSE.ZED', HOUSE);
      await b.evaluate(async () => {
        const root = await navigator.storage.getDirectory();
        window.showSaveFilePicker = async (options) => {
          window.zedSuggested = options.suggestedName;
          return root.getFileHandle('CHOSEN.ZED', {create: true});
        };
      });
      await b.click('#open');
      await b.waitFor(() => document.title === 'ZEDcells - HOUSE.ZED');
      await press(b, 'ArrowDown', 'F2', 's', 'C', 'O', 'P', 'Y', 'Enter');
      await kept(b);
      const desk = desktopRun(['K:lHOUSE\r', 'X:80', 'X:60', 'K:sCOPY\r'], {'HOUSE.ZED': {bytes: HOUSE}});
      assert.equal(await b.evaluate(() => window.zedSuggested), 'COPY.ZED');
      assert.deepEqual(await onDevice(b, 'CHOSEN.ZED'), [...desk.files['COPY.ZED']]);
      assert.deepEqual(await folderFile(b, 'COPY.ZED'), [...desk.files['COPY.ZED']]);
      assert.deepEqual(await onDevice(b, 'HOUSE.ZED'), [...HOUSE], 'the opened file is as it was');
      // R now writes to the file chosen.
      await press(b, 'F2', 'r');
      await b.waitFor(() => /Saved COPY.ZED on the device/.test(document.getElementById('status').textContent));
      const again = desktopRun(['K:lHOUSE\r', 'X:80', 'X:60', 'K:sCOPY\r', 'X:60', 'K:r'], {'HOUSE.ZED': {bytes: HOUSE}});
      assert.deepEqual(await onDevice(b, 'CHOSEN.ZED'), [...again.files['COPY.ZED']]);
    });

    test('a refusal of the device is the failure tone and the panel\'s reason, with the file as it was', async () => {
      await load(b);
      await deviceFile(b, 'HOUSE.ZED', HOUSE);
      // A handle whose writes the browser refuses.
      await b.evaluate(() => {
        const real = window.zedPick;
        window.zedPick = {name: real.name, kind: 'file', getFile: () => real.getFile(),
                          queryPermission: async () => 'granted',
                          createWritable: async () => { throw new DOMException('the disk is full', 'QuotaExceededError'); }};
        window.showSaveFilePicker = async () => { throw new DOMException('the user chose nothing', 'AbortError'); };
      });
      await b.click('#open');
      await b.waitFor(() => document.title === 'ZEDcells - HOUSE.ZED');
      await press(b, 'ArrowDown', 'F2', 'r');
      await b.waitFor(() => Module.zedStats.toneHz.length > 0);
      assert.deepEqual(await tones(b), [500]);
      assert.match(await status(b), /Could not save HOUSE.ZED on the device: QuotaExceededError/);
      assert.deepEqual(await onDevice(b, 'HOUSE.ZED'), [...HOUSE]);
      // A Save As asks where; with no place chosen it fails as well, and keeps nothing.
      await press(b, 's', 'K', 'E', 'P', 'T', 'Enter');
      await b.waitFor(() => Module.zedStats.toneHz.length > 1);
      await kept(b);
      assert.deepEqual(await tones(b), [500, 500]);
      assert.equal(await folderFile(b, 'KEPT.ZED'), null);
      assert.match(await status(b), /KEPT.ZED on the device: no place was chosen/);
    });
  } else {
    test('without the browser\'s file pickers Open… is Upload…: the picture kept in the browser and opened, R and Save As saving there', async () => {
      await load(b);
      await openAsUpload(b, 'HOUSE.ZED', HOUSE);
      await b.waitFor(() => document.title === 'ZEDcells - HOUSE.ZED');
      await settle(b);
      const files = {'HOUSE.ZED': {bytes: HOUSE}};
      assert.equal((await compareCanvas(b, desktopRun(['K:lHOUSE\r'], files).png)).differing, 0,
                   'the screen of a Load As of the same picture');
      assert.deepEqual(await folderFile(b, 'HOUSE.ZED'), [...HOUSE], 'kept as an upload keeps it');
      // R saves it in the browser, with its backup beside it as on the desktop; Save As as well.
      await press(b, 'ArrowDown', 'F2', 'r');
      await kept(b);
      await press(b, 'F2', 's', 'C', 'O', 'P', 'Y', 'Enter');
      await kept(b);
      const desk = desktopRun(['K:lHOUSE\r', 'X:80', 'X:60', 'K:r', 'X:60', 'K:sCOPY\r'], files);
      for (const name of ['HOUSE.ZED', 'HOUSE.BAK', 'COPY.ZED']) {
        assert.deepEqual(await folderFile(b, name), [...desk.files[name]], name);
      }
      assert.equal((await compareCanvas(b, desk.png)).differing, 0);
      assert.deepEqual(await tones(b), [], 'no failure tone');
      assert.doesNotMatch(await status(b), /on the device/);
    });
  }

  test('the system\'s launchQueue hands the installed page a file: the first one opens', async () => {
    // (no system hands a file to a page under test: the queue is the test's, the page's consumer
    // its own)
    const d = await openBrowser();
    try {
      await d.addInitScript(() => {
        Object.defineProperty(window, 'launchQueue', {
          configurable: true, value: {setConsumer: (consumer) => { window.zedLaunch = consumer; }}});
      });
      await load(d);
      await deviceFile(d, 'HOUSE.ZED', HOUSE);
      await deviceFile(d, 'OTHER.ZED', Buffer.from('not opened'));
      await d.evaluate(() => window.zedLaunch({files: [window.zedHandles['HOUSE.ZED'], window.zedHandles['OTHER.ZED']]}));
      await d.waitFor(() => document.title === 'ZEDcells - HOUSE.ZED');
      await settle(d);
      const desk = desktopRun(['K:lHOUSE\r'], {'HOUSE.ZED': {bytes: HOUSE}});
      assert.equal((await compareCanvas(d, desk.png)).differing, 0);
    } finally {
      await d.close();
    }
  });

  test('a drop opens its first file, the shown picture\'s unsaved changes kept as a recovered picture first', async () => {
    await load(b);
    await press(b, 'ArrowDown', 'F2');  // the untitled picture's every cell is colour 2
    await b.evaluate((bytes) => {
      const data = new DataTransfer();
      data.items.add(new File([new Uint8Array(bytes)], 'DROPPED.ZED'));
      data.items.add(new File([new Uint8Array(bytes)], 'SECOND.ZED'));
      document.dispatchEvent(new DragEvent('drop', {dataTransfer: data, bubbles: true, cancelable: true}));
    }, [...HOUSE]);
    await b.waitFor(() => document.title === 'ZEDcells - DROPPED.ZED');
    await settle(b);
    await kept(b);
    const desk = desktopRun(['X:80', 'X:60', 'K:lDROPPED\r'], {'DROPPED.ZED': {bytes: HOUSE}});
    assert.equal((await compareCanvas(b, desk.png)).differing, 0);
    assert.deepEqual(await folderFile(b, 'SECOND.ZED'), [...HOUSE], 'the other file kept as an upload keeps it');
    const recovered = await b.evaluate(() => FS.readdir('/state/zedcells').filter((n) => n.startsWith('UNTITLED-'))
        .map((n) => Array.from(FS.readFile('/state/zedcells/' + n))));
    assert.equal(recovered.length, 1);
    const untitled = desktopRun(['X:80', 'X:60', 'K:sX\r']).files['X.ZED'];
    assert.deepEqual(recovered[0], [...untitled]);
    assert.ok(await b.count('#recovered li') >= 1, 'listed among the recovered pictures');
  });
});

describe('PNG both ways and sharing', () => {
  let b;
  before(async () => { b = await openBrowser(); });
  after(async () => { await b.close(); });

  test('the converter loads only when first used, and Download as PNG is zedconv\'s PNG at the scale chosen', async () => {
    await load(b);
    assert.equal(await b.evaluate(() => ZedConvert.loaded() || !!window.ZedConverter), false,
                 'not loaded for the start');
    await b.evaluate((bytes) => { FS.writeFile('/zed/HOUSE.ZED', new Uint8Array(bytes)); ZedPage.showFiles(); }, [...HOUSE]);
    for (const scale of [1, 6]) {
      await b.fill('#png-scale', String(scale));
      const download = await b.download(() => b.click('#files li[data-name="HOUSE.ZED"] button', {text: 'PNG', exact: true}));
      assert.equal(download.name, 'HOUSE.png');
      assert.deepEqual(download.bytes, zedconv('HOUSE.ZED', HOUSE, 'house.png', ['--scale', String(scale)]), 'scale ' + scale);
    }
  });

  test('a PNG uploaded becomes a picture by zedconv\'s rules, and one zedconv refuses is refused in its words', async () => {
    await load(b);
    // 288 x 240 pixels: larger than a picture, so zedconv finds the scale (6) and says so.
    const png = zedconv('HOUSE.ZED', HOUSE, 'house.png', ['--scale', '6']);
    const broken = Buffer.concat([png.subarray(0, 40), Buffer.from('broken')]);
    await b.upload('#upload', [{name: 'house.png', buffer: png}, {name: 'odd.png', buffer: broken}]);
    await b.waitFor(() => /Kept HOUSE.ZED/.test(document.getElementById('status').textContent));
    assert.deepEqual(await folderFile(b, 'HOUSE.ZED'), [...zedconv('house.png', png, 'HOUSE.ZED')]);
    assert.deepEqual(await folderFile(b, 'HOUSE.ZED'), [...HOUSE], 'back to the very picture');
    const said = await status(b);
    assert.match(said, /Not kept: odd.png: not a readable PNG/);
    assert.match(said, /house.png: note: .*6/, 'zedconv\'s note of the scale it found');
  });

  test('Share sends the picture as .ZED and as PNG where the browser shares; where it does not, no row offers it', async () => {
    // None of the three engines here shares files (no share sheet on a Linux desk): the rows
    // offer no Share.
    await load(b);
    assert.equal(await b.evaluate(() => typeof navigator.share), 'undefined');
    await b.evaluate((bytes) => { FS.writeFile('/zed/HOUSE.ZED', new Uint8Array(bytes)); ZedPage.showFiles(); }, [...HOUSE]);
    assert.equal(await b.count('#files li[data-name="HOUSE.ZED"] button'), 5, 'Edit, View, Download, PNG, Delete');
    assert.equal(await b.box('#files li[data-name="HOUSE.ZED"] button', 'Share'), null);
    // With a share sheet (the test's own, as a phone's would take the files).
    const d = await openBrowser();
    try {
      await d.addInitScript(() => {
        window.zedShared = [];
        navigator.canShare = (data) => data.files.every((f) => f.type === 'image/png' || f.type === 'image/x-zedcells-picture');
        navigator.share = async (data) => {
          for (const f of data.files) window.zedShared.push({name: f.name, type: f.type, bytes: [...new Uint8Array(await f.arrayBuffer())]});
        };
      });
      await load(d);
      await d.evaluate((bytes) => { FS.writeFile('/zed/HOUSE.ZED', new Uint8Array(bytes)); ZedPage.showFiles(); }, [...HOUSE]);
      await d.click('#files li[data-name="HOUSE.ZED"] button', {text: 'Share', exact: true});
      await d.waitFor(() => window.zedShared.length === 2);
      const shared = await d.evaluate(() => window.zedShared);
      assert.deepEqual(shared.map((f) => [f.name, f.type]), [['HOUSE.ZED', 'image/x-zedcells-picture'], ['HOUSE.png', 'image/png']]);
      assert.deepEqual(shared[0].bytes, [...HOUSE]);
      assert.deepEqual(shared[1].bytes, [...zedconv('HOUSE.ZED', HOUSE, 'house.png')]);
    } finally {
      await d.close();
    }
  });
});

describe('the page asks to keep its pictures', () => {
  if (CAN.persistentStorage) {
    for (const granted of [true, false]) {
      test(`persistent storage ${granted ? 'granted' : 'refused'} is said in the panel`, async () => {
        const b = await openBrowser();
        try {
          await b.addInitScript((granted) => {
            window.zedPersistAsked = 0;
            navigator.storage.persisted = async () => false;
            navigator.storage.persist = async () => { window.zedPersistAsked++; return granted; };
          }, granted);
          await load(b);
          await b.waitFor(() => !document.getElementById('persist-note').hidden);
          assert.equal(await b.evaluate(() => window.zedPersistAsked), 1);
          assert.match(await b.text('#persist-note'),
                       granted ? /keeps these pictures for good/ : /may remove these pictures.*did not grant/);
        } finally {
          await b.close();
        }
      });
    }
  } else {
    test('a browser that cannot be asked for persistent storage is said to be so in the panel', async () => {
      const b = await openBrowser();
      try {
        await load(b);
        assert.equal(await b.evaluate(() => !!(navigator.storage && navigator.storage.persist)), false);
        await b.waitFor(() => !document.getElementById('persist-note').hidden);
        assert.match(await b.text('#persist-note'), /cannot be asked to keep these pictures for good/);
      } finally {
        await b.close();
      }
    });
  }
});

// Waits until the service worker controls the page with its cache filled.
async function workerReady(b) {
  await b.evaluate(() => navigator.serviceWorker.ready.then(() => true));
  await b.waitFor(async () => {
    const names = await caches.keys();
    return navigator.serviceWorker.controller && names.some((n) => n.startsWith('zedcells-'));
  }, null, {what: 'the service worker with its cache'});
}

describe('a share to the installed page', () => {
  for (const offline of [false, true]) {
    test(`a POSTed share keeps the pictures and opens the first${offline ? ', offline' : ''}`, async () => {
      const b = await openBrowser();
      try {
        await load(b);
        await workerReady(b);
        await load(b);  // now under the worker
        if (offline) b.site.setOffline(true);
        const png = zedconv('HOUSE.ZED', HOUSE, 'house.png');
        // As the system posts it; the worker answers with the page to open.
        const answer = await b.evaluate(async ({zed, png}) => {
          const form = new FormData();
          form.append('pictures', new File([new Uint8Array(zed)], 'SHARED.ZED'));
          form.append('pictures', new File([new Uint8Array(png)], 'photo.png', {type: 'image/png'}));
          const answer = await fetch('share-target', {method: 'POST', body: form, redirect: 'manual'});
          return answer.type;
        }, {zed: [...HOUSE], png: [...png]});
        assert.equal(answer, 'opaqueredirect');
        await b.goto(b.url + '?shared=2');
        await b.waitFor(() => document.title === 'ZEDcells - SHARED.ZED');
        await settle(b);
        await kept(b);
        assert.deepEqual(await folderFile(b, 'SHARED.ZED'), [...HOUSE]);
        assert.deepEqual(await folderFile(b, 'PHOTO.ZED'), [...HOUSE], 'the PNG made the picture again');
        assert.equal(await b.evaluate(() => location.search), '', 'the address is the page\'s again');
        const desk = desktopRun(['K:lSHARED\r'], {'SHARED.ZED': {bytes: HOUSE}});
        assert.equal((await compareCanvas(b, desk.png)).differing, 0);
        assert.deepEqual(await b.evaluate(async () => (await (await caches.open('zed-inbox')).keys()).length), 0,
                         'the inbox is emptied');
      } finally {
        b.site.setOffline(false);
        await b.close();
      }
    });
  }
});

describe('two pages of the site', () => {
  test('keep each other\'s pictures, and each lists what the other saved', async () => {
    const b = await openBrowser();
    try {
      const other = await b.openPage();
      await load(b);
      await load(other);
      await press(b, 's', 'O', 'N', 'E', 'Enter');
      await kept(b);
      await other.waitForSelector('#files li[data-name="ONE.ZED"]');
      await press(other, 'ArrowDown', 'F2', 's', 'T', 'W', 'O', 'Enter');
      await kept(other);
      // Another save in the first page: it removes nothing the other page added.
      await press(b, 'F2', 's', 'T', 'H', 'R', 'E', 'E', 'Enter');
      await kept(b);
      // What one page deletes, a save in the other does not bring back.
      await other.waitForSelector('#files li[data-name="THREE.ZED"]');
      await b.acceptDialog(() => b.click('#files li[data-name="ONE.ZED"] button', {text: 'Delete', exact: true}));
      await kept(b);
      await other.waitFor(() => !document.querySelector('#files li[data-name="ONE.ZED"]'));
      await press(other, 's', 'F', 'O', 'U', 'R', 'Enter');
      await kept(other);
      await other.close();
      await load(b);
      assert.deepEqual(await b.names('#files li'), ['FOUR.ZED', 'THREE.ZED', 'TWO.ZED']);
      assert.deepEqual(await folderFile(b, 'TWO.ZED'), [...desktopRun(['X:80', 'X:60', 'K:sTWO\r']).files['TWO.ZED']]);
    } finally {
      await b.close();
    }
  });
});
