// The tower level in Debian's chromium, played by the scripted player: pictures of its start
// (the caption saying what to do) and of the push, and a clean console.
import assert from 'node:assert/strict';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { closeSite, openSite, phonePage, shots, waitForState } from './harness.mjs';

let server, browser;

before(async () => ({ server, browser } = await openSite()));
after(() => closeSite(server, browser));

test('the tower level starts and is pushed to a result', async () => {
  const { ctx, page, errors } = await phonePage(browser);
  await page.addInitScript(() => localStorage.setItem('ragbots.LevelNumber', 'i4'));
  await page.goto(server.url + '?bot');
  let s = await waitForState(page, (s) => s.ready && s.level === 4, 'the tower level');
  s = await waitForState(page, (s) => s.screen === 'fight', 'the push', 60000);
  await page.screenshot({ path: path.join(shots, 'tower-start.png') });
  const start = s.time;
  s = await waitForState(page, (s) => s.time > start + 6 || s.screen !== 'fight', 'the push', 60000);
  await page.screenshot({ path: path.join(shots, 'tower.png') });
  s = await waitForState(page, (s) => s.level === 5, 'a tower victory', 120000);
  console.log(`tower won after ${(s.time - start).toFixed(1)} s of game time`);
  assert.deepEqual(errors, []);
  await ctx.close();
});
