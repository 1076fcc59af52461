// The game on its own site as a player keeps it: installable with its own
// icon, started again without a network after one visit, and a new build
// served whole once the site has it whole, never files of two builds in one
// page. In another site's frame the page keeps nothing.
"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { execFileSync } = require("node:child_process");
const { PNG } = require("pngjs");
const { sharedBrowser, serve, Game, until, defaultPageDir } = require("./lib/browser");
const { bounded } = require("./lib/waiting");

const shared = sharedBrowser();
const sourceDir = path.resolve(__dirname, "../..");

// A copy of the built page folder to make new builds in
function pageCopy() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "cell-dash-offline-"));
  fs.cpSync(defaultPageDir, dir, { recursive: true });
  return dir;
}

// A server of a page folder that hands out its files byte for byte: the
// worker refuses any file that is not the build's, so a server that changes
// the page on its way (with a script of the tests' own, say) keeps it away
async function serveAsBuilt(dir = defaultPageDir) {
  const site = await serve(dir, { asBuilt: true });
  for (const name of ["index.html", "cell-dash.js"]) {
    const served = Buffer.from(await (await fetch(site.url + name)).arrayBuffer());
    if (!served.equals(fs.readFileSync(path.join(dir, name)))) {
      await site.close();
      throw new Error(
        `the test server changed ${name} on its way: the worker keeps only the build's own files`,
      );
    }
  }
  return site;
}

// A new build of the copy, as the build makes one: its page and its script
// changed, each saying it is build 2, and its worker written anew
function newBuild(dir) {
  const page = path.join(dir, "index.html");
  fs.writeFileSync(
    page,
    fs.readFileSync(page, "utf8").replace("<head>", '<head>\n<meta name="test-build" content="2">'),
  );
  fs.appendFileSync(path.join(dir, "cell-dash.js"), "\nwindow.testBuild = 2;\n");
  execFileSync("cmake", [
    `-DPAGE_DIR=${dir}`,
    `-DTEMPLATE=${path.join(sourceDir, "web/service-worker.js")}`,
    "-P",
    path.join(sourceDir, "cmake/web/service_worker.cmake"),
  ]);
}

// Which build the page and its script came from ("1" or "2", page/script),
// and what kept the page: the worker's build or "network"
async function loadedBuild(game) {
  return game.page.evaluate(() => ({
    page: document.querySelector("meta[name=test-build]")?.content || "1",
    script: String(window.testBuild || 1),
    controlled: Boolean(navigator.serviceWorker?.controller),
  }));
}

// Waits for the browser's look for a new build, which it makes on every
// visit, to end: a new worker has taken over or been refused
async function updateSettled(game) {
  await bounded(
    game.page.evaluate(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      await registration.update().catch(() => {});
      const worker = registration.installing || registration.waiting;
      if (!worker) return;
      await new Promise((resolve) => {
        const ended = () => ["activated", "redundant"].includes(worker.state);
        if (ended()) resolve();
        else worker.addEventListener("statechange", () => ended() && resolve());
      });
    }),
    60000,
    "the new build was neither taken nor refused",
  );
}

async function reload(game) {
  await game.page.reload();
  await game.waitForGame();
}

// The builds kept and the worker's records of the pages, which keep their
// builds: what a case that finds an old build kept has to say
async function keptBuilds(game) {
  return game.page.evaluate(async () => {
    const pages = await caches.open("cell-dash-pages");
    const records = await Promise.all(
      (await pages.keys()).map(async (r) => `${r.url}: ${await (await pages.match(r)).text()}`),
    );
    return `${(await caches.keys()).join(", ")}; pages: ${records.join(", ")}; now ${Date.now()}`;
  });
}

async function buildCaches(game) {
  return (await game.page.evaluate(() => caches.keys())).filter((n) =>
    n.startsWith("cell-dash-build-"),
  );
}

test("the page is installable: a manifest for fullscreen landscape and the game's icon at the sizes platforms ask", async () => {
  const game = await Game.open(shared.browser, shared.server.url);
  try {
    const links = await game.page.evaluate(() => ({
      manifest: document.querySelector("link[rel=manifest]")?.href,
      touchIcon: document.querySelector("link[rel=apple-touch-icon]")?.href,
    }));
    // The page's own title, which the game's window title replaces once it runs
    const title = (await (await fetch(shared.server.url)).text()).match(/<title>(.*)<\/title>/)[1];
    const manifest = await (await fetch(links.manifest)).json();
    assert.equal(manifest.name, title);
    assert.equal(manifest.display, "fullscreen");
    assert.equal(manifest.orientation, "landscape");
    assert.equal(new URL(manifest.start_url, links.manifest).href, shared.server.url);
    // Each icon is what it says it is; Android asks for 192 and 512, iOS for 180
    const icons = [
      ...manifest.icons.map((i) => ({ url: new URL(i.src, links.manifest).href, sizes: i.sizes })),
      { url: links.touchIcon, sizes: "180x180" },
    ];
    assert.deepEqual(icons.map((i) => i.sizes).sort(), ["180x180", "192x192", "512x512"]);
    for (const { url, sizes } of icons) {
      const response = await fetch(url);
      assert.equal(response.headers.get("Content-Type"), "image/png", url);
      const png = PNG.sync.read(Buffer.from(await response.arrayBuffer()));
      assert.equal(`${png.width}x${png.height}`, sizes, url);
    }
  } finally {
    await game.close();
  }
});

