// The same probe for every page whose first frame is timed (bench/web_page.mjs,
// bench/web_mobile.mjs): injected before any of the page's own scripts, it keeps the browser's
// frame loop running from the start of the navigation and at every frame copies the canvas
// `#screen` into a canvas of its own, noting when what it shows changed. Once nothing has
// changed for a while, the picture then shown is the page's settled frame; its first full frame
// is the first look that showed exactly those pixels, in ms from the start of the navigation.
// Neither page knows the probe, and the probe never touches a page's own canvas context.

import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const {serve} = await import('../scripts/serve_web.mjs');
const {chromium} = await import('../tests/web/node_modules/playwright-core/index.mjs');

// Runs in the page (as a string: Playwright's addInitScript). Each frame's look is taken just
// after the frame is drawn (a message posted from the frame's callback runs once the frame's
// rendering is done, whoever drew in it) and noted at the time of that frame's callbacks. It
// samples every fourth pixel of every fourth row (nearest, no smoothing), so that a look costs
// each page a fraction of a millisecond.
export const PROBE = `(() => {
  const probe = window.zedProbe = {changes: []};
  const copy = document.createElement('canvas');
  copy.width = 256;
  copy.height = 192;
  const ctx = copy.getContext('2d', {willReadFrequently: true});
  let last = '';
  const digest = (data) => {
    let a = 0x811c9dc5 | 0, b = 0x9e3779b9 | 0;
    const words = new Uint32Array(data.buffer, data.byteOffset, data.byteLength >> 2);
    for (let i = 0; i < words.length; i += 2) {
      a = Math.imul(a ^ words[i], 0x01000193);
      b = Math.imul(b ^ (words[i + 1] | 0), 0x01000193);
    }
    return (a >>> 0).toString(16) + (b >>> 0).toString(16);
  };
  const channel = new MessageChannel();
  channel.port1.onmessage = (e) => {
    const screen = document.getElementById('screen');
    if (!screen || screen.width === 0 || screen.height === 0) return;
    ctx.imageSmoothingEnabled = false;
    ctx.clearRect(0, 0, copy.width, copy.height);
    ctx.drawImage(screen, 0, 0, copy.width, copy.height);
    const now = screen.width + 'x' + screen.height + ':' + digest(ctx.getImageData(0, 0, copy.width, copy.height).data);
    if (now !== last) {
      probe.changes.push({at: e.data, digest: now});
      last = now;
    }
  };
  const frame = () => {
    channel.port2.postMessage(performance.now());
    requestAnimationFrame(frame);
  };
  requestAnimationFrame(frame);
})();`;

// Waits until the probe's canvas has not changed for `quietMs` (and something was drawn), then
// returns the first full frame's time: the first change that showed the settled digest.
export async function settledFirstFrame(page, {quietMs = 500, timeoutMs = 20000} = {}) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const got = await page.evaluate((quiet) => {
      const p = window.zedProbe;
      if (!p || p.changes.length === 0) return null;
      const last = p.changes[p.changes.length - 1];
      if (performance.now() - last.at < quiet) return null;
      return p.changes.find((c) => c.digest === last.digest).at;
    }, quietMs);
    if (got !== null) return got;
    if (Date.now() > deadline) throw new Error('the page never settled');
    await page.waitForTimeout(50);
  }
}

// A fresh browser profile on the site `dir` (the page's own, or the trivial page's), the probe in
// every page: the first full frame of the first load and of each of `reloads` reloads, in ms
// from the start of the navigation, with the page's own steps where it has them. `device`
// emulates one (tests/web/browser_support.mjs's PHONE), `cpuThrottle` slows the CPU that many
// times over the DevTools protocol.
export async function probeFirstFrames(dir, {reloads = 3, device = null, cpuThrottle = 1} = {}) {
  const server = await serve(dir);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'zed-bench-'));
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: process.env.ZED_CHROMIUM || '/usr/bin/chromium', headless: true,
    ...(device || {viewport: {width: 1400, height: 900}}), args});
  try {
    await context.addInitScript(PROBE);
    const page = context.pages()[0] || await context.newPage();
    if (cpuThrottle > 1) {
      const cdp = await context.newCDPSession(page);
      await cdp.send('Emulation.setCPUThrottlingRate', {rate: cpuThrottle});
    }
    const times = [], steps = [];
    for (let i = 0; i <= reloads; i++) {
      await page.goto(url);
      times.push(await settledFirstFrame(page));
      // Where the page's own start stood at each step (the trivial page has none).
      steps.push(await page.evaluate(() => window.ZedPage ? {...ZedPage.startTimes,
                                                            present: Module.zedStats.firstPresentMs,
                                                            frame: Module.zedStats.firstFrameMs} : null));
    }
    times.steps = steps;
    return times;
  } finally {
    await context.close();
    server.close();
    fs.rmSync(profile, {recursive: true, force: true});
  }
}

// Alternating rounds of `ours` and `trivial` (which goes first alternates too): each page's
// fresh first frame and the median of its reloads, and their ratios round by round.
export async function alternate(ours, trivial, rounds, options) {
  const median = (xs) => {
    const s = [...xs].sort((a, b) => a - b);
    return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
  };
  const got = {ours: {fresh: [], reload: [], steps: {fresh: [], reload: []}}, trivial: {fresh: [], reload: []}};
  const ratios = {fresh: [], reload: []};
  for (let r = 0; r < rounds; r++) {
    const order = r % 2 ? [['trivial', trivial], ['ours', ours]] : [['ours', ours], ['trivial', trivial]];
    const round = {};
    for (const [who, dir] of order) round[who] = await probeFirstFrames(dir, options);
    for (const who of ['ours', 'trivial']) {
      got[who].fresh.push(round[who][0]);
      got[who].reload.push(median(round[who].slice(1)));
    }
    got.ours.steps.fresh.push(round.ours.steps[0]);
    got.ours.steps.reload.push(...round.ours.steps.slice(1));
    ratios.fresh.push(round.ours[0] / round.trivial[0]);
    ratios.reload.push(median(round.ours.slice(1)) / median(round.trivial.slice(1)));
  }
  return {...got, ratios, median};
}
