// The offline copy of Memory Meadow: every file of one build, cached under
// that build's version. A new build installs its own cache beside the old
// one and takes over only when no page of the old one is open any more, so
// a page never mixes old files with new; then the old cache goes. A
// language's media is cached only once the page has fetched it, when the
// language was chosen: a family keeps the one it uses, not all ten.
'use strict';

const CACHE = 'memory-meadow-@VERSION@';
const FILES = @FILES@;
const LATER = @LATER@;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) =>
    cache.addAll(FILES.map((file) => new Request(file, { cache: 'reload' })))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(names
    .filter((name) => name.startsWith('memory-meadow-') && name !== CACHE)
    .map((name) => caches.delete(name)))));
});

const kept = new Set(LATER.map((file) => new URL(file, self.registration.scope).href));

// From the cache first; what it lacks from the network (a language's part
// is kept as it comes). Page options (?arg=...) do not make another page.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(event.request, { ignoreSearch: true }).then((cached) => {
      if (cached) return cached;
      return fetch(event.request).then((response) => {
        if (response.ok && kept.has(event.request.url)) cache.put(event.request, response.clone());
        return response;
      });
    })));
});
