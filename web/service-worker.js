// Keeps the game on the player's machine, so that after one visit it starts
// without a network. Each build's files go whole into a cache named after the
// build, checked byte for byte against the build's own list, and every file a
// page loads comes from the cache of the build its page came from: a page
// never gets files of two builds, whichever worker answers it and whenever a
// new one takes over. The build writes its name and files into this script
// (cmake/web/service_worker.cmake), so a new build is a new worker.
"use strict";

const build = "@CELLDASH_WEB_BUILD@";
// name:SHA-256 of each file of the build's page folder, separated by spaces
const files = new Map("@CELLDASH_WEB_FILES@".split(" ").map((entry) => entry.split(":")));

const buildCachePrefix = "cell-dash-build-";
const scope = new URL("./", self.location.href);

// The build's file a request asks for, or null for any other request
function fileOf(request) {
  const url = new URL(request.url);
  if (
    request.method !== "GET" ||
    url.origin !== scope.origin ||
    !url.pathname.startsWith(scope.pathname)
  )
    return null;
  const name = decodeURIComponent(url.pathname.slice(scope.pathname.length)) || "index.html";
  return files.has(name) ? name : null;
}

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, "0")).join("");
}

// ---------------------------------------------------------------- keeping a build
// One file from the network, refused unless it is this build's
async function fetchChecked(name) {
  const response = await fetch(new URL(name, scope), { cache: "no-store" });
  if (!response.ok) throw new Error(`${name}: ${response.status}`);
  const body = await response.arrayBuffer();
  if (hex(await crypto.subtle.digest("SHA-256", body)) !== files.get(name)) {
    throw new Error(`${name} is not of build ${build}`);
  }
  // The length is the body's own: the page checks what arrives against it
  const headers = {
    "Content-Type": response.headers.get("Content-Type") || "application/octet-stream",
    "Content-Length": String(body.byteLength),
  };
  return [name, new Response(body, { headers })];
}

// All files first, then the cache: a server between two builds fails the
// install, and the browser tries again on a later visit. The build's mark
// comes before its cache (see dropUnused)
async function keepBuild() {
  const checked = await Promise.all([...files.keys()].map(fetchChecked));
  await (await caches.open(pagesCache)).put(markUrl(build), new Response("{}"));
  const cache = await caches.open(buildCachePrefix + build);
  try {
    await Promise.all(checked.map(([name, response]) => cache.put(new URL(name, scope), response)));
  } catch (error) {
    await caches.delete(buildCachePrefix + build);
    throw error;
  }
}

self.addEventListener("install", (event) => {
  event.waitUntil(keepBuild().then(() => self.skipWaiting()));
});

// ---------------------------------------------------------------- which build each page came from
// A record per page, by its client id: the build it came from, when, and
// whether it was seen. A page is seen once it is among the open clients when
// it asks for its first file: from then on it is among them for as long as
// it lives. Between its answer and then it is not yet, and only its record
// keeps its build
const pagesCache = "cell-dash-pages";
const unseenPageMs = 60000; // how long a record keeps the build of a page never seen
const pageBuilds = new Map(); // client id -> promise of the build its page came from

function recordUrl(id) {
  return new URL("?page=" + encodeURIComponent(id), scope);
}

// A mark of each build that installs, beside the pages' records, kept while
// it is the newest: an older worker's clean-up (one that runs while the next
// build installs, as a busy machine has it) finds the new build's cache
// before any page of it, and keeps it by the mark
function markUrl(name) {
  return new URL("?build=" + encodeURIComponent(name), scope);
}

async function writeRecord(id, record) {
  const pages = await caches.open(pagesCache);
  await pages.put(recordUrl(id), new Response(JSON.stringify(record)));
}

// A page whose record cannot be written still comes: its files then come
// from the worker that answers them, as they would with no records at all
async function recordPage(id, from) {
  if (id) await writeRecord(id, { from, at: Date.now(), seen: false }).catch(() => {});
}

