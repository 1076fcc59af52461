// WebKit for the browser tests: a browser, its contexts, pages and frames
// over WebKitGTK's WebDriver, answering the part of puppeteer's interface
// that the tests use, so that every test file drives chromium, firefox and
// WebKit alike. What WebDriver cannot do (touch, device pixel ratios, raw
// DevTools input) throws, and the cases that need it skip in WebKit.
// WebDriver has no console endpoint: the page's messages and errors are
// caught in the page by the script that lib/server.js serves ahead of the
// page's own (pageEventsScript), and handed over with each command's result.
"use strict";
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { execFile } = require("node:child_process");
const { promisify } = require("node:util");
const { PNG } = require("pngjs");
const { WebKitDriver, ELEMENT } = require("./webdriver");
const { startXvfb } = require("./native");
const { until } = require("./waiting");

const run = promisify(execFile);

// Ahead of the page's own scripts: its console messages and uncaught errors,
// kept for the driver to collect
const pageEventsScript = `(() => {
  const events = (window.__pageEvents = []);
  for (const level of ["log", "info", "warn", "error", "debug"]) {
    const original = console[level].bind(console);
    console[level] = (...args) => {
      events.push({ type: "console", text: args.map(String).join(" ") });
      original(...args);
    };
  }
  addEventListener("error", (e) => events.push({ type: "pageerror", text: e.message }));
  addEventListener("unhandledrejection", (e) => events.push({ type: "pageerror",
    text: String((e.reason && e.reason.message) || e.reason) }));
})();`;

// A function's source as a script's body: called with the script's
// arguments, its result handed back with the page's events since the last
function scriptOf(fn, prefixArgs = "") {
  return `const args = Array.from(arguments);
const result = Promise.resolve((${fn})(${prefixArgs}...args));
const take = () => (window.__pageEvents ? window.__pageEvents.splice(0) : []);
return result.then((value) => [value === undefined ? null : value, take()]);`;
}

// WebDriver's answers to a script in a frame whose document is going
const WHILE_A_DOCUMENT_IS_REPLACED = new Set([
  "unknown error",
  "no such frame",
  "stale element reference",
]);

// Where scripts run: the page, or one of its frames
class Frame {
  constructor(page, index) {
    this.page = page;
    this.index = index; // of the iframe in the page's document; null: the page itself
  }

  // Runs a script in this frame, and back to the page after it
  async run(script, args) {
    const session = this.page.session;
    if (this.index === null) return this.page.scripted(script, args);
    const element = await session.command("POST", "/execute/sync", {
      script: "return document.querySelectorAll('iframe')[arguments[0]]",
      args: [this.index],
    });
    await session.switchToFrame(element);
    try {
      return await this.page.scripted(script, args);
    } finally {
      await session.switchToFrame(null);
    }
  }

  evaluate(fn, ...args) {
    return this.run(scriptOf(fn), args);
  }

  async $eval(selector, fn, ...args) {
    const found = `(() => {
      const e = document.querySelector(${JSON.stringify(selector)});
      if (!e) throw new Error("no element matches " + ${JSON.stringify(selector)});
      return e;
    })(), `;
    return this.run(scriptOf(fn, found), args);
  }

  // A frame whose document is being replaced (a reload, a page loading in
  // it) answers a script with one of WebDriver's errors below until its new
  // document is there: the wait goes on through them, as puppeteer's waits
  // go on through a navigation, and quotes the last if it runs out
  async waitForFunction(fn, options = {}, ...args) {
    const ms = options.timeout ?? 30000;
    let lastError = null;
    const what = `waiting for ${String(fn).slice(0, 80)}`;
    return until(
      async () => {
        try {
          return await this.evaluate(fn, ...args);
        } catch (e) {
          if (!WHILE_A_DOCUMENT_IS_REPLACED.has(e.webdriver)) throw e;
          lastError = e;
          return false;
        }
      },
      ms,
      what,
      50,
    ).catch((e) => {
      throw lastError ? new Error(`${e.message}; last: ${lastError.message}`) : e;
    });
  }

  async waitForSelector(selector, options = {}) {
    await this.waitForFunction((s) => document.querySelector(s) !== null, options, selector);
  }

