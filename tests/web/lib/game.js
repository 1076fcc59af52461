// A Game is one page of the game: it reads the canvas back through the
// game's own F12 screenshot (a download) and plays through real key and mouse
// events, counting time in display frames and the game's passes.
"use strict";
const fs = require("node:fs");
const path = require("node:path");
const os = require("node:os");
const { Picture } = require("./pictures");
const { bounded, until } = require("./waiting");
const webkit = require("./webkit");
const { engine } = require("./config");
const { setPreload } = require("./server");

// Waits until the game runs in a page or frame, and from then on counts its
// passes in window.passes: each pass clears the picture once
async function countPasses(where) {
  await where.waitForFunction(() => typeof GLctx !== "undefined" && GLctx && Module.calledRun, {
    timeout: 60000,
  });
  await where.evaluate(() => {
    if (window.passes !== undefined) return;
    window.passes = 0;
    const clear = GLctx.clear.bind(GLctx);
    GLctx.clear = (bits) => {
      window.passes++;
      clear(bits);
    };
  });
}

class Game {
  // options: start ("YYYY-MM-DD hh:mm:ss" UTC: Date.now stands still there),
  // viewport (puppeteer's: width, height, deviceScaleFactor, hasTouch,
  // isMobile), removeFiles (paths in the game's file system, gone before main
  // runs), frameLog (true: the game keeps each display frame's time and
  // passes, see displayFrames), script (JavaScript run in the page ahead of
  // its own scripts), waitForGame (false: return once the page has loaded)
  static async open(browser, url, options = {}) {
    let context, downloads;
    if (engine === "webkit") {
      // WebKit saves downloads to the browser's own folder; each is taken away once read
      context = await browser.createBrowserContext();
      downloads = browser.downloads;
    } else {
      // Downloads land in a folder of this page's own, which goes with it
      downloads = fs.mkdtempSync(path.join(os.tmpdir(), "cell-dash-web-downloads-"));
      context = await browser.createBrowserContext({
        downloadBehavior: { policy: "allow", downloadPath: downloads },
      });
    }
    const page = await context.newPage();
    await page.setViewport(options.viewport || { width: 1280, height: 720 });
    const game = new Game(context, page, engine === "webkit" ? null : downloads);
    game.downloadsDir = downloads;
    page.on("console", (m) => {
      game.console.push(m.text());
      game.messages.push({ type: m.type?.(), text: m.text() });
    });
    page.on("pageerror", (e) => game.errors.push(e.message));
    const scripts = [webkit.pageEventsScript];
    if (options.start)
      scripts.push(`Date.now = () => ${Date.parse(options.start.replace(" ", "T") + "Z")};`);
    if (options.removeFiles) {
      scripts.push(`window.Module = { onRuntimeInitialized: () => ${JSON.stringify(options.removeFiles)}
        .forEach((p) => FS.unlink(p)) };`);
    }
    if (options.frameLog) scripts.push("window.displayFrameLog = [];");
    if (options.script) scripts.push(options.script);
    setPreload(scripts.join("\n"));
    await page.goto(url);
    if (options.waitForGame !== false) await game.waitForGame();
    return game;
  }

  // downloads: a folder of the page's own, which goes with it, or null
  constructor(context, page, downloads) {
    this.context = context;
    this.page = page;
    this.ownDownloads = downloads;
    this.console = [];
    // The same with each message's kind ("log", "warn", "error", ...), where
    // the engine's driver says it (WebKit's reads no console)
    this.messages = [];
    this.errors = [];
  }

  // Waits until the page's worker has taken over (a minute at most)
  async workerActive() {
    await bounded(
      this.page.evaluate(() =>
        navigator.serviceWorker.ready.then(
          (r) =>
            new Promise((resolve) => {
              if (r.active.state === "activated") resolve();
              else
                r.active.addEventListener(
                  "statechange",
                  () => r.active.state === "activated" && resolve(),
                );
            }),
        ),
      ),
      60000,
      "the worker did not take over",
    );
  }

  async close() {
    await this.context.close();
    if (this.ownDownloads) fs.rmSync(this.ownDownloads, { recursive: true, force: true });
  }

  // The game has opened its WebGL context and drawn some frames. From here on
  // window.passes counts the game's passes: each clears the canvas once
  async waitForGame() {
    await countPasses(this.page);
    await this.frames(3);
  }

