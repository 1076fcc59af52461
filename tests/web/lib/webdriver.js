// A W3C WebDriver client over node's own fetch, and WebKitGTK's driver
// (Debian's webkit2gtk-driver, which drives its MiniBrowser): the browser
// tests' way into WebKit, which speaks no DevTools protocol, and a plain
// module that benches may use as well. Only classic WebDriver over HTTP.
"use strict";
const { spawn } = require("node:child_process");
const fs = require("node:fs");
const net = require("node:net");
const { bounded, until } = require("./waiting");

const webkitDriverPath = process.env.CELLDASH_WEBKIT_DRIVER || "/usr/bin/WebKitWebDriver";
const miniBrowserPath =
  process.env.CELLDASH_MINIBROWSER || "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser";
// On Xvfb, WebKitGTK's default renderer draws the game at 9 to 27 frames a
// second at 1920 x 1080; without its DMA-BUF renderer it keeps 60
const webkitEnv = { WEBKIT_DISABLE_DMABUF_RENDERER: "1" };

// The key values WebDriver gives the keys that type nothing, by their
// DOM names (as puppeteer names them)
const KEYS = {
  Shift: "\uE008",
  Control: "\uE009",
  Alt: "\uE00A",
  Escape: "\uE00C",
  Tab: "\uE004",
  Enter: "\uE007",
  Backspace: "\uE003",
  End: "\uE010",
  Home: "\uE011",
  ArrowLeft: "\uE012",
  ArrowUp: "\uE013",
  ArrowRight: "\uE014",
  ArrowDown: "\uE015",
  F12: "\uE03C",
};
function keyValue(name) {
  if (name in KEYS) return KEYS[name];
  if ([...name].length !== 1) throw new Error(`no WebDriver key value for ${JSON.stringify(name)}`);
  return name;
}

// WebDriver's name for a reference to an element in scripts' arguments and results
const ELEMENT = "element-6066-11e4-a52e-4f735466cecf";

// How many pieces of the driver's error output a failure's message may quote
const saidChunks = 20;
// How often a session on its way looks whether its browser still runs
const browserWatchMs = 100;

async function freePort() {
  const server = net.createServer();
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  const { port } = server.address();
  await new Promise((resolve) => server.close(resolve));
  return port;
}

// One WebDriver session: one browser window
class Session {
  constructor(base, id) {
    this.base = base;
    this.id = id;
  }

