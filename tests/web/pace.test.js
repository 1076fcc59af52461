// The game's own pace in the browser, whatever the display's rate: passes a
// second and the prisoner's walk at the display's normal rate, with its
// frames unthrottled (a stand-in for a 120 to 240 Hz display), at 30 and 50
// Hz and in WebKit's frame from another site (30 a second until clicked),
// each display frame's passes checked against the game's own schedule; and
// input that no frame sees: presses and releases within one display frame,
// and keys by their place on the keyboard.
"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const {
  sharedBrowser,
  launch,
  serve,
  chromiumOnly,
  engine,
  Game,
  countPasses,
} = require("./lib/browser");
const { Picture, countColour, RED, prisonerNear } = require("./lib/pictures");
const { seedAt, knownLayout } = require("./lib/layout");

const START = "2026-01-01 12:00:00";
const layout = knownLayout(seedAt(START))[0];
const shared = sharedBrowser();

async function playing(browser, options = {}) {
  const game = await Game.open(browser, shared.server.url, { start: START, ...options });
  await game.moveMouse(480, 300);
  await game.click();
  await game.moveMouse(5, 5);
  return game;
}

// The display frames of the next this many seconds, each [ms, passes] as the
// game logged it, and the passes the game ran meanwhile. Then the game's own
// schedule, run afresh over every frame of the log from the game's first,
// says what it would have decided for each: the frames where that differs
// from what the game did, if any
async function span(where, seconds) {
  return where.evaluate(
    (ms) =>
      new Promise((resolve) => {
        const first = window.displayFrameLog.length,
          passes0 = window.passes;
        setTimeout(() => {
          const log = window.displayFrameLog.slice();
          Module._startScheduleReplay();
          const differ = [];
          log.forEach(([at, ran], i) => {
            const due = Module._replaySchedule(at);
            if (due !== ran && differ.length < 5) differ.push({ frame: i, at, ran, due });
          });
          resolve({ frames: log.slice(first), passes: window.passes - passes0, differ });
        }, ms);
      }),
    seconds * 1000,
  );
}

// Whether the display gave the frames that 60 passes a second need: at two
// passes a frame at most, the passes' grid falls behind wherever frames come
// more than two periods apart, and catches up where they come closer. Kept
// within a period behind, the game's schedule, whose slots run whole (up to
// a period later than a share of one would), has never had to drop one;
// past that, on a slow or busy machine, a rate in real seconds tells of the
// machine, not of the game
const PASS_MS = 1000 / 60;
function keptUp(frames) {
  let behind = 0;
  for (let i = 1; i < frames.length; ++i) {
    behind = Math.max(0, behind + frames[i][0] - frames[i - 1][0] - 2 * PASS_MS);
    if (behind > PASS_MS) return false;
  }
  return true;
}

// What a span says: its display frames and passes a second, by the frames'
// own times, and whether the display gave what 60 passes a second need
function rates(frames) {
  const seconds = (frames[frames.length - 1][0] - frames[0][0]) / 1000;
  // The first frame's passes ran at its start, before the span's time
  const passes = frames.slice(1).reduce((sum, [, ran]) => sum + ran, 0);
  const gaps = frames.slice(1).map(([at], i) => at - frames[i][0]);
  // A display of 60 Hz, even one that misses frames on a busy machine, shows
  // frames a whole number of its periods apart
  const onGrid = gaps.filter((gap) => {
    const periods = Math.max(1, Math.round(gap / PASS_MS));
    return Math.abs(gap - periods * PASS_MS) < 2;
  }).length;
  return {
    display: (frames.length - 1) / seconds,
    passes: passes / seconds,
    longest: Math.max(...gaps),
    onGrid: onGrid / gaps.length,
    enough: keptUp(frames),
  };
}

// A claim that holds only where the display gave the frames for it: a subtest
// of its own, skipped with its reason where the display did not, so that the
// run shows what went unjudged (lib/ctest-run.js makes ctest show it too); the
// case's diagnostic gives the figures
async function judged(t, claim, enough, unjudged, check) {
  await t.test(claim, enough ? {} : { skip: `not judged: ${unjudged}` }, check);
}

// Judges a span: the passes are exactly what the schedule decided for those
// frames, and 60 a second where the display gave the frames for it
async function judgeSpan(t, name, s) {
  assert.deepEqual(s.differ, [], `${name}: the game's passes are not its schedule's`);
  const logged = s.frames.reduce((sum, [, ran]) => sum + ran, 0);
  assert.equal(s.passes, logged, `${name}: ${s.passes} passes ran in frames that logged ${logged}`);
  const r = rates(s.frames);
  const said =
    `${r.display.toFixed(1)} display frames a second (longest wait ${r.longest.toFixed(1)} ms, ` +
    `${(r.onGrid * 100).toFixed(0)} % on a 60 Hz grid), ` +
    `${r.passes.toFixed(1)} passes a second`;
  await judged(
    t,
    `${name}: 60 passes a second`,
    r.enough,
    "the display did not give the frames that 60 passes a second need",
    () => assert.ok(Math.abs(r.passes - 60) <= 2, `${name}: ${said}`),
  );
  return { ...r, said };
}

