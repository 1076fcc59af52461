// The web version's figures, side by side with the desktop game in one run
// (bench/web runs this), in each browser engine and renderer we have: chromium
// headless with SwiftShader, chromium headful on an Xvfb with ANGLE over Mesa's
// llvmpipe, and firefox-esr headful on an Xvfb (Mesa's llvmpipe too). For each:
// the game's CPU at level 1 against the floor's (the same picture drawn by the
// same web raylib with each image loaded once), navigation to the first game
// frame against the floor's first frame, frame rate and pacing at level 1 and
// at level 104 (100 chasing cops), and the bare WebGL canvas. Besides, in
// chromium with SwiftShader: what the page downloads, the game's pace at level
// 1 with the display's frames unthrottled (a stand-in for a fast display), and
// the desktop game's CPU at level 1. Every figure is a median over the rounds;
// each round measures every subject once, in an order that alternates from
// round to round.
"use strict";
const { spawn } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");

const root = path.resolve(__dirname, "..");
const cpus = process.env.BENCH_CPUS;
const rounds = Number(process.env.BENCH_ROUNDS || 3);
const seconds = Number(process.env.BENCH_SECONDS || 10);
const navigations = Number(process.env.BENCH_NAVIGATIONS || 10);
const { buildDir } = require("../tests/web/lib/builds");
const pages = {
  game: path.join(buildDir("web"), "web"),
  staged: path.join(buildDir("web-bench"), "bench-staged"),
  floor: path.join(buildDir("web-bench"), "bench-floor"),
  bare: path.join(work0(), "bare"),
};
function work0() {
  const d = fs.mkdtempSync(path.join(os.tmpdir(), "cell-dash-bench-web-"));
  fs.mkdirSync(path.join(d, "bare"));
  fs.copyFileSync(path.join(__dirname, "web_bare.html"), path.join(d, "bare", "index.html"));
  return d;
}
const nativeGame = path.join(buildDir("bench"), "bench/cell-dash-bench");

// The browsers pinned to the benchmark's CPUs, through wrappers
const work = path.dirname(pages.bare);
function pinned(name, program) {
  const wrapper = path.join(work, name);
  fs.writeFileSync(wrapper, `#!/bin/sh\nexec taskset -c ${cpus} ${program} "$@"\n`, {
    mode: 0o755,
  });
  return wrapper;
}
process.env.CELLDASH_CHROMIUM = pinned("chromium", "/usr/bin/chromium");
process.env.CELLDASH_FIREFOX = pinned("firefox", "/usr/bin/firefox-esr");
// The tests' browser library, loaded once for each engine: it reads its engine
// when it loads, and its Game plays the way that engine takes input
const library = require.resolve("../tests/web/lib/browser");
function browserLibrary(engine) {
  process.env.CELLDASH_WEB_ENGINE = engine;
  delete require.cache[library];
  return require(library);
}
const chromiumLib = browserLibrary("chromium");
const firefoxLib = browserLibrary("firefox");
const { serve } = chromiumLib;
// The tests' own puppeteer, where the tests install it
const puppeteer = require(require.resolve("puppeteer-core", { paths: [path.dirname(library)] }));
const { startXvfb } = require("../tests/web/lib/native");
const plain = require("./web_plain");
const { writeFirefoxProfile } = require("./firefox_profile");
// The first game frame after navigation against the floor's, in the browsers
// nothing drives, as players' are: at most so many times as late
const goals = [
  ["chromium", 1.3],
  ["firefox", 1.45],
];
const pin = (pid) => spawn("taskset", ["-a", "-p", "-c", cpus, String(pid)], { stdio: "ignore" });

