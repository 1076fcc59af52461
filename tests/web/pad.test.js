// Gamepads in the browser: a pad of the test's own stands in the page's
// navigator.getGamepads, in the standard layout, and drives the real page
// through the game's own reading of it: A on the title, walking with the
// D-pad and the stick, A at the door of a known layout, and there X and the
// right trigger freezing the cop where Y and a trigger at half do not.
"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const { sharedBrowser, Game } = require("./lib/browser");
const {
  mismatches,
  mismatchBox,
  countColour,
  prisonerNear,
  copNear,
  RED,
} = require("./lib/pictures");
const { expectedScene } = require("./lib/scenes");
const { seedAt, knownLayout } = require("./lib/layout");

// The same start as the game screen's cases: room to walk up and left
const START = "2026-01-01 12:00:00";
const layouts = knownLayout(seedAt(START));
// The standard layout's buttons
const SOUTH = 0,
  WEST = 2,
  NORTH = 3,
  RIGHT_TRIGGER = 7,
  DPAD_UP = 12,
  DPAD_DOWN = 13,
  DPAD_LEFT = 14,
  DPAD_RIGHT = 15;
// Above the play area, left of the hearts: the level's hint alone; below it the score
const HINT_BAND = { x: 0, y: 0, width: 700, height: 40 };
const SCORE_BAND = { x: 0, y: 500, width: 960, height: 40 };
const TITLE_WORDS = { x: 290, y: 40, width: 300, height: 150 };

// Runs in the page once the game runs, as a pad plugged in after the start;
// it stays unplugged until a case first holds it. window.testPad.hold holds
// its buttons (pressed all the way, or as far as values says: { 7: 0.5 }) and
// axes for exactly that many game passes and tells the pass count at which it
// lets go by itself (window.passes counts each pass, and the game reads its
// pads before the pass draws). With pause, the game's loop stops as that last
// pass ends and the pad stays held until a later hold starts it again: a
// display frame's second pass may still come after the stop
function padStandIn() {
  const rest = { buttons: [], axes: [], values: {} };
  let held = rest,
    until = 0,
    plugged = false,
    mapping = "standard",
    pauseAfter = null,
    paused = false;
  window.testPad = {
    hold(state, passes, layout, pause = false) {
      plugged = true;
      mapping = layout;
      held = { buttons: state.buttons || [], axes: state.axes || [], values: state.values || {} };
      until = window.passes + passes;
      pauseAfter = pause ? until : null;
      if (paused) {
        paused = false;
        Module.resumeMainLoop();
      }
      return until;
    },
    paused: () => paused,
  };
  const counting = GLctx.clear;
  GLctx.clear = (bits) => {
    counting(bits);
    if (pauseAfter !== null && window.passes >= pauseAfter) {
      pauseAfter = null;
      paused = true;
      Module.pauseMainLoop();
    }
  };
  Object.defineProperty(Navigator.prototype, "getGamepads", {
    configurable: true,
    value: () => {
      if (!plugged) return [null, null, null, null];
      const now = window.passes < until || paused || pauseAfter !== null ? held : rest;
      const buttons = Array.from({ length: 17 }, (_, i) => {
        const value = now.values[i] ?? (now.buttons.includes(i) ? 1 : 0);
        return { pressed: value > 0, touched: value > 0, value };
      });
      const axes = [0, 1, 2, 3].map((i) => now.axes[i] || 0);
      return [
        {
          id: "Cell Dash test pad",
          index: 0,
          connected: true,
          mapping,
          timestamp: performance.now(),
          axes,
          buttons,
        },
        null,
        null,
        null,
      ];
    },
  });
}

// Holds the pad for this many passes, then stops the game's loop: what the
// picture shows then is what those passes made. Tells how many passes ran,
// all of them with the pad held: this many, or one more in the same display frame
async function holdPadThenPause(game, state, passes) {
  const from = await game.page.evaluate(
    (s, n) => window.testPad.hold(s, n, "standard", true) - n,
    state,
    passes,
  );
  await game.page.waitForFunction(() => window.testPad.paused(), { timeout: 60000 });
  return (await game.passes()) - from;
}

// Holds the pad for exactly this many passes, then lets the prisoner come to a stand
async function holdPad(game, state, passes, layout = "standard") {
  const until = await game.page.evaluate(
    (s, n, l) => window.testPad.hold(s, n, l),
    state,
    passes,
    layout,
  );
  await game.page.waitForFunction(
    (count) => window.passes >= count,
    { timeout: 60000 },
    until + 15,
  );
}

// A level's bands above and below the yard, where neither the door nor the prisoner reaches
function bands(hint, score) {
  return expectedScene("level", { door: "-", prisoner: "-", hint, score });
}

function assertBands(shot, expected, what) {
  for (const band of [HINT_BAND, SCORE_BAND]) {
    assert.equal(
      mismatches(shot, expected, band),
      0,
      `${what}: ${mismatchBox(shot, expected, band)}`,
    );
  }
}

const shared = sharedBrowser();

async function withPad() {
  const game = await Game.open(shared.browser, shared.server.url, { start: START });
  await game.page.evaluate(padStandIn);
  return game;
}

async function playing() {
  const game = await withPad();
  await holdPad(game, { buttons: [SOUTH] }, 3);
  return game;
}

