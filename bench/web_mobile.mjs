// The web build's figures on a phone, in the headless Chromium (after `make web`):
//   node bench/web_mobile.mjs [SITE_DIR [TRIVIAL_DIR]]   (ZED_BENCH_ROUNDS=N: rounds, default 7)
// with the phone emulated (390 x 844, DPR 3, touch) and the CPU slowed 4 times over the DevTools
// protocol, as a mid-range phone: the page's first full frame against the trivial page's, both
// timed by the same injected probe (bench/page_probe.mjs), alternating round by round, fresh
// and on reloads (lines `ratio phone_page_vs_trivial_page ...` and
// `ratio phone_page_reload_vs_trivial_page ...`, as bench/web_page.mjs prints them); the first
// frame on the canvas on the first visit and offline from the service worker's cache; how many
// animation frames a touch takes to reach the canvas; and the gzip size of every file the page
// fetches (what the service worker keeps).
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

process.env.ZED_WEB_SITE = path.resolve(process.argv[2] || process.env.ZED_WEB_SITE || 'build-web/site');
const {openBrowser, load, settle, PHONE} = await import('../tests/web/browser_support.mjs');
const {alternate} = await import('./page_probe.mjs');
const site = process.env.ZED_WEB_SITE;
const trivialSite = path.resolve(process.argv[3] || path.join(site, '../bench/trivial_page/site'));
const RUNS = 5;

// --- the page against the trivial page, the same probe, on the throttled phone ----------------
{
  const rounds = Number(process.env.ZED_BENCH_ROUNDS || 7);
  const run = await alternate(site, trivialSite, rounds, {reloads: 2, device: PHONE, cpuThrottle: 4});
  const spread = (xs) => `${Math.round(Math.min(...xs))} / ${Math.round(run.median(xs))} / ${Math.round(Math.max(...xs))}`;
  console.log(`phone, CPU 4x slower, first full frame (the injected probe), ms min / median / max over ${rounds} rounds:`);
  console.log(`  ZEDcells page  fresh ${spread(run.ours.fresh)}   reloads ${spread(run.ours.reload)}`);
  console.log(`  trivial page   fresh ${spread(run.trivial.fresh)}   reloads ${spread(run.trivial.reload)}`);
  for (const [kind, name] of [['fresh', 'phone_page_vs_trivial_page'], ['reload', 'phone_page_reload_vs_trivial_page']]) {
    const xs = run.ratios[kind];
    console.log(`ratio ${name} ${run.median(xs).toFixed(2)} min ${Math.min(...xs).toFixed(2)} ` +
                `max ${Math.max(...xs).toFixed(2)} rounds ${xs.map((x) => x.toFixed(3)).join(',')}`);
  }
}

function pageFiles() {
  const worker = fs.readFileSync(path.join(site, 'service_worker.js'), 'utf8');
  const list = JSON.parse(worker.match(/var FILES = (\[[^\]]*\])/)[1].replace(/'/g, '"'));
  // The program's files are listed as the page asks for them, by version (zedcells.js?v=...).
  return ['service_worker.js', ...list.filter((f) => f !== './').map((f) => f.replace(/\?.*$/, ''))];
}

let gz = 0, raw = 0;
for (const f of pageFiles()) {
  const bytes = fs.readFileSync(path.join(site, f));
  raw += bytes.length;
  gz += zlib.gzipSync(bytes, {level: 9}).length;
}
console.log(`the page's files (${pageFiles().length}): ${(raw / 1024).toFixed(0)} KB, gzip ${(gz / 1024).toFixed(0)} KB`);

async function throttled(b) {
  const cdp = await b.context.newCDPSession(b.page);
  await cdp.send('Emulation.setCPUThrottlingRate', {rate: 4});
  return cdp;
}
const firstFrame = (page) => page.evaluate(() => Math.round(Module.zedStats.firstFrameMs));

const first = [], offline = [], touchFrames = [];
for (let i = 0; i < RUNS; i++) {
  const b = await openBrowser({device: PHONE});
  try {
    const cdp = await throttled(b);
    await load(b);
    first.push(await firstFrame(b.page));
    await b.page.evaluate(() => navigator.serviceWorker.ready);
    for (let t = 0; t < 100 && (await b.page.evaluate(() => navigator.serviceWorker.controller)) === null; t++) {
      await b.page.waitForTimeout(100);
    }
    await b.page.waitForTimeout(1500);  // the worker's cache filled
    await b.context.setOffline(true);
    await load(b);
    offline.push(await firstFrame(b.page));
    // A touch: the animation frames from the touch until its cell is on the canvas.
    await settle(b);
    await b.page.evaluate(() => {
      window.zedTouchFrames = null;
      const canvas = document.getElementById('screen');
      const ctx = canvas.getContext('2d');
      canvas.addEventListener('pointerdown', () => {
        let frames = 0;
        const look = () => {
          ++frames;
          if (ctx.getImageData(200, 200, 1, 1).data[2] !== 0) window.zedTouchFrames = frames;
          else if (frames < 60) requestAnimationFrame(look);
        };
        requestAnimationFrame(look);
      }, {once: true});
    });
    const box = await b.page.locator('#screen').boundingBox();
    const at = {x: box.x + 200.5 * box.width / 1024, y: box.y + 200.5 * box.height / 768};
    await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [at]});
    await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
    await b.page.waitForFunction(() => window.zedTouchFrames !== null, null, {timeout: 10000});
    touchFrames.push(await b.page.evaluate(() => window.zedTouchFrames));
  } finally {
    await b.context.setOffline(false).catch(() => {});
    await b.close();
  }
}
const range = (a) => `${Math.min(...a)}-${Math.max(...a)}`;
console.log(`phone, CPU 4x slower: first frame ${range(first)} ms on a first visit, ${range(offline)} ms offline from the cache`);
console.log(`a touch is on the canvas in animation frame ${range(touchFrames)} after it (1: the next one)`);
