// Time to the first frame in headless chromium: loads the page on a fresh profile RUNS times
// and prints each time and the median (ms from the start of navigation to the first drawn frame,
// over scripts/serve on localhost). node tests/browser/first-frame.mjs [RUNS]
import { launch, phonePage, serve, waitForState } from './harness.mjs';

const runs = Number(process.argv[2] || 5);
const server = await serve();
const browser = await launch();
const times = [];
try {
  for (let i = 0; i < runs; ++i) {
    const { ctx, page } = await phonePage(browser);
    await page.goto(server.url);
    await waitForState(page, (s) => s.frames > 0, 'the first frame');
    times.push(await page.evaluate(() => window.ragbots.firstFrameMs));
    await ctx.close();
  }
} finally {
  await browser.close();
  server.stop();
}
times.sort((a, b) => a - b);
const mid = times.length % 2 ? times[(times.length - 1) / 2]
  : (times[times.length / 2 - 1] + times[times.length / 2]) / 2;
console.log(`first frame (ms): ${times.map((t) => Math.round(t)).join(' ')}; ` +
            `median ${Math.round(mid)}, lowest ${Math.round(times[0])}, ` +
            `highest ${Math.round(times[times.length - 1])}`);
