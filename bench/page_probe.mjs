// The same probe for every page whose first frame is timed (bench/web_page.mjs,
// bench/web_mobile.mjs): injected before any of the page's own scripts, it keeps the browser's
// frame loop running from the start of the navigation and at every frame copies the canvas
// `#screen` whole into a canvas of its own, noting when what it shows changed. Once nothing has
// changed for a while, the picture then shown is the page's settled frame; its first full frame
// is the first look that showed exactly those pixels, in ms from the start of the navigation.
// Neither page knows the probe, and the probe never touches a page's own canvas context.

// Runs in the page (as a string: Playwright's addInitScript).
export const PROBE = `(() => {
  const probe = window.zedProbe = {changes: []};
  let copy = null, last = '';
  const digest = (data) => {
    let a = 0x811c9dc5 | 0, b = 0x9e3779b9 | 0;
    const words = new Uint32Array(data.buffer, data.byteOffset, data.byteLength >> 2);
    for (let i = 0; i < words.length; i += 2) {
      a = Math.imul(a ^ words[i], 0x01000193);
      b = Math.imul(b ^ (words[i + 1] | 0), 0x01000193);
    }
    return words.length + ':' + (a >>> 0).toString(16) + (b >>> 0).toString(16);
  };
  const look = () => {
    const at = performance.now();
    const screen = document.getElementById('screen');
    if (screen && screen.width > 0 && screen.height > 0) {
      if (!copy || copy.width !== screen.width || copy.height !== screen.height) {
        copy = document.createElement('canvas');
        copy.width = screen.width;
        copy.height = screen.height;
      }
      const ctx = copy.getContext('2d', {willReadFrequently: true});
      ctx.clearRect(0, 0, copy.width, copy.height);
      ctx.drawImage(screen, 0, 0);
      const now = digest(ctx.getImageData(0, 0, copy.width, copy.height).data);
      if (now !== last) {
        probe.changes.push({at, digest: now});
        last = now;
      }
    }
    requestAnimationFrame(look);
  };
  requestAnimationFrame(look);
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
