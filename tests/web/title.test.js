// The title screen in the browser: its two red words, the Play button in its
// normal and hover frames, which clicks start the game, and the whole screen
// against the desktop game's own.
"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const { sharedBrowser, Game } = require("./lib/browser");
const { mismatches, countColour, RED, WHOLE } = require("./lib/pictures");
const { nativeTitle } = require("./lib/native");
const { expectedScene } = require("./lib/scenes");

const PLAY_IMAGE = { x: 230, y: 230, width: 500, height: 167 };
const HOVER_FRAME = 0,
  NORMAL_FRAME = 1;

function titleScene(playFrame) {
  return expectedScene("title", { play: playFrame });
}

const shared = sharedBrowser();

test("the title shows its words and Play in the normal frame, as the desktop game does", async () => {
  const game = await Game.open(shared.browser, shared.server.url);
  await game.moveMouse(100, 450);
  const shot = await game.screenshot();
  // Both renderers draw whole-pixel rectangles of unfiltered texels: the same pixels
  assert.equal(mismatches(shot, await nativeTitle({ x: 100, y: 450 }), WHOLE, 0), 0);
  assert.equal(mismatches(shot, await titleScene(NORMAL_FRAME)), 0);
  // The two frames differ, so the comparison above tells them apart
  assert.ok(mismatches(shot, await titleScene(HOVER_FRAME), PLAY_IMAGE) > 1000);
  await game.close();
});

// The hover box is the middle half of the button, all four edges included
test("Play shows its hover frame exactly while the pointer is in its hover box", async () => {
  const cases = [
    [230, 271, true],
    [730, 354, true],
    [480, 300, true],
    [730, 271, true],
    [230, 354, true],
    [229, 271, false],
    [731, 300, false],
    [480, 270, false],
    [480, 355, false],
    [480, 240, false],
    [480, 390, false],
  ];
  const game = await Game.open(shared.browser, shared.server.url);
  for (const [x, y, over] of cases) {
    await game.moveMouse(x, y);
    const shot = await game.screenshot();
    assert.equal(
      mismatches(shot, await titleScene(over ? HOVER_FRAME : NORMAL_FRAME), PLAY_IMAGE),
      0,
      `pointer at (${x}, ${y}) should show the ${over ? "hover" : "normal"} frame`,
    );
  }
  await game.close();
});

test("a click above the hover box does nothing, one inside starts the game", async () => {
  const game = await Game.open(shared.browser, shared.server.url);
  await game.moveMouse(480, 270);
  await game.click();
  assert.equal(mismatches(await game.screenshot(), await titleScene(NORMAL_FRAME)), 0);

  await game.moveMouse(480, 271);
  await game.click();
  const started = await game.screenshot();
  // The game screen covers the whole window with its floor: the words are gone
  assert.ok(countColour(started, RED, { x: 290, y: 40, width: 300, height: 150 }) < 50);
  assert.ok(mismatches(started, await titleScene(HOVER_FRAME)) > 400000);
  await game.close();
});
