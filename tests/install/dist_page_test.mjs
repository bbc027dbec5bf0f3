// The page unpacked from the web archive (ZED_WEB_SITE), served on loopback, shows the editor:
// the canvas equals the desktop editor's start-up screen pixel for pixel.
import {after, before, test} from 'node:test';
import assert from 'node:assert/strict';

import {compareCanvas, desktopScreen, load, openBrowser} from '../web/browser_support.mjs';

let b;
before(async () => { b = await openBrowser(); });
after(async () => { await b.close(); });

test('the unpacked web archive shows the editor', async () => {
  await load(b);
  const diff = await compareCanvas(b, desktopScreen([]));
  assert.equal(diff.differing, 0, JSON.stringify(diff));
  assert.deepEqual(b.errors, []);
});
