// The first game frame against the floor page's, alone and with enough loads
// to trust on a busy machine (bench/first-frame runs this): browsers that
// nothing drives (bench/web_plain.js), pinned to two CPUs, load the game and
// the floor, and any other page folders given, by turns, each page in each
// place in turn. The figure is the median of the per-round ratios;
// rounds go on while their spread is wide. The machine's load is taken
// before and after.
"use strict";
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { buildDir } = require("../tests/web/lib/builds");
const { startXvfb } = require("../tests/web/lib/native");
const plain = require("./web_plain");
const { writeFirefoxProfile } = require("./firefox_profile");

const cpus = process.env.BENCH_CPUS;
const fewest = Number(process.env.BENCH_ROUNDS || 15);
const most = Number(process.env.BENCH_MAX_ROUNDS || 45);
// Rounds go on while the middle half of the per-round ratios spans more than this
const wideSpread = 0.1;
const engines = (process.env.BENCH_ENGINES || "chromium,firefox").split(",");
const goals = { chromium: 1.3, firefox: 1.45 };
const headlessOmnibox = "--disable-features=WebUIOmniboxPopup,WebUIOmniboxAimPopup";

// floor and game first, then NAME=FOLDER pairs, e.g. builds of the game made
// with other link options, each measured against the floor in the same rounds.
// BENCH_FLOOR and BENCH_GAME put other folders in the floor's and the game's
// place; BENCH_RAW names a file for every load's marks
const pages = [
  ["floor", process.env.BENCH_FLOOR || path.join(buildDir("web-bench"), "bench-floor")],
  ["game", process.env.BENCH_GAME || path.join(buildDir("web"), "web")],
  ...(process.env.BENCH_PAGES || "")
    .split(",")
    .filter(Boolean)
    .map((p) => p.split("=")),
];

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const quartiles = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return [s[Math.floor((s.length - 1) / 4)], s[Math.ceil((3 * (s.length - 1)) / 4)]];
};
const load = () =>
  os
    .loadavg()
    .map((x) => x.toFixed(1))
    .join(" ");

async function walkers(collect, work) {
  const library = require("../tests/web/lib/browser");
  const list = [];
  const screens = [];
  const screen = async () => {
    const x = await startXvfb("1920x1080");
    screens.push(x);
    return x.display;
  };
  const profile = (name) => fs.mkdtempSync(path.join(work, `${name}-`));
  const pinned = ["taskset", "-c", cpus];
  for (const engine of engines) {
    if (engine === "chromium") {
      list.push({
        engine,
        name: "chromium headless, SwiftShader",
        ...plain.walker(
          "chromium",
          collect,
          "taskset",
          [
            ...pinned.slice(1),
            "/usr/bin/chromium",
            ...library.chromiumArgs,
            headlessOmnibox,
            "--headless=new",
            `--user-data-dir=${profile("chromium")}`,
            "--window-size=1280,720",
          ],
          {},
        ),
      });
    } else if (engine === "firefox") {
      const dir = profile("firefox");
      writeFirefoxProfile(dir);
      list.push({
        engine,
        name: "firefox-esr headful on Xvfb",
        ...plain.walker(
          "firefox",
          collect,
          "taskset",
          [...pinned.slice(1), "/usr/bin/firefox-esr", "-no-remote", "-profile", dir],
          { DISPLAY: await screen() },
        ),
      });
    } else if (engine === "webkit") {
      const mini =
        process.env.CELLDASH_MINIBROWSER || "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser";
      list.push({
        engine,
        name: "WebKitGTK MiniBrowser on Xvfb",
        ...plain.walker("webkit", collect, "taskset", [...pinned.slice(1), mini, "--private"], {
          DISPLAY: await screen(),
          WEBKIT_DISABLE_DMABUF_RENDERER: "1",
        }),
      });
    }
  }
  for (const x of screens)
    require("node:child_process").spawn("taskset", ["-a", "-p", "-c", cpus, String(x.process.pid)]);
  return { list, close: () => screens.forEach((x) => x.process.kill("SIGKILL")) };
}

