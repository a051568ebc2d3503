// Faltwerk's service worker: once the site has been visited, it starts
// without the network. web/finish_site.mjs writes the build (a hash of the
// site's files) and the list of files into the copy in the site.
//
// Each build has a cache of its own. A new build's worker downloads its
// files, checks them against its build (a server caught half-way through
// an update fails that check, and the worker tries again at the next visit)
// and then waits: pages that the old build started keep the old one. It
// takes over when no page of the old build is left, or at once when the
// only page open asks it to before the student has done anything (the page
// then loads again, all of it from the new build). On taking over it deletes
// the older builds' caches.
'use strict';

const BUILD = '@BUILD@';
const FILES = ['@FILES@'];
const SCOPE = self.registration.scope;
const PREFIX = 'faltwerk ' + SCOPE + ' ';
const CACHE = PREFIX + BUILD;

// The same hash as finish_site.mjs: for each file, its name, its size and
// its bytes.
async function buildOf(bodies) {
  const encoder = new TextEncoder();
  const parts = [];
  FILES.forEach((name, i) => {
    parts.push(encoder.encode(`${name}\n${bodies[i].byteLength}\n`), new Uint8Array(bodies[i]));
  });
  const all = new Uint8Array(parts.reduce((n, p) => n + p.length, 0));
  let at = 0;
  for (const p of parts) {
    all.set(p, at);
    at += p.length;
  }
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', all));
  return [...digest.slice(0, 8)].map((b) => b.toString(16).padStart(2, '0')).join('');
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    // no-cache: the browser's HTTP cache may only answer what the server
    // confirms is current.
    const responses = await Promise.all(FILES.map((f) => fetch(new Request(f, { cache: 'no-cache' }))));
    const failed = responses.findIndex((r) => !r.ok);
    if (failed >= 0) throw new Error(`${FILES[failed]}: ${responses[failed].status}`);
    const bodies = await Promise.all(responses.map((r) => r.clone().arrayBuffer()));
    if ((await buildOf(bodies)) !== BUILD) throw new Error('the site is between two builds');
    const cache = await caches.open(CACHE);
    await Promise.all(FILES.map((f, i) => cache.put(new URL(f, SCOPE).href, responses[i])));
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(
    names.filter((n) => n.startsWith(PREFIX) && n !== CACHE).map((n) => caches.delete(n)))));
});

// A page that is the only one open asks to be served by this build.
self.addEventListener('message', (event) => {
  if (event.data !== 'take-over-if-alone') return;
  event.waitUntil(self.clients.matchAll({ type: 'window', includeUncontrolled: true }).then((pages) => {
    if (pages.length <= 1) return self.skipWaiting();
    return null;
  }));
});

// The site's files from this build's cache; the network for anything else.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || !request.url.startsWith(SCOPE)) return;
  let name = new URL(request.url).pathname.slice(new URL(SCOPE).pathname.length);
  if (request.mode === 'navigate' && name === '') name = 'index.html';
  if (!FILES.includes(name)) return;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(new URL(name, SCOPE).href, { ignoreVary: true }))
    .then((kept) => kept || fetch(request)));
});
