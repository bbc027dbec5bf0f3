// The system clipboard: F9 puts the cut block there as the text form, a PNG and, where the
// browser takes formats of a page's own, the page's format, each read back against the
// desktop's clipboard file and zedconv; Ctrl+V takes each of them, and a PNG made elsewhere,
// into the clipboard file, after which F5 pastes as on the desktop; text that is no block is the
// clipboard's tone in words; a browser that does not let the page read the clipboard still
// pastes through the paste event.
import {after, before, describe, test} from 'node:test';
import assert from 'node:assert/strict';

import {CAN, compareCanvas, desktopRun, folderFile, load, openBrowser, settle} from './browser_support.mjs';
import {HOUSE, zedconv} from './zedconv_support.mjs';

const FORMAT = 'web application/x-zedcells-block';
const CELL = 15;  // HOUSE.ZED is 48 x 40 cells: 767 / 48 pixels a cell
const unitsOf = (c, r) => `@${10 * (c - 1) + 5},${10 * (r - 1) + 5}`;

// The clipboard file's text form, as the manual lays it down.
function textForm(file) {
  const lines = [];
  let at = 0;
  for (let i = 0; i < 3; ++i) {
    const end = file.indexOf('\r\n', at);
    lines.push(file.subarray(at, end).toString('latin1'));
    at = end + 2;
  }
  const [w, h] = [Number(lines[1]), Number(lines[2])];
  let text = 'ZEDcells block\n' + lines.join('\n') + '\n';
  for (let y = 0; y < h; ++y) {
    const row = [];
    for (let x = 0; x < w; ++x) row.push(file[at++].toString(16).toUpperCase().padStart(2, '0'));
    text += row.join(' ') + '\n';
  }
  return text;
}

// The page's pointing mouse on cell (c, r) of HOUSE.ZED's edit area.
async function pointAt(b, c, r) {
  const box = await b.box('#screen');
  const x = CELL * (c - 1) + (CELL >> 1), y = CELL * (r - 1) + (CELL >> 1);
  await b.mouse.move(box.x + (x + 0.5) * box.width / 1024, box.y + (y + 0.5) * box.height / 768);
}

async function openHouse(b) {
  await load(b);
  await b.check('#point-mouse');
  await b.evaluate((bytes) => {
    FS.writeFile('/zed/HOUSE.ZED', new Uint8Array(bytes));
    FS.writeFile('/zed/ZEDCELLS.TMP', new Uint8Array([1]));  // a clipboard file to be replaced
  }, [...HOUSE]);
  await b.focus('#screen');
  await b.keyboard.type('lHOUSE');
  await b.keyboard.press('Enter');
  await settle(b);
}

// Puts exactly `items` ({type: bytes or text}) on the system clipboard, as a program of the
// user's would.
async function putOnClipboard(b, items) {
  await b.withGesture(async (items) => {
    const blobs = {};
    for (const [type, value] of Object.entries(items)) {
      blobs[type] = new Blob([typeof value === 'string' ? value : new Uint8Array(value)],
                             {type: type.replace(/^web /, '')});
    }
    await navigator.clipboard.write([new ClipboardItem(blobs)]);
  }, items);
}

async function ctrlV(b) {
  await b.focus('#screen');
  await b.evaluate(() => { window.zedTones = Module.zedStats.toneHz.length; });
  await b.keyboard.press('Control+V');
  await b.waitFor(() => {
    try {
      return FS.stat('/zed/ZEDCELLS.TMP').size > 1 || Module.zedStats.toneHz.length > window.zedTones;
    } catch (e) {
      return false;
    }
  }, null, {what: 'the clipboard file, or the clipboard\'s tone'});
  await settle(b);
}

const LOAD = ['K:lHOUSE\r'];
const CUT = [unitsOf(2, 3), 'X:67', unitsOf(6, 5), 'X:67'];