const TICK = 100; // clock ticks a second, as /proc counts CPU time
// The kind of a browser's process: chromium's --type, firefox's content
// process kind (its last argument), the X server, or the browser itself
function kind(cmd) {
  const args = cmd.split("\0").filter(Boolean);
  if (/(^|\/)Xvfb$/.test(args[0] || "")) return "xvfb";
  const type = cmd.match(/--type=([a-z-]+)/);
  if (type) return type[1];
  if (args.includes("-contentproc")) return args[args.length - 1];
  return "browser";
}
function processes() {
  const all = new Map();
  for (const pid of fs.readdirSync("/proc").filter((n) => /^\d+$/.test(n))) {
    try {
      const stat = fs.readFileSync(`/proc/${pid}/stat`, "utf8");
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      const cmd = fs.readFileSync(`/proc/${pid}/cmdline`, "utf8");
      all.set(Number(pid), {
        ppid: Number(fields[1]),
        cpu: (Number(fields[11]) + Number(fields[12])) / TICK,
        type: kind(cmd),
      });
    } catch {
      /* ended meanwhile */
    }
  }
  return all;
}
// CPU seconds of some processes and all their descendants, by kind of process
function treeCpu(...rootPids) {
  const all = processes();
  const byType = {};
  const walk = (pid) => {
    const p = all.get(pid);
    if (!p) return;
    byType[p.type] = (byType[p.type] || 0) + p.cpu;
    for (const [child, q] of all) if (q.ppid === pid) walk(child);
  };
  rootPids.forEach(walk);
  return byType;
}
// This process's children that are X servers
const xServers = () =>
  [...processes()]
    .filter(([, p]) => p.ppid === process.pid && p.type === "xvfb")
    .map(([pid]) => pid);
function minus(after, before) {
  const out = {};
  for (const k of Object.keys(after)) out[k] = after[k] - (before[k] || 0);
  return out;
}
const sum = (o) => Object.values(o).reduce((a, b) => a + b, 0);
const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const quantile = (xs, q) =>
  [...xs].sort((a, b) => a - b)[Math.min(xs.length - 1, Math.floor(q * xs.length))];

// One measured window of play in a page: frames the game ran and the intervals
// between them, time in the game's frame callback, and CPU of the browser's tree
async function measurePage(engine, server, start) {
  const game = await engine.Game.open(engine.browser, server.url);
  await start(game);
  await game.frames(60); // settled
  // Every frame of the game clears the screen first: that counts them. Where
  // the browser runs the frame loop, the time in each frame callback is taken too
  await game.page.evaluate(() => {
    window.benchFrames = 0;
    window.benchClears = [];
    const clear = GLctx.clear.bind(GLctx);
    GLctx.clear = (bits) => {
      window.benchFrames++;
      window.benchClears.push(performance.now());
      clear(bits);
    };
    window.benchFrameTimes = [];
    const loop = Browser.mainLoop;
    if (!loop.func) return;
    const runIter = loop.runIter;
    loop.runIter = function (f) {
      const t = performance.now();
      runIter.call(this, f);
      window.benchFrameTimes.push(performance.now() - t);
    };
  });
  engine.renderer ||= await game.page.evaluate(() => {
    const info = GLctx.getExtension("WEBGL_debug_renderer_info");
    return GLctx.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : GLctx.RENDERER);
  });
  const before = treeCpu(...engine.pids);
  const m = await game.page.evaluate(
    (ms) =>
      new Promise((resolve) => {
        const frame0 = window.benchFrames;
        const t0 = performance.now();
        let display = 0;
        const tick = () => {
          ++display;
          requestAnimationFrame(tick);
        };
        requestAnimationFrame(tick);
        setTimeout(
          () =>
            resolve({
              stamps: window.benchClears.slice(frame0),
              frames: window.benchFrames - frame0,
              display,
              elapsed: performance.now() - t0,
            }),
          ms,
        );
      }),
    seconds * 1000,
  );
  const cpu = minus(treeCpu(...engine.pids), before);
  const frameTimes = await game.page.evaluate(() => window.benchFrameTimes);
  await game.close();
  const intervals = m.stamps.slice(1).map((t, i) => t - m.stamps[i]);
  return {
    fps: m.frames / (m.elapsed / 1000),
    displayFps: m.display / (m.elapsed / 1000),
    p99: quantile(intervals, 0.99),
    max: Math.max(...intervals),
    cpu: sum(cpu) / (m.elapsed / 1000),
    byType: Object.fromEntries(Object.entries(cpu).map(([k, v]) => [k, v / (m.elapsed / 1000)])),
    frameMs: frameTimes.length ? median(frameTimes) : NaN,
    frameP99: frameTimes.length ? quantile(frameTimes, 0.99) : NaN,
  };
}

