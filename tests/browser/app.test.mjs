// The page as an installed app: the service worker stores the build on the first visit, a
// reload with the network cut still reaches the assembly screen with the stored level, and a
// new build served later replaces the stored one on the next load.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { closeSite, openSite, phonePage, root, shots, waitForState } from './harness.mjs';

let server, browser, site;

// The build the server hands out, read from its worker.
const buildOf = (dir) => readFileSync(path.join(dir, 'sw.js'), 'utf8').match(/BUILD = '(\w+)'/)[1];

before(async () => {
  // A copy of the site, so a "new build" can be made in place without touching the real one.
  site = mkdtempSync(path.join(os.tmpdir(), 'ragbots-site-'));
  cpSync(path.join(root, 'build', 'web', 'site'), site, { recursive: true });
  ({ server, browser } = await openSite(['--site', site]));
});

after(async () => {
  await closeSite(server, browser);
  if (site) rmSync(site, { recursive: true, force: true });
});

// The caches the page's origin holds: { name: number of entries }.
const caches = (page) => page.evaluate(async () => {
  const out = {};
  for (const name of await window.caches.keys()) out[name] = (await (await window.caches.open(name)).keys()).length;
  return out;
});

test('the first visit installs the app; offline it still starts with the stored level, and a ' +
     'new build is picked up on the next load', async () => {
  const { ctx, page, errors } = await phonePage(browser);
  await page.addInitScript(() => {
    if (sessionStorage.getItem('seeded')) return;
    sessionStorage.setItem('seeded', '1');
    localStorage.setItem('ragbots.LevelNumber', 'i3');
  });
  await page.goto(server.url);
  let s = await waitForState(page, (s) => s.ready && s.screen === 'assembly', 'the first load');
  assert.equal(s.level, 3);

  // The worker takes over the page once it has stored every file of this build.
  const first = buildOf(site);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null,
    { timeout: 60000 });
  const files = JSON.parse(readFileSync(path.join(site, 'sw.js'), 'utf8')
    .match(/FILES = (\[.*\]);/)[1].replace(/'/g, '"'));
  assert.ok(files.includes('ragbots.wasm') && files.includes('manifest.webmanifest'));
  assert.deepEqual(await caches(page), { ['ragbots-' + first]: files.length + 1 });
  const manifest = await page.evaluate(async () =>
    (await fetch(document.querySelector('link[rel=manifest]').href)).json());
  assert.equal(manifest.display, 'fullscreen');
  assert.equal(manifest.orientation, 'portrait');
  assert.deepEqual(manifest.icons.map((i) => i.sizes), ['192x192', '512x512']);

  // No network: the page, the program and the assets come from the stored build.
  await ctx.setOffline(true);
  await page.reload();
  s = await waitForState(page, (s) => s.ready && s.screen === 'assembly', 'the offline load');
  assert.equal(s.level, 3, 'the stored level, offline');
  await page.screenshot({ path: path.join(shots, 'offline.png') });
  await ctx.setOffline(false);

  // A new build on the server (a changed page, so a new digest and a new worker).
  const index = path.join(site, 'index.html');
  writeFileSync(index, readFileSync(index, 'utf8')
    .replace('</head>', '<meta name="build-mark" content="second">\n</head>'));
  execFileSync('cmake', ['-DSITE=' + site, '-DWORKER=' + path.join(root, 'web', 'sw.js'),
    '-P', path.join(root, 'cmake', 'GzipSite.cmake')]);
  const second = buildOf(site);
  assert.notEqual(second, first);
  await page.goto(server.url);
  s = await waitForState(page, (s) => s.ready && s.screen === 'assembly', 'the next load', 60000);
  assert.equal(await page.locator('meta[name=build-mark]').count(), 1, 'the new page is shown');
  assert.deepEqual(await caches(page), { ['ragbots-' + second]: files.length + 1 },
    'the old build\'s cache is gone');
  assert.equal(s.level, 3);
  assert.deepEqual(errors, []);
  await ctx.close();
});
