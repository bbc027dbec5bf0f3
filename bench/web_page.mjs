// The web build's figures in the headless Chromium (after `make web`):
//   node bench/web_page.mjs [SITE_DIR]
// the page's first frame after load (fresh profile, then reloads), the size of what the browser
// downloads (raw and gzip), and what an idle page does in 5 s: frames drawn, program wake-ups
// and the main thread's busy time (Chrome's TaskDuration, over the DevTools protocol).
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

process.env.ZED_WEB_SITE = path.resolve(process.argv[2] || process.env.ZED_WEB_SITE || 'build-web/site');
const {openBrowser, load} = await import('../tests/web/browser_support.mjs');

const site = process.env.ZED_WEB_SITE;
let raw = 0, gz = 0;
for (const f of fs.readdirSync(site)) {
  if (!fs.statSync(path.join(site, f)).isFile()) continue;  // icons/: see bench/web_mobile.mjs
  const bytes = fs.readFileSync(path.join(site, f));
  const zipped = zlib.gzipSync(bytes, {level: 9}).length;
  raw += bytes.length;
  gz += zipped;
  console.log(`${f.padEnd(16)} ${String(bytes.length).padStart(8)} bytes, gzip ${String(zipped).padStart(7)}`);
}
console.log(`${'all'.padEnd(16)} ${String(raw).padStart(8)} bytes, gzip ${String(gz).padStart(7)}`);

const b = await openBrowser();
const firsts = [];
for (let i = 0; i < 6; i++) {
  await load(b.page, b.url);
  firsts.push(await b.page.evaluate(() => Math.round(Module.zedStats.firstFrameMs)));
}
console.log(`first frame after navigation start: ${firsts[0]} ms in a fresh profile, then ${firsts.slice(1).join(', ')} ms`);

await b.page.waitForTimeout(1000);
const cdp = await b.context.newCDPSession(b.page);
await cdp.send('Performance.enable');
const task = async () =>
  (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
const s0 = await b.page.evaluate(() => ({...Module.zedStats}));
const t0 = await task();
await new Promise((r) => setTimeout(r, 5000));
const busy = (await task() - t0) * 1000;
const s1 = await b.page.evaluate(() => ({...Module.zedStats}));
console.log(`idle 5 s: ${s1.frames - s0.frames} frames, ${s1.wakes - s0.wakes} wake-ups, ` +
            `main thread busy ${busy.toFixed(1)} ms (${(busy / 50).toFixed(3)} %)`);
await b.close();
