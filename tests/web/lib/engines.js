// The browser of this run's engine (config.js), started for a case: chromium
// headless, firefox on an X server of its own, or WebKit through webkit.js.
"use strict";
const puppeteer = require("puppeteer-core");
const { bounded } = require("./waiting");
const { startXvfb } = require("./native");
const webkit = require("./webkit");
const { engine, chromiumPath, firefoxPath, chromiumArgs, firefoxPrefs } = require("./config");

// The browser of this run's engine, with chromium's own switches, firefox's
// own preferences or MiniBrowser's own options for the case. Each firefox and
// each WebKit gets an X server of its own, big enough for the largest page: a
// window that another covers whole gets no display frames
async function launch(extraChromiumArgs = [], extraFirefoxPrefs = {}, extraWebKitArgs = []) {
  if (engine === "webkit")
    return bounded(webkit.Browser.launch(extraWebKitArgs), 60000, "WebKit did not start");
  if (engine === "firefox") {
    const screen = await startXvfb("3840x2400");
    const stop = () => screen.process.kill("SIGKILL");
    process.on("exit", stop);
    const browser = await bounded(
      puppeteer.launch({
        browser: "firefox",
        executablePath: firefoxPath,
        headless: false,
        defaultViewport: null,
        env: { ...process.env, DISPLAY: screen.display },
        extraPrefsFirefox: { ...firefoxPrefs, ...extraFirefoxPrefs },
      }),
      60000,
      "firefox did not start",
    ).catch((e) => {
      stop();
      throw e;
    });
    browser.on("disconnected", stop);
    return browser;
  }
  return bounded(
    puppeteer.launch({
      executablePath: chromiumPath,
      headless: true,
      defaultViewport: null,
      args: [...chromiumArgs, ...extraChromiumArgs],
    }),
    60000,
    "chromium did not start",
  );
}

module.exports = { launch };
