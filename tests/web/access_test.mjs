// Reaching the programs in each engine: two fingers zoom and move the view on a phone
// while one finger still paints the cell under it (against the desktop editor's screen), the
// ended text fits a phone's width, every button and field has a name in the accessibility
// tree, and a screen reader's live region hears the cursor cell, the colour, the commands and
// the failures of a session while the screen stays the desktop's.
import {after, before, describe, test} from 'node:test';
import assert from 'node:assert/strict';

import {compareCanvas, desktopScreen, load, openBrowser, PHONE, settle} from './browser_support.mjs';

const CELL = 19;  // the untitled 40 x 40 picture: 767 / 40 pixels a cell
const unitsOf = (c, r) => `@${10 * (c - 1) + 5},${10 * (r - 1) + 5}`;

// The canvas's box as it is shown now (zoomed or not, without scrolling it into view).
const screenBox = (b) => b.evaluate(() => {
  const r = document.getElementById('screen').getBoundingClientRect();
  return {x: r.x, y: r.y, width: r.width, height: r.height};
});

// Page coordinates of the middle of cell (c, r) as the canvas is shown now.
async function cellOnPage(b, c, r) {
  const box = await screenBox(b);
  const x = CELL * (c - 1) + (CELL >> 1) + 0.5, y = CELL * (r - 1) + (CELL >> 1) + 0.5;
  return {x: box.x + x * box.width / 1024, y: box.y + y * box.height / 768};
}

// Two fingers from `d0` apart to `d1` apart about the point (x, y): the first finger down, the
// second joining it, both moving apart in `n` steps, both lifted.
function spread(x, y, d0, d1, n = 6) {
  const pair = (d) => [{x: x - d / 2, y}, {x: x + d / 2, y}];
  const steps = [[pair(d0)[0]]];
  for (let i = 0; i <= n; ++i) steps.push(pair(d0 + (d1 - d0) * i / n));
  return [...steps, []];
}

describe('zooming the view on a phone', () => {
  let b;
  before(async () => { b = await openBrowser({device: PHONE}); });
  after(async () => { await b.close(); });

  test('two fingers zoom in, a tap then paints the cell under the finger, and a two-finger double tap shows all', async () => {
    await load(b);
    const whole = await screenBox(b);
    const middle = await cellOnPage(b, 12, 10);
    await b.touches(spread(middle.x, middle.y, 40, 160));
    await settle(b);
    const zoomed = await screenBox(b);
    assert.ok(zoomed.width > whole.width * 3, `zoomed in: ${whole.width} -> ${zoomed.width}`);
    assert.equal(await b.visible('#whole-screen'), true);
    assert.equal(await b.evaluate(() => Module.zedStats.toneHz.length), 0);
    // Two fingers moving together move the view with them.
    const a = {x: middle.x - 30, y: middle.y}, c = {x: middle.x + 30, y: middle.y};
    const by = (p, dx) => ({x: p.x + dx, y: p.y});
    await b.touches([[a], [a, c], [by(a, -40), by(c, -40)], [by(a, -80), by(c, -80)], []]);
    const moved = await screenBox(b);
    assert.ok(Math.abs(moved.x - (zoomed.x - 80)) < 2 && Math.abs(moved.width - zoomed.width) < 1,
              `moved by 80 CSS pixels: ${zoomed.x} -> ${moved.x}`);
    // The two fingers painted nothing; one finger now paints the cell under it.
    const at = await cellOnPage(b, 12, 10);
    await b.touches([[at], []]);
    await settle(b);
    const steps = [unitsOf(12, 10), 'LD', 'LU'];
    assert.equal((await compareCanvas(b, desktopScreen(steps))).differing, 0);
    const after = await screenBox(b);
    assert.deepEqual(after, moved, 'the program\'s drawing leaves the view as it is');
    // A cell is at least 44 CSS pixels at the largest zoom, and no larger zoom is taken.
    const stage = await b.box('#stage');
    const centre = {x: stage.x + stage.width / 2, y: stage.y + stage.height / 2};
    for (let i = 0; i < 3; ++i) await b.touches(spread(centre.x, centre.y, 20, 360));
    const most = await screenBox(b);
    assert.ok(most.width / 1024 * 3 >= 44 - 0.01, `a 3-pixel cell is ${most.width / 1024 * 3} CSS pixels`);
    await b.touches(spread(centre.x, centre.y, 20, 360));
    assert.ok(Math.abs((await screenBox(b)).width - most.width) < 1, 'no further');
    // Two quick two-finger taps: the whole screen again.
    const tap = [[{x: 150, y: 150}], [{x: 150, y: 150}, {x: 220, y: 150}], []];
    await b.touches([...tap, ...tap]);
    await settle(b);
    assert.deepEqual(await screenBox(b), whole);
    assert.equal(await b.visible('#whole-screen'), false);
  });

  test('the Whole screen button shows all of it again', async () => {
    await load(b);
    const whole = await screenBox(b);
    const middle = await cellOnPage(b, 20, 20);
    await b.touches(spread(middle.x, middle.y, 40, 120));
    await b.tap('#whole-screen');
    assert.deepEqual(await screenBox(b), whole);
  });

  test('the ended text fits the width of a phone', async () => {
    await load(b);
    await b.tap('#keys button[data-key="e"]');
    await b.waitFor(() => !document.getElementById('ended').hidden);
    const widths = await b.evaluate(() => ['ended-text', 'console'].map((id) => {
      const e = document.getElementById(id);
      return [id, e.scrollWidth, e.clientWidth, e.getBoundingClientRect().right, innerWidth];
    }));
    for (const [id, scroll, client, right, width] of widths) {
      assert.ok(scroll <= client + 1 && right <= width + 0.5, JSON.stringify(widths) + ': ' + id);
    }
    assert.match(await b.text('#console'), /ZEDcells/);
  });
});