const playLevelOne = async (game) => {
  await game.moveMouse(480, 300);
  await game.click();
  await game.moveMouse(5, 5);
};
const stage = (level) => async (game) => game.page.evaluate((l) => Module._benchStage(l), level);

// The desktop game at level 1 on the same CPUs, under an Xvfb of its own: its
// frame clock counts its CPU over the measured window; the X server's CPU is
// taken over the whole run, start-up included
async function measureNative(display) {
  const log = path.join(work, "native.log");
  fs.rmSync(log, { force: true });
  const before = treeCpu(display.pid);
  const started = Date.now();
  const child = spawn(
    "taskset",
    ["-c", cpus, nativeGame, "--level", "1", "--seconds", String(seconds), "--log", log],
    { cwd: root, env: { ...process.env, DISPLAY: display.name }, stdio: "ignore" },
  );
  await new Promise((resolve) => child.on("exit", resolve));
  const elapsed = (Date.now() - started) / 1000;
  const line = fs.readFileSync(log, "utf8").trim();
  const field = (k) => Number(line.match(new RegExp(`${k}=([0-9.]+)`))[1]);
  return {
    game: field("cpu_s") / seconds,
    x: sum(minus(treeCpu(display.pid), before)) / elapsed,
    fps: field("frames") / seconds,
    p99: field("p99_ms"),
    line,
  };
}

// The X server that bench/web started on the same CPUs, and ends
function xServer() {
  if (!process.env.DISPLAY || !process.env.BENCH_XVFB_PID)
    throw new Error("bench/web starts the X server: run that");
  return { name: process.env.DISPLAY, pid: Number(process.env.BENCH_XVFB_PID) };
}

async function navigation({ browser }, server) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 1280, height: 720 });
  // Marks on the way: the runtime starts (wasm compiled, the pictures not yet
  // in place), main starts (all in place), main returns (start-up done), and
  // the first frame pass has run
  await page.evaluateOnNewDocument(() => {
    const mark = (name) => () => {
      window.benchMarks[name] = performance.now();
    };
    window.benchMarks = {};
    window.Module = {
      preRun: [mark("runtime")],
      onRuntimeInitialized: mark("main"),
      postRun: [mark("startedUp"), () => requestAnimationFrame(mark("firstFrame"))],
    };
  });
  await page.goto(server.url);
  await page.waitForFunction(() => window.benchMarks.firstFrame, { timeout: 60000 });
  const r = await page.evaluate(() => ({
    first: window.benchMarks.firstFrame,
    marks: window.benchMarks,
    fetched: performance
      .getEntriesByType("resource")
      .reduce((a, e) => Math.max(a, e.responseEnd), 0),
    bytes: performance
      .getEntriesByType("navigation")
      .concat(performance.getEntriesByType("resource"))
      .map((e) => ({ name: e.name.split("/").pop() || "index.html", size: e.encodedBodySize }))
      .filter((e) => e.size > 0),
  }));
  await context.close();
  return r;
}

