// The page's sound: browsers keep audio silent until the player's first gesture, and a hidden
// page must fall silent with the game.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { closeSite, openSite, phonePage } from './harness.mjs';

let server, browser;

// Headless chromium lets Web Audio play at once; phones wait for a gesture, and so does this
// browser.
before(async () => ({ server, browser } = await openSite([], [
  '--autoplay-policy=document-user-activation-required',
  '--disable-features=AutoplayIgnoreWebAudio'])));
after(() => closeSite(server, browser));

// Playwright's page.evaluate counts as a user gesture, which would start the audio by itself;
// the state is read through the DevTools protocol instead, which does not.
async function quietReader(page) {
  const cdp = await page.context().newCDPSession(page);
  const read = async () => {
    const { result } = await cdp.send('Runtime.evaluate', {
      expression: 'JSON.stringify(window.ragbots ? window.ragbots.state() : null)',
      returnByValue: true,
    });
    return JSON.parse(result.value);
  };
  read.until = async (pred, what, timeoutMs = 30000) => {
    const end = Date.now() + timeoutMs;
    let last = null;
    while (Date.now() < end) {
      last = await read();
      if (last && pred(last)) return last;
      await page.waitForTimeout(100);
    }
    throw new Error(`timed out waiting for ${what}; last state ${JSON.stringify(last)}`);
  };
  read.setHidden = (hidden) => cdp.send('Runtime.evaluate', {
    expression: `Object.defineProperty(document, 'hidden', { value: ${hidden}, configurable: true });
      Object.defineProperty(document, 'visibilityState',
        { value: '${hidden ? 'hidden' : 'visible'}', configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));`,
  });
  return read;
}

test('audio starts on the first tap and a hidden page suspends it', async () => {
  const { ctx, page, errors } = await phonePage(browser);
  const state = await quietReader(page);
  await page.goto(server.url);
  let s = await state.until((s) => s.ready && s.frames > 0, 'the game');
  await page.waitForTimeout(300);
  s = await state();
  assert.equal(s.audio, 'suspended', 'no sound before the player touches the page');

  // A tap on the sky above the robot: no control there, only the gesture.
  await page.touchscreen.tap(195, 330);
  await state.until((s) => s.audio === 'running', 'the audio running after a tap');

  await state.setHidden(true);
  await state.until((s) => s.paused && s.audio === 'suspended', 'the audio suspended');
  await state.setHidden(false);
  await state.until((s) => !s.paused && s.audio === 'running', 'the audio back');
  assert.deepEqual(errors, []);
  await ctx.close();
});
