// Shared set-up of the browser tests: the site served by scripts/serve on a free port, Debian's
// chromium through playwright-core (WebGL 2 on SwiftShader), and pages whose console errors are
// collected.
import { spawn } from 'node:child_process';
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const shots = path.join(root, 'build', 'web', 'browser-tests');

const CHROMIUM_FLAGS = [
  '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-gpu', '--disable-quic',
  '--no-first-run', '--disable-background-networking', '--disable-component-update',
  '--disable-sync',
];

// Starts scripts/serve on a free port of 127.0.0.1 with extra arguments (--site DIR, --cert
// and --key...); resolves to { url, stop }.
export function serve(args = []) {
  return new Promise((resolve, reject) => {
    const child = spawn(path.join(root, 'scripts', 'serve'),
      ['--no-build', '--port', '0', '--host', '127.0.0.1', ...args],
      { env: { ...process.env, RAGBOTS_SERVE_QUIET: '1' }, stdio: ['ignore', 'pipe', 'pipe'] });
    let out = '';
    const onData = (chunk) => {
      out += chunk;
      const m = out.match(/(https?):\/\/localhost:(\d+)\//);
      if (m) resolve({ url: `${m[1]}://127.0.0.1:${m[2]}/`, stop: () => child.kill('SIGTERM') });
    };
    child.stdout.on('data', onData);
    child.stderr.on('data', (chunk) => { out += chunk; });
    child.on('exit', (code) => reject(new Error(`scripts/serve exited (${code}): ${out}`)));
  });
}

// extraArgs: further chromium switches (e.g. a phone's autoplay rule).
export async function launch(extraArgs = []) {
  mkdirSync(shots, { recursive: true });
  return chromium.launch({
    executablePath: process.env.RAGBOTS_CHROMIUM || '/usr/bin/chromium',
    args: [...CHROMIUM_FLAGS, ...extraArgs],
  });
}

// The site's server and a chromium, as one test file uses them from its first test to its
// last: resolves to { server, browser }; closeSite stops both (either may be missing).
export async function openSite(serveArgs = [], launchArgs = []) {
  const server = await serve(serveArgs);
  return { server, browser: await launch(launchArgs) };
}

export async function closeSite(server, browser) {
  await browser?.close();
  server?.stop();
}

// A phone-sized page with touch; `errors` collects console errors and uncaught exceptions.
export async function phonePage(browser, context) {
  const ctx = context || await browser.newContext({
    viewport: { width: 390, height: 844 }, deviceScaleFactor: 1, hasTouch: true, isMobile: true,
  });
  const page = await ctx.newPage();
  const errors = [];
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push(String(e)));
  return { ctx, page, errors };
}

// The game's state; null while there is none (also while the page is loading again).
export const state = (page) => page.evaluate(() => window.ragbots && window.ragbots.state())
  .catch(() => null);

// Waits until pred(state) holds; fails with the last state seen.
export async function waitForState(page, pred, what, timeoutMs = 30000) {
  const end = Date.now() + timeoutMs;
  let last = null;
  while (Date.now() < end) {
    last = await state(page);
    if (last && pred(last)) return last;
    await page.waitForTimeout(100);
  }
  throw new Error(`timed out waiting for ${what}; last state ${JSON.stringify(last)}`);
}

export const centre = (r) => ({ x: r.x + r.w / 2, y: r.y + r.h / 2 });

// A touch drag through chromium's input (touchstart, moves, touchend), held for holdMs of game time.
export async function touchDrag(page, from, to, holdMs) {
  const cdp = await page.context().newCDPSession(page);
  const point = (p) => [{ x: p.x, y: p.y, id: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(from) });
  const moves = 8;
  for (let i = 1; i <= moves; ++i) {
    const p = { x: from.x + (to.x - from.x) * i / moves, y: from.y + (to.y - from.y) * i / moves };
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(p) });
    await page.waitForTimeout(30);
  }
  // The hold is measured on the game's clock, not the wall's: on a loaded machine the page runs
  // fewer frames per second, and a person's hold is as long as the game shows it.
  const start = (await state(page)).time;
  const deadline = Date.now() + holdMs * 10;
  while ((await state(page)).time - start < holdMs / 1000 && Date.now() < deadline) {
    await page.waitForTimeout(50);
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}
