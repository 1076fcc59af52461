// The game on the players' own screens: the canvas's scale at common page
// sizes, with Play's edges checked by where a click starts the game; the
// controls line and fullscreen; and a phone's touch screen with its
// on-screen controls.
"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const { sharedBrowser, chromiumOnly, Game, noDevicePixelRatio } = require("./lib/browser");
const {
  Scene,
  resource,
  mismatches,
  mismatchBox,
  locate,
  countColour,
  RAYWHITE,
  RED,
  prisonerNear,
  copNear,
} = require("./lib/pictures");
const { referenceText } = require("./lib/native");
const { seedAt, knownLayout } = require("./lib/layout");

const shared = sharedBrowser();
const PLAY = { left: 230, right: 730, top: 271, bottom: 354 }; // Play's click box, edges included
const PHONE = { width: 844, height: 390, deviceScaleFactor: 2, hasTouch: true, isMobile: true };
// puppeteer's WebDriver BiDi emulates neither a touch screen nor its touches
const touchScreen = chromiumOnly(
  "touch-screen emulation and touch events go over the DevTools protocol",
);

function started(shot) {
  return countColour(shot, RED, { x: 290, y: 40, width: 300, height: 150 }) < 50;
}

// The page's pixels (whole CSS pixels, as a mouse gives them) just inside and
// just outside each edge of Play's box: the first and last over its edge
// pixels, and their neighbours beyond
function edgePixels(box) {
  const scale = box.width / 960;
  const first = (origin, game) => Math.ceil(origin + game * scale);
  const last = (origin, game) => Math.ceil(origin + (game + 1) * scale) - 1;
  const x = { left: first(box.left, PLAY.left), right: last(box.left, PLAY.right) };
  const y = { top: first(box.top, PLAY.top), bottom: last(box.top, PLAY.bottom) };
  const midX = Math.round(box.left + 480 * scale),
    midY = Math.round(box.top + 300 * scale);
  return {
    outside: [
      [x.left - 1, midY],
      [x.right + 1, midY],
      [midX, y.top - 1],
      [midX, y.bottom + 1],
    ],
    insideCorners: [
      [x.right, y.bottom],
      [x.left, y.top],
    ],
  };
}

async function clickAt(game, [x, y]) {
  await game.page.mouse.move(x, y);
  await game.frames(2);
  await game.click();
}

test("the canvas takes the largest whole multiple that fits, or shrinks to fit, and Play's edges stay exact", async (t) => {
  const cases = [
    // The controls line never costs a multiple: over the page's edge here
    { page: [1920, 1080], scale: 2 },
    { page: [2560, 1440], scale: 2 },
    { page: [1280, 800], scale: 1 },
    { page: [844, 390], scale: 390 / 540 },
    { page: [640, 360], scale: 640 / 960 },
    // At 125 % and 150 % each game pixel is a whole number of device pixels
    // (one at 125 % of a 1366 x 768 laptop, two at 150 % of a 1920 x 1080 one)
    { page: [1093, 614], dpr: 1.25, scale: 1 / 1.25 },
    { page: [1280, 720], dpr: 1.5, scale: 2 / 1.5 },
  ];
  for (const {
    page: [width, height],
    dpr = 1,
    scale,
  } of cases) {
    const what = `${width} x ${height} at ${dpr * 100} %`;
    if (noDevicePixelRatio(t, what, dpr)) continue;
    const open = () =>
      Game.open(shared.browser, shared.server.url, {
        viewport: { width, height, deviceScaleFactor: dpr },
      });
    let game = await open();
    const box = await game.canvasBox();
    assert.ok(
      Math.abs(box.width - 960 * scale) < 0.01 && Math.abs(box.height - 540 * scale) < 0.01,
      `${what}: canvas ${box.width} x ${box.height}`,
    );
    // Layout keeps 1/64 CSS pixel
    const onDevicePixels = (v) => Math.abs(v * dpr - Math.round(v * dpr)) < 0.05;
    assert.ok(
      onDevicePixels(box.left) && onDevicePixels(box.top),
      `${what}: canvas placed between device pixels`,
    );
    assert.ok(
      box.left >= 0 &&
        box.top >= 0 &&
        box.left + box.width <= width &&
        box.top + box.height <= height,
      `${what}: cut off at ${JSON.stringify(box)}`,
    );
    const pixels = edgePixels(box);
    for (const at of pixels.outside) await clickAt(game, at);
    assert.ok(
      !started(await game.screenshot()),
      `${what}: a click just outside Play started the game`,
    );
    for (const [i, at] of pixels.insideCorners.entries()) {
      if (i > 0) game = await open();
      await clickAt(game, at);
      assert.ok(
        started(await game.screenshot()),
        `${what}: a click at (${at}) on Play's edge did nothing`,
      );
      await game.close();
    }
  }
});