// A page without a record (an engine that does not name the page it
// answers) is pinned by its first file to the build that answers it
async function readRecord(event) {
  const response = await (await caches.open(pagesCache)).match(recordUrl(event.clientId));
  if (!response) {
    event.waitUntil(
      writeRecord(event.clientId, { from: build, at: Date.now(), seen: true }).catch(() => {}),
    );
    return build;
  }
  const record = await response.json();
  if (!record.seen) event.waitUntil(markSeen(event.clientId, record));
  return record.from;
}

// Seen only once the page is among the open clients: some engines list a page
// a while after its first request, and until then its record keeps its build
async function markSeen(id, record) {
  if (!(await self.clients.get(id))) return;
  await writeRecord(id, { ...record, seen: true });
  await dropUnused();
}

// The build a page came from
function buildOfPage(event) {
  if (!event.clientId) return Promise.resolve(build);
  if (!pageBuilds.has(event.clientId)) pageBuilds.set(event.clientId, readRecord(event));
  return pageBuilds.get(event.clientId);
}

// ---------------------------------------------------------------- dropping old builds
// A build's cache goes once no open page came from it, no page on its way
// may still and no mark keeps it; this build's stays. Clean-ups run side by
// side (after a page's answer, at its first file, as a worker takes over,
// and in an older worker while a newer one installs), and a record listed
// may be gone, another one's deletion, by the time it is read. The caches
// are listed first: a build's cache comes after its mark, so a cache listed
// has its mark among the records. The records are read before the open
// pages are listed: a page seen by then is among them, where a list taken
// first could miss a page seen while its record was still to be read
async function dropUnused() {
  const names = await caches.keys();
  const pages = await caches.open(pagesCache);
  const used = new Set([build]);
  const records = [];
  for (const url of await pages.keys()) {
    const marked = new URL(url.url).searchParams.get("build");
    if (marked !== null) {
      used.add(marked);
      continue;
    }
    const kept = await pages.match(url);
    if (!kept) continue;
    const page = new URL(url.url).searchParams.get("page");
    records.push({ url, page, ...(await kept.json()) });
  }
  const clients = await self.clients.matchAll({ includeUncontrolled: true, type: "all" });
  const open = new Set(clients.map((c) => c.id));
  for (const { url, page, from, at, seen } of records) {
    if (open.has(page) || (!seen && Date.now() - at < unseenPageMs)) used.add(from);
    else await pages.delete(url);
  }
  for (const name of names) {
    if (name.startsWith(buildCachePrefix) && !used.has(name.slice(buildCachePrefix.length)))
      await caches.delete(name);
  }
}

// The worker that takes over is the newest: the older builds' marks go, and
// with them their builds once no page needs them
async function dropOlderMarks() {
  const pages = await caches.open(pagesCache);
  for (const url of await pages.keys()) {
    const marked = new URL(url.url).searchParams.get("build");
    if (marked !== null && marked !== build) await pages.delete(url);
  }
}

self.addEventListener("activate", (event) => event.waitUntil(dropOlderMarks().then(dropUnused)));

// ---------------------------------------------------------------- answering
// A page comes from this build's cache, or from the network where the cache
// lost it (the browser may clear storage); its files then come from the
// network as well
async function answerPage(event, name) {
  const kept = await caches.match(new URL(name, scope), { cacheName: buildCachePrefix + build });
  await recordPage(event.resultingClientId, kept ? build : "network");
  return kept || fetch(event.request);
}

// A file comes from its page's build, or not at all: never another build's
async function answerFile(event, name) {
  const from = await buildOfPage(event);
  if (from === "network") return fetch(event.request);
  const kept = await caches.match(new URL(name, scope), { cacheName: buildCachePrefix + from });
  return kept || Response.error();
}

self.addEventListener("fetch", (event) => {
  const name = fileOf(event.request);
  if (name === null) return;
  if (event.request.mode !== "navigate") {
    event.respondWith(answerFile(event, name));
    return;
  }
  const answer = answerPage(event, name);
  event.respondWith(answer);
  // Builds that no open page came from go once the page has its answer
  event.waitUntil(answer.then(dropUnused, () => {}));
});
