// The game screen in the browser, in runs whose clock starts at a known time,
// so that the game's own layout code (built for the web) says where the
// prisoner, the door and the cop stand: the first frame of level 1, walking,
// the door into level 2, and captures up to game over and back to a new game.
"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const { sharedBrowser, chromiumOnly, Game } = require("./lib/browser");
const {
  Scene,
  resource,
  mismatches,
  mismatchBox,
  locate,
  prisonerNear,
  copNear,
} = require("./lib/pictures");
const { expectedScene, HEARTS } = require("./lib/scenes");
const { seedAt, knownLayout } = require("./lib/layout");

// This start leaves the prisoner room to walk up and left, and gives level 2 a
// cop who walks from the start; the cases check that before they rely on it.
// Should a change to the layout code take that away, another start will do
const START = "2026-01-01 12:00:00";
const layouts = knownLayout(seedAt(START));

// A frame of level 1 (or 2), as the game draws it back to front
function levelScene(layout, facingLeft, hint, score) {
  return expectedScene("level", {
    door: layout.greenDoor ? "doorGreen.png" : "door.png",
    doorX: layout.door.x,
    doorY: layout.door.y,
    prisoner: facingLeft ? "newPrisonerFlipped.png" : "newPrisoner.png",
    prisonerX: layout.prisoner.x,
    prisonerY: layout.prisoner.y,
    hint,
    score,
  });
}

function gameOverScene(continueFrame = 0) {
  return expectedScene("game-over", { score: "Score:   1000", continue: continueFrame });
}

const shared = sharedBrowser();

async function playing() {
  const game = await Game.open(shared.browser, shared.server.url, { start: START });
  await game.moveMouse(480, 300);
  await game.click();
  await game.moveMouse(5, 5);
  return game;
}

// Holds a key for about this many game passes (he walks a step a pass,
// whatever the display's rate or a busy machine's frames), lets him come to a
// stand, and tells how many passes the game saw the key held
async function walk(game, key, passes) {
  const held = await game.heldPasses(async () => {
    await game.page.keyboard.down(key);
    await game.waitPasses(passes);
    await game.page.keyboard.up(key);
  });
  await game.waitPasses(15);
  return held;
}

// The prisoner walks 3 pixels a frame: down or up to the door's height first,
// then across onto it, each key held by the page for exactly the passes the
// distance takes. Tells whether he faces left
async function walkOntoTheDoor(game) {
  const one = layouts[0];
  const dy = one.door.y - one.prisoner.y,
    dx = one.door.x - one.prisoner.x;
  if (Math.abs(dy) >= 3) {
    await game.holdExactly(dy > 0 ? "ArrowDown" : "ArrowUp", Math.floor(Math.abs(dy) / 3));
  }
  if (Math.abs(dx) >= 3) {
    await game.holdExactly(dx > 0 ? "ArrowRight" : "ArrowLeft", Math.floor(Math.abs(dx) / 3));
  }
  await game.waitPasses(15);
  return dx < 0;
}

test("Play shows level 1 exactly as its layout puts it", async () => {
  const game = await playing();
  const shot = await game.screenshot();
  const expected = await levelScene(layouts[0], false, "Head for the door", "Score:      0");
  assert.equal(mismatches(shot, expected), 0, mismatchBox(shot, expected));
  await game.close();
});

// Where the prisoner's top left corner stops at the play area's walls, 40
// pixels inside the window
const [LEFTMOST, RIGHTMOST, TOPMOST, BOTTOMMOST] = [40, 860, 40, 406];

