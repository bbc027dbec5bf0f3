// Writes doc/phone.png, the README's picture of the page on a phone, from the headless Chromium:
//   node scripts/phone_screenshot.mjs [SITE_DIR]
// after `make web` and `scripts/bootstrap browser`. A phone of 390 x 844 CSS pixels at 2 device
// pixels each, with touch: the sample picture doc/HOUSE.ZED uploaded, opened, and a stroke
// painted on it with a finger.
import fs from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
process.env.ZED_WEB_SITE = path.resolve(process.argv[2] || path.join(root, 'build-web/site'));
const {load, openBrowser, settle, PHONE} = await import('../tests/web/browser_support.mjs');

const b = await openBrowser({device: {...PHONE, deviceScaleFactor: 2}});
try {
  await load(b);
  await b.page.setInputFiles('#upload', path.join(root, 'doc/HOUSE.ZED'));
  await b.page.waitForSelector('#files li[data-name="HOUSE.ZED"]', {state: 'attached'});
  await b.page.evaluate(() => document.querySelector('#files li[data-name="HOUSE.ZED"] button').click());
  await b.page.waitForFunction(() => document.title === 'ZEDcells - HOUSE.ZED');
  await settle(b);
  const box = await b.page.locator('#screen').boundingBox();
  const cdp = await b.context.newCDPSession(b.page);
  // Over the sky, cells of 15 pixels (the picture is 48 x 48).
  const at = (x, y) => ({x: box.x + x * box.width / 1024, y: box.y + y * box.height / 768});
  await b.page.tap('#keys button[data-key="PageDown"]');
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [at(487, 67)]});
  for (let x = 502; x <= 607; x += 15) {
    await cdp.send('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: [at(x, 67 + (x - 487) / 3)]});
  }
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  await settle(b);
  const out = path.join(root, 'doc/phone.png');
  await b.page.screenshot({path: out});
  console.log(`phone_screenshot: wrote ${path.relative(root, out)}`);
} finally {
  await b.close();
}