// A held arrow for about a second, by holdASecond(code): the passes that saw it held and how far the prisoner walked in them,
// 3 pixels a pass exactly; and, where the display gave its frames meanwhile,
// 180 pixels a second of the frames' own time
async function walkASecond(t, name, game, where, holdASecond) {
  const from = layout.prisoner;
  // Towards the wider side of the yard
  const code = from.x > 960 - 60 - from.x ? "ArrowLeft" : "ArrowRight";
  await where.evaluate(() => {
    window.held = {};
    for (const type of ["keydown", "keyup"]) {
      window.addEventListener(
        type,
        (e) => {
          if (!e.repeat)
            window.held[type] = { passes: window.passes, frame: window.displayFrameLog.length };
        },
        true,
      );
    }
  });
  await holdASecond(code);
  // Come to a stand: counted in passes, as display frames may come 4 to a pass
  await where.waitForFunction(
    (n) => window.passes >= n,
    { timeout: 60000 },
    (await where.evaluate(() => window.passes)) + 10,
  );
  const { held, frames } = await where.evaluate(() => ({
    held: window.held,
    frames: window.displayFrameLog.slice(),
  }));
  const passes = Math.max(1, held.keyup.passes - held.keydown.passes);
  const step = code === "ArrowLeft" ? -3 : 3;
  const m = prisonerNear(await game.screenshot(), { x: from.x + step * passes, y: from.y }, 10);
  assert.deepEqual(
    [m.misses, m.x - from.x, m.y],
    [0, step * passes, from.y],
    `${name}: held for ${passes} passes`,
  );
  // The frames from the one after the key came to the one after it went
  const during = frames.slice(held.keydown.frame, held.keyup.frame + 1);
  const r = rates(during);
  const speed = Math.abs(m.x - from.x) / ((during[during.length - 1][0] - during[0][0]) / 1000);
  await judged(
    t,
    `${name}: a walk of 180 pixels a second`,
    r.enough,
    "the display did not give the frames for the walk",
    () =>
      assert.ok(Math.abs(speed - 180) <= 15, `${name}: walked ${speed.toFixed(1)} pixels a second`),
  );
  return speed;
}

// The portal's page for WebKit's frame from another site
function portalPage() {
  return `<!doctype html><title>portal</title><style>body { margin: 0; } iframe { display: block; border: 0; }</style>
<iframe id="game" width="960" height="588" src="${shared.server.url}"></iframe>`;
}

// The game in WebKit's frame from another site, which WebKit gives about 30
// display frames a second until the player clicks in it or types into it:
// Play and the arrows come from the frame's own script, as any real click
// or key would lift the limit. The arrow goes down and up within one script:
// WebDriver's switch out of the frame blurs it, and the game lets go of its
// keys on a blur
async function inAnotherSitesFrame(browser) {
  const site = await serve(undefined, { pages: { "portal.html": portalPage() } });
  const game = await Game.open(browser, site.otherSite + "portal.html", {
    waitForGame: false,
    frameLog: true,
    start: START,
  });
  const frame = await game.frame(shared.server.url);
  await countPasses(frame);
  await frame.evaluate(() => {
    const canvas = document.getElementById("canvas"),
      box = canvas.getBoundingClientRect();
    const at = {
      clientX: box.left + (480 * box.width) / 960,
      clientY: box.top + (300 * box.height) / 540,
      bubbles: true,
    };
    for (const type of ["mousemove", "mousedown", "mouseup"])
      canvas.dispatchEvent(new MouseEvent(type, at));
  });
  await frame.waitForFunction((n) => window.passes >= n, { timeout: 60000 }, 10);
  const holdASecond = (code) =>
    frame.evaluate(
      (c) =>
        new Promise((resolve) => {
          const send = (type) =>
            window.dispatchEvent(new KeyboardEvent(type, { code: c, key: c, bubbles: true }));
          send("keydown");
          setTimeout(() => resolve(send("keyup")), 1000);
        }),
      code,
    );
  // The game's own screenshots once the walk is over, by the frame's
  // Screenshot button: WebKit saves no download that a frame's own script
  // asks for, and none a second after the click that gave the frame its keys
  game.screenshot = () => game.screenshotBy(() => frame.click("#shot"));
  return {
    game,
    where: frame,
    holdASecond,
    close: async () => {
      await game.close();
      await site.close();
    },
  };
}