test("the prisoner walks with the arrows and W A S D, faces his way and stops at the walls", async () => {
  // Each walk back is half as long as the one before it, so that he never
  // comes back to a wall he may have started against (level 1's prisoner
  // stands on the bottom edge at this start)
  const steps = [
    ["ArrowLeft", 20, -3, 0, true],
    ["ArrowRight", 10, 3, 0, false],
    ["a", 20, -3, 0, true],
    ["d", 10, 3, 0, false],
    ["ArrowUp", 20, 0, -3, false],
    ["ArrowDown", 10, 0, 3, false],
    ["w", 20, 0, -3, false],
    ["s", 10, 0, 3, false],
  ];
  const game = await playing();
  let at = layouts[0].prisoner;
  assert.ok(at.x >= 40 + 3 * 60 && at.y >= 40 + 3 * 60, "no room for the first steps");
  for (const [key, passes, dx, dy, facingLeft] of steps) {
    // The driver's key up comes a pass or more late on a busy machine: he
    // must have walked exactly as long as the game saw the key held, or up
    // to the wall that a walk back made long enough takes him to
    const held = await walk(game, key, passes);
    const expected = {
      x: Math.min(Math.max(at.x + held * dx, LEFTMOST), RIGHTMOST),
      y: Math.min(Math.max(at.y + held * dy, TOPMOST), BOTTOMMOST),
    };
    const m = prisonerNear(await game.screenshot(), expected, 20, facingLeft);
    assert.equal(
      m.misses,
      0,
      `${key}: no prisoner facing ${facingLeft ? "left" : "right"} near (${expected.x}, ${expected.y})`,
    );
    assert.deepEqual([m.x, m.y], [expected.x, expected.y], `${key}: held for ${held} passes`);
    at = { x: m.x, y: m.y };
  }
  // Long walks end at the play area's edges, 40 pixels inside the window
  await walk(game, "ArrowLeft", Math.floor((at.x - LEFTMOST) / 3) + 15);
  await walk(game, "ArrowUp", Math.floor((at.y - TOPMOST) / 3) + 15);
  let m = prisonerNear(await game.screenshot(), { x: LEFTMOST, y: TOPMOST }, 3, true);
  assert.deepEqual([m.misses, m.x, m.y], [0, LEFTMOST, TOPMOST]);
  await walk(game, "ArrowRight", Math.floor((RIGHTMOST - LEFTMOST) / 3) + 15);
  await walk(game, "ArrowDown", Math.floor((BOTTOMMOST - TOPMOST) / 3) + 15);
  m = prisonerNear(await game.screenshot(), { x: RIGHTMOST, y: BOTTOMMOST }, 3, false);
  assert.deepEqual([m.misses, m.x, m.y], [0, RIGHTMOST, BOTTOMMOST]);
  await game.close();
});

test("E at the door opens level 2 with one cop and scores a thousand", async () => {
  const game = await playing();
  const facingLeft = await walkOntoTheDoor(game);
  const one = layouts[0];
  const atDoor = await game.screenshot();
  const prisoner = prisonerNear(atDoor, one.door, 15, facingLeft);
  assert.equal(prisoner.misses, 0, "the prisoner is not on the door");
  const prompt = [0, 1].map(
    (f) =>
      locate(atDoor, resource("neweKey.png"), f, 25, 23, {
        x: prisoner.x + 17,
        y: prisoner.y - 30,
        width: 1,
        height: 1,
      }).misses,
  );
  assert.ok(prompt.includes(0), "no E prompt over the prisoner");

  // P held from before E: the cop stands frozen on his spot from his first
  // pass, however many passes the screenshot takes on a busy machine
  await game.page.keyboard.down("p");
  await game.tap("e");
  await game.frames(10);
  const two = await game.screenshot();
  await game.page.keyboard.up("p");
  const next = layouts[1];
  assert.equal(next.cops.length, 1);
  const expected = await levelScene(next, facingLeft, "Watch out for the guard!", "Score:   1000");
  // All but the cop, who has walked off his spot since
  const cop = next.cops[0].at;
  const copArea = { x: cop.x - 90, y: cop.y - 90, width: 240, height: 267 };
  assert.equal(
    mismatches(two, expected) - mismatches(two, expected, copArea),
    0,
    mismatchBox(two, expected),
  );
  assert.equal(copNear(two, cop, 30).misses, 0, `no cop near (${cop.x}, ${cop.y})`);
  await game.close();
});

