// What a test file of the browser tests uses, from the harness's parts:
// config.js (the engine and its browsers' switches), server.js (the page
// served, with faults.js's faults), engines.js (the browser started) and
// game.js (the Game driver), and the server and browser that a file's cases share.
"use strict";
const config = require("./config");
const { serve, closeAllServers } = require("./server");
const { launch } = require("./engines");
const { Game, countPasses } = require("./game");
const { until } = require("./waiting");

// The server and the browser that all cases of one test file share: started
// before the first case and ended after the last, with the X server of the
// desktop game's reference pictures if one was started
function sharedBrowser() {
  const test = require("node:test");
  const shared = { server: null, browser: null };
  test.before(async () => {
    shared.server = await serve();
    shared.browser = await launch();
  });
  test.after(async () => {
    await shared.browser?.close();
    await closeAllServers();
    require("./native").stopXServer();
  });
  return shared;
}

module.exports = {
  countPasses,
  serve,
  launch,
  sharedBrowser,
  chromiumOnly: config.chromiumOnly,
  notInWebKit: config.notInWebKit,
  noDevicePixelRatio: config.noDevicePixelRatio,
  engine: config.engine,
  Game,
  until,
  chromiumArgs: config.chromiumArgs,
  defaultPageDir: config.defaultPageDir,
};
