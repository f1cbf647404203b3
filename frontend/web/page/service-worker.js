// Offline play: everything the page needs is kept in a cache when first fetched.
// Online, each file is fetched afresh (so a new build reaches the player at once)
// and the copy in the cache is renewed; offline, the cached copy answers.
"use strict";
const CACHE = "pinyinrun";
const FILES = ["./", "index.html", "manifest.webmanifest", "icon-192.png", "icon-512.png",
               "pinyinrun.js", "pinyinrun.wasm", "pinyinrun.data"];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => event.waitUntil(self.clients.claim()));

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    try {
      const answer = await fetch(request);
      if (answer.ok) await cache.put(request, answer.clone());
      return answer;
    } catch (offline) {
      // The page's address carries its seed=, trace= and input= settings.
      const kept = await cache.match(request, {ignoreSearch: request.mode === "navigate"});
      if (kept) return kept;
      throw offline;
    }
  })());
});
