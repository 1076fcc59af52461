// Every wait of the browser tests is bounded: a hung page, server or game
// fails the test with a message instead of hanging the run.
"use strict";

function bounded(promise, ms, what) {
  let timer;
  const timeout = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`${what} (within ${ms} ms)`)), ms);
  });
  return Promise.race([promise, timeout]).finally(() => clearTimeout(timer));
}

// Polls a condition until it gives something truthy, and returns that
async function until(condition, ms, what, every = 20) {
  const deadline = Date.now() + ms;
  for (;;) {
    const value = await condition();
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`${what} (within ${ms} ms)`);
    await new Promise((r) => setTimeout(r, every));
  }
}

module.exports = { bounded, until };
