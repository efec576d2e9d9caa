// Time to the first frame in headless chromium: loads the page on a fresh profile RUNS times
// and prints each time and the median (ms from the start of navigation to the first drawn frame,
// over scripts/serve on localhost), then the median time of each of the start's timing marks
// (the page's and the program's "ragbots:..." marks), in the order they come.
// node tests/browser/first-frame.mjs [RUNS]
import { launch, phonePage, serve, waitForState } from './harness.mjs';

const runs = Number(process.argv[2] || 5);
const server = await serve();
const browser = await launch();
const times = [];
const marks = new Map();
try {
  for (let i = 0; i < runs; ++i) {
    const { ctx, page } = await phonePage(browser);
    await page.goto(server.url);
    await waitForState(page, (s) => s.frames > 0, 'the first frame');
    const { first, seen } = await page.evaluate(() => ({
      first: window.ragbots.firstFrameMs,
      seen: performance.getEntriesByType('mark').filter((m) => m.name.startsWith('ragbots:'))
        .map((m) => [m.name.slice('ragbots:'.length), m.startTime]),
    }));
    times.push(first);
    for (const [name, at] of seen) marks.set(name, [...(marks.get(name) || []), at]);
    await ctx.close();
  }
} finally {
  await browser.close();
  server.stop();
}
const median = (values) => {
  const v = [...values].sort((a, b) => a - b);
  return v.length % 2 ? v[(v.length - 1) / 2] : (v[v.length / 2 - 1] + v[v.length / 2]) / 2;
};
const sorted = [...times].sort((a, b) => a - b);
console.log(`first frame (ms): ${times.map((t) => Math.round(t)).join(' ')}; ` +
            `median ${Math.round(median(times))}, lowest ${Math.round(sorted[0])}, ` +
            `highest ${Math.round(sorted[sorted.length - 1])}`);
const order = [...marks].map(([name, at]) => [name, median(at)]).sort((a, b) => a[1] - b[1]);
console.log('  marks (median ms): ' + order.map(([name, at]) => `${name} ${Math.round(at)}`).join(', '));