  async command(method, path, body) {
    const response = await fetch(`${this.base}/session/${this.id}${path}`, {
      method,
      headers: { "Content-Type": "application/json" },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const { value } = await response.json();
    if (!response.ok) {
      const error = new Error(`WebDriver ${method} ${path}: ${value.error}: ${value.message}`);
      error.webdriver = value.error;
      throw error;
    }
    return value;
  }

  // Runs a function in the page (or the frame switched to) with these
  // arguments, JSON-like or elements; a promise it returns is awaited
  execute(fn, ...args) {
    return this.command("POST", "/execute/sync", {
      script: `return (${fn}).apply(null, arguments)`,
      args,
    });
  }

  navigate(url) {
    return this.command("POST", "/url", { url });
  }

  refresh() {
    return this.command("POST", "/refresh", {});
  }

  title() {
    return this.command("GET", "/title");
  }

  url() {
    return this.command("GET", "/url");
  }

  setWindowRect(rect) {
    return this.command("POST", "/window/rect", rect);
  }

  // A PNG of the viewport, as the browser composes it
  async screenshot() {
    return Buffer.from(await this.command("GET", "/screenshot"), "base64");
  }

  async find(selector) {
    return this.command("POST", "/element", { using: "css selector", value: selector });
  }

  async clickElement(selector) {
    const element = await this.find(selector);
    await this.command("POST", `/element/${element[ELEMENT]}/click`, {});
  }

  // Into a frame (an element reference), or back to its parent with null:
  // WebKit, switched back to the top by { id: null }, still sends the
  // keyboard's actions to the frame
  switchToFrame(element) {
    if (element === null) return this.command("POST", "/frame/parent", {});
    return this.command("POST", "/frame", { id: element });
  }

  // Input actions: WebDriver keeps what each input source holds from one
  // call to the next, so a key pressed in one call stays down until released
  perform(actions) {
    return this.command("POST", "/actions", { actions });
  }

  keys(type, name) {
    return this.perform([
      { type: "key", id: "keyboard", actions: [{ type, value: keyValue(name) }] },
    ]);
  }

  pointer(...actions) {
    return this.perform([
      { type: "pointer", id: "mouse", parameters: { pointerType: "mouse" }, actions },
    ]);
  }

  end() {
    return fetch(`${this.base}/session/${this.id}`, { method: "DELETE" }).catch(() => {});
  }
}

// WebKitGTK's WebDriver on an X display; each session it opens is a
// MiniBrowser of its own, with a profile of its own that goes with it
class WebKitDriver {
  static async start(display, env = {}) {
    const port = await freePort();
    const child = spawn(webkitDriverPath, [`--port=${port}`, "--host=127.0.0.1"], {
      env: { ...process.env, ...webkitEnv, ...env, DISPLAY: display },
      // What the driver and its browser say goes into a failure's message
      stdio: ["ignore", "ignore", "pipe"],
      // A group of its own, its MiniBrowser and WebKit's processes in it, so
      // that stopping it ends them all (see stop)
      detached: true,
    });
    // Nor does it keep the tests' process alive: that ends it (see the constructor)
    child.unref();
    const said = [];
    child.stderr.on("data", (d) => said.push(d) > saidChunks && said.shift());
    child.stderr.unref();
    const base = `http://127.0.0.1:${port}`;
    const driver = new WebKitDriver(base, child, said);
    const ready = until(
      () =>
        fetch(`${base}/status`).then(
          (r) => r.ok,
          () => false,
        ),
      20000,
      "WebKitWebDriver did not start",
    );
    await bounded(
      Promise.race([
        ready,
        new Promise((_, reject) =>
          child.on("exit", (code) => reject(new Error(`WebKitWebDriver ended with ${code}`))),
        ),
      ]),
      25000,
      "WebKitWebDriver did not start",
    ).catch((e) => {
      driver.killGroup();
      throw e;
    });
    return driver;
  }

  constructor(base, child, said) {
    this.base = base;
    this.child = child;
    this.said = said;
    // Nothing of it outlives the tests' process either
    this.killGroup = this.killGroup.bind(this);
    process.on("exit", this.killGroup);
  }

  // The processes the driver started, its browser among them: alive or
  // ended and not yet reaped (state Z), by its threads' lists of children
  browserProcesses() {
    const tasks = `/proc/${this.child.pid}/task`;
    try {
      return fs.readdirSync(tasks).flatMap((task) =>
        fs
          .readFileSync(`${tasks}/${task}/children`, "utf8")
          .split(" ")
          .filter(Boolean)
          .map((pid) => {
            const stat = fs.readFileSync(`/proc/${pid}/stat`, "utf8");
            return { pid, ended: /\) [ZX]/.test(stat) };
          }),
      );
    } catch {
      return [];
    }
  }

  // Rejects once the browser the driver started for a session has ended:
  // WebKitWebDriver itself goes on waiting for a browser that is gone
  browserEnded() {
    let timer;
    const ended = new Promise((_, reject) => {
      let started = false;
      timer = setInterval(() => {
        const processes = this.browserProcesses();
        started ||= processes.length > 0;
        if (started && processes.every((p) => p.ended)) {
          const error = new Error(`WebKit's browser ended before its session opened`);
          error.browserEnded = true;
          reject(error);
        }
      }, browserWatchMs);
    });
    return { ended, stop: () => clearInterval(timer) };
  }

  // A session's MiniBrowser takes these of its own options (--enable-webgl=false and the like)
  async session(browserArgs = []) {
    const watch = this.browserEnded();
    const opened = fetch(`${this.base}/session`, {
      method: "POST",
      headers: { "Content-Type": "application/json" },
      body: JSON.stringify({
        capabilities: {
          alwaysMatch: {
            browserName: "MiniBrowser",
            "webkitgtk:browserOptions": {
              binary: miniBrowserPath,
              args: ["--automation", ...browserArgs],
            },
          },
        },
      }),
    });
    const response = await bounded(
      Promise.race([opened, watch.ended]),
      60000,
      "WebKit opened no session",
    )
      .catch((e) => {
        e.message += `; WebKit said: ${this.saying()}`;
        throw e;
      })
      .finally(watch.stop);
    const { value } = await response.json();
    if (!response.ok)
      throw new Error(
        `WebKit opened no session: ${value.error}: ${value.message}; WebKit said: ${this.saying()}`,
      );
    this.current = new Session(this.base, value.sessionId);
    return this.current;
  }

  // The end of what the driver and its browser wrote to their error output
  saying() {
    return Buffer.concat(this.said).toString().trim().slice(-2000) || "nothing";
  }

  // Ends its session (and the MiniBrowser with it), then the driver
  // and whatever of it is left. A MiniBrowser outlives its driver: one left
  // behind by a session that was slow to end plays on, the game and all,
  // taking the CPU from every later page of a busy machine
  async stop() {
    if (this.current)
      await bounded(this.current.end(), 10000, "WebKit's session did not end").catch(() => {});
    this.killGroup();
  }

  killGroup() {
    process.off("exit", this.killGroup);
    try {
      process.kill(-this.child.pid, "SIGKILL");
    } catch {
      // Gone already
    }
  }
}

module.exports = { WebKitDriver, Session, ELEMENT, webkitEnv };
