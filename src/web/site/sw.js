// The site's files kept in the browser, so that the page opens without a network after the first
// visit. The build writes the version (a hash of every file of the site) and the file list below;
// a new build is a new cache, and the old one goes once the new one holds everything.
'use strict';

const siteVersion = '@ZARNOBEL_SITE_VERSION@';
const siteFiles = [@ZARNOBEL_SITE_FILES@];
const cacheName = `zarnobel-${siteVersion}`;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(cacheName)
    .then((cache) => cache.addAll(siteFiles.map((file) => new Request(file, { cache: 'reload' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names
      .filter((name) => name.startsWith('zarnobel-') && name !== cacheName)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// Only the site's own GET requests are answered from the cache; anything else goes its way.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) {
    return;
  }
  event.respondWith(caches.open(cacheName)
    .then((cache) => cache.match(request, { ignoreSearch: request.mode === 'navigate' }))
    .then((kept) => kept || fetch(request)));
});
