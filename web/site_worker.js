// @ts-check
// The page's service worker: after the first visit it keeps every file the game needs, so that
// the page starts and plays with no network. Each build is a worker of its own, with a cache of
// its own named for the build's version; a worker serves only from its own cache, so a page and
// its module always come from one build. A new build's worker waits, as service workers do,
// until no page of the old one is open: an update is taken at the next start, never during a
// game.
const VERSION = "KVARIL_SITE_VERSION";
const FILES = [
  "./",
  "KVARIL_SITE_FILES",
];
const CACHE = "kvaril-" + VERSION;
const worker = /** @type {ServiceWorkerGlobalScope} */ (/** @type {unknown} */ (self));

worker.addEventListener("install", (e) => {
  // Asked anew of the server (not from the browser's cache), so that the cache holds this
  // build's files and no older ones.
  e.waitUntil(caches.open(CACHE).then((cache) =>
    cache.addAll(FILES.map((f) => new Request(f, { cache: "no-cache" })))));
});

worker.addEventListener("activate", (e) => {
  e.waitUntil(caches.keys().then((keys) => Promise.all(
    keys.filter((k) => k.startsWith("kvaril-") && k !== CACHE).map((k) => caches.delete(k)))));
});

worker.addEventListener("fetch", (e) => {
  const url = new URL(e.request.url);
  if (e.request.method !== "GET" || url.origin !== worker.location.origin) return;
  e.respondWith(caches.open(CACHE).then(async (cache) => {
    const kept = await cache.match(e.request, { ignoreSearch: true });
    if (kept) return kept;
    // What the worker does not keep (the manifest's pictures) comes from the network, and is
    // kept once it has come.
    const answer = await fetch(e.request);
    if (answer.ok && url.pathname.endsWith(".png")) cache.put(e.request, answer.clone());
    return answer;
  }));
});