describe('a screen reader', () => {
  for (const [what, device] of [['on a desk', null], ['on a phone', PHONE]]) {
    test(`finds a name for every button and field ${what}`, async () => {
      const b = await openBrowser(device ? {device} : {});
      try {
        await load(b);
        await b.evaluate(() => { FS.writeFile('/zed/A.ZED', new Uint8Array([65])); ZedPage.showFiles(); });
        await b.waitFor(() => !document.body.classList.contains('starting'));
        assert.deepEqual(await b.unnamedNodes(), []);
        const live = await b.evaluate(() => document.getElementById('spoken').getAttribute('aria-live'));
        assert.equal(live, 'polite');
      } finally {
        await b.close();
      }
    });
  }

  test('hears the cursor cell, the colour, the commands and every failure, with the screen unchanged', async () => {
    const b = await openBrowser();
    try {
      await load(b);
      await b.check('#point-mouse');
      await b.focus('#screen');
      const at = await cellOnPage(b, 3, 4);
      await b.mouse.move(at.x, at.y);
      await b.waitFor(() => ZedSpoken.said().includes('Column 3, row 4, colour 0'));
      for (const k of ['ArrowDown', 'F4', 'F4', 'l', 'N', 'O', 'N', 'E', 'Enter', 'F5']) await b.keyboard.press(k);
      await settle(b);
      await b.waitFor(() => ZedSpoken.said().some((t) => t.startsWith('Paste failed')));
      const said = await b.evaluate(() => ZedSpoken.said());
      const expected = ['Column 3, row 4, colour 0', 'Current colour 2',
                        'Fill Bar: span the rectangle, F4 again to fill', 'Fill Bar filled, 1 by 1 cells',
                        'Load As: type a name, Enter to load it, Esc to cancel',
                        'Load As failed: NONE.ZED: no such file',
                        'Paste failed: the clipboard file ZEDCELLS.TMP: no such file'];
      assert.deepEqual(said.filter((t) => expected.includes(t)), expected, JSON.stringify(said));
      assert.deepEqual(await b.evaluate(() => Module.zedStats.toneHz), [500, 2000], 'each failure a tone too');
      // Read out of the live region: its last lines.
      const region = await b.evaluate(() => [...document.querySelectorAll('#spoken p')].map((p) => p.textContent));
      assert.equal(region[region.length - 1], 'Paste failed: the clipboard file ZEDCELLS.TMP: no such file');
      const desk = desktopScreen([unitsOf(3, 4), 'X:80', 'X:62', 'X:62', 'K:lNONE\r', 'X:63']);
      assert.equal((await compareCanvas(b, desk)).differing, 0, 'the screen is the desktop\'s');
    } finally {
      await b.close();
    }
  });
});