(async () => {
  const { serve } = require("../tests/web/lib/browser");
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "cell-dash-first-frame-"));
  const servers = await Promise.all(
    pages.map(([, dir]) =>
      serve(dir, { pages: { [plain.measuredName]: plain.measuredPage(dir) } }),
    ),
  );
  const collect = await plain.collector();
  const browsers = await walkers(collect, work);
  const loadBefore = load();
  const firsts = {}; // engine name -> page name -> first frames, ms, one a round
  const marks = {}; // engine name|page name -> the marks on the way of each load
  try {
    for (const w of browsers.list) {
      firsts[w.name] = Object.fromEntries(pages.map(([name]) => [name, []]));
      // One load of each page before counting: the browser's own first start
      for (const s of servers) await w.navigate(s.url);
    }
    const spread = (w, name) => {
      const ratios = firsts[w.name][name].map((t, i) => t / firsts[w.name].floor[i]);
      const [low, high] = quartiles(ratios);
      return { ratio: median(ratios), low, high };
    };
    const wide = () =>
      browsers.list.some((w) =>
        pages.slice(1).some(([name]) => {
          const s = spread(w, name);
          return s.high - s.low > wideSpread;
        }),
      );
    for (let r = 0; r < fewest || (r < most && wide()); ++r) {
      for (const w of browsers.list) {
        // Each page in each place in turn; a browser left idle while the others
        // ran is slower to its next page, so a load that does not count comes first
        const order = pages.map((_, i) => (i + r) % pages.length);
        await w.navigate(servers[order[order.length - 1]].url);
        for (const i of order) {
          const n = await w.navigate(servers[i].url);
          firsts[w.name][pages[i][0]].push(n.first);
          (marks[`${w.name}|${pages[i][0]}`] ||= []).push(n.marks);
        }
      }
      console.error(`bench/first-frame: round ${r + 1}, load ${load()}`);
    }
    if (process.env.BENCH_RAW)
      fs.writeFileSync(process.env.BENCH_RAW, JSON.stringify({ firsts, marks }));
    const rounds = firsts[browsers.list[0].name].floor.length;
    console.log(
      `first game frame after navigation, browsers nothing drives, ${new Date().toISOString().slice(0, 10)}: ` +
        `${rounds} rounds, pinned to CPUs ${cpus}; load average (1, 5, 15 min) ${loadBefore} before, ${load()} after, ` +
        `${os.cpus().length} CPUs`,
    );
    // Where each page's time goes: the runtime starts once the wasm is compiled
    // and the files fetched, main once the files are in place, start-up is done
    // when main returns, and the first frame follows
    const way = (w, name) =>
      ["runtime", "main", "startedUp"]
        .map((m) => `${m} ${median(marks[`${w.name}|${name}`].map((x) => x[m])).toFixed(1)}`)
        .join(", ");
    for (const w of browsers.list) {
      const floor = median(firsts[w.name].floor);
      console.log(
        `${w.name}: floor ${floor.toFixed(1)} ms (medians on the way: ${way(w, "floor")} ms)`,
      );
      for (const [name] of pages.slice(1)) {
        const s = spread(w, name);
        const goal = name === "game" && goals[w.engine];
        console.log(
          `  ${name.padEnd(12)} ${median(firsts[w.name][name]).toFixed(1).padStart(7)} ms, ratio to the floor ` +
            `${s.ratio.toFixed(2)} (middle half ${s.low.toFixed(2)} to ${s.high.toFixed(2)})` +
            (goal ? `, goal at most ${goal}: ${s.ratio <= goal ? "met" : "MISSED"}` : "") +
            `; on the way: ${way(w, name)} ms`,
        );
      }
    }
  } finally {
    browsers.list.forEach((w) => w.close());
    browsers.close();
    await collect.close();
    for (const s of servers) await s.close();
    fs.rmSync(work, { recursive: true, force: true });
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