  // Runs an action that starts the page anew (the notice's button, a
  // reload) and waits for the new page's game. The old page may answer for a
  // while after the action, its game still defined: WebKit's WebDriver
  // answers a click once the page has handled it, and the reload it asked
  // for replaces the page later, on a busy machine after a few commands
  async startsAnew(action) {
    await this.pageAnew(action);
    await this.waitForGame();
  }

  // The same for the page alone, whose game may be in a frame of it
  async pageAnew(action) {
    await this.page.evaluate(() => (window.oldPage = true));
    await action();
    await this.page.waitForFunction(() => window.oldPage === undefined, { timeout: 60000 });
  }

  async passes() {
    return this.page.evaluate(() => window.passes);
  }

  // Waits until the game has run this many more passes
  async waitPasses(n) {
    const until = (await this.passes()) + n;
    await this.page.waitForFunction((count) => window.passes >= count, { timeout: 60000 }, until);
  }

  // Runs an action that presses and lets go of a key, and tells how many game
  // passes saw it held, by when its keydown and keyup reached the page: pressed
  // after pass P and let go after pass Q, it is held in passes P+1 to Q, and in
  // one at least (the game holds a release back until a pass has seen its
  // press). However late the driver's events come on a busy machine, this is
  // what the game saw
  async heldPasses(press) {
    await this.page.evaluate(() => {
      window.keyAt = {};
      if (window.countingKeys) return;
      window.countingKeys = true;
      for (const type of ["keydown", "keyup"]) {
        window.addEventListener(
          type,
          (e) => {
            if (!e.repeat) window.keyAt[type] = window.passes;
          },
          true,
        );
      }
    });
    await press();
    const { keydown, keyup } = await this.page.evaluate(() => window.keyAt);
    if (keydown === undefined || keyup === undefined)
      throw new Error("the key's events never reached the page");
    return Math.max(1, keyup - keydown);
  }

  // Holds an arrow or letter key (by its place, as KeyboardEvent.code names
  // it) for exactly this many game passes: the page presses it between two
  // passes and lets go of it as the pass after the last one begins, so no
  // late driver on a busy machine lengthens the walk
  async holdExactly(code, passes) {
    await this.holdInTurn([[code, passes]]);
  }

  // Keys held one after the other, each [code, passes] exactly as
  // holdExactly holds it, the next pressed as the one before goes up; keys
  // of kept go down with the first and stay held, and with pause the game's
  // loop stops after the last
  async holdInTurn(steps, { kept = [], pause = false } = {}) {
    await this.page.evaluate(
      (steps, kept, pause) =>
        new Promise((resolve) => {
          const send = (type, code) => {
            const key = code.startsWith("Key") ? code.slice(3).toLowerCase() : code;
            window.dispatchEvent(new KeyboardEvent(type, { code, key, bubbles: true }));
          };
          const counting = GLctx.clear;
          let step = 0,
            lastHeld = window.passes + steps[0][1];
          GLctx.clear = (bits) => {
            if (window.passes >= lastHeld) {
              send("keyup", steps[step][0]);
              if (++step < steps.length) {
                send("keydown", steps[step][0]);
                lastHeld = window.passes + steps[step][1];
              } else {
                GLctx.clear = counting;
                if (pause) Module.pauseMainLoop();
                resolve();
              }
            }
            counting(bits);
          };
          for (const code of kept) send("keydown", code);
          send("keydown", steps[0][0]);
        }),
      steps,
      kept,
      pause,
    );
  }

  // Waits for this many display frames of the page
  async frames(n) {
    await this.page.evaluate(
      (count) =>
        new Promise((resolve) => {
          let seen = 0;
          const next = () => (++seen >= count ? resolve() : requestAnimationFrame(next));
          requestAnimationFrame(next);
        }),
      n,
    );
  }

  async canvasBox() {
    return this.page.$eval("#canvas", (c) => {
      const r = c.getBoundingClientRect();
      return { left: r.left, top: r.top, width: r.width, height: r.height };
    });
  }

  // The pointer onto a pixel of the game's 960 x 540 picture: its middle, or
  // in firefox and WebKit, whose WebDrivers take whole CSS pixels only, the
  // first whole CSS pixel on it
  async moveMouse(x, y) {
    const box = await this.canvasBox();
    const scale = box.width / 960;
    const onPixel = (origin, at) => {
      const middle = origin + (at + 0.5) * scale,
        first = Math.ceil(origin + at * scale - 1e-6);
      return engine !== "chromium" && first < origin + (at + 1) * scale ? first : middle;
    };
    await this.page.mouse.move(onPixel(box.left, x), onPixel(box.top, y));
    await this.frames(2);
  }

