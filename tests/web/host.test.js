// The web zip on a site of its own, as anyone may host it: unpacked onto a
// plain static server (python's http.server, which sends no headers of the
// game's), the page asks for nothing the zip lacks and has nothing to
// complain of, on the first visit and on the next, which its worker answers.
"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { spawn, execFileSync } = require("node:child_process");
const { sharedBrowser, Game, engine, until, defaultPageDir } = require("./lib/browser");
const { bounded } = require("./lib/waiting");

const shared = sharedBrowser();
const sourceDir = path.resolve(__dirname, "../..");

// The zip as scripts/web packs it, from the build's own list of the page's files
function unpackedZip() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "cell-dash-host-"));
  const files = fs
    .readFileSync(path.join(defaultPageDir, "../page-files.txt"), "utf8")
    .split("\n")
    .filter(Boolean);
  const zip = path.join(dir, "cell-dash-web.zip");
  execFileSync(path.join(sourceDir, "scripts/pack"), ["zip", zip, defaultPageDir, ...files]);
  const site = path.join(dir, "site");
  execFileSync("python3", ["-m", "zipfile", "-e", zip, site]);
  return { dir, site };
}

// python's own static server of a folder, on a free port: every request it
// answered, with its status, as it logs them
async function plainServer(folder) {
  const server = spawn("python3", ["-u", "-m", "http.server", "--bind", "127.0.0.1", "0"], {
    cwd: folder,
    stdio: ["ignore", "pipe", "pipe"],
  });
  const requests = [];
  let log = "";
  server.stderr.on("data", (d) => {
    log += d;
    for (const m of log.matchAll(/"(\w+) (\S+) [^"]*" (\d{3})/g))
      requests.push({ request: `${m[1]} ${m[2]}`, status: Number(m[3]) });
    log = log.slice(log.lastIndexOf("\n") + 1);
  });
  const port = await bounded(
    new Promise((resolve, reject) => {
      let out = "";
      server.stdout.on("data", (d) => {
        out += d;
        const m = out.match(/port (\d+)/);
        if (m) resolve(Number(m[1]));
      });
      server.on("exit", (code) => reject(new Error(`http.server ended with ${code}`)));
    }),
    30000,
    "python's http.server did not start",
  );
  return {
    url: `http://127.0.0.1:${port}/`,
    requests,
    close: () => server.kill(),
  };
}

// The GL driver's notes on its own speed (SwiftShader's, on a machine with
// no GPU, where the page's picture is read back to be shown) are the
// machine's, not the page's
const driverNote = /^\[\.WebGL-[0-9a-fx]+\]GL Driver Message \([^)]*, Performance,/;

test("the web zip on a plain static server: no file missing, nothing wrong in the console, offline after one visit", async () => {
  const { dir, site } = unpackedZip();
  const server = await plainServer(site);
  const failed = () => server.requests.filter((r) => r.status >= 400);
  let game;
  try {
    game = await Game.open(shared.browser, server.url);
    // The page registers its worker after the game's first frame
    await until(
      () => server.requests.some((r) => r.request === "GET /service-worker.js"),
      60000,
      "the page asked for no worker",
    );
    assert.deepEqual(failed(), [], "requests of the first visit the server could not answer");
    await game.workerActive();
    await game.page.reload();
    await game.waitForGame();
    assert.equal(
      await game.page.evaluate(() => Boolean(navigator.serviceWorker.controller)),
      true,
      "the second visit was not the worker's",
    );
    assert.equal(await game.visible("#notice"), false);
    assert.deepEqual(failed(), [], "requests the server could not answer");
    // WebDriver reads no console: there the server's log and the page say it
    if (engine !== "webkit") {
      const complaints = game.messages.filter(
        (m) => ["error", "warn", "warning"].includes(m.type) && !driverNote.test(m.text),
      );
      assert.deepEqual(complaints, [], "the console's errors and warnings");
    }
    assert.deepEqual(game.errors, []);
  } finally {
    await game?.close();
    server.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
});