test("the Fullscreen button shows only where the page can go fullscreen", async () => {
  // iPhones have no element fullscreen: there fullscreenEnabled is false or missing
  const cases = [
    { enabled: "false", shown: false },
    { enabled: "undefined", shown: false },
    { enabled: "true", shown: true },
  ];
  for (const { enabled, shown } of cases) {
    const game = await Game.open(shared.browser, shared.server.url, {
      script: `Object.defineProperty(Document.prototype, "fullscreenEnabled", { get: () => ${enabled}, configurable: true });`,
    });
    try {
      assert.equal(await game.visible("#fullscreen"), shown, `fullscreenEnabled ${enabled}`);
    } finally {
      await game.close();
    }
  }
});

test("the page registers its worker only after the game's first frame, not while it loads", async () => {
  // The game's frames so far, each of which clears the canvas once, when the page registers
  const script = `{
    let clears = 0;
    const clear = WebGLRenderingContext.prototype.clear;
    WebGLRenderingContext.prototype.clear = function (bits) {
      ++clears;
      return clear.call(this, bits);
    };
    const register = ServiceWorkerContainer.prototype.register;
    ServiceWorkerContainer.prototype.register = function (...args) {
      window.registeredAfter = { clears };
      return register.apply(this, args);
    };
  }`;
  const game = await Game.open(shared.browser, shared.server.url, { script });
  try {
    const { clears } = await until(
      () => game.page.evaluate(() => window.registeredAfter),
      20000,
      "the page did not register its worker",
    );
    assert.ok(clears >= 1, `registered after ${clears} game frames`);
  } finally {
    await game.close();
  }
});

test("after one visit the game starts again with the network cut", async () => {
  const site = await serveAsBuilt();
  const game = await Game.open(shared.browser, site.url);
  let closed = false;
  try {
    await game.workerActive();
    await site.close();
    closed = true;
    // Nothing answers at the site's address now: every file comes from the worker
    await reload(game);
    assert.deepEqual(await loadedBuild(game), { page: "1", script: "1", controlled: true });
    assert.equal(await game.visible("#notice"), false);
    await reload(game);
    assert.equal(await game.visible("#notice"), false);
  } finally {
    await game.close();
    if (!closed) await site.close();
  }
});

test("a new build reaches the page whole once the site has it whole, never mixed with the old one", async () => {
  const dir = pageCopy();
  const site = await serveAsBuilt(dir);
  const game = await Game.open(shared.browser, site.url);
  try {
    await game.workerActive();
    const oldBuild = await buildCaches(game);
    const oldScript = fs.readFileSync(path.join(dir, "cell-dash.js"));
    newBuild(dir);
    // Half deployed: the new page and worker, the old script. The new worker
    // refuses that, and the old build keeps coming whole
    site.faults["cell-dash.js"] = oldScript;
    for (let load = 0; load < 2; ++load) {
      await reload(game);
      await updateSettled(game);
      assert.deepEqual(
        await loadedBuild(game),
        { page: "1", script: "1", controlled: true },
        `half deployed, load ${load}`,
      );
    }
    assert.deepEqual(await buildCaches(game), oldBuild);
    delete site.faults["cell-dash.js"];

    // Deployed whole: the page still open keeps getting its own build's
    // files from the new worker, and the next load is the new build's
    await reload(game);
    assert.deepEqual(
      await loadedBuild(game),
      { page: "1", script: "1", controlled: true },
      "the load that finds the new build",
    );
    await updateSettled(game);
    const again = await game.page.evaluate(() => fetch("cell-dash.js").then((r) => r.text()));
    assert.ok(!again.includes("testBuild"), "the old page got the new build's script");
    await reload(game);
    assert.deepEqual(
      await loadedBuild(game),
      { page: "2", script: "2", controlled: true },
      "the load after it",
    );

    // And once no page of it is open, the old build goes from the player's
    // machine, at the latest on the next visit
    await reload(game);
    await until(
      async () => (await buildCaches(game)).length === 1,
      20000,
      "the old build's cache stayed",
    ).catch(async (e) => {
      e.message += `: ${await keptBuilds(game)}`;
      throw e;
    });
    assert.notDeepEqual(await buildCaches(game), oldBuild);
  } finally {
    await game.close();
    await site.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

test("in another site's frame the page keeps nothing for offline", async () => {
  const page = `<!doctype html><title>portal</title><iframe width="960" height="600" src="${shared.server.url}"></iframe>`;
  const site = await serve(undefined, { pages: { "portal.html": page } });
  const game = await Game.open(shared.browser, site.otherSite + "portal.html", {
    waitForGame: false,
  });
  try {
    const frame = await game.frame(shared.server.url);
    await frame.waitForFunction(() => typeof GLctx !== "undefined" && GLctx && Module.calledRun, {
      timeout: 60000,
    });
    // Well past the frame after the first, where the page registers on its own site
    await frame.evaluate(
      () =>
        new Promise((resolve) => {
          let seen = 0;
          const next = () => (++seen >= 30 ? resolve() : requestAnimationFrame(next));
          requestAnimationFrame(next);
        }),
    );
    const registered = await frame.evaluate(
      async () => (await navigator.serviceWorker.getRegistrations()).length,
    );
    assert.equal(registered, 0);
  } finally {
    await game.close();
    await site.close();
  }
});
