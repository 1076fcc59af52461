// The firefox profile every benchmark starts firefox with: its own first-run
// pages, reports and updates stay away, so that they neither show up in the
// measured pages' time nor reach out to the network. BENCH_FIREFOX_PREFS (a
// JSON object) adds preferences of a run's own, for trying what a preference
// changes
"use strict";
const fs = require("node:fs");
const path = require("node:path");

const firefoxPrefs = {
  "browser.aboutwelcome.enabled": false,
  "browser.startup.homepage_override.mstone": "ignore",
  "datareporting.policy.dataSubmissionEnabled": false,
  "toolkit.telemetry.reportingpolicy.firstRun": false,
  "browser.shell.checkDefaultBrowser": false,
  "app.update.disabledForTesting": true,
  "browser.safebrowsing.update.enabled": false,
  "network.captive-portal-service.enabled": false,
  "network.connectivity-service.enabled": false,
  "extensions.update.enabled": false,
  "browser.tabs.warnOnClose": false,
  "browser.sessionstore.resume_from_crash": false,
};

// Writes the preferences into the profile folder dir, as its user.js
function writeFirefoxProfile(dir) {
  const prefs = { ...firefoxPrefs, ...JSON.parse(process.env.BENCH_FIREFOX_PREFS || "{}") };
  fs.writeFileSync(
    path.join(dir, "user.js"),
    Object.entries(prefs)
      .map(([k, v]) => `user_pref(${JSON.stringify(k)}, ${JSON.stringify(v)});`)
      .join("\n"),
  );
}

module.exports = { writeFirefoxProfile };
