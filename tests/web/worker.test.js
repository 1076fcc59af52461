// The offline worker's own rules, in node against caches of the test's own:
// what no browser shows on demand, as two of its clean-ups side by side.
// Once, not once per engine: these are the worker's rules, not the browser's.
"use strict";
const fs = require("node:fs");
const path = require("node:path");
const vm = require("node:vm");
const test = require("node:test");
const assert = require("node:assert/strict");
// A browser's crypto: a global from node 19 on, only the module's in node 18
const crypto = globalThis.crypto ?? require("node:crypto").webcrypto;

const template = fs.readFileSync(path.join(__dirname, "../../web/service-worker.js"), "utf8");
const scope = "https://game.example/";

// The Cache Storage the worker sees: caches by name, each entries by URL.
// gone names entries of the pages' cache that its keys() still lists, as
// when another clean-up deleted them after this one listed them; beforeList,
// where given, is awaited by the listing of the caches before it lists them
function cacheStorage(contents, gone = [], beforeList = async () => {}) {
  const stores = new Map(Object.entries(contents).map(([name, e]) => [name, new Map(e)]));
  const open = (name) => {
    if (!stores.has(name)) stores.set(name, new Map());
    const entries = stores.get(name);
    return {
      keys: async () => [...entries.keys(), ...gone].map((url) => ({ url })),
      match: async (request) => {
        const body = entries.get(request.url || String(request));
        return body === undefined ? undefined : new Response(body);
      },
      put: async (request, response) => entries.set(String(request), await response.text()),
      delete: async (request) => entries.delete(request.url || String(request)),
    };
  };
  return {
    stores,
    open: async (name) => open(name),
    match: async (request, { cacheName }) =>
      stores.has(cacheName) ? open(cacheName).match(request) : undefined,
    keys: async () => {
      await beforeList();
      return [...stores.keys()];
    },
    delete: async (name) => stores.delete(name),
  };
}

// The worker of a build on caches of these contents, with these pages open:
// its event listeners by type. site answers the worker's fetches, by file
// name; whileListing, where given, is awaited by each listing of the open
// pages after it took its list
function worker(
  caches,
  openPages = [],
  { build = "new", files = "index.html:0", site = {}, whileListing = async () => {} } = {},
) {
  const listeners = {};
  const self = {
    location: { href: scope + "service-worker.js" },
    addEventListener: (type, listener) => (listeners[type] = listener),
    clients: {
      matchAll: async () => {
        const listed = openPages.map((id) => ({ id }));
        await whileListing();
        return listed;
      },
      get: async (id) => (openPages.includes(id) ? { id } : undefined),
    },
    skipWaiting: async () => {},
  };
  const fetchFromSite = async (url) => new Response(site[new URL(url).pathname.slice(1)]);
  const source = template
    .replace("@CELLDASH_WEB_BUILD@", build)
    .replace("@CELLDASH_WEB_FILES@", files);
  const context = { self, caches, URL, Response, Date, fetch: fetchFromSite, crypto, Map, Set };
  vm.runInNewContext(source, context);
  return listeners;
}

// The promise an event's waitUntil was given
async function activated(listeners) {
  let done;
  listeners.activate({ waitUntil: (p) => (done = p) });
  await done;
}

// A page's request for one of its files: the answer, once the worker's
// work for it is done
async function fileRequest(listeners, clientId, name) {
  let answer;
  const work = [];
  listeners.fetch({
    request: { url: scope + name, method: "GET", mode: "cors" },
    clientId,
    respondWith: (p) => (answer = p),
    waitUntil: (p) => work.push(p),
  });
  const response = await answer;
  await Promise.all(work);
  return response.text();
}

const record = (from) => JSON.stringify({ from, at: 0, seen: true });

test("a clean-up drops the builds no open page came from, and keeps the one an open page did", async () => {
  const cases = [
    { open: [], kept: ["cell-dash-build-new", "cell-dash-pages"] },
    { open: ["a"], kept: ["cell-dash-build-new", "cell-dash-build-old", "cell-dash-pages"] },
  ];
  for (const { open, kept } of cases) {
    const caches = cacheStorage({
      "cell-dash-build-old": [[scope + "index.html", "old"]],
      "cell-dash-build-new": [[scope + "index.html", "new"]],
      "cell-dash-pages": [[scope + "?page=a", record("old")]],
    });
    await activated(worker(caches, open));
    assert.deepEqual([...caches.stores.keys()].sort(), kept, `pages open: ${open}`);
  }
});

