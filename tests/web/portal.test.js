// The game as a game portal shows it: in a frame from another site (the game
// from 127.0.0.1, the portal's page from localhost) on a page with a search
// box of its own. The canvas fits the frame however late the frame learns its
// size, the keyboard stays where the player types until the game is clicked,
// and Tab leaves the game as it leaves any page's part.
"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const { sharedBrowser, serve, notInWebKit, Game, until } = require("./lib/browser");

const shared = sharedBrowser();

// The portal's page: a search box above the game's frame of this size,
// with a sandbox of these flags if given
function portal(width, height, sandbox) {
  return `<!doctype html><title>portal</title>
<style>body { margin: 0; } iframe { display: block; border: 0; }</style>
<input id="search" value="">
<iframe id="game" width="${width}" height="${height}" src="${shared.server.url}"
  ${sandbox ? `sandbox="${sandbox}"` : ""}></iframe>
<a id="after" href="#">more games</a>`;
}

async function openPortal(width, height, viewport, sandbox) {
  const site = await serve(undefined, { pages: { "portal.html": portal(width, height, sandbox) } });
  const game = await Game.open(shared.browser, site.otherSite + "portal.html", {
    viewport,
    waitForGame: false,
  });
  const frame = await game.frame(shared.server.url);
  return { game, frame, site };
}

async function frameRuns(frame) {
  await frame.waitForFunction(() => typeof GLctx !== "undefined" && GLctx && Module.calledRun, {
    timeout: 60000,
  });
}

// The canvas's box inside the frame
function canvasBox(frame) {
  return frame.$eval("#canvas", (c) => {
    const r = c.getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  });
}

test("in another site's frame of 1960 x 1200 the canvas comes out at 2x and centred, load after load", async () => {
  const { game, site } = await openPortal(1960, 1200, { width: 2000, height: 1300 });
  try {
    for (let load = 0; load < 10; ++load) {
      if (load > 0) await game.pageAnew(() => game.page.reload());
      const frame = await game.frame(shared.server.url);
      await frameRuns(frame);
      const box = await canvasBox(frame);
      assert.deepEqual(
        [box.width, box.height],
        [1920, 1080],
        `load ${load}: ${JSON.stringify(box)}`,
      );
      assert.ok(
        Math.abs(box.left + box.width / 2 - 980) <= 1,
        `load ${load}: not centred across: ${JSON.stringify(box)}`,
      );
      // The controls line under it, the two together centred down the frame
      assert.ok(
        box.top > 0 && Math.abs(box.top - (1200 - 1080 - 48) / 2) <= 1,
        `load ${load}: not centred down: ${JSON.stringify(box)}`,
      );
    }
  } finally {
    await game.close();
    await site.close();
  }
});

test("a frame laid out at 0 x 0 that gets its size later fits the canvas to it, centred", async () => {
  const { game, frame, site } = await openPortal(0, 0, { width: 1300, height: 800 });
  try {
    await frameRuns(frame);
    await game.page.evaluate(() => {
      const f = document.getElementById("game");
      f.width = 960;
      f.height = 600;
    });
    await until(
      async () => (await canvasBox(frame)).width === 960,
      10000,
      "the canvas did not fit the frame",
    );
    const box = await canvasBox(frame);
    // 60 pixels to spare: the controls line's 48 under the canvas, the rest shared above and below
    assert.deepEqual(box, { left: 0, top: 6, width: 960, height: 540 });
  } finally {
    await game.close();
    await site.close();
  }
});

// The frame sizes the README gives portals, and the sizes a pixel short of
// them: the controls line goes under the canvas where it fits whole, and over
// the picture's bottom edge where it would not
test("frames of 960 x 588 and 1920 x 1128 show the game at 1x and 2x with the controls line under it", async () => {
  const cases = [
    { frame: [960, 588], canvas: { left: 0, top: 0, width: 960, height: 540 }, over: false },
    { frame: [960, 587], canvas: { left: 0, top: 24, width: 960, height: 540 }, over: true },
    { frame: [960, 540], canvas: { left: 0, top: 0, width: 960, height: 540 }, over: true },
    { frame: [1920, 1128], canvas: { left: 0, top: 0, width: 1920, height: 1080 }, over: false },
    { frame: [1920, 1127], canvas: { left: 0, top: 24, width: 1920, height: 1080 }, over: true },
    { frame: [1919, 1128], canvas: { left: 480, top: 270, width: 960, height: 540 }, over: false },
  ];
  for (const {
    frame: [width, height],
    canvas,
    over,
  } of cases) {
    const what = `a frame of ${width} x ${height}`;
    const { game, frame, site } = await openPortal(width, height, { width: 2000, height: 1300 });
    try {
      // Until the game runs the canvas fills the frame: the whole multiple is the game's rule
      await frameRuns(frame);
      assert.deepEqual(await canvasBox(frame), canvas, what);
      const line = await frame.$eval("#controls", (c) => ({
        over: c.classList.contains("over"),
        top: c.getBoundingClientRect().top,
        bottom: c.getBoundingClientRect().bottom,
      }));
      assert.equal(line.over, over, `${what}: the controls line over the picture`);
      // Whole in the frame, and under the picture where it is not over it
      assert.ok(line.bottom <= height, `${what}: the controls line ends at ${line.bottom}`);
      if (!over)
        assert.ok(
          line.top >= canvas.top + canvas.height,
          `${what}: the controls line starts at ${line.top}`,
        );
    } finally {
      await game.close();
      await site.close();
    }
  }
});

