// The browser build in Debian's chromium: first frame, taps, a joystick drag, progress kept
// across a reload, odd stored values, pause and focus, the WebGL 2 message, and a clean console
// throughout.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';

import {
  centre, closeSite, openSite, phonePage, shots, state, touchDrag, waitForState,
} from './harness.mjs';
import { decodePng } from './png.mjs';

let server, browser;

before(async () => ({ server, browser } = await openSite()));
after(() => closeSite(server, browser));

const near = (got, want, tolerance) => got.every((v, i) => Math.abs(v - want[i]) <= tolerance);

// In software (SwiftShader here) the game takes over the context the page made, without
// multisampling; with a GPU (its name reported by a stub) it makes its own, multisampled, on a
// fresh canvas. Either way the first frame draws the assembly screen.
test('the first frame draws the assembly screen', async () => {
  const cases = [['software', null, false, 'assembly.png'],
    ['a GPU', 'ANGLE (ARM, Mali-G78, OpenGL ES 3.2)', true, 'assembly-gpu.png']];
  for (const [what, gpu, multisampled, shot] of cases) {
    const { ctx, page, errors } = await phonePage(browser);
    if (gpu) {
      await page.addInitScript((name) => {
        const get = WebGL2RenderingContext.prototype.getParameter;
        WebGL2RenderingContext.prototype.getParameter = function (p) {
          return p === 0x9246 /* UNMASKED_RENDERER_WEBGL */ ? name : get.call(this, p);
        };
      }, gpu);
    }
    await page.goto(server.url);
    const s = await waitForState(page, (s) => s.ready && s.frames > 0 && s.screen === 'assembly',
      `the assembly screen, ${what}`);
    const firstFrameMs = await page.evaluate(() => window.ragbots.firstFrameMs);
    console.log(`${what}: first frame after ${Math.round(firstFrameMs)} ms; ` +
                `${s.pixels.join('x')} pixels`);
    assert.deepEqual(s.pixels, [390, 844], what);
    assert.equal(s.multisampled, multisampled, what);
    assert.equal(await page.evaluate(() => document.querySelector('canvas').getContext('webgl2')
      .getContextAttributes().antialias), multisampled, `${what}: the context drawn on`);
    assert.equal(await page.locator('canvas').count(), 1, `${what}: one canvas in the page`);
    assert.equal(await page.locator('#loading').isHidden(), true, `${what}: the loading bar is gone`);
    assert.equal(s.arms.length, 3, what);
    assert.equal(s.legs.length, 0, `${what}: the leg row waits for an arm`);

    const file = path.join(shots, shot);
    await page.screenshot({ path: file });
    const png = decodePng(readFileSync(file));
    // The arm cards in their own colours, as the desktop draws them: the chainsaw red, the
    // locked hammer dark, the saber blue (sampled left of the icon, below the badge, away from
    // the tutorial hand at the first card's upper right).
    const want = [[150, 58, 42], [57, 47, 46], [37, 57, 89]];
    s.arms.forEach((card, i) => {
      const got = png.pixel(card.x + card.w * 0.1, card.y + card.h * 0.45);
      assert.ok(near(got, want[i], 40), `${what}: arm card ${i} is ${got}, wanted about ${want[i]}`);
    });
    assert.deepEqual(errors, [], what);
    await ctx.close();
  }
});

test('taps on an arm card then a leg card start the fight, and a joystick drag moves the player',
  async () => {
    const { ctx, page, errors } = await phonePage(browser);
    await page.goto(server.url);
    let s = await waitForState(page, (s) => s.screen === 'assembly' && s.arms.some((c) => c.on),
      'the arm cards');
    const arm = s.arms.find((c) => c.on);
    await page.touchscreen.tap(centre(arm).x, centre(arm).y);
    s = await waitForState(page, (s) => s.legs.some((c) => c.on), 'the leg cards');
    assert.equal(s.screen, 'assembly');
    const leg = s.legs.find((c) => c.on);
    await page.touchscreen.tap(centre(leg).x, centre(leg).y);
    s = await waitForState(page, (s) => s.screen === 'fight' && s.joystick, 'the fight');

    // The player stands still while nobody touches the stick; a drag to the right drives it
    // along the line away from the enemy (-z). Towards the enemy the robots may already be
    // chest to chest by now, and a solid enemy is not a faulty stick.
    await page.waitForTimeout(1500);
    const idle = (await state(page)).player.z;
    await page.waitForTimeout(1200);
    const before = (await state(page)).player.z;
    assert.ok(Math.abs(before - idle) < 0.3, `untouched, the player drifted ${idle} -> ${before}`);
    const stick = centre(s.joystick);
    await touchDrag(page, stick, { x: stick.x + s.joystick.w * 0.45, y: stick.y }, 1200);
    const after = (await state(page)).player.z;
    console.log(`player z ${before} -> ${after}`);
    assert.ok(before - after > 0.5, `the player moved from z ${before} to ${after}`);
    await page.screenshot({ path: path.join(shots, 'fight.png') });
    assert.deepEqual(errors, []);
    await ctx.close();
  });

test('a victory by the scripted player is kept across a reload', async () => {
  const { ctx, page, errors } = await phonePage(browser);
  await page.goto(server.url + '?bot&steps=8');
  let s = await waitForState(page, (s) => s.ready, 'the game');
  assert.equal(s.level, 0);
  s = await waitForState(page, (s) => s.level >= 1, 'a victory', 90000);
  console.log(`level ${s.level} after ${s.steps} steps (${s.time.toFixed(1)} s of game time)`);
  assert.equal(s.saved, true, 'every write reached localStorage');
  assert.equal(await page.evaluate(() => localStorage.getItem('ragbots.LevelNumber')), 'i1');

  await page.goto(server.url);  // the same origin again, without the bot
  s = await waitForState(page, (s) => s.ready && s.screen === 'assembly', 'the reloaded game');
  assert.equal(s.level, 1, 'LevelNumber survived the reload');
  await page.screenshot({ path: path.join(shots, 'after-reload.png') });
  assert.deepEqual(errors, []);
  await ctx.close();
});

