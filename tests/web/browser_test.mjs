// The page in a real browser: the programs on the canvas equal the desktop build's,
// the mouse under Pointer Lock, keys kept from the browser, the pictures folder kept in
// IndexedDB across a reload, and an idle page that does nothing.
import {after, before, describe, test} from 'node:test';
import assert from 'node:assert/strict';
import {CAN, canvasSize, compareCanvas, compareShown, desktopRun, desktopScreen, desktopViewerScreen, EDIT_AREA, folderEntry,
        folderFile, kept, LEGEND, load, openBrowser, settle, takeMouse, VIEWPORT} from './browser_support.mjs';

describe('ZEDcells in the browser', () => {
  let b;
  before(async () => { b = await openBrowser(); });
  after(async () => { await b.close(); });

  test('the start-up screen is the desktop build\'s, pixel for pixel', async () => {
    await load(b);
    const diff = await compareCanvas(b, desktopScreen([]));
    assert.equal(diff.differing, 0, JSON.stringify(diff));
  });

  test('painting with the locked pointer and a colour key draws what the desktop draws', async () => {
    await load(b);
    const at = await takeMouse(b);
    // At scale 1 a pixel of motion is a driver unit; the capturing click painted nothing.
    await b.mouse.move(at.x + 205, at.y + 205, {steps: 4});
    await b.mouse.down();
    await b.mouse.up();
    await b.keyboard.press('ArrowDown');
    await b.mouse.move(at.x + 255, at.y + 105, {steps: 4});
    await b.mouse.down();
    await b.mouse.move(at.x + 275, at.y + 105);  // one motion: the cells between stay
    await b.mouse.up();
    await b.mouse.click(at.x + 275, at.y + 155, {button: 'right'});
    await settle(b);
    const diff = await compareCanvas(b, desktopScreen(
        ['@205,205', 'L', 'X:80', '@255,105', 'LD', '@275,105', 'LU', '@275,155', 'R']));
    assert.equal(diff.differing, 0, JSON.stringify(diff));
  });

  test('the screen is scaled by whole multiples where they fit, and motion follows the scale', async () => {
    const cases = [
      // viewport (the side panel takes 321 pixels of its width), the canvas's CSS size, CSS
      // pixels per driver unit
      {viewport: {width: 2400, height: 1700}, size: [2048, 1536], perUnit: 2},
    ];
    try {
      for (const c of cases) {
        await b.setViewport(c.viewport);
        await load(b);
        const box = await b.box('#screen');
        assert.deepEqual([box.width, box.height], c.size, JSON.stringify(c.viewport));
        assert.equal(await b.evaluate(() => getComputedStyle(document.getElementById('screen')).imageRendering),
                     'pixelated');
        const at = await takeMouse(b);
        await b.mouse.move(at.x + 205 * c.perUnit, at.y + 105 * c.perUnit);
        await b.mouse.down();
        await b.mouse.up();
        await settle(b);
        const diff = await compareCanvas(b, desktopScreen(['@205,105', 'L']));
        assert.equal(diff.differing, 0, JSON.stringify({viewport: c.viewport, diff}));
      }
    } finally {
      await b.setViewport(VIEWPORT);
    }
  });

  test('smaller than the screen, the canvas holds the averages of its pixels, shown pixel for pixel, at every size', async () => {
    const cases = [
      // viewport (the side panel takes 321 CSS pixels of its width), device pixel ratio, the
      // canvas's pixels: a 1280 x 800 window, 960 x 720, 800 x 600, 640 x 480, half the screen,
      // a wide window (bars at the sides), and device pixel ratios of 2 and 1.5
      {viewport: {width: 1280, height: 800}, dpr: 1, canvas: [959, 719]},
      {viewport: {width: 1281, height: 720}, dpr: 1, canvas: [960, 720]},
      {viewport: {width: 1121, height: 600}, dpr: 1, canvas: [800, 600]},
      {viewport: {width: 961, height: 500}, dpr: 1, canvas: [640, 480]},
      {viewport: {width: 833, height: 600}, dpr: 1, canvas: [512, 384]},
      {viewport: {width: 1400, height: 640}, dpr: 1, canvas: [853, 640]},
      {viewport: {width: 700, height: 500}, dpr: 2, canvas: [758, 568]},
      {viewport: {width: 800, height: 600}, dpr: 1.5, canvas: [718, 538]},
    ];
    // (WebKitGTK shows whole device pixel ratios only: there the ratio of 2 stands for both)
    for (const c of cases.filter((c) => CAN.fractionalRatio || Number.isInteger(c.dpr))) {
      const d = c.dpr === 1 ? b : await openBrowser({deviceScaleFactor: c.dpr});
      const what = JSON.stringify(c);
      try {
        await d.setViewport(c.viewport);
        await load(d);
        const box = await d.box('#screen');
        assert.deepEqual(await canvasSize(d), c.canvas, what);
        assert.ok(Math.abs(box.width * c.dpr - c.canvas[0]) < 0.1 && Math.abs(box.height * c.dpr - c.canvas[1]) < 0.1,
                  JSON.stringify({what, box}));
        // The averages to a level; every stroke of the legend and every grid line still there.
        const start = desktopScreen([]);
        const held = await compareShown(d, start, {tolerance: 1, strokes: [LEGEND, EDIT_AREA]});
        assert.deepEqual([held.differing, held.lost], [0, 0], JSON.stringify({what, held}));
        // On the display, a canvas pixel a device pixel: not scaled again (the outermost pixels
        // left out, where a box between device pixels blends with the page).
        const shot = await d.screenshot();
        const rect = [box.x, box.y, box.width, box.height].map((v) => Math.round(v * c.dpr));
        const shown = await compareShown(d, start, {shot, rect, tolerance: 10, step: 2, margin: 1});
        assert.equal(shown.differing, 0, JSON.stringify({what, shown}));
        // The pointer keeps to the cell under it, and one cell painted is averaged again in place
        // just as a whole frame of the new screen is.
        const perUnit = box.width / 1024;
        const at = await takeMouse(d);
        await d.mouse.move(at.x + 205 * perUnit, at.y + 105 * perUnit);
        await d.mouse.down();
        await d.mouse.up();
        await settle(d);
        const painted = await compareCanvas(d, desktopScreen(['@205,105', 'L']));
        assert.equal(painted.differing, 0, JSON.stringify({what, painted}));
      } finally {
        if (d === b) await b.setViewport(VIEWPORT);
        else await d.close();
      }
    }
  });

  test('resized across the screen\'s size, the canvas takes its new pixels at once, without waking the program, and keeps them for the next program', async () => {
    try {
      await load(b);
      for (const [viewport, canvas] of [[{width: 1281, height: 720}, [960, 720]], [VIEWPORT, [1024, 768]],
                                        [{width: 961, height: 500}, [640, 480]]]) {
        const before = await b.evaluate(() => Module.zedStats.wakes);
        await b.setViewport(viewport);
        await b.waitFor((want) => {
          const e = document.getElementById('screen');
          return e.width === want[0] && e.height === want[1];
        }, canvas, {timeout: 5000}).catch(() => {});
        await settle(b);
        assert.deepEqual(await canvasSize(b), canvas, JSON.stringify(viewport));
        const diff = await compareCanvas(b, desktopScreen([]));
        assert.equal(diff.differing, 0, JSON.stringify({viewport, diff}));
        assert.equal(await b.evaluate(() => Module.zedStats.wakes), before, 'the program woke');
      }
      // A program started afterwards paints its first frame at the size the page has now.
      await b.focus('#screen');
      await b.keyboard.press('e');
      await b.waitFor(() => !document.getElementById('ended').hidden);
      await b.click('#restart');
      await b.waitFor(() => document.getElementById('ended').hidden);
      await settle(b);
      assert.deepEqual(await canvasSize(b), [640, 480], 'after a restart');
      const again = await compareCanvas(b, desktopScreen([]));
      assert.equal(again.differing, 0, 'after a restart: ' + JSON.stringify(again));
    } finally {
      await b.setViewport(VIEWPORT);
    }
  });

  test('a small window gets the phone\'s layout, at load and when resized to it and back', async () => {
    const layout = () => b.evaluate(() => ['compact', 'portrait', 'landscape', 'keybar']
        .filter((c) => document.body.classList.contains(c)).join(' '));
    const cases = [
      // viewport, the body's layout classes (a mouse: the window's size alone decides)
      {viewport: {width: 1400, height: 900}, classes: ''},
      {viewport: {width: 699, height: 900}, classes: 'compact portrait keybar'},
      {viewport: {width: 700, height: 900}, classes: ''},
      {viewport: {width: 1000, height: 499}, classes: 'compact landscape keybar'},
      {viewport: {width: 1000, height: 500}, classes: ''},
    ];
    try {
      for (const c of cases) {
        await b.setViewport(c.viewport);
        await load(b);
        assert.equal(await layout(), c.classes, 'loaded at ' + JSON.stringify(c.viewport));
      }
      // Resized after the load, the layout follows.
      for (const c of [...cases].reverse()) {
        await b.setViewport(c.viewport);
        await b.waitFor((want) => ['compact', 'portrait', 'landscape', 'keybar']
            .filter((k) => document.body.classList.contains(k)).join(' ') === want, c.classes,
            {timeout: 5000}).catch(() => {});
        assert.equal(await layout(), c.classes, 'resized to ' + JSON.stringify(c.viewport));
      }
    } finally {
      await b.setViewport(VIEWPORT);
    }
  });

  test('keys with a browser meaning reach the program and not the browser', async () => {
    await load(b);
    await b.evaluate(() => { window.zedNotReloaded = true; });
    await b.evaluate(() => {
      if (FS.analyzePath('/zed/ZEDCELLS.TMP').exists) FS.unlink('/zed/ZEDCELLS.TMP');
      window.zedTonesBefore = Module.zedStats.tones;
    });
    // The keyboard follows a click into the screen, from wherever it was.
    await b.focus('#new');
    await takeMouse(b);
    // F1 takes the cursor cell's colour, PageDown moves 24 colours on; F5 (paste), Backspace and
    // Tab are keys of the program too.
    for (const key of ['F5', 'F1', 'PageDown', 'Backspace', 'Tab']) await b.keyboard.press(key);
    await b.sleep(300);
    await settle(b);
    assert.equal(await b.evaluate(() => window.zedNotReloaded), true, 'the page was reloaded');
    // Without a clipboard file F5 only sounds its tone.
    assert.equal(await b.evaluate(() => Module.zedStats.tones - window.zedTonesBefore), 1);
    const diff = await compareCanvas(b, desktopScreen(['X:63', 'X:59', 'X:81', 'K:\b\t']));
    assert.equal(diff.differing, 0, JSON.stringify(diff));
  });

  test('a pointer lock the browser refuses is said in the side panel, and the click paints nothing', async () => {
    const d = await openBrowser();
    try {
      // As a browser refuses it (Firefox, while a question of its own is up).
      await d.addInitScript(() => {
        Element.prototype.requestPointerLock = function() {
          setTimeout(() => document.dispatchEvent(new Event('pointerlockerror')));
          return Promise.reject(new DOMException('The browser failed to lock the pointer.', 'NotSupportedError'));
        };
      });
      await load(d);
      const box = await d.box('#screen');
      await d.mouse.click(box.x + 205, box.y + 205);
      await d.waitFor(() => /did not give ZEDcells the mouse/.test(document.getElementById('status').textContent),
                      null, {what: 'the side panel to say so'});
      await settle(d);
      assert.equal((await compareCanvas(d, desktopScreen([]))).differing, 0, 'the click painted');
    } finally {
      await d.close();
    }
  });

  test('the speaker sounds only once the user has pressed a key, at the pitch of the program\'s tone', async () => {
    const d = await openBrowser();
    try {
      // Every audio context the page makes, and every pitch its oscillators are given.
      await d.addInitScript(() => {
        window.zedAudio = {contexts: [], pitches: []};
        const Real = window.AudioContext;
        window.AudioContext = class extends Real {
          constructor(...args) {
            super(...args);
            window.zedAudio.contexts.push(this);
          }
          createOscillator() {
            const o = super.createOscillator();
            const set = o.frequency.setValueAtTime.bind(o.frequency);
            o.frequency.setValueAtTime = (hz, at) => {
              window.zedAudio.pitches.push(hz);
              return set(hz, at);
            };
            return o;
          }
        };
      });
      await load(d);
      assert.equal(await d.evaluate(() => window.zedAudio.contexts.length), 0, 'audio before any key or click');
      // Without a clipboard file F5 sounds a tone.
      await d.focus('#screen');
      await d.keyboard.press('F5');
      await settle(d);
      const tones = await d.evaluate(() => Module.zedStats.toneHz.filter((hz) => hz > 0));
      assert.ok(tones.length > 0, 'no tone');
      // One audio context, made by the key; where the engine has no sound device the tone was
      // only timed (above), and the program went on as with one.
      await d.waitFor(() => window.zedAudio.contexts.length === 1, null, {what: 'the page\'s audio'});
      if (CAN.audio) {
        await d.waitFor(() => window.zedAudio.contexts[0].state === 'running', null, {what: 'the audio to run'});
        assert.deepEqual((await d.evaluate(() => window.zedAudio.pitches)).filter((hz) => hz > 0), tones);
      }
    } finally {
      await d.close();
    }
  });

  test('the zoom keys, which browsers give different key codes, zoom the preview: - and _ out, + and = in', async () => {
    await load(b);
    const at = await takeMouse(b);
    await b.mouse.move(at.x + 205, at.y + 205);  // a cell of colour for the preview to show
    await b.mouse.down();
    await b.mouse.up();
    // From the largest preview: each key lost or taken for another leaves another size.
    for (const key of ['-', '_', '-', '+', '=']) await b.keyboard.press(key);
    await settle(b);
    const diff = await compareCanvas(b, desktopScreen(['@205,205', 'L', 'K:-_-+=']));
    assert.equal(diff.differing, 0, JSON.stringify(diff));
  });

  test('Esc is the browser\'s while the pointer is locked, and E ends the editor', async () => {
    await load(b);
    await takeMouse(b);
    await b.keyboard.press('Escape');
    // A browser with its own interface releases the pointer on Esc; a headless one leaves that
    // to the page.
    await b.evaluate(() => document.exitPointerLock());
    await b.waitFor(() => document.pointerLockElement === null);
    await b.sleep(300);
    assert.equal(await b.evaluate(() => document.getElementById('ended').hidden), true,
                 'Esc ended the program');
    await b.keyboard.press('e');
    await b.waitFor(() => !document.getElementById('ended').hidden);
    assert.match(await b.text('#ended-text'), /ZEDcells has ended/);
    assert.notEqual((await b.text('#console')).trim(), '', 'the banner is shown');
    await b.click('#restart');
    await b.waitFor(() => document.getElementById('ended').hidden);
    await settle(b);
    const diff = await compareCanvas(b, desktopScreen([]));
    assert.equal(diff.differing, 0, 'started again: ' + JSON.stringify(diff));
  });

  test('F5 in the page pastes the block F9 cut, and the clipboard file survives a reload', async () => {
    await load(b);
    await b.evaluate(() => { window.zedNotReloaded = true; });
    const at = await takeMouse(b);
    const move = (x, y) => b.mouse.move(at.x + x, at.y + y);
    const click = async () => { await b.mouse.down(); await b.mouse.up(); };
    await move(105, 105); await click();
    await b.keyboard.press('ArrowDown');
    await move(115, 115); await click();
    await move(135, 125); await click();
    await move(105, 105); await b.keyboard.press('F9');
    await move(145, 135); await b.keyboard.press('F9');
    await move(255, 205); await b.keyboard.press('F5');
    await settle(b);
    assert.equal(await b.evaluate(() => window.zedNotReloaded), true, 'F5 reloaded the page');
    const desktop = desktopRun(['@105,105', 'L', 'X:80', '@115,115', 'L', '@135,125', 'L',
                                '@105,105', 'X:67', '@145,135', 'X:67', '@255,205', 'X:63']);
    const diff = await compareCanvas(b, desktop.png);
    assert.equal(diff.differing, 0, JSON.stringify(diff));
    assert.ok(desktop.files['ZEDCELLS.TMP'], 'the desktop editor wrote its clipboard file');
    await b.waitForSelector('#files li[data-name="ZEDCELLS.TMP"]');
    await kept(b);
    await load(b);
    await b.waitForSelector('#files li[data-name="ZEDCELLS.TMP"]');
    assert.deepEqual(await folderFile(b, 'ZEDCELLS.TMP'), Array.from(desktop.files['ZEDCELLS.TMP']));
  });

  test('a picture painted and saved with S is kept across a reload byte for byte, viewed and edited', async () => {
    await load(b);
    const at = await takeMouse(b);
    await b.mouse.move(at.x + 65, at.y + 35);
    await b.mouse.down();
    await b.mouse.up();
    await b.keyboard.press('PageDown');
    await b.mouse.move(at.x + 95, at.y + 385);
    await b.mouse.click(at.x + 95, at.y + 385);
    await b.keyboard.press('s');
    await b.keyboard.type('pic');
    await b.keyboard.press('Enter');
    await settle(b);
    const steps = ['@65,35', 'L', 'X:81', '@95,385', 'L', 'K:s', 'K:pic\r'];
    const desktop = desktopRun(steps);
    const saved = desktop.files['PIC.ZED'];
    assert.ok(saved, 'the desktop editor saved PIC.ZED');
    // Colour 1 at cell (7, 4), colour 25 at (10, 39) of the untitled 40 x 40 picture.
    const expected = Buffer.alloc(1600);
    expected[3 * 40 + 6] = 1;
    expected[38 * 40 + 9] = 25;
    assert.deepEqual(saved, Buffer.concat([Buffer.from('ZEDcells 256 colors picture, ver 2.3\r\n40\r\n40\r\n'),
                                           expected]));
    const diff = await compareCanvas(b, desktop.png);
    assert.equal(diff.differing, 0, JSON.stringify(diff));

    await b.waitForSelector('#files li[data-name="PIC.ZED"]');
    await kept(b);
    await load(b);
    await b.waitForSelector('#files li[data-name="PIC.ZED"]');
    assert.deepEqual(await folderFile(b, 'PIC.ZED'), Array.from(saved));

    // The viewer shows it as the desktop viewer shows the same file.
    await b.click('#files li[data-name="PIC.ZED"] button', {text: 'View'});
    await b.waitFor(() => document.title === 'ZEDshow - PIC.ZED');
    await settle(b);
    const entry = await folderEntry(b, 'PIC.ZED');
    const viewed = await compareCanvas(b, desktopViewerScreen('PIC.ZED', saved, entry.mtimeMs));
    assert.equal(viewed.differing, 0, 'viewed: ' + JSON.stringify(viewed));

    // Edit starts the editor on it, as `ZEDcells PIC.ZED` starts on the desktop.
    await b.click('#files li[data-name="PIC.ZED"] button', {text: 'Edit'});
    await b.waitFor(() => document.title === 'ZEDcells - PIC.ZED');
    await settle(b);
    const opened = desktopRun(['--picture', 'PIC.ZED'], {'PIC.ZED': {bytes: saved}});
    const diffOpened = await compareCanvas(b, opened.png);
    assert.equal(diffOpened.differing, 0, 'opened: ' + JSON.stringify(diffOpened));
  });

  test('the viewer shows a kept picture as the desktop viewer does, and a key ends it', async () => {
    await load(b);
    const picture = Buffer.concat([Buffer.from('ZEDcells 256 colors picture, ver 2.1\r\n4\r\n3\r\n'),
                                   Buffer.from([1, 2, 3, 4, 40, 41, 42, 43, 0, 255, 128, 15])]);
    await b.upload('#upload', {name: 'VIEWME.ZED', buffer: picture});
    await b.waitForSelector('#files li[data-name="VIEWME.ZED"]');
    await b.click('#files li[data-name="VIEWME.ZED"] button', {text: 'View'});
    await b.waitFor(() => document.title.startsWith('ZEDshow'));
    await settle(b);
    const entry = await folderEntry(b, 'VIEWME.ZED');
    const diff = await compareCanvas(b,
                                     desktopViewerScreen('VIEWME.ZED', picture, entry.mtimeMs));
    assert.equal(diff.differing, 0, JSON.stringify(diff));
    await b.focus('#screen');
    await b.keyboard.press('x');
    await b.waitFor(() => !document.getElementById('ended').hidden);
    assert.match(await b.text('#ended-text'), /ZEDshow has ended/);
  });

  test('an uploaded picture is kept across a reload and downloads byte for byte', async () => {
    await load(b);
    const bytes = Buffer.concat([Buffer.from('ZEDcells picture\r\n3\r\n2\r\n'),
                                 Buffer.from([0, 1, 2, 253, 254, 255])]);
    await b.upload('#upload', {name: 'UPLOAD.ZED', mimeType: 'application/octet-stream',
                                           buffer: bytes});
    await b.waitForSelector('#files li[data-name="UPLOAD.ZED"]');
    await kept(b);
    await load(b);
    await b.waitForSelector('#files li[data-name="UPLOAD.ZED"]');
    assert.deepEqual(await folderFile(b, 'UPLOAD.ZED'), Array.from(bytes));
    const download = await b.download(() => b.click('#files li[data-name="UPLOAD.ZED"] button', {text: 'Download'}));
    assert.equal(download.name, 'UPLOAD.ZED');
    assert.deepEqual(download.bytes, bytes);
  });

  test('pictures dropped onto the page are kept in the folder', async () => {
    await load(b);
    await b.evaluate(() => {
      const files = new DataTransfer();
      files.items.add(new File([new Uint8Array([65, 66, 13, 10])], 'DROPPED.ZED'));
      files.items.add(new File(['x'], 'C:\\FAKE\\..\\SECOND.ZED'));
      document.dispatchEvent(new DragEvent('dragover', {dataTransfer: files, cancelable: true}));
      document.dispatchEvent(new DragEvent('drop', {dataTransfer: files, cancelable: true}));
    });
    await b.waitForSelector('#files li[data-name="DROPPED.ZED"]');
    await b.waitForSelector('#files li[data-name="SECOND.ZED"]');
    assert.deepEqual(await folderFile(b, 'DROPPED.ZED'), [65, 66, 13, 10]);
    assert.equal(await b.evaluate(() => document.getElementById('drop').hidden), true);
  });

  test('an upload under a name that differs only in letter case replaces the file', async () => {
    await load(b);
    await b.upload('#upload', {name: 'case.zed', buffer: Buffer.from('one')});
    await b.waitForSelector('#files li[data-name="case.zed"]');
    await b.upload('#upload', {name: 'CASE.ZED', buffer: Buffer.from('two')});
    await b.waitFor(() => FS.readFile('/zed/case.zed', {encoding: 'utf8'}) === 'two');
    assert.equal(await b.count('#files li[data-name="CASE.ZED"]'), 0);
  });

  test('an idle page draws no frames and does not wake the program', async () => {
    await load(b);
    const before = await b.evaluate(() => ({...Module.zedStats}));
    await new Promise((r) => setTimeout(r, 2000));
    const after = await b.evaluate(() => ({...Module.zedStats}));
    assert.equal(after.frames, before.frames, 'frames drawn while idle');
    assert.equal(after.wakes, before.wakes, 'the program woke while idle');
  });
});

