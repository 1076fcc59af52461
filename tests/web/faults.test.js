// Every way the game can fail to start, or stop drawing, ends in a notice that
// says what happened and offers to try again: a file missing, cut short on
// the server or in transit, or not the game's at all, and a WebGL context
// lost during play. Never a loading bar over a black canvas.
"use strict";
const fs = require("node:fs");
const path = require("node:path");
const test = require("node:test");
const assert = require("node:assert/strict");
const { sharedBrowser, serve, Game, until } = require("./lib/browser");

const shared = sharedBrowser();

async function noticeShown(game, what = "") {
  await game.page.waitForSelector("#notice.shown", { timeout: 30000 }).catch((e) => {
    throw new Error(
      `${what}: no notice (${e.message}); the page said: ${[...game.console, ...game.errors].join(" | ")}`,
    );
  });
  return {
    text: await game.text("#notice-text"),
    button: await game.text("#again"),
    canvas: await game.visible("#canvas"),
    loading: await game.visible("#loading"),
  };
}

// A valid WebAssembly module, but empty: not the game's
const EMPTY_WASM = Buffer.from([0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00]);
// The pictures' package of the build under test, whose half a short one brings
const dataBytes = fs.statSync(path.join(process.env.CELLDASH_WEB_DIR, "cell-dash.data")).size;

test("a file missing, cut short or not the game's ends the start in a notice that says so", async () => {
  const cases = [
    { file: "cell-dash.js", fault: "missing", says: /could not be loaded \(cell-dash\.js: 404\)/ },
    {
      file: "cell-dash.data",
      fault: "missing",
      says: /could not be loaded \(cell-dash\.data: 404\)/,
    },
    { file: "cell-dash.wasm", fault: "short", says: /damaged or incomplete \(cell-dash\.wasm/ },
    {
      file: "cell-dash.data",
      fault: "short",
      says: new RegExp(
        `damaged or incomplete \\(cell-dash\\.data has ${dataBytes >> 1} of ${dataBytes} bytes\\)`,
      ),
    },
    {
      file: "cell-dash.wasm",
      fault: "cut",
      says: /damaged or incomplete \(cell-dash\.wasm: (the connection broke off|cut short)\)/,
    },
    {
      file: "cell-dash.data",
      fault: "cut",
      says: /damaged or incomplete \(cell-dash\.data: (the connection broke off|cut short)\)/,
    },
    {
      file: "cell-dash.wasm",
      fault: Buffer.from("<html>Not here</html>"),
      says: /cell-dash\.wasm is not the game's/,
    },
    {
      file: "cell-dash.js",
      fault: Buffer.from("<html>Not here</html>"),
      says: /cell-dash\.js is not the game's/,
    },
    { file: "cell-dash.wasm", fault: EMPTY_WASM, says: /stopped on an error while starting/ },
  ];
  for (const { file, fault, says } of cases) {
    const what = `${file} ${Buffer.isBuffer(fault) ? JSON.stringify(fault.toString("latin1")) : fault}`;
    const site = await serve(undefined, { faults: { [file]: fault } });
    const game = await Game.open(shared.browser, site.url, { waitForGame: false });
    try {
      const shown = await noticeShown(game, what);
      assert.match(shown.text, says, what);
      assert.deepEqual(
        [shown.button, shown.canvas, shown.loading],
        ["Try again", false, false],
        what,
      );
    } finally {
      await game.close();
      await site.close();
    }
  }
});

// A portal's server may compress what it sends (Content-Encoding gzip or br):
// the length it announces is then the compressed one, not the bytes that
// reach the page. The game starts all the same, and a file cut short on the
// way still says so
test("files sent compressed start the game, and one of them cut short on the way says so", async (t) => {
  const gameFiles = ["cell-dash.js", "cell-dash.wasm", "cell-dash.data"];
  const cases = [
    { encoding: "gzip" },
    { encoding: "br" },
    { encoding: "gzip", file: "cell-dash.wasm" },
    { encoding: "gzip", file: "cell-dash.data" },
    { encoding: "br", file: "cell-dash.data" },
  ];
  for (const { encoding, file } of cases) {
    const what = `${encoding}${file ? `, ${file} cut` : ""}`;
    const site = await serve(undefined, { encoding, faults: file ? { [file]: "cut" } : {} });
    const game = await Game.open(shared.browser, site.url, { waitForGame: false });
    try {
      // The first of the two to come: the game running, or a notice up
      const outcome = await until(
        () =>
          game.page.evaluate(() =>
            document.querySelector("#notice.shown")
              ? "notice"
              : window.Module && Module.calledRun
                ? "game"
                : "",
          ),
        60000,
        `${what}: neither the game nor a notice`,
      );
      const sent = gameFiles.map((f) => site.encodings[f]);
      if (sent.some((e) => e !== encoding)) {
        // Over plain http a browser may not ask for every encoding
        assert.notEqual(encoding, "gzip", `${what}: the files went as ${sent}`);
        t.diagnostic(`${what} skipped: the browser did not accept ${encoding} (${sent})`);
        continue;
      }
      if (!file) {
        if (outcome === "notice") assert.fail(`${what}: ${await game.text("#notice-text")}`);
        await game.waitForGame();
        continue;
      }
      const shown = await noticeShown(game, what);
      assert.match(
        shown.text,
        new RegExp(
          `damaged or incomplete \\(${file.replace(".", "\\.")}: (the connection broke off|cut short)\\)`,
        ),
        what,
      );
    } finally {
      await game.close();
      await site.close();
    }
  }
});

test("Try again starts the game once its files come whole", async () => {
  const site = await serve(undefined, { faults: { "cell-dash.wasm": "short" } });
  const game = await Game.open(shared.browser, site.url, { waitForGame: false });
  try {
    await noticeShown(game);
    delete site.faults["cell-dash.wasm"];
    await game.page.click("#again");
    await game.waitForGame();
    assert.equal(await game.visible("#canvas"), true);
  } finally {
    await game.close();
    await site.close();
  }
});

test("a WebGL context lost during play stops the game with a notice, and Play again starts it anew", async () => {
  const game = await Game.open(shared.browser, shared.server.url);
  await game.page.evaluate(() => GLctx.getExtension("WEBGL_lose_context").loseContext());
  const shown = await noticeShown(game);
  assert.match(shown.text, /graphics were lost/);
  assert.deepEqual([shown.button, shown.canvas], ["Play again", false]);
  // The game's frames stop with it
  const passes = await game.passes();
  await game.frames(10);
  assert.equal(await game.passes(), passes, "the game runs on unseen");
  await game.page.click("#again");
  await game.waitForGame();
  assert.equal(await game.visible("#canvas"), true);
  await game.close();
});

test("the page's icon is the game's own, served as favicon.ico", async () => {
  const fs = require("node:fs");
  const path = require("node:path");
  const response = await fetch(shared.server.url + "favicon.ico");
  assert.equal(response.status, 200);
  const icon = Buffer.from(await response.arrayBuffer());
  assert.deepEqual(icon, fs.readFileSync(path.join(__dirname, "../../packaging/cell-dash.ico")));
  const game = await Game.open(shared.browser, shared.server.url, { waitForGame: false });
  assert.equal(
    await game.page.$eval("link[rel=icon]", (l) => l.href),
    shared.server.url + "favicon.ico",
  );
  await game.close();
});
