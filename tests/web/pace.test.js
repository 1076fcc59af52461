// The game's own pace in the browser, whatever the display's rate: passes a
// second and the prisoner's walk at the display's normal rate and with its
// frames unthrottled (a stand-in for a 120 to 240 Hz display); and input that
// no frame sees: presses and releases within one display frame, and keys by
// their place on the keyboard.
"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const { sharedBrowser, launch, chromiumOnly, Game } = require("./lib/browser");
const { Picture, countColour, RED, prisonerNear } = require("./lib/pictures");
const { seedAt, knownLayout } = require("./lib/layout");

const START = "2026-01-01 12:00:00";
const layout = knownLayout(seedAt(START))[0];
const shared = sharedBrowser();

async function playing(browser) {
  const game = await Game.open(browser, shared.server.url, { start: START });
  await game.moveMouse(480, 300);
  await game.click();
  await game.moveMouse(5, 5);
  return game;
}


// Display frames and game passes a second over this many seconds
async function rates(game, seconds) {
  return game.page.evaluate((ms) => new Promise((resolve) => {
    let frames = 0;
    const tick = () => {
      ++frames;
      requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
    const passes0 = window.passes, t0 = performance.now();
    setTimeout(() => {
      const s = (performance.now() - t0) / 1000;
      resolve({ display: frames / s, passes: (window.passes - passes0) / s });
    }, ms);
  }), seconds * 1000);
}

// A second of a held arrow, timed in the page: how far the prisoner went, per second
async function walkASecond(game) {
  const from = layout.prisoner;
  // Towards the wider side of the yard
  const key = from.x > 960 - 60 - from.x ? "ArrowLeft" : "ArrowRight";
  await game.page.evaluate(() => {
    window.held = {};
    window.addEventListener("keydown", (e) => (window.held.down ??= performance.now()), true);
    window.addEventListener("keyup", (e) => (window.held.up = performance.now()), true);
  });
  await game.page.keyboard.down(key);
  await new Promise((r) => setTimeout(r, 1000));
  await game.page.keyboard.up(key);
  // Come to a stand: counted in passes, as display frames may come 4 to a pass
  await game.waitPasses(10);
  const { down, up } = await game.page.evaluate(() => window.held);
  // Looked for where 180 pixels a second would have taken him in the time the page saw the key held
  const expected = Math.round(180 * (up - down) / 1000);
  const m = prisonerNear(await game.screenshot(), { x: from.x + (key === "ArrowLeft" ? -expected : expected), y: from.y }, 50);
  assert.equal(m.misses, 0, "no prisoner found");
  return Math.abs(m.x - from.x) / ((up - down) / 1000);
}

// Display frames as fast as they come in chromium, and at 240 a second in firefox
const unthrottled = [["--disable-frame-rate-limit", "--disable-gpu-vsync"], { "layout.frame_rate": 240 }];

test("60 game passes a second and a walk of 180 pixels a second, at the display's rate and unthrottled", async (t) => {
  const fast = await launch(...unthrottled);
  try {
    for (const [name, browser, fastDisplay] of [["normal rate", shared.browser, false], ["unthrottled", fast, true]]) {
      const game = await playing(browser);
      const r = await rates(game, 3);
      // The unkind case is real: enough display frames that one pass in each would be too many
      if (fastDisplay) assert.ok(r.display > 66, `${name}: only ${r.display.toFixed(1)} display frames a second`);
      assert.ok(Math.abs(r.passes - 60) <= 2, `${name}: ${r.passes.toFixed(1)} passes a second (${r.display.toFixed(1)} display frames)`);
      const speed = await walkASecond(game);
      t.diagnostic(`${name}: ${r.display.toFixed(1)} display frames, ${r.passes.toFixed(1)} passes, ${speed.toFixed(1)} pixels a second`);
      assert.ok(Math.abs(speed - 180) <= 15, `${name}: walked ${speed.toFixed(1)} pixels a second`);
      await game.close();
    }
  } finally {
    await fast.close();
  }
});

test("display frames without a pass keep the last picture on the page", async () => {
  const fast = await launch(...unthrottled);
  try {
    const game = await Game.open(fast, shared.server.url);
    // What the page shows, as the browser composes it: the title's red words, every time
    for (let i = 0; i < 8; ++i) {
      const png = await game.page.screenshot({ clip: { x: 0, y: 0, width: 960, height: 540 }, encoding: "binary" });
      const shot = Picture.fromPng(Buffer.from(png));
      const box = await game.canvasBox();
      const red = countColour(shot, RED, { x: Math.round(box.left) + 290, y: Math.round(box.top) + 40, width: 300, height: 150 });
      assert.ok(red > 1000, `page picture ${i}: ${red} red pixels of the title`);
      await new Promise((r) => setTimeout(r, 37));
    }
    await game.close();
  } finally {
    await fast.close();
  }
});

// Sends a press and its release within one display frame, again on a fresh
// page if they happened to fall into two
async function withinOneFrame(open, send) {
  for (let attempt = 0; attempt < 5; ++attempt) {
    const game = await open();
    if (await game.inOneFrame(() => send(game))) return game;
    await game.close();
  }
  throw new Error("the press and the release never fell within one frame");
}

// WebDriver BiDi sends each input action in a display frame of its own, and
// keys with the code of the key they type: both need chromium's DevTools protocol
const rawInput = chromiumOnly("input events within one display frame, and of a chosen code, key and keyCode, go over the DevTools protocol");

test("a 0 ms click on Play starts the game and a 0 ms F12 saves a picture", rawInput, async () => {
  const clickPlay = async (game) => {
    const box = await game.canvasBox();
    await game.page.mouse.move(box.left + 480, box.top + 300);
    await game.frames(2);
    await Promise.all([game.page.mouse.down(), game.page.mouse.up()]);
  };
  const game = await withinOneFrame(() => Game.open(shared.browser, shared.server.url), clickPlay);
  const started = await game.screenshot();
  assert.ok(countColour(started, RED, { x: 290, y: 40, width: 300, height: 150 }) < 50, "still the title");
  await game.close();

  const f12 = [{ type: "keyDown", code: "F12", key: "F12", keyCode: 123 }, { type: "keyUp", code: "F12", key: "F12", keyCode: 123 }];
  const shooter = await withinOneFrame(() => Game.open(shared.browser, shared.server.url), async (g) => {
    g.pending = g.download(() => g.keyEvents(f12));
    await g.frames(1);
  });
  const { name } = await shooter.pending;
  assert.equal(name, "screenshot000.png");
  await shooter.close();
});

test("keys count by their place on the keyboard, as on AZERTY", rawInput, async () => {
  const cases = [
    // The key at W's place types z on AZERTY: it walks up
    { code: "KeyW", key: "z", keyCode: 90, dx: 0, dy: -3 },
    // The key marked W sits at Z's place: it does not
    { code: "KeyZ", key: "w", keyCode: 87, dx: 0, dy: 0 },
    { code: "KeyA", key: "q", keyCode: 81, dx: -3, dy: 0 },
    { code: "KeyQ", key: "a", keyCode: 65, dx: 0, dy: 0 },
  ];
  const game = await playing(shared.browser);
  let at = layout.prisoner;
  for (const c of cases) {
    const held = await game.heldPasses(async () => {
      await game.keyEvents([{ type: "keyDown", ...c }]);
      await game.waitPasses(20);
      await game.keyEvents([{ type: "keyUp", ...c }]);
    });
    await game.waitPasses(10);
    // Looked for as far as he can have walked in the passes that saw the key
    const m = prisonerNear(await game.screenshot(), at, 3 * held + 12);
    assert.equal(m.misses, 0, `${c.code}: no prisoner within ${held} passes' walk`);
    const moved = { x: m.x - at.x, y: m.y - at.y };
    assert.deepEqual(moved, { x: c.dx * held, y: c.dy * held }, `${c.code} typing ${c.key}: in ${held} passes`);
    at = { x: m.x, y: m.y };
  }
  await game.close();
});
