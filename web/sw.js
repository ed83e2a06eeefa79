// The offline copy of Memory Meadow: every file of one build, cached under
// that build's version. A new build installs its own cache beside the old
// one and takes over only when no page of the old one is open any more, so
// a page never mixes old files with new; then the old cache goes.
'use strict';

const CACHE = 'memory-meadow-@VERSION@';
const FILES = @FILES@;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) =>
    cache.addAll(FILES.map((file) => new Request(file, { cache: 'reload' })))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(names
    .filter((name) => name.startsWith('memory-meadow-') && name !== CACHE)
    .map((name) => caches.delete(name)))));
});

// From the cache first; what it lacks (nothing, once installed) from the
// network. Page options (?arg=...) do not make another page.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(event.request, { ignoreSearch: true }))
    .then((cached) => cached || fetch(event.request)));
});