// WebKitGTK (GTK 3) shows whole device pixel ratios only: there the screen of 2.
const RATIO = CAN.fractionalRatio ? 1.5 : 2;

describe(`ZEDcells on a screen of ${RATIO} device pixels per CSS pixel`, () => {
  let b;
  before(async () => { b = await openBrowser({deviceScaleFactor: RATIO}); });
  after(async () => { await b.close(); });

  test('the screen takes whole device pixels, and motion is in CSS pixels', async () => {
    await load(b);
    // 1112 x 900 CSS pixels of stage are 1668 x 1350 device pixels at 1.5: the screen at its own
    // size in device pixels (sharp), not at 1024 x 768 CSS pixels (1.5 device pixels each); at 2
    // they are 2224 x 1800, the screen twice its size in device pixels.
    const scale = Math.floor(Math.min(1112 * RATIO / 1024, 900 * RATIO / 768));
    const box = await b.box('#screen');
    assert.ok(Math.abs(box.width - 1024 * scale / RATIO) < 0.5 && Math.abs(box.height - 768 * scale / RATIO) < 0.5,
              JSON.stringify(box));
    // At 1.5, two CSS pixels of motion are three driver units; at 2, one is one.
    const at = await takeMouse(b);
    await b.mouse.move(at.x + 136, at.y + 68);
    await b.mouse.down();
    await b.mouse.up();
    await settle(b);
    const units = (css) => css * RATIO / scale;
    const diff = await compareCanvas(b, desktopScreen([`@${units(136)},${units(68)}`, 'L']));
    assert.equal(diff.differing, 0, JSON.stringify(diff));
  });
});
