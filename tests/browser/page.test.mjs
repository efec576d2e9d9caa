// What the page takes from its address, and how scripts/serve answers odd requests and HTTPS.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import http from 'node:http';
import https from 'node:https';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { closeSite, openSite, phonePage, serve, waitForState } from './harness.mjs';

let server, browser;

before(async () => ({ server, browser } = await openSite()));
after(() => closeSite(server, browser));

// files.json only drives the loading bar: a list from another build (a cache or a proxy that
// kept an old one), or none at all, never stops the game from loading.
test('the game loads whatever sizes files.json lists, or without it', async () => {
  const cases = [
    ['smaller than the files', { status: 200, json: { 'ragbots.wasm': 1000, 'ragbots.data': 10 } }],
    ['larger than the files', { status: 200, json: { 'ragbots.wasm': 9e6, 'ragbots.data': 9e6 } }],
    ['missing', { status: 404, body: '' }],
  ];
  for (const [what, answer] of cases) {
    const { ctx, page, errors } = await phonePage(browser);
    await page.route('**/files.json', (route) => route.fulfill(answer));
    await page.goto(server.url);
    const s = await waitForState(page, (s) => s.ready && s.frames > 0, `the game, sizes ${what}`);
    assert.equal(await page.evaluate(() => window.ragbots.failure), null, what);
    assert.equal(s.screen, 'assembly', what);
    assert.equal(await page.locator('#loading').isHidden(), true, what);
    assert.deepEqual(errors.filter((e) => !/404/.test(e)), [], what);
    await ctx.close();
  }
});

// ragbots.js knows the size of the assets it was built with. Assets of another build (a cache
// that kept old files) would be read at the wrong places: the page stops with a message instead.
test('assets of another build stop the start with a message', async () => {
  const real = await (await fetch(server.url + 'ragbots.data')).arrayBuffer();
  const cases = [
    ['shorter', Buffer.from(real, 0, real.byteLength - 100)],
    ['longer', Buffer.concat([Buffer.from(real), Buffer.alloc(100)])],
  ];
  for (const [what, body] of cases) {
    const { ctx, page } = await phonePage(browser);
    await page.route('**/ragbots.data', (route) => route.fulfill({ status: 200, body }));
    await page.goto(server.url);
    await page.waitForFunction(() => window.ragbots.failure !== null, null, { timeout: 30000 });
    assert.match(await page.evaluate(() => window.ragbots.failure),
      /ragbots\.data does not belong to this ragbots\.js; reload the page/, what);
    assert.equal(await page.locator('#message').isVisible(), true, what);
    assert.equal(await page.evaluate(() => window.ragbots.firstFrameMs), null, what);
    await ctx.close();
  }
});

// The program's script can come after both files (a slow script, files from a fast cache): the
// assets it takes a buffer for must still be the ones downloaded.
test('the game starts when ragbots.js arrives after the program and the assets', async () => {
  const { ctx, page, errors } = await phonePage(browser);
  let files = 0;
  let filesHere;
  const bothHere = new Promise((resolve) => { filesHere = resolve; });
  page.on('requestfinished', (request) => {
    if (/ragbots\.(wasm|data)$/.test(request.url()) && ++files === 2) filesHere();
  });
  await page.route('**/ragbots.js', async (route) => {
    await bothHere;
    await new Promise((resolve) => setTimeout(resolve, 300));  // compiled by now as well
    await route.continue();
  });
  await page.goto(server.url);
  const s = await waitForState(page, (s) => s.ready && s.frames > 0, 'the game with a late script');
  assert.equal(await page.evaluate(() => window.ragbots.failure), null);
  assert.equal(s.screen, 'assembly');
  assert.deepEqual(errors, []);
  await ctx.close();
});

test('only the page\'s own parameters reach the game, each checked', async () => {
  // [address's query, the game's arguments]
  const cases = [
    ['?bot&steps=8&seed=42&fresh', ['--bot', '--steps=8', '--seed=42', '--fresh']],
    ['?bot=1&fresh=true', ['--bot', '--fresh']],
    ['?steps=64&seed=9007199254740991', ['--steps=64', '--seed=9007199254740991']],
    // Settings never come from an address, whether well formed or not.
    ['?set=ads.sdkKey=other&set=ads.rewardedAdUnitId=x&set=nonsense', []],
    ['?steps=0', []], ['?steps=65', []], ['?steps=8.5', []], ['?steps=1e1', []],
    ['?steps=-3', []], ['?seed=-1', []], ['?seed=9007199254740992', []], ['?seed=0x10', []],
    ['?bot=no', []], ['?fresh=%00', []],
    ['?seed=7&seed=8', ['--seed=7']],
    ['?utm_source=mail&steps=2&--set=x=1', ['--steps=2']],
  ];
  for (const [query, args] of cases) {
    const { ctx, page, errors } = await phonePage(browser);
    await page.goto(server.url + query);
    const s = await waitForState(page, (s) => s.ready && s.frames > 0, `the game for ${query}`);
    assert.deepEqual(await page.evaluate(() => window.ragbots.args), args, query);
    assert.equal(await page.evaluate(() => window.ragbots.failure), null, query);
    assert.ok(['assembly', 'fight'].includes(s.screen), `${query}: screen ${s.screen}`);
    assert.deepEqual(errors, [], query);
    await ctx.close();
  }
});

// A raw request (no browser), so any path can be sent as it is.
function get(url, options = {}) {
  const client = url.startsWith('https') ? https : http;
  return new Promise((resolve, reject) => {
    const req = client.get(url, options, (res) => {
      let body = '';
      res.on('data', (c) => { body += c; });
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body }));
    });
    req.on('error', reject);
  });
}

test('the server answers odd paths cleanly and keeps serving', async () => {
  // [path, status]
  const cases = [
    ['/index.html%00.js', 400], ['/%00', 400], ['/page.js%00', 400],
    ['/no-such-file.js', 404], ['/../../etc/passwd', 404], ['/index.html', 200],
  ];
  for (const [where, status] of cases)
    assert.equal((await get(server.url.replace(/\/$/, '') + where)).status, status, where);
  // A copy the client already has is not sent again.
  const first = await get(server.url + 'page.js', { headers: { 'Accept-Encoding': 'gzip' } });
  assert.equal(first.headers['content-encoding'], 'gzip');
  const again = await get(server.url + 'page.js',
    { headers: { 'Accept-Encoding': 'gzip', 'If-None-Match': first.headers.etag } });
  assert.equal(again.status, 304);
});

test('with a certificate and its key the server speaks HTTPS', async () => {
  const dir = mkdtempSync(path.join(os.tmpdir(), 'ragbots-tls-'));
  const cert = path.join(dir, 'cert.pem'), key = path.join(dir, 'key.pem');
  execFileSync('openssl', ['req', '-x509', '-newkey', 'rsa:2048', '-nodes', '-days', '1',
    '-subj', '/CN=localhost', '-keyout', key, '-out', cert], { stdio: 'ignore' });
  const secure = await serve(['--cert', cert, '--key', key]);
  try {
    assert.match(secure.url, /^https:/);
    // A plain HTTP request on the HTTPS port fails alone; the server goes on.
    await assert.rejects(get(secure.url.replace('https', 'http')));
    const r = await get(secure.url, { rejectUnauthorized: false });
    assert.equal(r.status, 200);
    assert.match(r.body, /<title>Ragbots<\/title>/);
  } finally {
    secure.stop();
    rmSync(dir, { recursive: true, force: true });
  }
});