  async click(selector) {
    if (this.index === null) return this.page.session.clickElement(selector);
    const element = await this.page.session.command("POST", "/execute/sync", {
      script: "return document.querySelectorAll('iframe')[arguments[0]]",
      args: [this.index],
    });
    await this.page.session.switchToFrame(element);
    try {
      await this.page.session.clickElement(selector);
    } finally {
      await this.page.session.switchToFrame(null);
    }
  }

  async focus(selector) {
    await this.evaluate((s) => document.querySelector(s).focus(), selector);
  }

  url() {
    return this.cachedUrl;
  }
}

class Page extends Frame {
  constructor(session) {
    super(null, null);
    this.page = this;
    this.session = session;
    this.listeners = { console: [], pageerror: [] };
    this.keyboard = {
      down: (key) => session.keys("keyDown", key),
      up: (key) => session.keys("keyUp", key),
      press: async (key) => {
        await session.keys("keyDown", key);
        await session.keys("keyUp", key);
      },
      type: async (text) => {
        for (const c of text) await this.keyboard.press(c);
      },
    };
    this.mouse = {
      move: (x, y) =>
        session.pointer({
          type: "pointerMove",
          duration: 0,
          x: Math.round(x),
          y: Math.round(y),
          origin: "viewport",
        }),
      down: () => session.pointer({ type: "pointerDown", button: 0 }),
      up: () => session.pointer({ type: "pointerUp", button: 0 }),
      click: (x, y) =>
        session.pointer(
          {
            type: "pointerMove",
            duration: 0,
            x: Math.round(x),
            y: Math.round(y),
            origin: "viewport",
          },
          { type: "pointerDown", button: 0 },
          { type: "pointerUp", button: 0 },
        ),
    };
  }

  on(type, listener) {
    this.listeners[type].push(listener);
  }

  // A script's result, its page events handed to the listeners
  async scripted(script, args) {
    const [value, events] = await this.session.command("POST", "/execute/sync", { script, args });
    for (const e of events) {
      const message = e.type === "console" ? { text: () => e.text } : { message: e.text };
      for (const listener of this.listeners[e.type]) listener(message);
    }
    return value;
  }

  async goto(url) {
    await this.session.navigate(url);
  }

  async reload() {
    await this.session.refresh();
  }

  title() {
    return this.session.title();
  }

  // The viewport's size, by the window's: WebDriver sizes windows, not
  // viewports. No device pixel ratios but the display's own
  async setViewport({ width, height, deviceScaleFactor = 1, hasTouch, isMobile }) {
    if (deviceScaleFactor !== 1 || hasTouch || isMobile) {
      throw new Error("WebKit's WebDriver emulates no device pixel ratio, touch screen or phone");
    }
    this.viewport = { width, height };
    await this.keepViewport();
  }

  // The viewport back to its size, should the window's own parts have
  // taken some of it: MiniBrowser opens a downloads bar under the page at
  // the first download. The window's new size reaches the page later, on a
  // busy machine well after WebDriver has answered: each resize waits for
  // the page to see a size other than the one it had
  async keepViewport() {
    const { width, height } = this.viewport;
    const sizes = () =>
      this.session.execute(() => [outerWidth, outerHeight, innerWidth, innerHeight]);
    let [outerW, outerH, innerW, innerH] = await sizes();
    for (let resize = 0; resize < 3; ++resize) {
      if (innerW === width && innerH === height) return;
      await this.session.setWindowRect({
        x: 0,
        y: 0,
        width: width + outerW - innerW,
        height: height + outerH - innerH,
      });
      [outerW, outerH, innerW, innerH] = await until(
        async () => {
          const now = await sizes();
          return (now[2] !== innerW || now[3] !== innerH) && now;
        },
        30000,
        `the page kept its viewport of ${innerW} x ${innerH} after a resize for ${width} x ${height}`,
        50,
      );
    }
    if (innerW !== width || innerH !== height)
      throw new Error(`a viewport of ${innerW} x ${innerH} for ${width} x ${height}`);
  }

