// Lighthouse's scores of the web zip against the floor page's, side by side
// (bench/lighthouse runs this): each round runs Lighthouse's mobile preset
// (a slow 4G network and a four times slower CPU, both simulated from what
// the load showed) on the game and on the floor by turns, each in a fresh
// chromium pinned to two CPUs, both served as a static host serves a site:
// compressed with gzip where that makes a file smaller, and cached for a year
// but the page itself and its worker. Prints the medians of the rounds and
// what kept a score of the game's below 100.
"use strict";
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const http = require("node:http");
const zlib = require("node:zlib");
const { execFile } = require("node:child_process");
const { promisify } = require("node:util");
const { buildDir } = require("../tests/web/lib/builds");
const { chromiumArgs } = require("../tests/web/lib/browser");
const { types: servedTypes } = require("../tests/web/lib/server");

const run = promisify(execFile);
const cpus = process.env.BENCH_CPUS;
const rounds = Number(process.env.BENCH_ROUNDS || 5);
const lighthouse = path.join(__dirname, "js/node_modules/.bin/lighthouse");
const categories = ["performance", "accessibility", "best-practices", "seo"];
// The timings behind the performance score, in milliseconds
const timings = [
  "first-contentful-paint",
  "largest-contentful-paint",
  "speed-index",
  "total-blocking-time",
  "cumulative-layout-shift",
];
const headlessOmnibox = "--disable-features=WebUIOmniboxPopup,WebUIOmniboxAimPopup";

// The unpacked zip (BENCH_GAME), the floor's page folder (BENCH_FLOOR), and
// NAME=FOLDER pairs of other page folders measured in the same rounds
// (BENCH_PAGES: another build of the game, say)
const pages = [
  ["game", process.env.BENCH_GAME],
  ["floor", process.env.BENCH_FLOOR || path.join(buildDir("web-bench"), "bench-floor")],
  ...(process.env.BENCH_PAGES || "")
    .split(",")
    .filter(Boolean)
    .map((p) => p.split("=")),
];

// The browser tests' server's types, with the character set a host names
const types = {
  ...servedTypes,
  ".html": "text/html; charset=utf-8",
  ".txt": "text/plain; charset=utf-8",
};
// What a host checks again on every visit; the rest it lets browsers keep
const revalidated = new Set(["index.html", "service-worker.js"]);

// A static host of one folder: its files as they are, gzip where the browser
// takes it and it makes the file smaller, 404 for anything else
async function host(folder) {
  const notFound = [];
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, "http://x").pathname).slice(1) || "index.html";
    const file = path.join(folder, path.normalize(name));
    if (!file.startsWith(folder) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      notFound.push(`404 ${name}`);
      res.writeHead(404, { "Content-Type": "text/plain" }).end("not found");
      return;
    }
    let body = fs.readFileSync(file);
    const headers = {
      "Content-Type": types[path.extname(name)] || "application/octet-stream",
      "Cache-Control": revalidated.has(name) ? "no-cache" : "public, max-age=31536000",
      Vary: "Accept-Encoding",
    };
    if (/\bgzip\b/.test(req.headers["accept-encoding"] || "")) {
      const packed = zlib.gzipSync(body, { level: 9 });
      if (packed.length < body.length) {
        body = packed;
        headers["Content-Encoding"] = "gzip";
      }
    }
    headers["Content-Length"] = body.length;
    res.writeHead(200, headers).end(body);
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    notFound,
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}

// One Lighthouse run in a fresh chromium: the scores out of 100, the timings
// and the audits that lost points outside performance
async function measure(url, work) {
  const report = path.join(work, "report.json");
  const profile = fs.mkdtempSync(path.join(work, "chromium-"));
  const flags = [...chromiumArgs, headlessOmnibox, "--headless=new", `--user-data-dir=${profile}`];
  await run(
    "taskset",
    [
      "-c",
      cpus,
      lighthouse,
      url,
      "--quiet",
      "--output=json",
      `--output-path=${report}`,
      `--only-categories=${categories.join(",")}`,
      `--chrome-flags=${flags.join(" ")}`,
    ],
    { env: { ...process.env, CHROME_PATH: "/usr/bin/chromium" }, maxBuffer: 1 << 26 },
  );
  const result = JSON.parse(fs.readFileSync(report, "utf8"));
  fs.rmSync(profile, { recursive: true, force: true });
  const lost = [];
  for (const name of categories.filter((c) => c !== "performance")) {
    for (const { id } of result.categories[name].auditRefs) {
      const audit = result.audits[id];
      if (audit.score !== null && audit.score < 1) lost.push(`${name}: ${id}`);
    }
  }
  return {
    scores: Object.fromEntries(categories.map((c) => [c, 100 * result.categories[c].score])),
    timings: Object.fromEntries(timings.map((t) => [t, result.audits[t].numericValue])),
    lost,
  };
}

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const load = () =>
  os
    .loadavg()
    .map((x) => x.toFixed(1))
    .join(" ");

async function main() {
  if (!pages[0][1])
    throw new Error("BENCH_GAME names no folder: bench/lighthouse unpacks the web zip");
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "cell-dash-lighthouse-"));
  const results = Object.fromEntries(pages.map(([name]) => [name, []]));
  const missing = new Set();
  const loadBefore = load();
  try {
    for (let round = 0; round < rounds; ++round) {
      // Each page in each place of the order in turn
      const order = pages.map((_, i) => pages[(i + round) % pages.length]);
      for (const [name, folder] of order) {
        const site = await host(path.resolve(folder));
        try {
          results[name].push(await measure(site.url, work));
        } finally {
          await site.close();
        }
        // Lighthouse's own look for robots.txt is not the page's
        for (const line of site.notFound.filter((l) => l !== "404 robots.txt"))
          missing.add(`${name}: ${line}`);
        const last = results[name].at(-1);
        console.error(
          `round ${round + 1} ${name}: ${categories.map((c) => last.scores[c]).join(" ")}, ` +
            `total blocking time ${last.timings["total-blocking-time"].toFixed(0)} ms`,
        );
      }
    }
  } finally {
    fs.rmSync(work, { recursive: true, force: true });
  }

  console.log(
    `lighthouse: ${rounds} rounds, mobile preset, pinned to CPUs ${cpus}; load ${loadBefore} before, ${load()} after`,
  );
  console.log(`| median of ${rounds} | ${pages.map(([n]) => n).join(" | ")} |`);
  console.log(`|---|${pages.map(() => "---:").join("|")}|`);
  for (const c of categories) {
    const row = pages.map(([n]) => median(results[n].map((r) => r.scores[c])).toFixed(0));
    const spread = pages.map(([n]) => {
      const xs = results[n].map((r) => r.scores[c]);
      return `${Math.min(...xs)}–${Math.max(...xs)}`;
    });
    console.log(`| ${c} | ${row.map((v, i) => `${v} (${spread[i]})`).join(" | ")} |`);
  }
  for (const t of timings) {
    const digits = t === "cumulative-layout-shift" ? 3 : 0;
    const row = pages.map(([n]) => median(results[n].map((r) => r.timings[t])).toFixed(digits));
    console.log(`| ${t}${digits ? "" : " (ms)"} | ${row.join(" | ")} |`);
  }
  const lost = new Set(results.game.flatMap((r) => r.lost));
  console.log(
    `game's audits below full marks outside performance: ${[...lost].join(", ") || "none"}`,
  );
  console.log(`the pages' requests answered 404: ${[...missing].join(", ") || "none"}`);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
