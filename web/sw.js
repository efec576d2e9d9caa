// The page's service worker: keeps every file of one build in a cache named after the build's
// digest, so the game starts and plays without a connection. The build fills in BUILD (the
// digest of the files below) and FILES; a new build is a new worker, which fills its own cache
// before it takes over and then deletes the caches of older builds.
'use strict';
const BUILD = '@BUILD@';
const FILES = @FILES@;
const CACHE = 'ragbots-' + BUILD;
const PAGE = new URL('./', self.location).href;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // Each file checked with the server (its copy in the HTTP cache is used only if unchanged).
    await cache.addAll(['./', ...FILES].map((f) => new Request(f, { cache: 'no-cache' })));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith('ragbots-') && name !== CACHE) await caches.delete(name);
    await self.clients.claim();
  })());
});

// The site's own files come from this build's cache: the page for any address of it (whatever
// its parameters), the others by name. Anything else goes to the network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || !request.url.startsWith(self.registration.scope)) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const hit = request.mode === 'navigate'
      ? await cache.match(PAGE)
      : await cache.match(request, { ignoreSearch: true });
    return hit || fetch(request);
  })());
});
