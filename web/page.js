// Loads the game: checks for WebGL 2, fetches the program and the packed assets with a progress
// bar, then starts it on the canvas. Only the page's own parameters become the game's arguments
// ("?bot&steps=8" gives "--bot --steps=8"); anything else in the address is ignored, so a link
// can never change the game's settings.
(function () {
  'use strict';
  const loading = document.getElementById('loading');
  const fill = document.getElementById('bar-fill');
  const text = document.getElementById('loading-text');

  // Shows why the game cannot run, on a card over the game's sky. The game refuses a store that
  // another tab of it holds ("the game is open in another tab"): the player is told where the
  // game is and can try again here once that tab is closed.
  function fail(message) {
    loading.hidden = true;
    const elsewhere = /open in another tab/.test(message);
    document.getElementById('message-heading').textContent = elsewhere
      ? 'Already open in another tab' : 'The game cannot start';
    document.getElementById('message-text').textContent = elsewhere
      ? 'Your progress is kept in that tab. Play on there, or close it and try again here.'
      : message;
    const action = document.getElementById('message-action');
    action.hidden = !elsewhere;
    action.onclick = () => location.reload();
    document.getElementById('message').hidden = false;
    window.ragbots.failure = message;
  }

  window.ragbots = {
    // The game's read-only state (level, screen, cards...); null until the program has started.
    state: () => (window.Module && Module.calledRun && Module._rb_web_state
      ? JSON.parse(Module.UTF8ToString(Module._rb_web_state())) : null),
    firstFrameMs: null,
    args: null,  // the arguments the page gave the game
    failure: null,
  };

  // The page's parameters, each checked: bot and fresh are switches (present, or =1 / =true);
  // steps is a whole number of fixed steps per frame from 1 to 64; seed a whole number from 0
  // to 2^53 - 1. A parameter given twice counts once (the first); bad values are left out, so
  // the game keeps its default.
  const FLAG = (v) => (v === '' || v === '1' || v === 'true' ? '' : null);
  const WHOLE = (lo, hi) => (v) => {
    if (!/^[0-9]{1,16}$/.test(v)) return null;
    const n = Number(v);
    return n >= lo && n <= hi ? String(n) : null;
  };
  const PARAMETERS = { bot: FLAG, fresh: FLAG, steps: WHOLE(1, 64),
    seed: WHOLE(0, Number.MAX_SAFE_INTEGER) };
  function pageArguments(search) {
    const args = [];
    const seen = new Set();
    for (const [key, value] of new URLSearchParams(search)) {
      if (!Object.prototype.hasOwnProperty.call(PARAMETERS, key) || seen.has(key)) continue;
      seen.add(key);
      const checked = PARAMETERS[key](value);
      if (checked === null) {
        console.info('page parameter ' + key + ' ignored: not a valid value');
        continue;
      }
      args.push(checked === '' ? '--' + key : '--' + key + '=' + checked);
    }
    return args;
  }

  // The program uses WebAssembly SIMD: a module of one SIMD instruction (i32x4.splat) validates.
  const simd = typeof WebAssembly === 'object' && WebAssembly.validate(new Uint8Array([
    0, 97, 115, 109, 1, 0, 0, 0, 1, 5, 1, 96, 0, 1, 123, 3, 2, 1, 0,
    10, 8, 1, 6, 0, 65, 0, 253, 17, 11]));
  if (!simd) {
    fail('Ragbots needs WebAssembly SIMD, which this browser does not offer. ' +
         'Try Chrome or Edge 95, Firefox 100, Safari 16.4 or later.');
    return;
  }

  // Fetches a file as a response of the given type that counts the bytes received.
  async function fetchCounted(url, type, onBytes, signal) {
    const response = await fetch(url, { signal });
    if (!response.ok) throw new Error(url + ': ' + response.status + ' ' + response.statusText);
    if (!response.body) return response;
    const reader = response.body.getReader();
    let got = 0;
    return new Response(new ReadableStream({
      async pull(stream) {
        const { done, value } = await reader.read();
        if (done) return stream.close();
        onBytes(got += value.length);
        stream.enqueue(value);
      },
      cancel: (reason) => reader.cancel(reason),
    }), { headers: { 'Content-Type': type } });
  }

  // Timing marks of the start (tests/browser/first-frame.mjs prints them).
  const mark = (name) => performance.mark && performance.mark('ragbots:' + name);

  const worker = 'serviceWorker' in navigator && window.isSecureContext
    ? navigator.serviceWorker : null;

  // A page that a service worker served may be an older build. Asks the server for the
  // current worker (skipped when the network is down: the stored build is played); when there
  // is a new one, waits until it has stored the new build and loads the page again, once.
  async function updateFirst() {
    if (!worker || !worker.controller) return;
    if (sessionStorage.getItem('ragbots.updated')) {
      sessionStorage.removeItem('ragbots.updated');
      return;
    }
    const registration = await worker.getRegistration();
    if (!registration) return;
    const within = (ms, promise) => Promise.race([promise,
      new Promise((resolve, reject) => setTimeout(() => reject(new Error('timed out')), ms))]);
    try {
      await within(4000, registration.update());
    } catch (e) {
      return;  // offline, or the server is slow: play what is stored
    }
    const next = registration.installing || registration.waiting;
    if (!next) return;
    text.textContent = 'Updating…';
    const ready = await new Promise((resolve) => {
      const check = () => {
        if (next.state === 'activated') resolve(true);
        else if (next.state === 'redundant') resolve(false);
      };
      next.addEventListener('statechange', check);
      setTimeout(() => resolve(false), 60000);
      check();
    });
    if (!ready) return;
    sessionStorage.setItem('ragbots.updated', '1');
    location.reload();
    await new Promise(() => {});  // the page is going away
  }

  // Once the game shows, the worker is registered (a first visit stores every file of the
  // build for offline play then, without slowing the start).
  function registerWorker() {
    if (!worker) return;
    worker.register('sw.js').catch((e) => console.warn('no offline play: ' + e));
  }

  // The download: the program, the packed assets and the sizes (only for the bar), at once.
  function download() {
    const stop = new AbortController();
    let sizes = {};
    const received = { 'ragbots.wasm': 0, 'ragbots.data': 0 };
    const show = () => {
      const files = Object.keys(received);
      const total = files.reduce((n, f) => n + (sizes[f] || 0), 0);
      const got = files.reduce((n, f) => n + Math.min(received[f], sizes[f] || received[f]), 0);
      const part = total ? got / total : 0;
      fill.style.width = (100 * Math.min(part, 1)).toFixed(1) + '%';
      text.textContent = 'Loading… ' + (got / 1048576).toFixed(1) + ' MB' +
        (total ? ' of ' + (total / 1048576).toFixed(1) + ' MB' : '');
    };
    const progress = (f) => (n) => { received[f] = n; show(); };
    fetch('files.json', { cache: 'no-cache' })
      .then((r) => (r.ok ? r.json() : {}))
      .then((list) => { sizes = list; show(); })
      .catch(() => { /* no sizes: the bar shows the bytes only */ });
    const program = fetchCounted('ragbots.wasm', 'application/wasm', progress('ragbots.wasm'), stop.signal)
      .then((r) => (WebAssembly.compileStreaming ? WebAssembly.compileStreaming(r)
        : r.arrayBuffer().then((bytes) => WebAssembly.compile(bytes))))
      .then((module) => { mark('ragbots.wasm'); return module; });
    const data = fetchCounted('ragbots.data', '', progress('ragbots.data'), stop.signal)
      .then((r) => r.arrayBuffer())
      .then((bytes) => { mark('ragbots.data'); return bytes; });
    program.catch(() => {});  // reported where awaited (start)
    data.catch(() => {});
    return { program, data, stop };
  }

  // A first visit downloads at once; a page the worker served asks for a new build first.
  const early = worker && worker.controller ? null : download();

  // The game's WebGL 2 context, made on its canvas as the game asks for it in software
  // (WebApp.cpp), so that the game takes it over. It tells whether the browser draws WebGL in
  // software (SwiftShader, llvmpipe): the game then keeps multisampling off. With a GPU the
  // game makes its own, multisampled, on a fresh canvas.
  let canvas = document.getElementById('canvas');
  let context = canvas.getContext('webgl2', { alpha: false, depth: true, stencil: false,
    antialias: false, premultipliedAlpha: true, preserveDrawingBuffer: false });
  if (!context) {
    if (early) early.stop.abort();  // the game cannot run here
    fail('Ragbots needs WebGL 2, which this browser does not offer (or has turned off). ' +
         'Try a recent Chrome, Firefox, Safari or Edge, with hardware acceleration on.');
    return;
  }
  const renderer = context.getExtension('WEBGL_debug_renderer_info');
  const softwareWebgl = /SwiftShader|llvmpipe|softpipe|software/i.test(
    String(context.getParameter(renderer ? renderer.UNMASKED_RENDERER_WEBGL : context.RENDERER)));
  if (!softwareWebgl) {
    const fresh = canvas.cloneNode(false);
    canvas.replaceWith(fresh);
    canvas = fresh;
    const lose = context.getExtension('WEBGL_lose_context');
    if (lose) lose.loseContext();
    context = null;
  }
  mark('webgl');

  async function start() {
    await updateFirst();
    const { program, data } = early || download();
    const args = pageArguments(location.search);
    window.ragbots.args = args;
    // The program's script runs now: it takes a buffer for the assets (of the size it was built
    // with) as it starts, and reads it once the program is instantiated. The buffer is filled
    // when both files and the buffer are here, whichever comes last.
    let takeAssets;
    const taken = new Promise((resolve) => { takeAssets = resolve; });
    const ready = Promise.all([program, data, taken]).then(([compiled, bytes, assets]) => {
      // A page and files of different builds (a cache holding old ones) cannot start.
      if (bytes.byteLength !== assets.byteLength)
        throw new Error('ragbots.data does not belong to this ragbots.js; reload the page');
      new Uint8Array(assets).set(new Uint8Array(bytes));
      return compiled;
    });
    window.Module = {
      canvas,
      preinitializedWebGLContext: context,
      arguments: args,
      // The compiled program, instantiated with the imports ragbots.js gives (start reports
      // a failed download).
      instantiateWasm: (imports, receive) => {
        ready.then((compiled) => {
          mark('files');
          text.textContent = 'Starting…';
          return WebAssembly.instantiate(compiled, imports)
            .then((instance) => { mark('instance'); receive(instance, compiled); })
            .catch((e) => fail('The game could not be started: ' + (e && e.message ? e.message : e)));
        }, () => {});
        return {};
      },
      softwareWebgl,
      getPreloadedPackage: (name, size) => {
        if (!name.endsWith('ragbots.data')) return null;
        const assets = new ArrayBuffer(size);
        takeAssets(assets);
        return assets;
      },
      print: (line) => console.log(line),
      printErr: (line) => console.warn(line),
      onFirstFrame: () => {
        window.ragbots.firstFrameMs = performance.now();  // since the navigation began
        loading.hidden = true;
        registerWorker();
      },
      onFailure: (message) => fail(message),
      onAbort: (what) => fail('The game stopped: ' + what),
    };
    const script = document.createElement('script');
    script.src = 'ragbots.js';
    script.onerror = () => fail('ragbots.js could not be loaded.');
    document.body.appendChild(script);
    await ready;
  }

  start().catch((e) => fail('The game could not be loaded: ' + (e && e.message ? e.message : e)));
})();
