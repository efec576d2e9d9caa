// Frame rate of a fight in headless chromium (WebGL 2 on SwiftShader) at 390x844: the scripted
// player plays (?bot) and, once the fight has begun, the page's animation frames are timed for
// WINDOW seconds, REPEATS times. Prints per window the frames per second, the median and 90th
// percentile frame interval and, from the game's own counters, the main thread's time per frame
// in the game's step, the frame building and the GL calls.
//   node tests/browser/fight-fps.mjs [REPEATS] [WINDOW]      (a page on about:blank with
//   RAGBOTS_FPS_BLANK=1 times an empty page instead, to see what the browser itself gives)
import { launch, phonePage, serve, waitForState } from './harness.mjs';

const repeats = Number(process.argv[2] || 3);
const windowMs = 1000 * Number(process.argv[3] || 3);
const blank = process.env.RAGBOTS_FPS_BLANK === '1';
const server = blank ? null : await serve();
const browser = await launch();

// Times the page's animation frames for ms milliseconds.
const timeFrames = (page, ms) => page.evaluate((ms) => new Promise((resolve) => {
  const stamps = [];
  const tick = (t) => {
    stamps.push(t);
    if (t - stamps[0] < ms) requestAnimationFrame(tick); else resolve(stamps);
  };
  requestAnimationFrame(tick);
}), ms);

const quantile = (sorted, q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];

try {
  const { page } = await phonePage(browser);
  if (blank) {
    await page.goto('about:blank');
  } else {
    await page.goto(server.url + '?bot');
    await waitForState(page, (s) => s.screen === 'fight', 'a fight', 60000);
    await page.waitForTimeout(500);
  }
  for (let k = 0; k < repeats; ++k) {
    const before = blank ? null : await page.evaluate(() => window.ragbots.state());
    const stamps = await timeFrames(page, windowMs);
    const after = blank ? null : await page.evaluate(() => window.ragbots.state());
    const gaps = stamps.slice(1).map((t, i) => t - stamps[i]).sort((a, b) => a - b);
    const seconds = (stamps[stamps.length - 1] - stamps[0]) / 1000;
    let line = `fps ${(gaps.length / seconds).toFixed(1)}, frame interval median ` +
      `${quantile(gaps, 0.5).toFixed(1)} ms, 90th percentile ${quantile(gaps, 0.9).toFixed(1)} ms`;
    if (after && after.cpu && before.cpu) {
      const n = after.frames - before.frames;
      const per = (key) => ((after.cpu[key] - before.cpu[key]) / n).toFixed(2);
      line += `; main thread per frame: step ${per('step')} ms, build ${per('build')} ms, ` +
        `GL calls ${per('draw')} ms; multisampled ${after.multisampled}; screen ${after.screen}`;
    } else if (after) {
      line += `; screen ${after.screen}`;
    }
    console.log(line);
  }
} finally {
  await browser.close();
  if (server) server.stop();
}