// The scale rule at each device pixel ratio, at page sizes where whole
// multiples fit and where the rule's branches part: under two device pixels
// per CSS pixel the largest whole number of device pixels per game pixel, from
// two on the whole page, and below one device pixel per game pixel the
// picture shrunk to fit (and smoothed)
test("the scale rule at device pixel ratios 1, 1.25, 1.5, 2 and 3", async (t) => {
  const cases = [
    { dpr: 1, page: [1000, 600], canvas: 960 },
    { dpr: 1, page: [1920, 1080], canvas: 1920 },
    { dpr: 1, page: [1919, 1080], canvas: 960 },
    { dpr: 1, page: [959, 600], canvas: 959, shrunk: true },
    { dpr: 1.25, page: [1000, 600], canvas: 768 },
    { dpr: 1.25, page: [1600, 900], canvas: 1536 },
    { dpr: 1.25, page: [767, 600], canvas: 767, shrunk: true },
    { dpr: 1.5, page: [1000, 600], canvas: 640 },
    { dpr: 1.5, page: [1500, 850], canvas: 1280 },
    { dpr: 1.5, page: [1920, 1080], canvas: 1920 },
    { dpr: 1.5, page: [639, 600], canvas: 639, shrunk: true },
    { dpr: 2, page: [1000, 600], canvas: 1000 },
    { dpr: 2, page: [1920, 1080], canvas: 1920 },
    { dpr: 2, page: [900, 700], canvas: 900 },
    { dpr: 3, page: [1000, 600], canvas: 1000 },
    { dpr: 3, page: [1280, 720], canvas: 1280 },
  ];
  for (const {
    dpr,
    page: [width, height],
    canvas,
    shrunk = false,
  } of cases) {
    const what = `${width} x ${height} at ${dpr * 100} %`;
    if (noDevicePixelRatio(t, what, dpr)) continue;
    // The rule is the game's own (the page asks the running game for it), so
    // the canvas is judged once the game runs, however slow its start
    const game = await Game.open(shared.browser, shared.server.url, {
      viewport: { width, height, deviceScaleFactor: dpr },
    });
    const box = await game.canvasBox();
    const rendering = await game.page.$eval("#canvas", (c) => getComputedStyle(c).imageRendering);
    await game.close();
    assert.ok(
      Math.abs(box.width - canvas) < 0.02 && Math.abs(box.height - (canvas * 540) / 960) < 0.02,
      `${what}: canvas ${box.width} x ${box.height}, not ${canvas} wide`,
    );
    assert.equal(rendering, shrunk ? "auto" : "pixelated", `${what}: image rendering`);
  }
});

test("where the page has no room the controls line lies over its edge and fades while the game is played", async () => {
  const game = await Game.open(shared.browser, shared.server.url, {
    viewport: { width: 1920, height: 1080 },
  });
  const line = () =>
    game.page.$eval("#controls", (c) => ({
      over: c.classList.contains("over"),
      opacity: getComputedStyle(c).opacity,
      bottom: c.getBoundingClientRect().bottom,
    }));
  assert.equal((await line()).over, true);
  assert.equal((await line()).bottom, 1080);
  await game.page.waitForFunction(
    () => getComputedStyle(document.getElementById("controls")).opacity === "0",
    { timeout: 10000 },
  );
  await game.page.mouse.move(900, 1000);
  await game.page.waitForFunction(
    () => getComputedStyle(document.getElementById("controls")).opacity === "1",
    { timeout: 10000 },
  );
  await game.close();
});

test("Fullscreen fits the canvas to the screen by the same rule, and the Escape that leaves it does not end the game", async () => {
  const game = await Game.open(shared.browser, shared.server.url, {
    viewport: { width: 1280, height: 720 },
  });
  await game.page.click("#fullscreen");
  await game.page.waitForFunction(() => document.fullscreenElement !== null, { timeout: 10000 });
  await game.frames(5);
  const screen = await game.page.evaluate(() => [
    document.fullscreenElement.clientWidth,
    document.fullscreenElement.clientHeight,
  ]);
  const whole = Math.max(1, Math.floor(Math.min(screen[0] / 960, screen[1] / 540)));
  const box = await game.canvasBox();
  assert.deepEqual([box.width, box.height], [960 * whole, 540 * whole], `in a ${screen} screen`);
  await game.tap("Escape");
  await game.page.waitForFunction(() => document.fullscreenElement === null, { timeout: 10000 });
  await game.frames(10);
  assert.equal(await game.visible("#notice"), false, "the game ended");
  await game.moveMouse(480, 300);
  await game.click();
  assert.ok(started(await game.screenshot()), "the game does not run on");
  await game.close();
});

