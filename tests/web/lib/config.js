// Which browser engine runs the cases, where each browser and the page under
// test are, and the switches and preferences every browser of the tests
// starts with. CELLDASH_WEB_ENGINE chooses the engine: Debian's chromium,
// headless, driven over the DevTools protocol (the default); Debian's
// firefox-esr over WebDriver BiDi, headful on an Xvfb of its own (headless it
// has no WebGL; on an X server Mesa gives it one); or Debian's WebKitGTK
// (MiniBrowser) over classic WebDriver, on an Xvfb of its own too (webkit.js).
"use strict";
const path = require("node:path");
const { buildDir } = require("./builds");

const defaultPageDir = process.env.CELLDASH_WEB_DIR || path.join(buildDir("web"), "web");
const engine = process.env.CELLDASH_WEB_ENGINE || "chromium";
if (!["chromium", "firefox", "webkit"].includes(engine)) {
  throw new Error(`CELLDASH_WEB_ENGINE=${engine}: chromium, firefox or webkit`);
}
const chromiumPath = process.env.CELLDASH_CHROMIUM || "/usr/bin/chromium";
const firefoxPath = process.env.CELLDASH_FIREFOX || "/usr/bin/firefox-esr";
// The one place that says which browser runs the cases and how. Headless
// (puppeteer passes --headless=new); SwiftShader gives WebGL without a GPU
// (naming it with --use-angle=swiftshader as well triples the GPU process's
// CPU); and nothing of chromium's own reaches out to the network, which is
// closed here: no background fetches, component updates, sync, first-run
// pages or QUIC probes
const chromiumArgs = [
  "--enable-unsafe-swiftshader",
  "--disable-background-networking",
  "--disable-component-update",
  "--disable-sync",
  "--no-first-run",
  "--disable-quic",
];
if (process.getuid && process.getuid() === 0) chromiumArgs.push("--no-sandbox");
// firefox, likewise: nothing of its own reaches out to the network, and a
// page in a window behind another still gets its display frames
const firefoxPrefs = {
  "app.update.disabledForTesting": true,
  "browser.safebrowsing.update.enabled": false,
  "network.captive-portal-service.enabled": false,
  "network.connectivity-service.enabled": false,
  "extensions.update.enabled": false,
  "widget.windows.window_occlusion_tracking.enabled": false,
};

// Cases that cannot run in firefox or WebKit: their test options, with the reason
function chromiumOnly(reason) {
  return engine === "chromium" ? {} : { skip: `chromium only: ${reason}` };
}

// A table's row that asks for a device pixel ratio, which WebKit's WebDriver
// cannot emulate: true there, and the case's output says it was skipped
function noDevicePixelRatio(t, what, dpr) {
  if (engine !== "webkit" || dpr === 1) return false;
  t.diagnostic(`${what} skipped: WebKit's WebDriver emulates no device pixel ratio`);
  return true;
}

// Cases (or a table's rows) that WebKit's WebDriver cannot drive, with the reason
function notInWebKit(reason) {
  return engine === "webkit" ? { skip: `not in WebKit: ${reason}` } : {};
}

module.exports = {
  engine,
  defaultPageDir,
  chromiumPath,
  firefoxPath,
  chromiumArgs,
  firefoxPrefs,
  chromiumOnly,
  notInWebKit,
  noDevicePixelRatio,
};
