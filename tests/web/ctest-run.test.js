// The runner that ctest starts each browser test file through (lib/ctest-run.js):
// a claim skipped as not judged makes a passing file's run a skip (77) with
// its reason, a failure stays a failure, and any other skip is a pass. Once,
// in node alone, on small test files of its own.
"use strict";
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const test = require("node:test");
const assert = require("node:assert/strict");
const { spawnSync } = require("node:child_process");

const runner = path.join(__dirname, "lib/ctest-run.js");
// As ctest starts it: outside any test file's run, which node would otherwise see
const env = { ...process.env };
delete env.NODE_TEST_CONTEXT;

const cases = [
  {
    name: "a claim not judged, the rest passed",
    body: `await t.test("60 passes a second", { skip: "not judged: too few frames" }, () => {});`,
    code: 77,
    said: ["skipped: 60 passes a second not judged: too few frames"],
  },
  {
    name: "a claim not judged and one that failed",
    body: `await t.test("60 passes a second", { skip: "not judged: too few frames" }, () => {});
      await t.test("the schedule's passes", () => assert.fail("another pass"));`,
    code: 1,
    said: ["skipped: 60 passes a second not judged: too few frames"],
  },
  {
    name: "a case the engine cannot run",
    body: `await t.test("raw keys", { skip: "chromium only: raw keys" }, () => {});`,
    code: 0,
    said: [],
  },
];

for (const c of cases) {
  test(c.name, () => {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), "cell-dash-ctest-run-"));
    try {
      const file = path.join(folder, "case.test.js");
      fs.writeFileSync(
        file,
        `const test = require("node:test");
const assert = require("node:assert/strict");
test("a pace case", async (t) => {\n${c.body}\n});\n`,
      );
      const run = spawnSync(process.execPath, [runner, file], { encoding: "utf8", env });
      assert.equal(run.status, c.code, run.stdout + run.stderr);
      const said = run.stdout.split("\n").filter((l) => l.startsWith("skipped: "));
      assert.deepEqual(said, c.said);
    } finally {
      fs.rmSync(folder, { recursive: true, force: true });
    }
  });
}