// Escape in each state of the page. The Escape that leaves fullscreen may
// reach the page only once fullscreen is gone (the browser takes the key
// down itself), and a second one may follow at once: the page's own Escape,
// sent just as fullscreen goes, stands for both, and the same sent a while
// after for one the player means
const escapes = {
  async real(game) {
    await game.tap("Escape");
  },
  // keyCode is what the game reads
  async onLeaving(game, ms) {
    await game.page.evaluate((delay) => {
      document.addEventListener(
        "fullscreenchange",
        () =>
          setTimeout(() => {
            for (const type of ["keydown", "keyup"]) {
              const e = new KeyboardEvent(type, { code: "Escape", key: "Escape", bubbles: true });
              Object.defineProperty(e, "keyCode", { value: 27 });
              window.dispatchEvent(e);
            }
          }, delay),
        { once: true },
      );
    }, ms);
    await game.page.click("#fullscreen");
  },
};

test("Escape leaves fullscreen, or else ends the game, in each state of the page", async () => {
  const cases = [
    { state: "playing", escape: escapes.real, ends: true },
    { state: "fullscreen", fullscreen: true, escape: escapes.real, ends: false },
    {
      state: "just after leaving fullscreen",
      fullscreen: true,
      escape: (g) => escapes.onLeaving(g, 0),
      ends: false,
    },
    {
      state: "a while after leaving fullscreen",
      fullscreen: true,
      escape: (g) => escapes.onLeaving(g, 600),
      ends: true,
    },
    { state: "a notice up", notice: true, escape: escapes.real },
    { state: "a notice up in fullscreen", fullscreen: true, notice: true, escape: escapes.real },
  ];
  for (const { state, fullscreen, notice, escape, ends } of cases) {
    const game = await Game.open(shared.browser, shared.server.url, {
      viewport: { width: 1280, height: 720 },
    });
    const waitFor = (condition, what) =>
      game.page
        .waitForFunction(condition, { timeout: 20000 })
        .catch((e) => assert.fail(`${state}: ${what} (${e.message})`));
    const isFullscreen = () => game.page.evaluate(() => document.fullscreenElement !== null);
    // The keyboard is the game's, as once the player clicked it
    await game.page.focus("#canvas");
    if (fullscreen) {
      await game.page.click("#fullscreen");
      await waitFor(() => document.fullscreenElement !== null, "no fullscreen");
      // A while, as a player stays: longer than the page hears an Escape as
      // the one that left fullscreen
      await new Promise((r) => setTimeout(r, 600));
    }
    if (notice) {
      await game.page.evaluate(() => GLctx.getExtension("WEBGL_lose_context").loseContext());
      await waitFor(() => document.querySelector("#notice.shown"), "no notice");
    }
    // A reload would start the page anew: this mark would be gone
    await game.page.evaluate(() => (window.samePage = true));
    const before = await game.text("#notice-text");
    await escape(game);
    await waitFor(() => document.fullscreenElement === null, "fullscreen stayed");
    if (ends) {
      await waitFor(() => document.querySelector("#notice.shown"), "the game did not end");
      assert.match(await game.text("#notice-text"), /ended/, state);
    } else if (notice) {
      await game.frames(30);
      assert.equal(await game.text("#notice-text"), before, `${state}: the notice changed`);
    } else {
      await game.frames(30);
      assert.equal(await game.visible("#notice"), false, `${state}: the game ended`);
    }
    assert.equal(await isFullscreen(), false, `${state}: still fullscreen`);
    assert.equal(
      await game.page.evaluate(() => window.samePage),
      true,
      `${state}: the page started anew`,
    );
    assert.deepEqual(game.errors, [], state);
    await game.close();
  }
});

// ---------------------------------------------------------------- touch
const LABELS = [
  "left",
  "right",
  "up",
  "down",
  "up-left",
  "up-right",
  "down-left",
  "down-right",
  "E",
  "P",
];