// The engines and renderers, each a browser of its own with the processes
// whose CPU counts for it: the browser's tree and, where it shows its windows
// on an X server, that server's
// The browsers that nothing drives (bench/web_plain.js), one of each engine
// and renderer, WebKit's too, each on the benchmark's CPUs and, where it
// shows its window, on an X server of its own there
let collect;
async function walkers() {
  collect = await plain.collector();
  const screen = async () => {
    const x = await startXvfb("1920x1080");
    pin(x.process.pid);
    return x;
  };
  const profile = (name) => {
    const d = path.join(work, `profile-${name}`);
    fs.mkdirSync(d, { recursive: true });
    return d;
  };
  const chromium = (name, args, env = {}) =>
    plain.walker(
      name,
      collect,
      process.env.CELLDASH_CHROMIUM,
      [
        ...chromiumLib.chromiumArgs,
        noOmnibox,
        `--user-data-dir=${profile(name)}`,
        "--window-size=1280,720",
        ...args,
      ],
      env,
    );
  const angleScreen = await screen(),
    firefoxScreen = await screen(),
    webkitScreen = await screen();
  // firefox's own first-run pages and updates stay away, as in the tests
  const firefoxProfile = profile("firefox");
  writeFirefoxProfile(firefoxProfile);
  const miniBrowser =
    process.env.CELLDASH_MINIBROWSER || "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser";
  const withScreen = (w, x) => ({
    ...w,
    navigate: w.navigate,
    close() {
      w.close();
      x.process.kill("SIGKILL");
    },
  });
  return [
    {
      name: "chromium headless, SwiftShader",
      ...chromium("chromium-headless", ["--headless=new"]),
    },
    {
      name: "chromium headful on Xvfb, ANGLE over llvmpipe",
      ...withScreen(
        chromium("chromium-angle", angleArgs, { DISPLAY: angleScreen.display }),
        angleScreen,
      ),
    },
    {
      name: "firefox-esr headful on Xvfb",
      ...withScreen(
        plain.walker(
          "firefox",
          collect,
          process.env.CELLDASH_FIREFOX,
          ["-no-remote", "-profile", firefoxProfile],
          { DISPLAY: firefoxScreen.display },
        ),
        firefoxScreen,
      ),
    },
    // On Xvfb WebKitGTK's default renderer falls to 9 to 27 frames a second
    {
      name: "WebKitGTK MiniBrowser on Xvfb",
      ...withScreen(
        plain.walker("webkit", collect, "taskset", ["-c", cpus, miniBrowser, "--private"], {
          DISPLAY: webkitScreen.display,
          WEBKIT_DISABLE_DMABUF_RENDERER: "1",
        }),
        webkitScreen,
      ),
    },
  ].filter((w) => {
    if (w.id !== "webkit" || fs.existsSync(miniBrowser)) return true;
    console.error(
      `bench/web: no WebKit row: ${miniBrowser} is missing (Debian's libwebkit2gtk-4.1-0)`,
    );
    w.close();
    return false;
  });
}

// Headless chromium builds its omnibox's pages as WebUI even with no window
// to show them in, at about 0.75 s of CPU each on the two CPUs
const noOmnibox = "--disable-features=WebUIOmniboxPopup,WebUIOmniboxAimPopup";
// Chromium offers no WebGL over a software renderer unless told to ignore
// its list of GPUs it will not use
const angleArgs = ["--use-gl=angle", "--use-angle=gl", "--ignore-gpu-blocklist"];
async function engines() {
  const swiftShader = await chromiumLib.launch([noOmnibox]);
  // Display frames as fast as the browser can make them
  const fast = await chromiumLib.launch([
    noOmnibox,
    "--disable-frame-rate-limit",
    "--disable-gpu-vsync",
  ]);
  const angleScreen = await startXvfb("1920x1080");
  pin(angleScreen.process.pid);
  const angle = await puppeteer.launch({
    executablePath: process.env.CELLDASH_CHROMIUM,
    headless: false,
    defaultViewport: null,
    env: { ...process.env, DISPLAY: angleScreen.display },
    args: [...chromiumLib.chromiumArgs, noOmnibox, ...angleArgs],
  });
  angle.on("disconnected", () => angleScreen.process.kill("SIGKILL"));
  const before = new Set(xServers());
  const firefox = await firefoxLib.launch();
  const firefoxScreen = xServers().filter((pid) => !before.has(pid));
  firefoxScreen.forEach(pin);
  const of = (name, browser, Game, xPids = []) => ({
    name,
    browser,
    Game,
    pids: [browser.process().pid, ...xPids],
  });
  return {
    walkers: await walkers(),
    fast: of("chromium, SwiftShader, unthrottled", fast, chromiumLib.Game),
    all: [
      of("chromium headless, SwiftShader", swiftShader, chromiumLib.Game),
      of("chromium headful on Xvfb, ANGLE over llvmpipe", angle, chromiumLib.Game, [
        angleScreen.process.pid,
      ]),
      of("firefox-esr headful on Xvfb", firefox, firefoxLib.Game, firefoxScreen),
    ],
  };
}

