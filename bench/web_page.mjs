// The web build's figures in the headless Chromium (after `make web`):
//   node bench/web_page.mjs [SITE_DIR [TRIVIAL_DIR]]      (ZED_BENCH_ROUNDS=N: rounds, default 7)
// the page's first full frame against a trivial Emscripten page's (bench/trivial_page, the same
// compiler, served the same way), both timed by the same probe injected before their scripts
// (bench/page_probe.mjs), alternating round by round, each in a fresh profile and then on
// reloads with the frame loop running; a click's time to the changed canvas; that the saved
// files are still there after a reload; the size of what the browser downloads (raw and gzip);
// and what an idle page does in 5 s: frames drawn, program wake-ups and the main thread's busy
// time (Chrome's TaskDuration, over the DevTools protocol).
// The ratios are printed as lines `ratio NAME MEDIAN min MIN max MAX rounds R1,R2,...`, NAME as
// in bench/goals.tsv (bench/bench_check.py holds them to their goals).
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

process.env.ZED_WEB_SITE = path.resolve(process.argv[2] || process.env.ZED_WEB_SITE || 'build-web/site');
const trivialSite = path.resolve(process.argv[3] ||
                                 path.join(process.env.ZED_WEB_SITE, '../bench/trivial_page/site'));
const rounds = Number(process.env.ZED_BENCH_ROUNDS || 7);
const RELOADS = 3;
const {openBrowser, load, kept, settle, takeMouse} = await import('../tests/web/browser_support.mjs');
const {PROBE, settledFirstFrame, alternate} = await import('./page_probe.mjs');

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

// --- first frames, alternating with the trivial page -----------------------------------------
if (!fs.existsSync(path.join(trivialSite, 'trivial_page.wasm'))) {
  throw new Error(`no trivial page at ${trivialSite}: run make web`);
}

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const spread = (xs) => `${Math.round(Math.min(...xs))} / ${Math.round(median(xs))} / ${Math.round(Math.max(...xs))}`;

// Alternating which goes first, so that neither always meets a busier machine.
const run = await alternate(site, trivialSite, rounds, {reloads: RELOADS});
const ours = run.ours, trivial = run.trivial, steps = run.ours.steps, ratios = run.ratios;
console.log(`first full frame after navigation start (the injected probe), ms min / median / max over ${rounds} alternating rounds ` +
            `(a fresh profile each, then the median of ${RELOADS} reloads):`);
console.log(`  ZEDcells page  fresh ${spread(ours.fresh)}   reloads ${spread(ours.reload)}`);
console.log(`  trivial page   fresh ${spread(trivial.fresh)}   reloads ${spread(trivial.reload)}`);
// The page's steps in the order they came (median ms from the start of the navigation): its
// script, the program's script, the WebAssembly compiled and instantiated, the runtime, the
// program's first present, the frame on the canvas, the kept files read.
for (const kind of ['fresh', 'reload']) {
  const got = steps[kind].filter(Boolean);
  const names = [...new Set(got.flatMap((s) => Object.keys(s)))];
  const at = names.map((n) => [n, median(got.map((s) => s[n]).filter((v) => v > 0))]).sort((a, b) => a[1] - b[1]);
  console.log(`  the page's steps, ${kind.padEnd(6)} ${at.map(([n, v]) => `${n} ${Math.round(v)}`).join(', ')}`);
}
for (const [kind, name] of [['fresh', 'page_vs_trivial_page'], ['reload', 'page_reload_vs_trivial_page']]) {
  const xs = ratios[kind];
  console.log(`ratio ${name} ${median(xs).toFixed(2)} min ${Math.min(...xs).toFixed(2)} ` +
              `max ${Math.max(...xs).toFixed(2)} rounds ${xs.map((x) => x.toFixed(3)).join(',')}`);
}

// --- a click to the changed canvas ------------------------------------------------------------
// The probe's looks after a pointerdown on the canvas (the mouse taken, colour 1 chosen): the
// milliseconds from the event to the first look at the changed canvas, left and right buttons
// in turn so that each click changes its cell.
const latency = [];
{
  const b = await openBrowser();
  try {
    await b.context.addInitScript(PROBE);
    await load(b, b.url);
    await settledFirstFrame(b.page);
    await takeMouse(b);
    await b.page.keyboard.press('ArrowDown');
    await settle(b);
    for (let i = 0; i < 20; i++) {
      await b.page.waitForTimeout(150);
      await b.page.evaluate(() => {
        window.zedDown = null;
        document.addEventListener('pointerdown', (e) => { window.zedDown = performance.now(); },
                                  {capture: true, once: true});
      });
      const before = await b.page.evaluate(() => zedProbe.changes.length);
      const button = i % 2 ? 'right' : 'left';
      await b.page.mouse.down({button});
      const ms = await b.page.waitForFunction((n) => {
        const c = zedProbe.changes;
        if (window.zedDown === null || c.length <= n) return false;
        const seen = c.slice(n).find((x) => x.at >= window.zedDown);
        return seen ? seen.at - window.zedDown : false;
      }, before, {timeout: 5000});
      latency.push(await ms.jsonValue());
      await b.page.mouse.up({button});
    }
  } finally {
    await b.close();
  }
}
console.log(`a click to the changed canvas: ${spread(latency)} ms (min / median / max of ${latency.length})`);
console.log(`ratio page_pointer_to_canvas_ms ${median(latency).toFixed(2)} min ${Math.min(...latency).toFixed(2)} ` +
            `max ${Math.max(...latency).toFixed(2)} rounds ${latency.map((x) => x.toFixed(2)).join(',')}`);

// --- the saved files after a reload, and the idle page -------------------------------------
const b = await openBrowser();
await load(b);
await b.page.evaluate(() => FS.writeFile('/zed/BENCH.ZED', 'kept'));
await b.page.evaluate(() => ZedPage.showFiles());
await b.page.evaluate(() => new Promise((resolve) => ZedPage.keepFiles(resolve)));
await kept(b);
await load(b);
const keptAfterReload = await b.page.evaluate(() => FS.analyzePath('/zed/BENCH.ZED').exists);
console.log(`a saved file after a reload: ${keptAfterReload ? 'there' : 'MISSING'}`);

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
if (!keptAfterReload) process.exit(1);
