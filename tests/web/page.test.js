// The page around the game: its title, the canvas's size and place, the
// keyboard focus, the loading bar, screenshots as downloads, the end of the
// game, a browser without WebGL and a missing image.
"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const { sharedBrowser, launch, serve, Game, until } = require("./lib/browser");
const { Picture, mismatches, countColour, RED } = require("./lib/pictures");
const { WINDOW_TITLE } = require("./lib/native");
const { expectedScene } = require("./lib/scenes");

const shared = sharedBrowser();

// The title screen, its Play button in this frame ("-": none)
function titleScene(playFrame) {
  return expectedScene("title", { play: playFrame });
}

test("the page takes the window title, and scales the canvas by whole multiples, centred and crisp", async () => {
  const cases = [
    { viewport: { width: 1280, height: 720 }, scale: 1 },
    { viewport: { width: 2000, height: 1200 }, scale: 2 },
    { viewport: { width: 3000, height: 1700 }, scale: 3 },
    // Smaller than the game: the whole canvas, shrunk to fit
    { viewport: { width: 800, height: 500 }, scale: 800 / 960 },
  ];
  for (const { viewport, scale } of cases) {
    const game = await Game.open(shared.browser, shared.server.url, { viewport });
    assert.equal(await game.page.title(), WINDOW_TITLE);
    const box = await game.canvasBox();
    assert.deepEqual([box.width, box.height], [960 * scale, 540 * scale], JSON.stringify(viewport));
    assert.ok(
      box.left >= 0 &&
        box.top >= 0 &&
        box.left + box.width <= viewport.width &&
        box.top + box.height <= viewport.height,
      `cut off: ${JSON.stringify(box)}`,
    );
    assert.ok(
      Math.abs(box.left + box.width / 2 - viewport.width / 2) <= 1,
      `not centred: ${JSON.stringify(box)}`,
    );
    const rendering = await game.page.$eval("#canvas", (c) => getComputedStyle(c).imageRendering);
    assert.equal(rendering, scale >= 1 ? "pixelated" : "auto");
    // The picture itself stays 960 x 540, and the pointer lands on its pixels
    await game.moveMouse(230, 271);
    const shot = await game.screenshot();
    assert.equal(mismatches(shot, await titleScene(0)), 0, `no hover frame at scale ${scale}`);
    await game.close();
  }
});

test("the canvas takes the keyboard focus when clicked, not by itself, and game keys never scroll the page", async () => {
  const game = await Game.open(shared.browser, shared.server.url, {
    viewport: { width: 700, height: 400 },
  });
  const focused = () =>
    game.page.evaluate(() => document.activeElement && document.activeElement.id);
  // Loaded, it leaves the keyboard where it was
  assert.notEqual(await focused(), "canvas");
  await game.page.mouse.click(10, 10);
  assert.equal(await focused(), "canvas");
  await game.page.focus("#again");
  await game.page.evaluate(() => document.activeElement.blur());
  assert.notEqual(await focused(), "canvas");
  await game.page.mouse.click(10, 10);
  assert.equal(await focused(), "canvas");
  // The page fits the window and never scrolls; in a portal's frame the keys
  // would scroll the portal's page, unless the game's own keys do nothing of
  // the browser's: their default is taken away, and other keys keep theirs
  await game.page.evaluate(() => {
    window.keptDefault = {};
    window.addEventListener("keydown", (e) => (window.keptDefault[e.code] = !e.defaultPrevented));
  });
  for (const key of ["ArrowDown", " ", "ArrowRight", "End"]) await game.hold(key, 3);
  assert.deepEqual(await game.page.evaluate(() => window.keptDefault), {
    ArrowDown: false,
    Space: false,
    ArrowRight: false,
    End: true,
  });
  assert.deepEqual(await game.page.evaluate(() => [window.scrollX, window.scrollY]), [0, 0]);
  await game.close();
});

test("a loading bar shows while the files download and goes once the game runs", async () => {
  // The pictures arrive half, as over a slow line
  const release = shared.server.holdHalf("cell-dash.data");
  const game = await Game.open(shared.browser, shared.server.url, { waitForGame: false });
  const bar = () =>
    game.page.$eval("#progress", (p) => ({ shown: p.offsetParent !== null, value: p.value }));
  try {
    const midway = await until(
      async () => {
        const b = await bar();
        return b.value > 0.5 && b;
      },
      20000,
      "the bar shows no progress",
    );
    assert.ok(midway.shown && midway.value < 1, JSON.stringify(midway));
  } finally {
    release();
  }
  await game.waitForGame();
  assert.equal((await bar()).shown, false);
  await game.close();
});