async function onItsOwnPage(browser) {
  const game = await playing(browser, { frameLog: true });
  await countPasses(game.page);
  const holdASecond = async (code) => {
    await game.page.keyboard.down(code);
    await new Promise((r) => setTimeout(r, 1000));
    await game.page.keyboard.up(code);
  };
  return { game, where: game.page, holdASecond, close: () => game.close() };
}

// Display frames as fast as they come in chromium, and at 240 a second in firefox
const unthrottled = [
  ["--disable-frame-rate-limit", "--disable-gpu-vsync"],
  { "layout.frame_rate": 240 },
];

// The displays each engine can make: how to start the browser (null: the
// shared one), how the game is put on the page, and what shows the display
// is the unkind one it stands for
const displays = [
  { name: "the display's rate", engines: ["chromium", "firefox", "webkit"], open: onItsOwnPage },
  {
    name: "unthrottled",
    engines: ["chromium", "firefox"],
    launch: unthrottled,
    open: onItsOwnPage,
    real: (r) => r.display > 66 || r.onGrid < 0.9,
  },
  {
    name: "30 Hz",
    engines: ["firefox"],
    launch: [[], { "layout.frame_rate": 30 }],
    open: onItsOwnPage,
    real: (r) => r.display < 33,
  },
  {
    name: "50 Hz",
    engines: ["firefox"],
    launch: [[], { "layout.frame_rate": 50 }],
    open: onItsOwnPage,
    real: (r) => r.display < 53,
  },
  {
    name: "another site's frame, unclicked",
    engines: ["webkit"],
    open: inAnotherSitesFrame,
    real: (r) => r.display < 33,
  },
];

for (const display of displays) {
  const options = display.engines.includes(engine)
    ? {}
    : { skip: `${display.name}: ${display.engines.join(" and ")} only` };
  test(
    `60 game passes a second, each frame's the schedule's, and a walk of 180 pixels a second: ${display.name}`,
    options,
    async (t) => {
      const browser = display.launch ? await launch(...display.launch) : shared.browser;
      try {
        const { game, where, holdASecond, close } = await display.open(browser);
        const r = await judgeSpan(t, display.name, await span(where, 3));
        // The unkind case is real: a display of its kind. A busy machine may
        // give fewer frames than an unthrottled display does, never more than
        // a slow one. In chromium and firefox a 60 Hz display's frames all keep
        // to its grid, busy or not; an unthrottled display's, however few, do not
        // (at most 41 % of them on a busy machine, seen in chromium)
        if (display.real) assert.ok(display.real(r), `${display.name}: ${r.said}`);
        const speed = await walkASecond(t, display.name, game, where, holdASecond);
        t.diagnostic(`${display.name}: ${r.said}, ${speed.toFixed(1)} pixels a second`);
        await close();
      } finally {
        if (display.launch) await browser.close();
      }
    },
  );
}

test("display frames without a pass keep the last picture on the page", async () => {
  const fast = await launch(...unthrottled);
  try {
    const game = await Game.open(fast, shared.server.url);
    // What the page shows, as the browser composes it: the title's red words, every time
    for (let i = 0; i < 8; ++i) {
      const png = await game.page.screenshot({
        clip: { x: 0, y: 0, width: 960, height: 540 },
        encoding: "binary",
      });
      const shot = Picture.fromPng(Buffer.from(png));
      const box = await game.canvasBox();
      const red = countColour(shot, RED, {
        x: Math.round(box.left) + 290,
        y: Math.round(box.top) + 40,
        width: 300,
        height: 150,
      });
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
const rawInput = chromiumOnly(
  "input events within one display frame, and of a chosen code, key and keyCode, go over the DevTools protocol",
);

test("a 0 ms click on Play starts the game and a 0 ms F12 saves a picture", rawInput, async () => {
  const clickPlay = async (game) => {
    const box = await game.canvasBox();
    await game.page.mouse.move(box.left + 480, box.top + 300);
    await game.frames(2);
    await Promise.all([game.page.mouse.down(), game.page.mouse.up()]);
  };
  const game = await withinOneFrame(() => Game.open(shared.browser, shared.server.url), clickPlay);
  const started = await game.screenshot();
  assert.ok(
    countColour(started, RED, { x: 290, y: 40, width: 300, height: 150 }) < 50,
    "still the title",
  );
  await game.close();

  const f12 = [
    { type: "keyDown", code: "F12", key: "F12", keyCode: 123 },
    { type: "keyUp", code: "F12", key: "F12", keyCode: 123 },
  ];
  const shooter = await withinOneFrame(
    () => Game.open(shared.browser, shared.server.url),
    async (g) => {
      g.pending = g.download(() => g.keyEvents(f12));
      await g.frames(1);
    },
  );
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
    assert.deepEqual(
      moved,
      { x: c.dx * held, y: c.dy * held },
      `${c.code} typing ${c.key}: in ${held} passes`,
    );
    at = { x: m.x, y: m.y };
  }
  await game.close();
});