test('stored values the game did not write are read safely, on a 2x screen', async () => {
  const { ctx, page, errors } = await phonePage(browser, await browser.newContext({
    viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true,
  }));
  await page.addInitScript(() => {
    if (sessionStorage.getItem('seeded')) return;
    sessionStorage.setItem('seeded', '1');
    localStorage.setItem('ragbots.LevelNumber', 'garbage\u0000\u2603');
    localStorage.setItem('ragbots.Tutor', 'i99999999999');
  });
  await page.goto(server.url);
  const s = await waitForState(page, (s) => s.ready && s.screen === 'assembly', 'the game');
  assert.equal(s.level, 0, 'an unreadable level counts as the first');
  assert.deepEqual(s.pixels, [780, 1688], 'the canvas has the device pixels');
  const last = s.arms[s.arms.length - 1];
  assert.ok(last.x + last.w <= 390 && last.x + last.w > 300, 'rectangles are in CSS pixels');
  // The value of another kind is named once on the console (it reads as 0).
  assert.deepEqual(errors, [
    'Prefs value of "LevelNumber" is not a 32-bit whole number ("garbage????"); it reads as 0']);
  await ctx.close();
});

test('a hidden page pauses the game and a blurred window takes its focus', async () => {
  const { ctx, page, errors } = await phonePage(browser);
  await page.goto(server.url);
  let s = await waitForState(page, (s) => s.ready && s.frames > 0, 'the game');
  assert.equal(s.paused, false);
  const setHidden = (hidden) => page.evaluate((hidden) => {
    Object.defineProperty(document, 'hidden', { value: hidden, configurable: true });
    Object.defineProperty(document, 'visibilityState',
      { value: hidden ? 'hidden' : 'visible', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await setHidden(true);
  s = await state(page);
  assert.equal(s.paused, true);
  const frozenAt = s.time;
  await page.waitForTimeout(300);
  assert.equal((await state(page)).time, frozenAt, 'no game time passes while hidden');
  await setHidden(false);
  await waitForState(page, (s) => !s.paused && s.time > frozenAt, 'the game running again');

  // The input applies a focus change at the start of the next frame.
  await page.evaluate(() => window.dispatchEvent(new FocusEvent('blur')));
  await waitForState(page, (s) => !s.focused, 'the focus lost', 2000);
  await page.evaluate(() => window.dispatchEvent(new FocusEvent('focus')));
  await waitForState(page, (s) => s.focused, 'the focus back', 2000);
  assert.deepEqual(errors, []);
  await ctx.close();
});

test('without WebGL 2 the page says so', async () => {
  const { ctx, page } = await phonePage(browser);
  await page.addInitScript(() => {
    const get = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return kind === 'webgl2' ? null : get.call(this, kind, ...rest);
    };
  });
  // The program's files are held back until the page has answered, so the test does not
  // depend on how fast a local server is against the check: a download begun beside the
  // check must be stopped, not finished.
  let answered;
  const shown = new Promise((resolve) => { answered = resolve; });
  await page.route(/ragbots\.(wasm|data)$/, async (route) => {
    await shown;
    await route.continue().catch(() => {});  // a request the page stopped cannot go on
  });
  const finished = [];
  page.on('requestfinished', (request) => {
    if (/ragbots\.(wasm|data)$/.test(request.url())) finished.push(request.url());
  });
  await page.goto(server.url);
  await page.locator('#message').waitFor({ state: 'visible' });
  assert.match(await page.locator('#message-text').textContent(), /WebGL 2/);
  await page.screenshot({ path: path.join(shots, 'no-webgl.png') });
  assert.equal(await page.evaluate(() => typeof window.Module), 'undefined',
    'the game is not started');
  answered();
  await page.waitForTimeout(500);
  assert.deepEqual(finished, [], 'the game is not downloaded');
  await ctx.close();
});

test('a second tab on the same store says the game is open in another tab and writes nothing',
  async () => {
    const { ctx, page, errors } = await phonePage(browser);
    await page.goto(server.url);
    await waitForState(page, (s) => s.ready && s.screen === 'assembly', 'the first tab');
    const stored = () => page.evaluate(() => JSON.stringify(
      Object.keys(localStorage).filter((k) => k.startsWith('ragbots.')).sort()
        .map((k) => [k, localStorage.getItem(k)])));
    const before = await stored();

    const second = await ctx.newPage();
    second.on('pageerror', (e) => errors.push(String(e)));
    await second.goto(server.url);
    await second.waitForFunction(() => window.ragbots && window.ragbots.failure, null,
      { timeout: 30000 });
    assert.match(await second.evaluate(() => window.ragbots.failure), /open in another tab/);
    assert.equal(await second.isVisible('#message'), true, 'the page says it');
    assert.equal(await second.locator('#message-heading').textContent(),
      'Already open in another tab');
    assert.equal(await second.isVisible('#message-action'), true, 'with a way to try again');
    await second.screenshot({ path: path.join(shots, 'second-tab.png') });
    assert.equal(await stored(), before, 'the second tab wrote nothing');

    // Once the first tab is gone (its claim dropped, or at the latest stale), the store opens.
    await page.close();
    await new Promise((resolve) => setTimeout(resolve, 4500));
    await second.tap('#message-action');
    await waitForState(second, (s) => s.ready && s.screen === 'assembly', 'the tab left');
    assert.deepEqual(errors, []);
    await ctx.close();
  });
