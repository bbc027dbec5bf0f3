// What the page lets run and what it hands the programs: its Content-Security-Policy (the page
// starts, saves and works offline under it, and nothing put into it runs), and picture names
// that look like options, which the programs still open as names.
import {after, before, describe, test} from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';

import {compareCanvas, desktopRun, desktopViewerScreen, folderEntry, folderFile, kept, load,
        openBrowser, settle, takeMouse} from './browser_support.mjs';

// Every refusal the policy makes in the page, from before the page's first script on.
async function watchRefusals(b) {
  await b.addInitScript(() => {
    window.zedRefused = [];
    document.addEventListener('securitypolicyviolation', (e) => {
      window.zedRefused.push({directive: e.effectiveDirective, blocked: e.blockedURI, sample: e.sample});
    });
  });
}

const refused = (b) => b.evaluate(() => window.zedRefused);

// The policy the page states, directive by directive.
async function policy(b) {
  const text = await b.evaluate(() => document.querySelector('meta[http-equiv="Content-Security-Policy"]').content);
  return Object.fromEntries(text.split(';').map((d) => d.trim().split(/\s+/)).filter((d) => d[0])
      .map(([name, ...values]) => [name, values]));
}

// Waits until the service worker controls the page and keeps its files.
async function offlineReady(b) {
  await b.evaluate(() => navigator.serviceWorker.ready.then(() => true));
  await b.waitFor(async () => {
    const names = await caches.keys();
    return navigator.serviceWorker.controller && names.length === 1 &&
           !!(await (await caches.open(names[0])).match('zedcells.wasm', {ignoreSearch: true}));
  }, null, {timeout: 20000, what: 'the service worker keeping the program'});
}

describe('The page under its Content-Security-Policy', () => {
  let b;
  before(async () => {
    b = await openBrowser();
    await watchRefusals(b);
  });
  after(async () => { await b.close(); });

  test('it allows scripts only from the site and by digest, no plugins, base or forms', async () => {
    await load(b);
    const p = await policy(b);
    const inline = await b.count('script:not([src])');
    const scripts = p['script-src'];
    assert.deepEqual(scripts.slice(0, 2), ["'self'", "'wasm-unsafe-eval'"]);
    assert.equal(scripts.slice(2).filter((s) => /^'sha256-[A-Za-z0-9+/]{43}='$/.test(s)).length, inline);
    assert.equal(scripts.length, 2 + inline, scripts.join(' '));
    assert.deepEqual(p['object-src'], ["'none'"]);
    assert.deepEqual(p['base-uri'], ["'none'"]);
    assert.deepEqual(p['form-action'], ["'none'"]);
    assert.deepEqual(p['default-src'], ["'self'"]);
    for (const [name, values] of Object.entries(p)) {
      assert.ok(!values.includes("'unsafe-inline'") && !values.includes("'unsafe-eval'"), name);
    }
  });

  test('the editor starts, paints and saves with nothing refused', async () => {
    await load(b);
    const at = await takeMouse(b);
    await b.mouse.move(at.x + 65, at.y + 35);
    await b.mouse.down();
    await b.mouse.up();
    for (const key of ['s', 'P', 'O', 'L', 'Enter']) await b.keyboard.press(key);
    await settle(b);
    await kept(b);
    const desktop = desktopRun(['@65,35', 'L', 'K:s', 'K:POL\r']);
    assert.ok(desktop.files['POL.ZED'], 'the desktop editor saved POL.ZED');
    assert.deepEqual(await folderFile(b, 'POL.ZED'), Array.from(desktop.files['POL.ZED']));
    const diff = await compareCanvas(b, desktop.png);
    assert.equal(diff.differing, 0, JSON.stringify(diff));
    assert.deepEqual(await refused(b), []);
  });

  test('offline it starts from the service worker\'s cache with nothing refused', async () => {
    await load(b);
    await offlineReady(b);
    b.site.setOffline(true);
    try {
      await b.reload();
      await b.waitFor(() => window.Module && Module.zedStats && Module.zedStats.frames > 0 &&
                            ZedPage.filesReady());
      await settle(b);
      const diff = await compareCanvas(b, desktopRun([]).png);
      assert.equal(diff.differing, 0, JSON.stringify(diff));
      assert.ok(await folderFile(b, 'POL.ZED'), 'the saved picture is there offline');
      assert.deepEqual(await refused(b), []);
    } finally {
      b.site.setOffline(false);
    }
  });

  test('a script put into the page, an event handler and a script from elsewhere do not run', async () => {
    await load(b);
    // Another origin of the same server: the very file the page runs, but not from the site.
    const elsewhere = b.url.replace('127.0.0.1', 'localhost') + 'zedcells.js';
    const ran = await b.evaluate(async (elsewhere) => {
      window.zedRan = [];
      const inline = document.createElement('script');
      inline.textContent = 'window.zedRan.push("inline")';
      document.body.appendChild(inline);
      const holder = document.createElement('div');
      holder.innerHTML = '<img src="icons/zedcells-192.png" onload="window.zedRan.push(\'handler\')">';
      document.body.appendChild(holder);
      const loaded = new Promise((r) => holder.firstChild.addEventListener('load', r));
      const outside = document.createElement('script');
      const outcome = new Promise((r) => {
        outside.onload = () => r('loaded');
        outside.onerror = () => r('refused');
      });
      outside.src = elsewhere;
      document.body.appendChild(outside);
      await loaded;
      return {ran: window.zedRan, outside: await outcome};
    }, elsewhere);
    assert.deepEqual(ran, {ran: [], outside: 'refused'});
    const directives = (await refused(b)).map((r) => r.directive).sort();
    assert.deepEqual(directives, ['script-src-attr', 'script-src-elem', 'script-src-elem']);
    assert.deepEqual(b.errors, []);
  });
});

describe('Pictures named like options', () => {
  let b;
  before(async () => { b = await openBrowser(); });
  after(async () => { await b.close(); });

  test('Edit and View open a picture named --recover as the desktop programs open it', async () => {
    await load(b);
    const picture = Buffer.concat([Buffer.from('ZEDcells 256 colors picture, ver 2.3\r\n5\r\n3\r\n'),
                                   Buffer.from([1, 2, 3, 4, 5, 40, 41, 42, 43, 44, 0, 255, 128, 15, 9])]);
    await b.upload('#upload', {name: '--recover', buffer: picture});
    await b.waitForSelector('#files li[data-name="--recover"]');

    await b.click('#files li[data-name="--recover"] button', {text: 'Edit'});
    await b.waitFor(() => document.title === 'ZEDcells - --recover');
    await settle(b);
    const edited = desktopRun(['--picture', '--recover'], {'--recover': {bytes: picture}});
    const diffEdited = await compareCanvas(b, edited.png);
    assert.equal(diffEdited.differing, 0, 'edited: ' + JSON.stringify(diffEdited));

    await b.click('#files li[data-name="--recover"] button', {text: 'View'});
    await b.waitFor(() => document.title === 'ZEDshow - --recover');
    await settle(b);
    const entry = await folderEntry(b, '--recover');
    const diffViewed = await compareCanvas(b, desktopViewerScreen('--recover', picture, entry.mtimeMs));
    assert.equal(diffViewed.differing, 0, 'viewed: ' + JSON.stringify(diffViewed));
  });
});
