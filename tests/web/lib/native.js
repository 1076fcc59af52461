// The native game and raylib itself, as the reference for what the browser
// shows: texts drawn by raylib's DrawText and frames of the real desktop game,
// each rendered on a private Xvfb server and read back from their PNG files.
"use strict";
const { spawn, execFile } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { promisify } = require("node:util");
const { Picture, resourcesDir } = require("./pictures");
const { bounded, until } = require("./waiting");
const { buildDir } = require("./builds");

const run = promisify(execFile);
// ctest names both binaries; run by hand, they are the desktop build's
const desktopBuild = buildDir("desktop");
const textReference =
  process.env.CELLDASH_TEXT_REFERENCE || path.join(desktopBuild, "tests/e2e/e2e-text-reference");
const gameBinary = process.env.CELLDASH_GAME_BINARY || path.join(desktopBuild, "cell-dash");
const startXvfbScript = path.resolve(__dirname, "../../../scripts/lib/start-xvfb");
const WINDOW_TITLE = fs
  .readFileSync(path.resolve(__dirname, "../../../src/app/window_title.txt"), "utf8")
  .trim();

let server = null; // { display, process, folder }

// An Xvfb of this screen size ("960x540") on the first free display it
// finds itself, started by the tests' shared start-xvfb: { display, process }.
// Neither the server nor its pipe keeps the test process alive
async function startXvfb(screen) {
  const child = spawn(startXvfbScript, [screen], { stdio: ["ignore", "pipe", "ignore"] });
  const display = await bounded(
    new Promise((resolve, reject) => {
      let said = "";
      child.stdout.on("data", (d) => {
        said += d;
        if (said.includes("\n")) resolve(":" + said.trim());
      });
      child.on("error", reject);
      child.on("exit", (code) => reject(new Error("Xvfb ended with " + code)));
    }),
    20000,
    "Xvfb did not get ready",
  );
  child.unref();
  child.stdout.destroy();
  return { display, process: child };
}

// One Xvfb for this test file's reference pictures
async function xServer() {
  if (server) return server;
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "cell-dash-web-reference-"));
  server = { ...(await startXvfb("960x540")), folder };
  process.on("exit", stopXServer);
  return server;
}

function stopXServer() {
  if (!server) return;
  server.process.kill("SIGKILL");
  fs.rmSync(server.folder, { recursive: true, force: true });
  server = null;
}

// On the X server, not on a Wayland desktop the tests run in
function env(display) {
  return { ...process.env, DISPLAY: display, WAYLAND_DISPLAY: "" };
}

const textCache = new Map();
// Texts [{ text, x, y, size, colour }] drawn by raylib over a plain background
async function referenceText(texts, background) {
  const args = ["reference.png", ...background.slice(0, 3).map(String)];
  for (const t of texts)
    args.push(
      String(t.x),
      String(t.y),
      String(t.size),
      ...t.colour.slice(0, 3).map(String),
      t.text,
    );
  const key = args.join("\x1f");
  if (!textCache.has(key)) {
    const x = await xServer();
    const file = path.join(x.folder, "reference.png");
    fs.rmSync(file, { force: true });
    await run(textReference, args, { cwd: x.folder, env: env(x.display), timeout: 20000 });
    textCache.set(key, Picture.fromFile(file));
  }
  return textCache.get(key);
}

// The desktop game's title screen with its pointer at a spot of the window,
// saved with F12 as the game saves it
async function nativeTitle(pointer) {
  const x = await xServer();
  const work = fs.mkdtempSync(path.join(x.folder, "game-"));
  fs.symlinkSync(resourcesDir, path.join(work, "resources"));
  const game = spawn(gameBinary, [], { cwd: work, env: env(x.display), stdio: "ignore" });
  const ended = new Promise((resolve) => game.on("exit", resolve));
  try {
    const xdotool = (...a) => run("xdotool", a, { env: env(x.display), timeout: 20000 });
    const { stdout } = await xdotool(
      "search",
      "--sync",
      "--onlyvisible",
      "--name",
      "^" + WINDOW_TITLE + "$",
    );
    const window = stdout.trim().split("\n")[0];
    await xdotool("windowfocus", "--sync", window);
    await xdotool("mousemove", "--window", window, String(pointer.x), String(pointer.y));
    const shot = path.join(work, "screenshot000.png");
    // Some frames first, so that the pointer's frame has been drawn
    await until(
      async () => {
        await xdotool("key", "F12");
        await new Promise((r) => setTimeout(r, 100));
        return fs.existsSync(shot) && readable(shot);
      },
      20000,
      "the desktop game saved no screenshot",
    );
    const picture = readable(shot);
    await xdotool("key", "Escape");
    await bounded(ended, 10000, "the desktop game did not end on Escape");
    return picture;
  } finally {
    game.kill("SIGKILL");
  }
}

function readable(file) {
  try {
    return Picture.fromFile(file);
  } catch {
    return null;
  }
}

module.exports = { referenceText, nativeTitle, stopXServer, startXvfb, WINDOW_TITLE };
