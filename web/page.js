// Loads the game: checks for WebGL 2, fetches the program and the packed assets with a progress
// bar, then starts it on the canvas. The address's parameters become the game's arguments
// ("?bot&steps=8" gives "--bot --steps=8").
(function () {
  'use strict';
  const loading = document.getElementById('loading');
  const fill = document.getElementById('bar-fill');
  const text = document.getElementById('loading-text');

  function fail(message) {
    loading.hidden = true;
    document.getElementById('message-text').textContent = message;
    document.getElementById('message').hidden = false;
    window.ragbots.failure = message;
  }

  window.ragbots = {
    // The game's read-only state (level, screen, cards...); null until the program has started.
    state: () => (window.Module && Module.calledRun && Module._rb_web_state
      ? JSON.parse(Module.UTF8ToString(Module._rb_web_state())) : null),
    firstFrameMs: null,
    failure: null,
  };

  const probe = document.createElement('canvas');
  if (!probe.getContext('webgl2')) {
    fail('Ragbots needs WebGL 2, which this browser does not offer (or has turned off). ' +
         'Try a recent Chrome, Firefox, Safari or Edge, with hardware acceleration on.');
    return;
  }

  // Fetches a file, reporting the bytes received against its size from files.json.
  async function fetchWithProgress(url, size, onBytes) {
    const response = await fetch(url);
    if (!response.ok) throw new Error(url + ': ' + response.status + ' ' + response.statusText);
    if (!response.body || !size) {
      const whole = await response.arrayBuffer();
      onBytes(whole.byteLength);
      return whole;
    }
    const reader = response.body.getReader();
    const out = new Uint8Array(size);
    let got = 0;
    const extra = [];
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      if (got + value.length <= size) out.set(value, got); else extra.push(value);
      got += value.length;
      onBytes(got);
    }
    if (got === size && extra.length === 0) return out.buffer;
    // The size list was stale: put the pieces together as they came.
    const all = new Uint8Array(got);
    all.set(out.subarray(0, Math.min(got, size)));
    let at = Math.min(got, size);
    for (const piece of extra) { all.set(piece, at); at += piece.length; }
    return all.buffer;
  }

  async function start() {
    let sizes = {};
    try {
      const r = await fetch('files.json', { cache: 'no-cache' });
      if (r.ok) sizes = await r.json();
    } catch (e) { /* no sizes: the bar moves per file */ }
    const files = ['ragbots.wasm', 'ragbots.data'];
    const received = { 'ragbots.wasm': 0, 'ragbots.data': 0 };
    const total = files.reduce((n, f) => n + (sizes[f] || 0), 0);
    const show = () => {
      const got = files.reduce((n, f) => n + Math.min(received[f], sizes[f] || received[f]), 0);
      const part = total ? got / total : 0;
      fill.style.width = (100 * Math.min(part, 1)).toFixed(1) + '%';
      text.textContent = 'Loading… ' + (got / 1048576).toFixed(1) + ' MB' +
        (total ? ' of ' + (total / 1048576).toFixed(1) + ' MB' : '');
    };
    const [wasm, data] = await Promise.all(files.map((f) =>
      fetchWithProgress(f, sizes[f], (n) => { received[f] = n; show(); })));
    text.textContent = 'Starting…';

    const args = [];
    for (const [key, value] of new URLSearchParams(location.search))
      args.push(value === '' ? '--' + key : '--' + key + '=' + value);
    window.Module = {
      canvas: document.getElementById('canvas'),
      arguments: args,
      wasmBinary: wasm,
      getPreloadedPackage: (name) => (name.endsWith('ragbots.data') ? data : null),
      print: (line) => console.log(line),
      printErr: (line) => console.warn(line),
      onFirstFrame: () => {
        window.ragbots.firstFrameMs = performance.now();  // since the navigation began
        loading.hidden = true;
      },
      onFailure: (message) => fail(message),
      onAbort: (what) => fail('The game stopped: ' + what),
    };
    const script = document.createElement('script');
    script.src = 'ragbots.js';
    script.onerror = () => fail('ragbots.js could not be loaded.');
    document.body.appendChild(script);
  }

  start().catch((e) => fail('The game could not be loaded: ' + (e && e.message ? e.message : e)));
})();