test("the loading bar shows on the black canvas as high as the page sets it, the part to come lit too", async () => {
  // The page with its bar at half and nothing loading. WebKit's WebDriver
  // takes its picture at the page's next presentation, which an idle page
  // never makes: a speck in the corner keeps changing
  const speck =
    '<div id="speck" style="position:fixed;left:0;top:0;width:1px;height:1px"></div><script>' +
    '(function f(t) { speck.style.background = Math.floor(t / 100) % 2 ? "#000" : "#010101"; ' +
    "requestAnimationFrame(f); })(0);</script></body>";
  const page = fs
    .readFileSync(path.join(process.env.CELLDASH_WEB_DIR, "index.html"), "utf8")
    .replace(/<script src="loader\.js"><\/script>/, "")
    .replace(/(<progress[^>]*) value="0"/, '$1 value="0.5"')
    .replace("</body>", speck);
  const server = await serve(process.env.CELLDASH_WEB_DIR, { pages: { "bar.html": page } });
  const game = await Game.open(shared.browser, server.url + "bar.html", { waitForGame: false });
  try {
    const box = await game.page.$eval("#progress", (p) => {
      const r = p.getBoundingClientRect();
      return {
        x: r.left,
        y: r.top,
        width: r.width,
        height: parseFloat(getComputedStyle(p).height),
        value: p.value,
      };
    });
    assert.equal(box.value, 0.5, "the fixture's bar");
    const margin = 8; // pixels of canvas above and below the bar in the picture
    const shot = Picture.fromPng(
      Buffer.from(
        await game.page.screenshot({
          encoding: "binary",
          clip: {
            x: Math.round(box.x),
            y: Math.round(box.y) - margin,
            width: Math.round(box.width),
            height: Math.round(box.height) + 2 * margin,
          },
        }),
      ),
    );
    const column = (x) => Array.from({ length: shot.height }, (_, y) => shot.at(x, y));
    const lit = (c) => Math.max(c[0], c[1], c[2]) >= 0x30;
    const toCome = column(Math.round(shot.width * 0.9)),
      done = column(Math.round(shot.width * 0.1));
    assert.equal(toCome.filter(lit).length, box.height, `track: ${JSON.stringify(toCome)}`);
    assert.equal(done.filter(lit).length, box.height, `fill: ${JSON.stringify(done)}`);
    const middle = shot.height >> 1;
    assert.ok(
      Math.min(...done[middle].slice(0, 3)) > Math.max(...toCome[middle].slice(0, 3)) + 0x40,
      "the part done stands out from the part to come",
    );
    assert.deepEqual(game.errors, []);
  } finally {
    await game.close();
    await server.close();
  }
});

// The picture comes within the key's or click's own event, with no frame of
// the game's to wait for: a slow device's next frame can come too late for
// WebKit, which drops a download asked for about a second after the last
// input. Here the game's frames stop before F12 and the button
test("F12 and the screenshot button each bring the picture on show as a download at once", async () => {
  const game = await Game.open(shared.browser, shared.server.url);
  await game.moveMouse(100, 450);
  await game.waitPasses(1);
  const title = await titleScene(1);
  await game.page.evaluate(() => Module.pauseMainLoop());
  const byKey = await game.download(() => game.tap("F12"));
  const byButton = await game.download(() => game.page.click("#shot"));
  assert.deepEqual([byKey.name, byButton.name], ["screenshot000.png", "screenshot001.png"]);
  for (const shot of [byKey, byButton])
    assert.equal(mismatches(Picture.fromPng(shot.bytes), title), 0, shot.name);
  // The button hands the keyboard back to the game
  assert.equal(await game.page.evaluate(() => document.activeElement.id), "canvas");
  // A held F12's repeats save nothing more, as on the desktop
  const repeats = await game.page.evaluate(() => {
    const save = Module._saveScreenshot;
    let saved = 0;
    Module._saveScreenshot = () => {
      saved++;
      save();
    };
    const repeat = { code: "F12", key: "F12", repeat: true, bubbles: true };
    window.dispatchEvent(new KeyboardEvent("keydown", repeat));
    Module._saveScreenshot = save;
    return saved;
  });
  assert.equal(repeats, 0, "a repeat saved a picture");
  const pictures = await game.page.evaluate(() => FS.readdir("/").filter((n) => /\.png$/.test(n)));
  assert.deepEqual(pictures, [], "pictures left in the game's memory");
  await game.page.evaluate(() => Module.resumeMainLoop());
  await game.close();
});

test("Escape ends the game, the page says so and Play again starts it anew", async () => {
  const game = await Game.open(shared.browser, shared.server.url);
  await game.tap("Escape");
  await game.page.waitForSelector("#notice.shown", { timeout: 20000 });
  assert.match(await game.text("#notice-text"), /ended/);
  assert.equal(await game.visible("#canvas"), false);
  // The ended game has no picture to give
  await game.tap("F12");
  assert.deepEqual(game.errors, []);
  await game.startsAnew(() => game.page.click("#again"));
  await game.moveMouse(100, 450);
  const shot = await game.screenshot();
  assert.equal(mismatches(shot, await titleScene(1)), 0);
  await game.close();
});