test("a record that another clean-up deleted meanwhile stops no clean-up", async () => {
  // Listed, then gone before it is read: two clean-ups side by side, one
  // each after a page's answer and its first file, on a busy machine
  const caches = cacheStorage(
    {
      "cell-dash-build-old": [[scope + "index.html", "old"]],
      "cell-dash-build-new": [[scope + "index.html", "new"]],
      "cell-dash-pages": [[scope + "?page=b", record("old")]],
    },
    [scope + "?page=a"],
  );
  await activated(worker(caches));
  assert.deepEqual([...caches.stores.keys()].sort(), ["cell-dash-build-new", "cell-dash-pages"]);
});

test("an old build's clean-up beside a new build's install leaves the new build whole", async () => {
  // On a busy machine the old worker's clean-up after a page's answer runs
  // while the browser installs the next build, whose cache it then finds
  // before any page of that build exists: here the install runs whole just
  // as the clean-up lists the caches
  const page = "new";
  const digest = Buffer.from(await crypto.subtle.digest("SHA-256", Buffer.from(page)));
  let installed;
  const caches = cacheStorage(
    {
      "cell-dash-build-old": [[scope + "index.html", "old"]],
      "cell-dash-pages": [[scope + "?page=a", record("old")]],
    },
    [],
    async () => {
      if (installed) return;
      const newWorker = worker(caches, ["a"], {
        files: `index.html:${digest.toString("hex")}`,
        site: { "index.html": page },
      });
      newWorker.install({ waitUntil: (p) => (installed = p) });
      await installed;
    },
  );
  await activated(worker(caches, ["a"], { build: "old" }));
  assert.ok(installed, "the new build was not installed during the clean-up");
  assert.deepEqual([...caches.stores.keys()].sort(), [
    "cell-dash-build-new",
    "cell-dash-build-old",
    "cell-dash-pages",
  ]);
  const kept = await (await caches.open("cell-dash-build-new")).match(scope + "index.html");
  assert.equal(await kept?.text(), page);
});

test("a page that the browser lists late among the open pages keeps its build", async () => {
  // A busy WebKit lists a page a while after its first request. Either way
  // the page just answered by the old build must not lose its build to the
  // new worker's clean-up as it takes over
  // listedWhileCleaningUp: the browser lists the page, and the page asks for
  // its first file, while the clean-up lists the open pages; else the page
  // asks for it before the clean-up, and is listed only after it
  const cases = [
    {
      late: "listed while the clean-up lists the open pages, and its first file asked then",
      listedWhileCleaningUp: true,
    },
    { late: "its first file asked before the browser lists it", listedWhileCleaningUp: false },
  ];
  for (const { late, listedWhileCleaningUp } of cases) {
    const caches = cacheStorage({
      "cell-dash-build-old": [[scope + "cell-dash.js", "old script"]],
      "cell-dash-build-new": [[scope + "cell-dash.js", "new script"]],
      "cell-dash-pages": [
        [scope + "?page=a", JSON.stringify({ from: "old", at: Date.now(), seen: false })],
      ],
    });
    const files = "cell-dash.js:0";
    const openPages = [];
    let listing = 0;
    const whileListing = async () => {
      if (!listedWhileCleaningUp || listing++ > 0) return;
      openPages.push("a");
      await fileRequest(taking, "a", "cell-dash.js");
    };
    const taking = worker(caches, openPages, { files, whileListing });
    if (!listedWhileCleaningUp) await fileRequest(taking, "a", "cell-dash.js");
    await activated(taking);
    openPages.splice(0, openPages.length, "a");
    // A worker started anew answers the page's next file: from its record
    const restarted = worker(caches, openPages, { files });
    assert.equal(await fileRequest(restarted, "a", "cell-dash.js"), "old script", late);
  }
});
