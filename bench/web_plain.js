// Navigations to a page's first frame in browsers that nothing drives: no
// DevTools protocol, no WebDriver, as a player's browser runs. Each browser
// is started once on an idle page of a small collector server, and walks from
// there by itself: the idle page asks the collector where to go next, the
// measured page (the page under test with the marks of bench/web ahead of its
// own script) reports its marks to the collector once its first frame has
// come, and goes back to the idle page.
"use strict";
const { spawn } = require("node:child_process");
const fs = require("node:fs");
const http = require("node:http");
const path = require("node:path");

const navigationTimeout = 60000; // ms for one navigation to report

// Ahead of the page's own scripts: the same marks as bench/web's DevTools
// navigations, and their report once the first frame has come. The
// collector's addresses come in the page's query
const marksScript = `<script>
(() => {
  const query = new URLSearchParams(location.search);
  const marks = {};
  // Every load a first visit, as the floor's (which has no worker) always is:
  // a game page that kept its worker would start from the worker's copy, and
  // the worker's own work would fall into the loads after it
  if (navigator.serviceWorker) navigator.serviceWorker.register = () => new Promise(() => {});
  const mark = (name) => () => { marks[name] = performance.now(); };
  function report() {
    mark("firstFrame")();
    const gl = document.getElementById("canvas").getContext("webgl");
    const info = gl && gl.getExtension("WEBGL_debug_renderer_info");
    const result = { first: marks.firstFrame, marks,
      renderer: gl ? gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER) : "",
      fetched: performance.getEntriesByType("resource").reduce((a, e) => Math.max(a, e.responseEnd), 0),
      bytes: performance.getEntriesByType("navigation").concat(performance.getEntriesByType("resource"))
        .map((e) => ({ name: e.name.split("/").pop().split("?")[0] || "index.html", size: e.encodedBodySize }))
        .filter((e) => e.size > 0) };
    fetch(query.get("report"), { method: "POST", mode: "no-cors", body: JSON.stringify(result) })
      .finally(() => location.replace(query.get("idle")));
  }
  window.Module = { preRun: [mark("runtime")], onRuntimeInitialized: mark("main"),
    postRun: [mark("startedUp"), () => requestAnimationFrame(report)] };
})();
</script>`;

// The page under test with the marks ahead of its own scripts, as a page of
// its own to add to the page's server (serve's options.pages)
function measuredPage(pageDir) {
  const page = fs.readFileSync(path.join(pageDir, "index.html"), "utf8");
  return page.replace(/<head>/i, (head) => head + marksScript);
}
const measuredName = "bench-measured.html";

// The collector: idle pages that wait for their next address, and the reports
async function collector() {
  const waiting = new Map(); // walker -> the idle page's pending answer
  const next = new Map(); // walker -> an address handed out before its idle page asked
  const reports = new Map(); // walker -> resolve of the navigation in flight
  const server = http.createServer((req, res) => {
    const [, kind, id] = req.url.split("/");
    if (kind === "idle") {
      res.writeHead(200, { "Content-Type": "text/html", "Cache-Control": "no-store" });
      res.end(`<!doctype html><title>idle</title><script>
        fetch("/next/${id}").then((r) => r.text()).then((url) => location.replace(url));</script>`);
    } else if (kind === "next") {
      if (next.has(id)) {
        res.end(next.get(id));
        next.delete(id);
      } else {
        waiting.set(id, res);
      }
    } else if (kind === "report") {
      let body = "";
      req.on("data", (c) => (body += c));
      req.on("end", () => {
        res.writeHead(204, { "Access-Control-Allow-Origin": "*" }).end();
        const resolve = reports.get(id);
        reports.delete(id);
        if (resolve) resolve(JSON.parse(body));
      });
    } else {
      res.writeHead(404).end();
    }
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  const base = `http://127.0.0.1:${server.address().port}`;
  return {
    idle: (id) => `${base}/idle/${id}`,
    // Drops what waits for a browser that was stopped
    forget(id) {
      waiting.delete(id);
      next.delete(id);
      reports.delete(id);
    },
    // Sends walker id to the page and waits for its report
    navigate(id, pageUrl) {
      const url =
        `${pageUrl}${measuredName}?report=${encodeURIComponent(`${base}/report/${id}`)}` +
        `&idle=${encodeURIComponent(`${base}/idle/${id}`)}`;
      const reported = new Promise((resolve, reject) => {
        reports.set(id, resolve);
        setTimeout(
          () =>
            reject(new Error(`${id}: no first frame from ${pageUrl} in ${navigationTimeout} ms`)),
          navigationTimeout,
        ).unref();
      });
      if (waiting.has(id)) {
        waiting.get(id).end(url);
        waiting.delete(id);
      } else {
        next.set(id, url);
      }
      return reported;
    },
    close: () =>
      new Promise((r) => {
        server.closeAllConnections();
        server.close(r);
      }),
  };
}

// A browser started on its idle page: command and arguments, the address
// last; its navigations go through the collector. A browser whose page never
// reports (firefox on a loaded machine, now and then) is started anew and
// the navigation tried again, once
function walker(id, collect, command, args, env) {
  let child;
  const start = () => {
    child = spawn(command, [...args, collect.idle(id)], {
      env: { ...process.env, ...env },
      stdio: "ignore",
      detached: true,
    });
  };
  const stop = () => {
    try {
      process.kill(-child.pid, "SIGKILL");
    } catch {
      /* gone */
    }
  };
  start();
  const w = {
    id,
    restarts: 0,
    get pid() {
      return child.pid;
    },
    async navigate(pageUrl) {
      try {
        return await collect.navigate(id, pageUrl);
      } catch (e) {
        if (w.restarts++ > 3) throw e;
        console.error(`bench/web: ${e.message}; starting ${id} anew`);
        stop();
        collect.forget(id);
        start();
        return collect.navigate(id, pageUrl);
      }
    },
    close: stop,
  };
  return w;
}

module.exports = { measuredPage, measuredName, collector, walker };