async function controls(game) {
  return game.page.evaluate(
    (labels) =>
      labels.map((label) => {
        const e = document.querySelector(`#touch [aria-label="${label}"]`);
        if (!e) return { label, missing: true };
        const r = e.getBoundingClientRect();
        return {
          label,
          shown: e.getClientRects().length > 0,
          left: r.left,
          top: r.top,
          width: r.width,
          height: r.height,
          background: getComputedStyle(e).backgroundColor,
        };
      }),
    LABELS,
  );
}

function overlaps(a, b) {
  return (
    a.left < b.left + b.width &&
    b.left < a.left + a.width &&
    a.top < b.top + b.height &&
    b.top < a.top + a.height
  );
}

test(
  "a touch screen gets the pad, E and P, thumb-sized, see-through and clear of the hearts and the score",
  touchScreen,
  async () => {
    const cases = [
      { viewport: PHONE, touch: true, help: /pad walks/ },
      // Upright, the controls go under the picture
      {
        viewport: { ...PHONE, width: 390, height: 844, deviceScaleFactor: 3 },
        touch: true,
        help: /Turn the phone/,
      },
      { viewport: { width: 1280, height: 720 }, touch: false, help: /Arrows or W A S D walk/ },
    ];
    for (const { viewport, touch, help } of cases) {
      const game = await Game.open(shared.browser, shared.server.url, { viewport });
      assert.match(await game.text("#help"), help);
      const box = await game.canvasBox();
      const scale = box.width / 960;
      const inPage = (x, y, width, height) => ({
        left: box.left + x * scale,
        top: box.top + y * scale,
        width: width * scale,
        height: height * scale,
      });
      const hearts = inPage(763, 15, 3 * 43, 43);
      const scoreLine = inPage(40, 500, 220, 25);
      for (const c of await controls(game)) {
        assert.ok(!c.missing, `no control labelled ${c.label}`);
        assert.equal(c.shown, touch, `${c.label} shown`);
        if (!touch) continue;
        assert.ok(c.width >= 48 && c.height >= 48, `${c.label} is ${c.width} x ${c.height}`);
        const alpha = Number((c.background.match(/rgba\(.*,\s*([0-9.]+)\)/) || [0, 1])[1]);
        assert.ok(alpha < 1, `${c.label} is not see-through: ${c.background}`);
        assert.ok(
          !overlaps(c, hearts) && !overlaps(c, scoreLine),
          `${c.label} covers the hearts or the score`,
        );
      }
      await game.close();
    }
  },
);

async function centre(game, label) {
  return game.page.$eval(`#touch [aria-label="${label}"]`, (e) => {
    const r = e.getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
  });
}

// Touches the controls (one finger each), waits this many passes, lets go
async function holdControls(game, labels, passes, meanwhile = async () => {}) {
  const fingers = [];
  for (const label of labels) {
    const at = await centre(game, label);
    fingers.push(await game.page.touchscreen.touchStart(at.x, at.y));
  }
  await game.waitPasses(passes);
  const result = await meanwhile();
  for (const finger of fingers) await finger.end();
  await game.frames(3);
  return result;
}

const START = "2026-01-01 12:00:00";
const layouts = knownLayout(seedAt(START));

// A tap on Play however short: finger down and up within one display frame
async function tapPlay() {
  for (let attempt = 0; attempt < 5; ++attempt) {
    const game = await Game.open(shared.browser, shared.server.url, {
      start: START,
      viewport: PHONE,
    });
    const box = await game.canvasBox();
    const scale = box.width / 960;
    if (await game.inOneFrame(() => game.quickTap(box.left + 480 * scale, box.top + 300 * scale)))
      return game;
    await game.close();
  }
  throw new Error("the tap's touches never fell within one frame");
}

test(
  "on the phone a tap on Play starts the game, and holding right walks 3 pixels a pass",
  touchScreen,
  async () => {
    const game = await tapPlay();
    assert.ok(started(await game.screenshot()), "the tap did not start the game");
    const from = layouts[0].prisoner;
    assert.ok(from.x + 60 + 60 <= 920, "no room to walk right");
    await game.page.evaluate(() => {
      window.rightHeld = [];
      for (const type of ["keydown", "keyup"]) {
        window.addEventListener(
          type,
          (e) => e.code === "ArrowRight" && window.rightHeld.push(window.passes),
          true,
        );
      }
    });
    await holdControls(game, ["right"], 20);
    const [down, up] = await game.page.evaluate(() => window.rightHeld);
    // Come to a stand, in his first frame
    await game.frames(15);
    const m = prisonerNear(await game.screenshot(), { x: from.x + 3 * (up - down), y: from.y }, 10);
    assert.deepEqual(
      [m.misses, m.x - from.x, m.y],
      [0, 3 * (up - down), from.y],
      `held for ${up - down} passes`,
    );
    await game.close();
  },
);

