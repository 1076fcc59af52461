// The web version's figures, side by side with the desktop game in one run
// (bench/web runs this): what the page downloads, navigation to the first game
// frame, frame rate and pacing at level 1 and at level 104 (100 chasing cops),
// the game's pace at level 1 with the display's frames unthrottled (a stand-in
// for a fast display),
// where the time goes at level 104, and the CPU of all the browser's processes
// at level 1 against the desktop game's at level 1. Every figure is a median
// over the rounds; each round measures every subject once, in an order that
// alternates from round to round.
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
const pages = { game: path.join(root, "build-web/web"), staged: path.join(root, "build-web-bench/bench-staged"),
  bare: path.join(work0(), "bare") };
function work0() {
  const d = fs.mkdtempSync(path.join(os.tmpdir(), "cell-dash-bench-web-"));
  fs.mkdirSync(path.join(d, "bare"));
  fs.copyFileSync(path.join(__dirname, "web_bare.html"), path.join(d, "bare", "index.html"));
  return d;
}
const nativeGame = path.join(root, "build-bench/bench/cell-dash-bench");

// Chromium pinned to the benchmark's CPUs, through a wrapper
const work = path.dirname(pages.bare);
const wrapper = path.join(work, "chromium");
fs.writeFileSync(wrapper, `#!/bin/sh\nexec taskset -c ${cpus} /usr/bin/chromium "$@"\n`, { mode: 0o755 });
process.env.CELLDASH_CHROMIUM = wrapper;
const { serve, launch, Game } = require("../tests/web/lib/browser");

const TICK = 100; // clock ticks a second, as /proc counts CPU time
function processes() {
  const all = new Map();
  for (const pid of fs.readdirSync("/proc").filter((n) => /^\d+$/.test(n))) {
    try {
      const stat = fs.readFileSync(`/proc/${pid}/stat`, "utf8");
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      const cmd = fs.readFileSync(`/proc/${pid}/cmdline`, "utf8");
      all.set(Number(pid), { ppid: Number(fields[1]), cpu: (Number(fields[11]) + Number(fields[12])) / TICK,
        chromium: cmd.startsWith("/usr/lib/chromium/"), type: (cmd.match(/--type=([a-z-]+)/) || [null, "browser"])[1] });
    } catch { /* ended meanwhile */ }
  }
  return all;
}
// CPU seconds of a process and all its descendants (only chromium's, if so
// asked), by kind of process
function treeCpu(rootPid, chromiumOnly = false) {
  const all = processes();
  const byType = {};
  const walk = (pid) => {
    const p = all.get(pid);
    if (!p) return;
    if (!chromiumOnly || p.chromium) byType[p.type] = (byType[p.type] || 0) + p.cpu;
    for (const [child, q] of all) if (q.ppid === pid) walk(child);
  };
  walk(rootPid);
  return byType;
}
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
const quantile = (xs, q) => [...xs].sort((a, b) => a - b)[Math.min(xs.length - 1, Math.floor(q * xs.length))];

// One measured window of play in a page: frames the game ran and the intervals
// between them, time in the game's frame callback, and CPU of the browser's tree
async function measurePage(browser, server, start) {
  const game = await Game.open(browser, server.url);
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
  const before = treeCpu(process.pid, true);
  const m = await game.page.evaluate((ms) => new Promise((resolve) => {
    const frame0 = window.benchFrames;
    const t0 = performance.now();
    let display = 0;
    const tick = () => {
      ++display;
      requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
    setTimeout(() => resolve({ stamps: window.benchClears.slice(frame0), frames: window.benchFrames - frame0,
      display, elapsed: performance.now() - t0 }), ms);
  }), seconds * 1000);
  const cpu = minus(treeCpu(process.pid, true), before);
  const frameTimes = await game.page.evaluate(() => window.benchFrameTimes);
  await game.close();
  const intervals = m.stamps.slice(1).map((t, i) => t - m.stamps[i]);
  return { fps: m.frames / (m.elapsed / 1000), displayFps: m.display / (m.elapsed / 1000), p99: quantile(intervals, 0.99), max: Math.max(...intervals),
    cpu: sum(cpu) / (m.elapsed / 1000), byType: Object.fromEntries(Object.entries(cpu).map(([k, v]) => [k, v / (m.elapsed / 1000)])),
    frameMs: frameTimes.length ? median(frameTimes) : NaN, frameP99: frameTimes.length ? quantile(frameTimes, 0.99) : NaN };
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
  const child = spawn("taskset", ["-c", cpus, nativeGame, "--level", "1", "--seconds", String(seconds), "--log", log],
    { cwd: root, env: { ...process.env, DISPLAY: display.name }, stdio: "ignore" });
  await new Promise((resolve) => child.on("exit", resolve));
  const elapsed = (Date.now() - started) / 1000;
  const line = fs.readFileSync(log, "utf8").trim();
  const field = (k) => Number(line.match(new RegExp(`${k}=([0-9.]+)`))[1]);
  return { game: field("cpu_s") / seconds, x: sum(minus(treeCpu(display.pid), before)) / elapsed,
    fps: field("frames") / seconds, p99: field("p99_ms"), line };
}

// The X server that bench/web started on the same CPUs, and ends
function xServer() {
  if (!process.env.DISPLAY || !process.env.BENCH_XVFB_PID) throw new Error("bench/web starts the X server: run that");
  return { name: process.env.DISPLAY, pid: Number(process.env.BENCH_XVFB_PID) };
}

async function navigation(browser, server) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 1280, height: 720 });
  // Marks on the way: the runtime starts (wasm compiled, the pictures not yet
  // in place), main starts (all in place), main returns (start-up done), and
  // the first frame pass has run
  await page.evaluateOnNewDocument(() => {
    const mark = (name) => () => { window.benchMarks[name] = performance.now(); };
    window.benchMarks = {};
    window.Module = { preRun: [mark("runtime")], onRuntimeInitialized: mark("main"),
      postRun: [mark("startedUp"), () => requestAnimationFrame(mark("firstFrame"))] };
  });
  await page.goto(server.url);
  await page.waitForFunction(() => window.benchMarks.firstFrame, { timeout: 60000 });
  const r = await page.evaluate(() => ({ first: window.benchMarks.firstFrame, marks: window.benchMarks,
    fetched: performance.getEntriesByType("resource").reduce((a, e) => Math.max(a, e.responseEnd), 0),
    bytes: performance.getEntriesByType("navigation").concat(performance.getEntriesByType("resource"))
      .map((e) => ({ name: e.name.split("/").pop() || "index.html", size: e.encodedBodySize })).filter((e) => e.size > 0) }));
  await context.close();
  return r;
}