// WebKit's WebDriver reads a frame only by switching into it, which gives
// the frame the focus: where the focus is cannot be read there
const focusRead = notInWebKit("switching into a frame to read it gives the frame the focus");

test(
  "what the player types on the portal's page while the game loads stays there; a click gives the game the keys",
  focusRead,
  async () => {
    const release = shared.server.holdHalf("cell-dash.data");
    const { game, frame, site } = await openPortal(960, 600, { width: 1300, height: 800 });
    try {
      await game.page.focus("#search");
      await game.page.keyboard.type("cops ");
      release();
      await frameRuns(frame);
      // Typing on while the game starts and runs its first frames
      for (const c of "and robbers") {
        await game.page.keyboard.type(c);
        await frame.evaluate(() => new Promise((r) => requestAnimationFrame(r)));
      }
      assert.equal(await game.page.$eval("#search", (e) => e.value), "cops and robbers");
      assert.equal(
        await frame.evaluate(() => document.hasFocus()),
        false,
        "the game's frame took the focus",
      );

      // A click on the game hands it the keyboard, Tab hands it on to the page's
      // controls and Shift+Tab back; none of it reaches the search box
      const box = await game.page.$eval("#game", (f) => f.getBoundingClientRect().toJSON());
      await game.page.mouse.click(box.left + 100, box.top + 100);
      const focused = () => frame.evaluate(() => document.hasFocus() && document.activeElement.id);
      assert.equal(await focused(), "canvas");
      await game.page.keyboard.press("Tab");
      assert.equal(await focused(), "shot");
      await game.page.keyboard.down("Shift");
      await game.page.keyboard.press("Tab");
      await game.page.keyboard.up("Shift");
      assert.equal(await focused(), "canvas");
      // And from the game's last control on to the portal's page
      await game.page.keyboard.press("Tab");
      await game.page.keyboard.press("Tab");
      assert.equal(await game.page.evaluate(() => document.activeElement.id), "after");
      assert.equal(await game.page.$eval("#search", (e) => e.value), "cops and robbers");
    } finally {
      await game.close();
      await site.close();
    }
  },
);

test("a notice in the game's frame leaves the keyboard in the portal's search box", async () => {
  const { game, frame, site } = await openPortal(960, 600, { width: 1300, height: 800 });
  try {
    await frameRuns(frame);
    await game.page.focus("#search");
    await game.page.keyboard.type("cops");
    await frame.evaluate(() => GLctx.getExtension("WEBGL_lose_context").loseContext());
    await frame.waitForSelector("#notice.shown", { timeout: 20000 });
    await game.page.keyboard.type(" and robbers");
    assert.equal(await game.page.$eval("#search", (e) => e.value), "cops and robbers");
    assert.equal(
      await frame.evaluate(() => document.hasFocus()),
      false,
      "the game's frame took the focus",
    );
  } finally {
    await game.close();
    await site.close();
  }
});

test("in a sandboxed frame the Screenshot button says the download may be refused", async () => {
  const cases = [
    // The browser refuses it, and the page says it may have
    { sandbox: "allow-scripts allow-same-origin", downloads: false, note: true },
    { sandbox: null, downloads: true, note: false },
  ];
  for (const { sandbox, downloads, note } of cases) {
    const { game, frame, site } = await openPortal(960, 600, { width: 1300, height: 800 }, sandbox);
    try {
      await frameRuns(frame);
      // A refused download never comes: 5 s without one is taken as refused
      const came = await game
        .download(() => frame.click("#shot"), downloads ? 20000 : 5000)
        .then(
          () => true,
          () => false,
        );
      assert.equal(came, downloads, `${sandbox}: download`);
      const said = await frame.$eval("#shot-note", (e) =>
        e.offsetParent === null ? "" : e.textContent,
      );
      if (note)
        assert.match(
          said,
          /^Saved screenshot000\.png\. No download\? .*does not allow downloads/,
          `${sandbox}`,
        );
      else assert.equal(said, "", `${sandbox}`);
    } finally {
      await game.close();
      await site.close();
    }
  }
});