test(
  "on the phone E at the door opens level 2, and two fingers walk and freeze the cops at once",
  touchScreen,
  async () => {
    // Drawn before the game starts: a native process takes long on a busy
    // machine, and level 2's cops walk meanwhile
    const score = await referenceText(
      [{ text: "Score:   1000", x: 40, y: 500, size: 25, colour: RED }],
      RAYWHITE,
    );
    const expected = new Scene()
      .floor(resource("ground.png"))
      .text(score, RED, { x: 0, y: 480, width: 960, height: 60 }, true);
    const game = await tapPlay();
    const [one, two] = layouts;
    const dy = one.door.y - one.prisoner.y,
      dx = one.door.x - one.prisoner.x;
    if (dy !== 0) await holdControls(game, [dy > 0 ? "down" : "up"], Math.floor(Math.abs(dy) / 3));
    await holdControls(game, [dx > 0 ? "right" : "left"], Math.floor(Math.abs(dx) / 3));
    const beforeLevel2 = await game.passes();
    await holdControls(game, ["E"], 2);
    // P held by one finger, a direction by another: the prisoner walks on, the
    // cop stands. P goes down first, so the cops stand through the checks
    const p = await centre(game, "P");
    const freezing = await game.page.touchscreen.touchStart(p.x, p.y);
    await game.waitPasses(1);
    // A cop walks at most 2 pixels a pass each way, chasing; until P was seen
    // he walked for at most this many passes of level 2
    const walking = (await game.passes()) - beforeLevel2;
    const shot = await game.screenshot();
    const scoreArea = { x: 40, y: 500, width: 200, height: 25 };
    assert.equal(
      mismatches(shot, expected, scoreArea),
      0,
      "no level 2: " + mismatchBox(shot, expected, scoreArea),
    );

    const cop = two.cops[0];
    const way = two.prisoner.x < 480 ? "right" : "left";
    const shots = await holdControls(game, [way], 5, async () => {
      const first = await game.screenshot();
      await game.waitPasses(20);
      return [first, await game.screenshot()];
    });
    await freezing.end();
    // He has walked off his spot since the level began; frozen, he stands where he was
    const before = copNear(shots[0], cop.at, 120 + 2 * walking);
    assert.equal(before.misses, 0, `no cop near his spot after ${walking} passes`);
    const after = copNear(shots[1], before, 10);
    assert.deepEqual(
      [after.misses, after.x, after.y],
      [0, before.x, before.y],
      "the cop moved while P was held",
    );
    // Along his row, in any frame of his walk: he walks sideways
    const walked = shots.map((s) => {
      const row = { x: 40, y: two.prisoner.y, width: 821, height: 1 };
      const found = [];
      for (const sheet of ["newPrisoner.png", "newPrisonerFlipped.png"]) {
        for (let frame = 0; frame < 3; ++frame)
          found.push(locate(s, resource(sheet), frame, 60, 94, row));
      }
      return found.sort((a, b) => a.misses - b.misses)[0];
    });
    assert.ok(
      walked.every((p) => p.misses === 0),
      `no prisoner on his row: ${JSON.stringify(walked)}`,
    );
    assert.ok(
      Math.abs(walked[1].x - walked[0].x) >= 60,
      `the prisoner walked ${walked[1].x - walked[0].x} pixels`,
    );
    await game.close();
  },
);

// The key events that reach the page, as the game reads them: "+code:keyCode"
// for a key down, "-code:keyCode" for a key up
async function recordKeys(game) {
  await game.page.evaluate(() => {
    window.keyEvents = [];
    for (const type of ["keydown", "keyup"]) {
      window.addEventListener(type, (e) =>
        window.keyEvents.push(`${type === "keydown" ? "+" : "-"}${e.code}:${e.keyCode}`),
      );
    }
  });
  return async () => {
    await game.frames(2);
    return game.page.evaluate(() => window.keyEvents.splice(0));
  };
}

