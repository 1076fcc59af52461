// eslint's rules for our JavaScript (scripts/format runs it from the
// repository's root): its recommended set, on the page's plain scripts in the
// browser and on the browser tests and benchmarks in node
const js = require("@eslint/js");
const globals = require("globals");

module.exports = [
  js.configs.recommended,
  {
    // The page's scripts share one global object and meet emscripten's
    // Module and FS there
    files: ["web/**/*.js"],
    languageOptions: {
      sourceType: "script",
      globals: { ...globals.browser, Module: "writable", FS: "readonly" },
    },
  },
  {
    // Node programs, whose callbacks for page.evaluate run in the page
    files: ["tests/web/**/*.js", "bench/**/*.js", "scripts/js/*.js"],
    languageOptions: {
      sourceType: "commonjs",
      globals: {
        ...globals.node,
        ...globals.browser,
        Module: "readonly",
        FS: "readonly",
        GLctx: "readonly",
        Browser: "readonly",
      },
    },
  },
  {
    // A listener's event and an error caught only to be told in other words
    // are named even where unused
    rules: { "no-unused-vars": ["error", { args: "none", caughtErrors: "none" }] },
  },
];