  async click() {
    await this.page.mouse.down();
    await this.frames(2);
    await this.page.mouse.up();
    await this.frames(2);
  }

  // Holds a key for about this many frames, then lets the game draw two more
  async hold(key, frames) {
    await this.page.keyboard.down(key);
    await this.frames(frames);
    await this.page.keyboard.up(key);
    await this.frames(2);
  }

  async tap(key) {
    await this.hold(key, 3);
  }

  // The next download that an action brings: { name, bytes }. The browser
  // writes it under a name of its own and gives it its name once complete
  async download(action, ms = 20000) {
    const before = new Set(fs.readdirSync(this.downloadsDir));
    await action();
    const name = await until(
      () =>
        fs
          .readdirSync(this.downloadsDir)
          .find(
            (n) =>
              !before.has(n) &&
              !/\.(crdownload|part|wkdownload)$/.test(n) &&
              fs.statSync(path.join(this.downloadsDir, n)).size > 0,
          ),
      ms,
      "no download came",
    );
    const file = path.join(this.downloadsDir, name);
    const bytes = fs.readFileSync(file);
    // Gone again, so that the game's own numbering names the next one
    fs.rmSync(file);
    if (engine === "webkit") await this.page.keepViewport();
    return { name, bytes };
  }

  // What the canvas shows, through the game's F12 screenshot, once a pass
  // has drawn what came before (F12 saves the picture on show at its press)
  async screenshot() {
    await this.waitPasses(1);
    return this.screenshotBy(() => this.tap("F12"));
  }

  // The game's 960 x 540 picture that an action brings as a download
  async screenshotBy(action) {
    const { bytes } = await this.download(action);
    const picture = Picture.fromPng(bytes);
    if (picture.width !== 960 || picture.height !== 540) {
      throw new Error(`the screenshot is ${picture.width} x ${picture.height}`);
    }
    return picture;
  }

  // Key events as a keyboard of another layout sends them: the key's place
  // (code), what it types (key) and its keyCode, each event given as
  // { type: "keyDown" | "keyUp", code, key, keyCode }, all sent at once
  async keyEvents(events) {
    this.cdp ||= await this.page.createCDPSession();
    await Promise.all(
      events.map((e) =>
        this.cdp.send("Input.dispatchKeyEvent", {
          type: e.type,
          code: e.code,
          key: e.key,
          windowsVirtualKeyCode: e.keyCode,
          ...(e.type === "keyDown" && e.key.length === 1 ? { text: e.key } : {}),
        }),
      ),
    );
  }

  // A finger down and up again at once, at a point of the page
  async quickTap(x, y) {
    this.cdp ||= await this.page.createCDPSession();
    await Promise.all([
      this.cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x, y }] }),
      this.cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] }),
    ]);
  }

  // Runs an action that sends input, and tells whether all its keyboard,
  // mouse and touch events reached the page within one display frame, with no
  // game pass between them
  async inOneFrame(action) {
    await this.page.evaluate(() => {
      window.inputFrames = [];
      if (window.displayFrame !== undefined) return;
      window.displayFrame = 0;
      const tick = () => {
        ++window.displayFrame;
        requestAnimationFrame(tick);
      };
      requestAnimationFrame(tick);
      for (const type of ["keydown", "keyup", "mousedown", "mouseup", "touchstart", "touchend"]) {
        window.addEventListener(type, () => window.inputFrames.push(window.displayFrame), true);
      }
    });
    await action();
    await this.frames(3);
    const frames = await this.page.evaluate(() => window.inputFrames);
    return frames.length >= 2 && frames.every((f) => f === frames[0]);
  }

  // The page's frame whose document came from this address, once there is one
  async frame(urlStart, ms = 20000) {
    return until(
      async () => {
        const frames = engine === "webkit" ? await this.page.framesNow() : this.page.frames();
        return frames.find((f) => f.url().startsWith(urlStart));
      },
      ms,
      `no frame from ${urlStart}`,
    );
  }

  async text(selector) {
    return this.page.$eval(selector, (e) => (e.offsetParent === null ? "" : e.textContent));
  }

  // Whether an element takes up room on the page
  async visible(selector) {
    return this.page.$eval(
      selector,
      (e) => e.getClientRects().length > 0 && getComputedStyle(e).visibility !== "hidden",
    );
  }
}

module.exports = { Game, countPasses };