  // The page and its frames, by their documents' URLs
  async framesNow() {
    const urls = await this.evaluate(() => [
      location.href,
      ...Array.from(document.querySelectorAll("iframe"), (f) => f.src),
    ]);
    return urls.map((url, i) => {
      const frame = i === 0 ? this : new Frame(this, i - 1);
      frame.cachedUrl = url;
      return frame;
    });
  }

  // A PNG of the viewport, or of a part of it
  async screenshot({ clip } = {}) {
    const shot = await this.session.screenshot();
    if (!clip) return shot;
    const whole = PNG.sync.read(shot);
    const part = new PNG({ width: clip.width, height: clip.height });
    PNG.bitblt(whole, part, clip.x, clip.y, clip.width, clip.height, 0, 0);
    return PNG.sync.write(part);
  }

  createCDPSession() {
    throw new Error("WebKit speaks no DevTools protocol");
  }
}

// How many times a page's browser may start: see Context.newPage
const browserStarts = 2;

// A context is one page here: each page a MiniBrowser of its own, and a
// driver of its own, as WebKit's driver holds one session at a time
class Context {
  constructor(browser) {
    this.browser = browser;
    this.drivers = [];
  }

  // A browser that ends before its session opens, before any page of the
  // game, is started anew: once more, and the tests' output says so
  async newPage() {
    for (let start = 1; ; ++start) {
      const driver = await this.browser.driver();
      this.drivers.push(driver);
      try {
        const page = new Page(await driver.session(this.browser.browserArgs));
        await this.browser.focusNewWindows();
        return page;
      } catch (e) {
        if (!e.browserEnded || start === browserStarts) throw e;
        console.log(`# ${e.message}: started again`);
        await driver.stop();
      }
    }
  }

  async close() {
    await Promise.all(this.drivers.map((d) => d.stop()));
    this.drivers = [];
  }
}

// WebKitGTK on an X server of its own, with MiniBrowser's own settings
// (--enable-webgl=false and the like) for every page. Downloads land in
// the browser's own home folder
class Browser {
  static async launch(extraArgs = []) {
    const screen = await startXvfb("3840x2400");
    const home = fs.mkdtempSync(path.join(os.tmpdir(), "cell-dash-webkit-"));
    // GLib's download folder, where MiniBrowser saves, named in the home's own settings
    const downloads = path.join(home, "downloads");
    fs.mkdirSync(downloads);
    fs.mkdirSync(path.join(home, ".config"));
    fs.writeFileSync(
      path.join(home, ".config/user-dirs.dirs"),
      `XDG_DOWNLOAD_DIR="${downloads}"\n`,
    );
    const stop = () => screen.process.kill("SIGKILL");
    process.on("exit", stop);
    const env = { HOME: home, XDG_CONFIG_HOME: path.join(home, ".config") };
    return new Browser(
      () => WebKitDriver.start(screen.display, env),
      extraArgs,
      home,
      downloads,
      stop,
      screen.display,
    );
  }

  constructor(driver, browserArgs, home, downloads, stop, display) {
    this.driver = driver;
    this.browserArgs = browserArgs;
    this.home = home;
    this.downloads = downloads;
    this.stopScreen = stop;
    this.display = display;
    this.contexts = [];
    this.windows = new Set();
  }

  // X's keyboard focus onto the windows that came since the last look, as
  // a window manager gives it to a window that opens: without it no page
  // of this X server has the focus (document.hasFocus() says false)
  async focusNewWindows() {
    const xdotool = (...args) =>
      run("xdotool", args, { env: { ...process.env, DISPLAY: this.display }, timeout: 20000 });
    const { stdout } = await xdotool("search", "--sync", "--onlyvisible", "--class", "MiniBrowser");
    for (const window of stdout
      .trim()
      .split("\n")
      .filter((w) => !this.windows.has(w))) {
      this.windows.add(window);
      await xdotool("windowfocus", "--sync", window);
    }
  }

  async createBrowserContext() {
    const context = new Context(this);
    this.contexts.push(context);
    return context;
  }

  async close() {
    await Promise.all(this.contexts.map((c) => c.close()));
    this.stopScreen();
    fs.rmSync(this.home, { recursive: true, force: true });
  }
}

module.exports = { Browser, pageEventsScript, ELEMENT };
