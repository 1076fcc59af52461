// The web build served from 127.0.0.1, as a static host serves it, with the
// tests' own script ahead of the page's (set by the Game that opens it) and
// the faults and compressions of faults.js.
"use strict";
const fs = require("node:fs");
const http = require("node:http");
const path = require("node:path");
const { defaultPageDir } = require("./config");
const { sendFault, encoder } = require("./faults");

const types = {
  ".html": "text/html",
  ".js": "text/javascript",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".ico": "image/vnd.microsoft.icon",
  ".png": "image/png",
  ".webmanifest": "application/manifest+json",
};

// What runs in each page of the game ahead of its own scripts, set by
// Game.open for the page it opens: every server of this process puts it
// into the game's HTML (a portal's frame too), as a script of the page's own
// site. WebKit's WebDriver has nothing like puppeteer's evaluateOnNewDocument,
// and one way for all three engines keeps them alike
const preloadName = ".test-preload.js";
let preload = "";

// The script that the pages opened from here on run ahead of their own
function setPreload(script) {
  preload = script;
}

function withPreload(html) {
  const tag = `<script src="/${preloadName}"></script>`;
  const head = /<head[^>]*>/i.exec(html);
  return head
    ? html.slice(0, head.index + head[0].length) + tag + html.slice(head.index + head[0].length)
    : tag + html;
}

// A static server of a page folder on a free port of 127.0.0.1. A file
// named by holdHalf(name) is sent half, the rest once release() is called;
// options.faults breaks files as sendFault says, and options.pages adds pages
// of their own ({ name: html }). options.asBuilt sends every file byte for
// byte as the build wrote it, without the preload: the offline cases' worker
// refuses any other bytes. options.encoding ("gzip" or "br") compresses the
// page's files where the browser accepts it; the server's encodings say in
// which encoding each file went last ("identity" uncompressed)
async function serve(pageDir = defaultPageDir, options = {}) {
  const faults = options.faults || {},
    pages = options.pages || {},
    encodings = {};
  if (!fs.existsSync(path.join(pageDir, "index.html"))) {
    throw new Error(`no web build in ${pageDir}: run scripts/web build first`);
  }
  const held = new Map();
  const server = http.createServer(async (req, res) => {
    const name =
      decodeURIComponent(new URL(req.url, "http://x").pathname).replace(/^\/+/, "") || "index.html";
    if (name === preloadName) {
      res
        .writeHead(200, { "Content-Type": "text/javascript", "Cache-Control": "no-store" })
        .end(preload);
      return;
    }
    if (name in pages) {
      res
        .writeHead(200, { "Content-Type": "text/html", "Cache-Control": "no-store" })
        .end(pages[name]);
      return;
    }
    const file = path.join(pageDir, path.normalize(name));
    if (!file.startsWith(pageDir) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    const type = types[path.extname(file)] || "application/octet-stream";
    const preloaded = type === "text/html" && !options.asBuilt;
    const body = preloaded
      ? Buffer.from(withPreload(fs.readFileSync(file, "utf8")))
      : fs.readFileSync(file);
    const encode = encoder(req, options.encoding);
    encodings[name] = encode(Buffer.alloc(0)).headers["Content-Encoding"] || "identity";
    if (name in faults) {
      await sendFault(res, faults[name], body, type, encode);
      return;
    }
    const { bytes, headers } = encode(body);
    res.writeHead(200, {
      "Content-Type": type,
      "Content-Length": bytes.length,
      "Cache-Control": "no-store",
      ...headers,
    });
    if (held.has(name)) {
      res.write(bytes.subarray(0, bytes.length >> 1));
      await held.get(name);
      held.delete(name);
      res.end(bytes.subarray(bytes.length >> 1));
    } else {
      res.end(bytes);
    }
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  openServers.add(server);
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    // The same server by another name: another site to the browser
    otherSite: `http://localhost:${server.address().port}/`,
    faults, // changed at will: the next request sees the change
    encodings,
    holdHalf(name) {
      let release;
      held.set(name, new Promise((resolve) => (release = resolve)));
      return release;
    },
    close: () => closeServer(server),
  };
}

// Servers not yet closed: a case that fails before it closes its own
// leaves it listening, which would keep the test file's process from ending
const openServers = new Set();

function closeServer(server) {
  openServers.delete(server);
  return new Promise((r) => {
    server.closeAllConnections();
    server.close(r);
  });
}

// Every server of this process that is still open, closed
function closeAllServers() {
  return Promise.all([...openServers].map(closeServer));
}

module.exports = { serve, setPreload, closeAllServers, types };
