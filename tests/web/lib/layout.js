// The layout of a run whose clock starts at a known time: the game seeds rand
// with that time, and the browser's C library is emscripten's, whose rand is
// not glibc's. So the game's own layout code, built for the web like the game
// and run under node on the same seed, says where everything stands.
"use strict";
const { execFileSync } = require("node:child_process");
const path = require("node:path");
const { buildDir } = require("./builds");

const root = path.resolve(__dirname, "../../..");
const probe =
  process.env.CELLDASH_WEB_LAYOUT_PROBE || path.join(buildDir("web"), "web-layout-probe.js");

function seedAt(utc) {
  return Math.floor(Date.parse(utc.replace(" ", "T") + "Z") / 1000);
}

// Levels 1 and 2: [{ level, prisoner: {x, y}, door: {x, y}, greenDoor, cops: [{ at, dx, dy, wanderFrames }] }]
function knownLayout(seed) {
  // emscripten 3.1.6 mistakes node's own fetch for a browser's
  const out = execFileSync(process.execPath, ["--no-experimental-fetch", probe, String(seed)], {
    cwd: root,
    timeout: 20000,
    encoding: "utf8",
  });
  const levels = [];
  for (const line of out.split("\n")) {
    const [word, ...rest] = line.trim().split(/\s+/);
    const n = rest.map(Number);
    if (word === "level") levels.push({ level: n[0], cops: [] });
    else if (word === "prisoner") levels.at(-1).prisoner = { x: n[0], y: n[1] };
    else if (word === "door") {
      levels.at(-1).door = { x: n[0], y: n[1] };
      levels.at(-1).greenDoor = rest[2] === "green";
    } else if (word === "cop") {
      levels.at(-1).cops.push({ at: { x: n[0], y: n[1] }, dx: n[2], dy: n[3], wanderFrames: n[4] });
    }
  }
  if (levels.length !== 2) throw new Error("the layout probe said:\n" + out);
  return levels;
}

module.exports = { seedAt, knownLayout };