test(
  "each of the pad's eight directions, E and P press the game's own keys while the finger is down",
  touchScreen,
  async () => {
    const cases = [
      { label: "up", keys: ["ArrowUp:38"] },
      { label: "down", keys: ["ArrowDown:40"] },
      { label: "left", keys: ["ArrowLeft:37"] },
      { label: "right", keys: ["ArrowRight:39"] },
      { label: "up-left", keys: ["ArrowUp:38", "ArrowLeft:37"] },
      { label: "up-right", keys: ["ArrowUp:38", "ArrowRight:39"] },
      { label: "down-left", keys: ["ArrowDown:40", "ArrowLeft:37"] },
      { label: "down-right", keys: ["ArrowDown:40", "ArrowRight:39"] },
      { label: "E", keys: ["KeyE:69"] },
      { label: "P", keys: ["KeyP:80"] },
    ];
    const game = await Game.open(shared.browser, shared.server.url, { viewport: PHONE });
    const keys = await recordKeys(game);
    for (const { label, keys: wanted } of cases) {
      const at = await centre(game, label);
      const finger = await game.page.touchscreen.touchStart(at.x, at.y);
      assert.deepEqual(
        (await keys()).sort(),
        wanted.map((k) => "+" + k).sort(),
        `${label}: pressed`,
      );
      await finger.end();
      assert.deepEqual(
        (await keys()).sort(),
        wanted.map((k) => "-" + k).sort(),
        `${label}: let go`,
      );
    }
    await game.close();
  },
);

test(
  "a thumb slides over the pad, and a key that two fingers hold stays down until both let go",
  touchScreen,
  async () => {
    // Each step: a finger (0 or 1) down on, moved onto or lifted from a control,
    // and the key events it brings
    const cases = [
      {
        what: "a slide from up over up-left to left",
        steps: [
          ["down", 0, "up", ["+ArrowUp:38"]],
          ["move", 0, "up-left", ["+ArrowLeft:37"]],
          ["move", 0, "left", ["-ArrowUp:38"]],
          ["lift", 0, null, ["-ArrowLeft:37"]],
        ],
      },
      {
        what: "a slide from right off the pad",
        steps: [
          ["down", 0, "right", ["+ArrowRight:39"]],
          ["move", 0, "canvas", []],
          ["lift", 0, null, ["-ArrowRight:39"]],
        ],
      },
      {
        what: "up held by one finger, up-left by another",
        steps: [
          ["down", 0, "up", ["+ArrowUp:38"]],
          ["down", 1, "up-left", ["+ArrowLeft:37"]],
          ["lift", 1, null, ["-ArrowLeft:37"]],
          ["lift", 0, null, ["-ArrowUp:38"]],
        ],
      },
      {
        what: "P held while a finger walks",
        steps: [
          ["down", 0, "P", ["+KeyP:80"]],
          ["down", 1, "down", ["+ArrowDown:40"]],
          ["move", 1, "down-right", ["+ArrowRight:39"]],
          ["lift", 0, null, ["-KeyP:80"]],
          ["lift", 1, null, ["-ArrowDown:40", "-ArrowRight:39"]],
        ],
      },
    ];
    const game = await Game.open(shared.browser, shared.server.url, { viewport: PHONE });
    const keys = await recordKeys(game);
    for (const { what, steps } of cases) {
      const fingers = [];
      for (const [action, finger, label, events] of steps) {
        const at = label === "canvas" ? { x: 400, y: 150 } : label && (await centre(game, label));
        if (action === "down") fingers[finger] = await game.page.touchscreen.touchStart(at.x, at.y);
        else if (action === "move") await fingers[finger].move(at.x, at.y);
        else await fingers[finger].end();
        assert.deepEqual(
          (await keys()).sort(),
          [...events].sort(),
          `${what}: ${action} ${label || ""}`,
        );
      }
    }
    await game.close();
  },
);

test(
  "on the phone a second tap works as the first: a tap beside Play, then one on it, starts the game",
  touchScreen,
  async () => {
    const game = await Game.open(shared.browser, shared.server.url, {
      start: START,
      viewport: PHONE,
    });
    const box = await game.canvasBox();
    const scale = box.width / 960;
    const tap = async (x, y) => {
      const finger = await game.page.touchscreen.touchStart(
        box.left + x * scale,
        box.top + y * scale,
      );
      await game.frames(2);
      await finger.end();
      await game.frames(3);
    };
    await tap(100, 100);
    assert.ok(!started(await game.screenshot()), "a tap beside Play started the game");
    await tap(480, 300);
    assert.ok(started(await game.screenshot()), "the second tap, on Play, did not start the game");
    await game.close();
  },
);