(async () => {
  // The game's and the floor's pages also as measured by the browsers nothing drives
  const measured = (k, d) =>
    ["game", "floor"].includes(k) ? { pages: { [plain.measuredName]: plain.measuredPage(d) } } : {};
  const servers = Object.fromEntries(
    await Promise.all(
      Object.entries(pages).map(async ([k, d]) => [k, await serve(d, measured(k, d))]),
    ),
  );
  const { walkers: undriven, fast, all } = await engines();
  const display = xServer();
  const rows = { web1fast: [], native1: [] };
  const navs = { game: [], floor: [] };
  const row = (e, name) => (rows[`${e.name}|${name}`] ||= []);
  try {
    const subjects = [
      ["web1fast", () => measurePage(fast, servers.game, playLevelOne)],
      ["native1", () => measureNative(display)],
    ];
    for (const e of all) {
      subjects.push(
        [`${e.name}|game1`, () => measurePage(e, servers.game, playLevelOne)],
        [`${e.name}|floor1`, () => measurePage(e, servers.floor, async () => {})],
        [`${e.name}|game104`, () => measurePage(e, servers.staged, stage(104))],
        [`${e.name}|bare`, () => measurePage(e, servers.bare, async () => {})],
      );
    }
    const perRound = Math.max(1, Math.round(navigations / rounds));
    for (let r = 0; r < rounds; ++r) {
      // Navigations, the game's and the floor's by turns, with DevTools
      // attached and in the browsers nothing drives
      for (let i = 0; i < perRound; ++i) {
        for (const e of [...all, ...undriven]) {
          for (const page of (r + i) % 2 ? ["floor", "game"] : ["game", "floor"]) {
            const n = e.navigate
              ? await e.navigate(servers[page].url)
              : await navigation(e, servers[page]);
            (navs[`${e.navigate ? "plain" : "devtools"}|${e.name}|${page}`] ||= []).push(n);
          }
        }
      }
      for (const [name, run] of r % 2 ? [...subjects].reverse() : subjects) {
        const m = await run();
        (rows[name] ||= []).push(m);
        console.error(`bench/web: round ${r + 1} ${name} ${JSON.stringify(m)}`);
      }
    }
    const med = (name, f) => median(rows[name].map(f));
    const f1 = (x) => x.toFixed(1),
      f2 = (x) => x.toFixed(2);
    const firstNavs = navs[`devtools|${all[0].name}|game`];
    const bytes = firstNavs[0].bytes;
    const total = bytes.reduce((a, b) => a + b.size, 0);
    console.log(
      `downloads: ${bytes.map((b) => `${b.name} ${b.size}`).join(", ")}; total ${total} bytes (${(total / 1024).toFixed(1)} KiB)`,
    );
    const pageLine = (name, label) => {
      const types = Object.keys(rows[name][0].byType);
      return (
        `  ${label}: ${f1(med(name, (x) => x.fps))} frames/s, interval p99 ${f1(med(name, (x) => x.p99))} ms, ` +
        `max ${f1(med(name, (x) => x.max))} ms; frame callback median ${f2(med(name, (x) => x.frameMs))} ms, ` +
        `p99 ${f2(med(name, (x) => x.frameP99))} ms; CPU ${f2(med(name, (x) => x.cpu))} cores (` +
        types.map((t) => `${t} ${f2(med(name, (x) => x.byType[t] || 0))}`).join(", ") +
        ")"
      );
    };
    // The first game frame against the floor's, each the median of its loads
    const navigationLine = (kind, name, label) => {
      const game = navs[`${kind}|${name}|game`],
        floor = navs[`${kind}|${name}|floor`];
      const g = median(game.map((n) => n.first)),
        fl = median(floor.map((n) => n.first));
      const goal = kind === "plain" && goals.find(([engine]) => name.startsWith(engine));
      return (
        `  navigation to the first frame, ${label}: game median ${f1(g)} ms (min ` +
        `${f1(Math.min(...game.map((n) => n.first)))}, max ${f1(Math.max(...game.map((n) => n.first)))}), floor median ` +
        `${f1(fl)} ms (min ${f1(Math.min(...floor.map((n) => n.first)))}, max ${f1(Math.max(...floor.map((n) => n.first)))}), ` +
        `game / floor ${f2(g / fl)}${goal ? ` (goal at most ${goal[1]}: ${g / fl <= goal[1] ? "met" : "MISSED"})` : ""} ` +
        `(${game.length} loads each); game's medians on the way: files fetched ${f1(median(game.map((n) => n.fetched)))}, ` +
        `runtime ${f1(median(game.map((n) => n.marks.runtime)))}, main ${f1(median(game.map((n) => n.marks.main)))}, ` +
        `start-up done ${f1(median(game.map((n) => n.marks.startedUp)))} ms`
      );
    };
    for (const e of all) {
      console.log(`${e.name} (WebGL renderer: ${e.renderer}):`);
      console.log(navigationLine("devtools", e.name, "DevTools attached"));
      console.log(navigationLine("plain", e.name, "nothing attached"));
      for (const [name, label] of [
        ["game1", "game, level 1"],
        ["floor1", "floor, level 1"],
        ["game104", "game, level 104"],
        ["bare", "bare WebGL canvas"],
      ])
        console.log(pageLine(`${e.name}|${name}`, label));
      const ratios = row(e, "game1").map((w, i) => w.cpu / row(e, "floor1")[i].cpu);
      console.log(
        `  CPU game / floor at level 1: ${f2(median(ratios))} (goal at most 1.25; per round ${ratios.map(f2).join(", ")})`,
      );
    }
    const web1 = `${all[0].name}|game1`;
    console.log(
      `chromium SwiftShader, level 1, display frames unthrottled: ${f1(med("web1fast", (x) => x.displayFps))} display ` +
        `frames/s, ${f1(med("web1fast", (x) => x.fps))} game frames/s (normal rate: ${f1(med(web1, (x) => x.displayFps))} ` +
        `display, ${f1(med(web1, (x) => x.fps))} game), game frame interval p99 ${f1(med("web1fast", (x) => x.p99))} ms, ` +
        `max ${f1(med("web1fast", (x) => x.max))} ms; browser CPU ${f2(med("web1fast", (x) => x.cpu))} cores`,
    );
    console.log(
      `desktop game, level 1: ${f1(med("native1", (x) => x.fps))} frames/s, interval p99 ` +
        `${f1(med("native1", (x) => x.p99))} ms; CPU: game ${f2(med("native1", (x) => x.game))} cores + Xvfb ` +
        `${f2(med("native1", (x) => x.x))} cores`,
    );
    for (const w of undriven.filter((u) => !all.some((e) => e.name === u.name))) {
      console.log(`${w.name} (WebGL renderer: ${navs[`plain|${w.name}|game`][0].renderer}):`);
      console.log(navigationLine("plain", w.name, "nothing attached"));
    }
    for (const e of all) {
      const web = row(e, "game1");
      const ratios = web.map((w, i) => w.cpu / (rows.native1[i].game + rows.native1[i].x));
      const ratiosGame = web.map((w, i) => w.cpu / rows.native1[i].game);
      console.log(
        `${e.name}, browser CPU / desktop CPU at level 1: ${f2(median(ratios))} against game + Xvfb, ` +
          `${f2(median(ratiosGame))} against the game alone (medians of per-round ratios: ${ratios.map(f2).join(", ")})`,
      );
    }
  } finally {
    for (const e of [fast, ...all]) await e.browser.close().catch(() => {});
    for (const w of undriven) w.close();
    await collect.close();
    for (const s of Object.values(servers)) await s.close();
    fs.rmSync(work, { recursive: true, force: true });
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