// From level 1 through the door into level 2, and there to game over
async function toGameOver(game) {
  await walkOntoTheDoor(game);
  // Level 2, with the cop frozen by P: walk right onto him; releasing P then
  // lets him catch the prisoner, and he keeps chasing him to the last life
  const two = layouts[1];
  const cop = two.cops[0];
  assert.ok(cop.dx !== 0 || cop.dy !== 0);
  const dy = cop.at.y - 2 - two.prisoner.y,
    dx = cop.at.x - two.prisoner.x;
  assert.ok((Math.abs(dx) + Math.abs(dy)) / 3 < 250, "the cop is out of the freeze's reach");
  // P held from before E, so that the cop is frozen from level 2's first
  // pass, E for that pass, then each walk: the page presses and lets go of
  // the keys as passes begin and stops the game's loop after the last, P
  // still held, so that no driver's latency on a busy machine spends passes
  // of the freeze's 300
  await game.holdInTurn(
    [
      ["KeyE", 1],
      [dy > 0 ? "ArrowDown" : "ArrowUp", Math.floor(Math.abs(dy) / 3)],
      [dx > 0 ? "ArrowRight" : "ArrowLeft", Math.floor(Math.abs(dx) / 3)],
    ],
    { kept: ["KeyP"], pause: true },
  );
  const onCop = await game.screenshotBy(() => game.tap("F12"));
  for (const [x, y] of HEARTS) {
    const heart = new Scene()
      .floor(resource("ground.png"))
      .sprite(resource("newHeart.png"), 0, 43, 43, x, y);
    assert.equal(
      mismatches(onCop, heart, { x, y, width: 43, height: 25 }),
      0,
      "a life was lost in the freeze",
    );
  }
  await game.page.evaluate(() => {
    Module.resumeMainLoop();
    window.dispatchEvent(new KeyboardEvent("keyup", { code: "KeyP", key: "p", bubbles: true }));
  });
  const over = await gameOverScene();
  // Counted in the game's passes from the release of P, half a minute of
  // play: a busy machine makes the wait longer, never the game shorter
  const mostPassesToGameOver = 30 * 60;
  const released = await game.passes();
  for (;;) {
    await game.frames(15);
    const shot = await game.screenshot();
    if (mismatches(shot, over, { x: 240, y: 160, width: 500, height: 100 }) === 0) break;
    const ran = (await game.passes()) - released;
    assert.ok(ran < mostPassesToGameOver, `no game over within ${ran} passes of releasing P`);
  }
  assert.equal(mismatches(await game.screenshot(), over), 0);
}

function titleScene() {
  return expectedScene("title", { play: 1 });
}

test("captures end in game over with the score, and Continue leads through the title to a fresh game", async () => {
  const game = await playing();
  await toGameOver(game);

  await game.moveMouse(450, 380);
  assert.equal(
    mismatches(await game.screenshot(), await gameOverScene(1)),
    0,
    "Continue shows no hover frame",
  );
  await game.click();
  assert.equal(mismatches(await game.screenshot(), await titleScene()), 0, "no title screen");

  await game.moveMouse(480, 300);
  await game.click();
  await game.moveMouse(5, 5);
  // Level 1 again with three lives and no score: the bands above and below
  // the play area, where the lost game's prisoner and door do not reach
  const fresh = await expectedScene("level", {
    door: "-",
    prisoner: "-",
    hint: "Head for the door",
    score: "Score:      0",
  });
  const shot = await game.screenshot();
  assert.equal(mismatches(shot, fresh, { x: 0, y: 0, width: 960, height: 40 }), 0);
  assert.equal(mismatches(shot, fresh, { x: 0, y: 500, width: 960, height: 40 }), 0);
  await game.close();
});

// puppeteer's WebDriver BiDi emulates neither a touch screen nor its touches
test(
  "on a phone a tap on Play starts the game, and a tap on Continue at game over leads to the title",
  chromiumOnly("touch-screen emulation and touch events go over the DevTools protocol"),
  async () => {
    const game = await Game.open(shared.browser, shared.server.url, {
      start: START,
      viewport: { width: 844, height: 390, deviceScaleFactor: 2, hasTouch: true, isMobile: true },
    });
    const box = await game.canvasBox();
    const scale = box.width / 960;
    // Finger down and up within one display frame, on a pixel of the game's picture
    const tap = (x, y) => game.quickTap(box.left + (x + 0.5) * scale, box.top + (y + 0.5) * scale);
    await tap(480, 300);
    await game.frames(3);
    await toGameOver(game);
    await tap(450, 380);
    await game.frames(3);
    assert.equal(
      mismatches(await game.screenshot(), await titleScene()),
      0,
      "the tap on Continue led to no title",
    );
    await game.close();
  },
);
