// Writes doc/browser.png, the README's picture of the page, from the headless Chromium:
//   node scripts/browser_screenshot.mjs [SITE_DIR]
// after `make web` and `scripts/bootstrap browser`.
// The sample picture doc/HOUSE.ZED is uploaded into the page's folder and opened in the editor,
// the cursor on the door.
import fs from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
process.env.ZED_WEB_SITE = path.resolve(process.argv[2] || path.join(root, 'build-web/site'));
const {load, openBrowser, settle, takeMouse} = await import('../tests/web/browser_support.mjs');

const b = await openBrowser();
try {
  await load(b);
  await b.page.setInputFiles('#upload', path.join(root, 'doc/HOUSE.ZED'));
  await b.page.waitForSelector('#files li[data-name="HOUSE.ZED"]');
  await b.page.click('#files li[data-name="HOUSE.ZED"] button:text("Edit")');
  await b.page.waitForFunction(() => document.title === 'ZEDcells - HOUSE.ZED');
  await settle(b);
  const at = await takeMouse(b);
  await b.page.mouse.move(at.x + 205, at.y + 265);
  await b.page.keyboard.press('F1');
  await b.page.evaluate(() => document.exitPointerLock());
  await settle(b);
  const out = path.join(root, 'doc/browser.png');
  await b.page.screenshot({path: out});
  console.log(`browser_screenshot: wrote ${path.relative(root, out)}`);
} finally {
  await b.close();
}