test("a notice takes the keyboard for its button only from the game, and Enter there starts the page anew", async () => {
  const cases = [
    { keys: "canvas", end: "Escape", focused: "again" },
    { keys: "canvas", end: "lost graphics", focused: "again" },
    { keys: "fullscreen", end: "lost graphics", focused: "fullscreen" },
    { keys: "nothing", end: "lost graphics", focused: "" },
  ];
  for (const { keys, end, focused } of cases) {
    const what = `keys on ${keys}, ${end}`;
    const game = await Game.open(shared.browser, shared.server.url);
    if (keys === "canvas") {
      await game.moveMouse(5, 5);
      await game.click();
    } else if (keys !== "nothing") await game.page.focus("#" + keys);
    if (end === "Escape") await game.tap("Escape");
    else await game.page.evaluate(() => GLctx.getExtension("WEBGL_lose_context").loseContext());
    await game.page.waitForSelector("#notice.shown", { timeout: 20000 });
    const active = await game.page.evaluate(() =>
      document.activeElement === document.body ? "" : document.activeElement.id,
    );
    assert.equal(active, focused, what);
    if (focused === "again") {
      await game.startsAnew(() => game.page.keyboard.press("Enter"));
      assert.equal(await game.visible("#canvas"), true, `${what}: no game after Enter`);
    }
    await game.close();
  }
});

test("without WebGL the page says so instead of showing a blank canvas", async () => {
  const plain = await launch(["--disable-webgl", "--disable-3d-apis"], { "webgl.disabled": true }, [
    "--enable-webgl=false",
  ]);
  try {
    const game = await Game.open(plain, shared.server.url, { waitForGame: false });
    await game.page.waitForSelector("#notice.shown", { timeout: 20000 });
    assert.match(await game.text("#notice-text"), /WebGL/);
    assert.equal(await game.visible("#canvas"), false);
    assert.deepEqual(game.errors, []);
  } finally {
    await plain.close();
  }
});

test("with the Play image missing the title shows its words alone and the invisible Play still works", async () => {
  const game = await Game.open(shared.browser, shared.server.url, {
    removeFiles: ["/resources/newPlay.png"],
  });
  await game.moveMouse(480, 300);
  const words = await titleScene("-");
  assert.equal(mismatches(await game.screenshot(), words), 0);
  await game.click();
  const playing = await game.screenshot();
  assert.equal(
    countColour(playing, RED, { x: 290, y: 40, width: 300, height: 150 }),
    0,
    "the title words still show",
  );
  // The game screen's red score line
  assert.ok(countColour(playing, RED, { x: 40, y: 500, width: 200, height: 30 }) > 100);
  // raylib says which file it could not use
  const lines = game.console.flatMap((message) => message.split("\n"));
  assert.ok(
    lines.some((line) => line.includes("newPlay.png") && /WARNING/.test(line)),
    lines.join("\n"),
  );
  assert.deepEqual(game.errors, []);
  await game.close();
});

test("raylib's log reaches the console whole, the start-up's lines in one message", async () => {
  const game = await Game.open(shared.browser, shared.server.url);
  await game.frames(10);
  const startUp = game.console.filter((message) => message.includes("Initializing raylib"));
  assert.equal(startUp.length, 1, game.console.join("\n---\n").slice(0, 2000));
  const lines = startUp[0].split("\n");
  assert.deepEqual(
    lines.filter((line) => !/^(INFO|WARNING): /.test(line)),
    [],
    "lines as raylib writes them",
  );
  // Every picture the game loads while it starts (424 loads of the 14
  // files), and every texture, raylib's own too, each once and in order
  const files = lines.filter((line) =>
    /^INFO: FILEIO: \[resources\/\w+\.png\] File loaded successfully$/.test(line),
  );
  assert.equal(files.length, 424);
  const ids = lines
    .map((line) => line.match(/^INFO: TEXTURE: \[ID (\d+)\] Texture loaded successfully/))
    .filter(Boolean)
    .map((m) => Number(m[1]));
  assert.ok(ids.length > files.length, `${ids.length} textures logged`);
  assert.ok(
    ids.every((id, i) => i === 0 || id > ids[i - 1]),
    ids.join(" "),
  );
  // A later task's lines come in a message of their own
  await game.download(() => game.tap("F12"));
  await until(
    () => game.console.some((message) => message.includes("Screenshot taken successfully")),
    20000,
    "raylib's screenshot line never reached the console",
  );
  assert.ok(!startUp[0].includes("Screenshot"));
  // Each picture reaches the game whole, to its last byte
  const sizes = await game.page.evaluate(() =>
    FS.readdir("/resources")
      .filter((name) => name.endsWith(".png"))
      .map((name) => {
        const text = new TextEncoder().encode("resources/" + name + "\0");
        const path = Module._malloc(text.length);
        Module.HEAPU8.set(text, path);
        const loaded = Module._loadedFileSize(path);
        Module._free(path);
        return [name, loaded, FS.stat("/resources/" + name).size];
      }),
  );
  assert.equal(sizes.length, 14);
  for (const [name, loaded, size] of sizes) assert.equal(loaded, size, name);
  assert.deepEqual(game.errors, []);
  await game.close();
});
