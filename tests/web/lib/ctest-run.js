// Runs one browser test file for ctest, as node --test runs it, and tells
// ctest what it could not judge: a run that passed but skipped a claim as
// "not judged" (a pace case on a display that did not give the frames for
// it) ends with UNJUDGED, which the file's test shows as skipped through
// ctest's SKIP_RETURN_CODE, each such skip's reason on a line "skipped: ..."
// at the end of its output. A failure stays a failure.
//   node lib/ctest-run.js FILE
"use strict";
const { spawn } = require("node:child_process");
const readline = require("node:readline");

const UNJUDGED = 77;
const file = process.argv[2];
// A skipped test of node's TAP report: "ok 3 - its name # SKIP its reason"
const skipped = /^\s*ok \d+ - (.*) # SKIP (not judged: .*)$/;

const run = spawn(process.execPath, ["--test", "--test-reporter=tap", file], {
  stdio: ["ignore", "pipe", "inherit"],
});
const unjudged = [];
readline.createInterface({ input: run.stdout }).on("line", (line) => {
  console.log(line);
  const m = skipped.exec(line);
  if (m) unjudged.push(`${m[1].replace(/\\#/g, "#")} ${m[2]}`);
});
run.on("close", (code, signal) => {
  for (const reason of unjudged) console.log(`skipped: ${reason}`);
  if (signal) process.kill(process.pid, signal);
  process.exitCode = code === 0 && unjudged.length > 0 ? UNJUDGED : code;
});