test("A on a pad plugged in after the start clicks Play; a pad of no standard layout does nothing", async () => {
  const game = await withPad();
  await holdPad(game, { buttons: [SOUTH] }, 3, "");
  assert.ok(
    countColour(await game.screenshot(), RED, TITLE_WORDS) > 1000,
    "a pad of unknown layout clicked Play",
  );
  await holdPad(game, { buttons: [SOUTH] }, 3);
  const shot = await game.screenshot();
  assert.ok(countColour(shot, RED, TITLE_WORDS) < 50, "A did not start the game");
  assertBands(shot, await bands("Head for the door", "Score:      0"), "level 1");
  const at = layouts[0].prisoner;
  assert.equal(prisonerNear(shot, at, 0, false).misses, 0, `no prisoner at (${at.x}, ${at.y})`);
  await game.close();
});

test("the D-pad walks 3 pixels a pass, the stick only past half its travel", async () => {
  // [pad, passes held, step a pass across, step a pass down, facing left after]
  const cases = [
    [{ buttons: [DPAD_RIGHT] }, 20, 3, 0, false],
    [{ axes: [-0.3, 0] }, 20, 0, 0, false],
    [{ axes: [-0.9, 0] }, 30, -3, 0, true],
    [{ axes: [0, 0.3] }, 20, 0, 0, true],
    [{ axes: [0, -0.9] }, 20, 0, -3, true],
    [{ buttons: [DPAD_DOWN] }, 10, 0, 3, true],
  ];
  const game = await playing();
  let at = layouts[0].prisoner;
  assert.ok(at.x >= 40 + 30 && at.x + 60 <= 860 && at.y >= 40 + 60, "no room for the walks");
  for (const [pad, passes, dx, dy, facingLeft] of cases) {
    await holdPad(game, pad, passes);
    const expected = { x: at.x + passes * dx, y: at.y + passes * dy };
    const m = prisonerNear(await game.screenshot(), expected, 20, facingLeft);
    assert.equal(
      m.misses,
      0,
      `${JSON.stringify(pad)}: no prisoner near (${expected.x}, ${expected.y})`,
    );
    assert.deepEqual(
      [m.x, m.y],
      [expected.x, expected.y],
      `${JSON.stringify(pad)} for ${passes} passes`,
    );
    at = expected;
  }
  await game.close();
});

// Walks the prisoner of level 1 onto the door with the D-pad
async function walkOntoTheDoor(game) {
  const one = layouts[0];
  const dy = one.door.y - one.prisoner.y,
    dx = one.door.x - one.prisoner.x;
  if (dy !== 0)
    await holdPad(game, { buttons: [dy > 0 ? DPAD_DOWN : DPAD_UP] }, Math.floor(Math.abs(dy) / 3));
  if (dx !== 0)
    await holdPad(
      game,
      { buttons: [dx > 0 ? DPAD_RIGHT : DPAD_LEFT] },
      Math.floor(Math.abs(dx) / 3),
    );
}

test("A at the door of a known layout opens level 2", async () => {
  const game = await playing();
  await walkOntoTheDoor(game);
  assertBands(
    await game.screenshot(),
    await bands("Head for the door", "Score:      0"),
    "at the door",
  );
  await holdPad(game, { buttons: [SOUTH] }, 3);
  assertBands(
    await game.screenshot(),
    await bands("Watch out for the guard!", "Score:   1000"),
    "level 2",
  );
  await game.close();
});

test("X and the right trigger past half freeze the cop; Y and the trigger at half do not", async () => {
  // [what the pad holds, whether the cop stands still while it is held]
  const cases = [
    ["X", { buttons: [WEST] }, true],
    ["Y", { buttons: [NORTH] }, false],
    ["the right trigger at half", { values: { [RIGHT_TRIGGER]: 0.5 } }, false],
    ["the right trigger just past half", { values: { [RIGHT_TRIGGER]: 0.51 } }, true],
  ];
  const passes = 10;
  // Level 2's cop wanders a pixel a pass on each axis, far from the
  // prisoner, for longer than A and the walks of the rows that move him
  const { at, dx, dy, wanderFrames } = layouts[1].cops[0];
  assert.ok((dx !== 0 || dy !== 0) && wanderFrames > 3 + 2 * passes, "no wander to see");
  const game = await playing();
  await walkOntoTheDoor(game);
  await holdPadThenPause(game, { buttons: [SOUTH] }, 3);
  const shot = () => game.screenshotBy(() => game.tap("F12"));
  let cop = copNear(await shot(), at, 3 * 3);
  assert.equal(cop.misses, 0, `no cop near (${at.x}, ${at.y}) as level 2 begins`);
  // A pass draws the cop before its turn moves him: a picture shows the
  // step of the last pass before it, and of the ones before that. The
  // last pass of A moved him
  let lastMoved = true;
  for (const [what, pad, frozen] of cases) {
    const ran = await holdPadThenPause(game, pad, passes);
    const steps = (lastMoved ? 1 : 0) + (frozen ? 0 : ran - 1);
    lastMoved = !frozen;
    const expected = { x: cop.x + dx * steps, y: cop.y + dy * steps };
    const now = copNear(await shot(), expected, 2 * passes);
    assert.equal(now.misses, 0, `${what}: no cop near (${expected.x}, ${expected.y})`);
    assert.deepEqual(
      [now.x, now.y],
      [expected.x, expected.y],
      `${what} held for ${ran} passes: the cop ${frozen ? "walked" : "stood"} (${steps} steps due)`,
    );
    cop = now;
  }
  await game.close();
});