describe('the system clipboard, allowed', () => {
  let b, block;
  before(async () => {
    b = await openBrowser();
    await b.allowClipboard();
    block = desktopRun([...LOAD, ...CUT], {'HOUSE.ZED': {bytes: HOUSE}}).files['ZEDCELLS.TMP'];
  });
  after(async () => { await b.close(); });

  test('F9 puts the block on the clipboard as its text form, a PNG and, where the browser takes it, the page\'s own format', async () => {
    await openHouse(b);
    await pointAt(b, 2, 3);
    await b.keyboard.press('F9');
    await pointAt(b, 6, 5);
    await b.keyboard.press('F9');
    if (!CAN.clipboardWriteAfterKey) {
      // The block stays in the clipboard file, and the page says why it is not on the system's.
      await b.waitFor(() => ZedSpoken.said().some((t) => /did not let it onto the system clipboard \(NotAllowedError\)/.test(t)),
                      null, {what: 'the page to say the browser refused the clipboard'});
      assert.deepEqual(await folderFile(b, 'ZEDCELLS.TMP'), [...block]);
      assert.deepEqual(await b.evaluate(() => ZedClipboard.written()), []);
      return;
    }
    await b.waitFor(() => ZedClipboard.written().length > 0);
    assert.deepEqual(await folderFile(b, 'ZEDCELLS.TMP'), [...block]);
    const formats = CAN.customClipboardFormats ? [FORMAT, 'image/png', 'text/plain'] : ['image/png', 'text/plain'];
    assert.deepEqual((await b.evaluate(() => ZedClipboard.written()))[0].slice().sort(), formats.slice().sort());
    const got = await b.withGesture(async (own) => {
      const [item] = await navigator.clipboard.read();
      const bytes = async (type) => [...new Uint8Array(await (await item.getType(type)).arrayBuffer())];
      return {types: item.types.slice().sort(), own: item.types.includes(own) ? await bytes(own) : null,
              text: await (await item.getType('text/plain')).text(),
              png: item.types.includes('image/png') ? await bytes('image/png') : null};
    }, FORMAT);
    assert.deepEqual(got.types, formats.filter((f) => CAN.clipboardImages || f !== 'image/png').sort());
    if (CAN.customClipboardFormats) assert.deepEqual(got.own, [...block]);
    assert.equal(got.text, textForm(block));
    if (!CAN.clipboardImages) return;
    // The browser puts images on the system clipboard as it encodes them: the pixels are
    // zedconv's, the colour indices travel in the page's own format.
    const pixels = (png) => b.evaluate(async (png) => {
      const image = await createImageBitmap(new Blob([new Uint8Array(png)], {type: 'image/png'}));
      const c = new OffscreenCanvas(image.width, image.height);
      c.getContext('2d').drawImage(image, 0, 0);
      return [image.width, image.height, ...c.getContext('2d').getImageData(0, 0, image.width, image.height).data];
    }, png);
    assert.deepEqual(await pixels(got.png), await pixels([...zedconv('CUT.ZED', block, 'cut.png')]),
                     'zedconv\'s PNG of the block, a pixel a cell');
  });

  // Each way a block can come from the clipboard, and what then stands in the clipboard file.
  const cases = [
    // (where the browser takes no format of a page's own, F9 gives the text form, the next case)
    ...(CAN.customClipboardFormats
        ? [{what: 'the page\'s own format', items: (block) => ({[FORMAT]: [...block]}), file: (block) => block}] : []),
    {what: 'the text form', items: (block) => ({'text/plain': textForm(block)}), file: (block) => block},
    {what: 'the text form with CR LF line ends, pasted back from elsewhere',
     items: (block) => ({'text/plain': textForm(block).replace(/\n/g, '\r\n')}), file: (block) => block},
    // (where no image reaches the page, the test after the next says what Ctrl+V does)
    ...(CAN.clipboardImages
        ? [{what: 'the block\'s PNG', items: (block) => ({'image/png': [...zedconv('CUT.ZED', block, 'cut.png')]}),
            file: (block) => block}] : []),
  ];
  for (const c of cases) {
    test(`Ctrl+V takes ${c.what}, then F5 pastes it as on the desktop`, async () => {
      await openHouse(b);
      await putOnClipboard(b, c.items(block));
      await ctrlV(b);
      assert.deepEqual(await folderFile(b, 'ZEDCELLS.TMP'), [...c.file(block)]);
      await pointAt(b, 30, 20);
      await b.keyboard.press('F5');
      await settle(b);
      const desk = desktopRun([...LOAD, unitsOf(30, 20), 'X:63'],
                              {'HOUSE.ZED': {bytes: HOUSE}, 'ZEDCELLS.TMP': {bytes: c.file(block)}});
      assert.equal((await compareCanvas(b, desk.png)).differing, 0);
      assert.deepEqual(await b.evaluate(() => Module.zedStats.toneHz), []);
    });
  }

  test('Ctrl+V of an image made elsewhere takes the nearest palette colours, as zedconv does; where the page gets no image, it is the clipboard\'s tone', async () => {
    await openHouse(b);
    const png = await b.evaluate(async () => {
      const c = document.createElement('canvas');
      c.width = 4;
      c.height = 3;
      const g = c.getContext('2d');
      for (let i = 0; i < 12; ++i) {
        g.fillStyle = `rgb(${(i * 53) % 256}, ${(i * 97) % 256}, ${(i * 31) % 256})`;
        g.fillRect(i % 4, Math.floor(i / 4), 1, 1);
      }
      const blob = await new Promise((r) => c.toBlob(r, 'image/png'));
      return [...new Uint8Array(await blob.arrayBuffer())];
    });
    await putOnClipboard(b, {'image/png': png});
    await ctrlV(b);
    if (!CAN.clipboardImages) {
      assert.deepEqual(await b.evaluate(() => Module.zedStats.toneHz), [2000]);
      assert.deepEqual(await folderFile(b, 'ZEDCELLS.TMP'), [1]);
      return;
    }
    const picture = zedconv('photo.png', Buffer.from(png), 'PHOTO.ZED');
    const expected = Buffer.concat([Buffer.from('ZEDcells 256 colors picture, ver 2.1'), picture.subarray(36)]);
    assert.deepEqual(await folderFile(b, 'ZEDCELLS.TMP'), [...expected]);
  });

  test('Ctrl+V of text that is no block is the clipboard\'s tone, in words too, and the file stays', async () => {
    await openHouse(b);
    await putOnClipboard(b, {'text/plain': 'a house with two windows'});
    await ctrlV(b);
    assert.deepEqual(await b.evaluate(() => Module.zedStats.toneHz), [2000]);
    assert.deepEqual(await folderFile(b, 'ZEDCELLS.TMP'), [1]);
    assert.ok((await b.evaluate(() => ZedSpoken.said())).includes(
        'Nothing to take: the system clipboard holds no block of cells'));
  });
});

describe('the system clipboard, not allowed to be read', () => {
  test('Ctrl+V still takes the text form through the browser\'s paste', async () => {
    const b = await openBrowser();
    try {
      await b.allowClipboard(false);
      const block = desktopRun([...LOAD, ...CUT], {'HOUSE.ZED': {bytes: HOUSE}}).files['ZEDCELLS.TMP'];
      await openHouse(b);
      await putOnClipboard(b, {'text/plain': textForm(block)});
      await ctrlV(b);
      assert.deepEqual(await folderFile(b, 'ZEDCELLS.TMP'), [...block]);
    } finally {
      await b.close();
    }
  });
});