(async () => {
  const servers = Object.fromEntries(await Promise.all(Object.entries(pages).map(async ([k, d]) => [k, await serve(d)])));
  const browser = await launch();
  // Display frames as fast as the browser can make them
  const fast = await launch(["--disable-frame-rate-limit", "--disable-gpu-vsync"]);
  const display = xServer();
  const rows = { web1: [], web1fast: [], web104: [], native1: [], bare: [] };
  try {
    const navs = [];
    for (let i = 0; i < navigations; ++i) navs.push(await navigation(browser, servers.game));
    const subjects = [
      ["web1", () => measurePage(browser, servers.game, playLevelOne)],
      ["web1fast", () => measurePage(fast, servers.game, playLevelOne)],
      ["native1", () => measureNative(display)],
      ["web104", () => measurePage(browser, servers.staged, stage(104))],
      ["bare", () => measurePage(browser, servers.bare, async () => {})],
    ];
    for (let r = 0; r < rounds; ++r) {
      for (const [name, run] of r % 2 ? [...subjects].reverse() : subjects) {
        const m = await run();
        rows[name].push(m);
        console.error(`bench/web: round ${r + 1} ${name} ${JSON.stringify(m)}`);
      }
    }
    const med = (name, f) => median(rows[name].map(f));
    const f1 = (x) => x.toFixed(1), f2 = (x) => x.toFixed(2);
    const bytes = navs[0].bytes;
    const total = bytes.reduce((a, b) => a + b.size, 0);
    console.log(`downloads: ${bytes.map((b) => `${b.name} ${b.size}`).join(", ")}; total ${total} bytes (${(total / 1024).toFixed(1)} KiB)`);
    console.log(`navigation to the first game frame: median ${f1(median(navs.map((n) => n.first)))} ms, ` +
      `min ${f1(Math.min(...navs.map((n) => n.first)))}, max ${f1(Math.max(...navs.map((n) => n.first)))} (${navs.length} loads); ` +
      `medians on the way: files fetched ${f1(median(navs.map((n) => n.fetched)))}, runtime ` +
      `${f1(median(navs.map((n) => n.marks.runtime)))}, main ${f1(median(navs.map((n) => n.marks.main)))}, ` +
      `start-up done ${f1(median(navs.map((n) => n.marks.startedUp)))} ms`);
    for (const [name, label] of [["web1", "web, level 1"], ["web104", "web, level 104"], ["bare", "bare WebGL canvas"]]) {
      const types = Object.keys(rows[name][0].byType);
      console.log(`${label}: ${f1(med(name, (x) => x.fps))} frames/s, interval p99 ${f1(med(name, (x) => x.p99))} ms, ` +
        `max ${f1(med(name, (x) => x.max))} ms; frame callback median ${f2(med(name, (x) => x.frameMs))} ms, ` +
        `p99 ${f2(med(name, (x) => x.frameP99))} ms; browser CPU ${f2(med(name, (x) => x.cpu))} cores (` +
        types.map((t) => `${t} ${f2(med(name, (x) => x.byType[t] || 0))}`).join(", ") + ")");
    }
    console.log(`web, level 1, display frames unthrottled: ${f1(med("web1fast", (x) => x.displayFps))} display ` +
      `frames/s, ${f1(med("web1fast", (x) => x.fps))} game frames/s (normal rate: ${f1(med("web1", (x) => x.displayFps))} ` +
      `display, ${f1(med("web1", (x) => x.fps))} game), game frame interval p99 ${f1(med("web1fast", (x) => x.p99))} ms, ` +
      `max ${f1(med("web1fast", (x) => x.max))} ms; browser CPU ${f2(med("web1fast", (x) => x.cpu))} cores`);
    console.log(`desktop game, level 1: ${f1(med("native1", (x) => x.fps))} frames/s, interval p99 ` +
      `${f1(med("native1", (x) => x.p99))} ms; CPU: game ${f2(med("native1", (x) => x.game))} cores + Xvfb ` +
      `${f2(med("native1", (x) => x.x))} cores`);
    const ratios = rows.web1.map((w, i) => w.cpu / (rows.native1[i].game + rows.native1[i].x));
    const ratiosGame = rows.web1.map((w, i) => w.cpu / rows.native1[i].game);
    console.log(`browser CPU / desktop CPU at level 1: ${f2(median(ratios))} against game + Xvfb, ` +
      `${f2(median(ratiosGame))} against the game alone (medians of per-round ratios: ${ratios.map(f2).join(", ")})`);
  } finally {
    await browser.close();
    await fast.close();
    for (const s of Object.values(servers)) await s.close();
    fs.rmSync(work, { recursive: true, force: true });
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
