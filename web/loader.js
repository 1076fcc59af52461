"use strict";
// Fetches the game's three files under one progress bar and starts the game;
// hands its screenshots to the browser; and puts up the notice that stands in
// for the game when it ends or anything goes wrong, in the player's words
(function (page) {
  const files = ["cell-dash.js", "cell-dash.wasm", "cell-dash.data"];
  const canvas = document.getElementById("canvas");
  const progress = document.getElementById("progress");
  const noticeText = document.getElementById("notice-text");
  const again = document.getElementById("again");
  const shot = document.getElementById("shot");
  const touch = document.getElementById("touch");

  // ---------------------------------------------------------------- notices
  // A notice stands in for the game and says what happened; offerAgain names
  // the button that starts the page anew ("Play again", "Try again")
  function notice(text, offerAgain) {
    if (page.stopped) return; // the first thing that went wrong is the one to tell
    page.stopped = true;
    const gameHadKeys = document.activeElement === canvas;
    pauseGame();
    document.getElementById("loading").classList.add("hidden");
    canvas.classList.add("hidden");
    touch.classList.add("hidden");
    shot.disabled = true;
    noticeText.textContent = text;
    again.classList.toggle("hidden", !offerAgain);
    if (offerAgain) again.textContent = offerAgain;
    document.getElementById("notice").classList.add("shown");
    // The button takes the keyboard only from the game: in a portal's page
    // the player may be typing elsewhere
    if (offerAgain && gameHadKeys) again.focus();
  }
  // The game's frames stop with its notice (a lost context draws nothing);
  // emscripten's main loop exists once the game runs
  function pauseGame() {
    if (window.Module && Module.pauseMainLoop && Module.calledRun) Module.pauseMainLoop();
  }
  // The notice's button starts the page, and so the game, anew
  function startAgain() {
    window.location.reload();
  }
  again.addEventListener("click", startAgain);

  const probe = document.createElement("canvas");
  if (!probe.getContext("webgl")) {
    notice(
      "Cell Dash draws with WebGL, which this browser does not offer or has turned off. " +
        "Turn on hardware acceleration or WebGL, or try another browser.",
      "Try again",
    );
    return;
  }

  // ---------------------------------------------------------------- screenshots
  // A frame with a sandbox (as portals give games) refuses downloads unless
  // the portal allows them, and says nothing to the page either way. Any
  // sandbox forbids setting document.domain, in chromium and firefox alike:
  // there the player hears that the picture may not have come. Only a frame
  // is asked: a page of its own has no sandbox, and chromium warns in the
  // console of any page that sets document.domain
  const sandboxed = (() => {
    if (window.top === window.self) return false;
    try {
      // eslint-disable-next-line no-self-assign -- the assignment itself is the probe
      document.domain = document.domain;
      return false;
    } catch (e) {
      return true;
    }
  })();
  const shotNote = document.getElementById("shot-note");
  function noteScreenshot(name) {
    if (!sandboxed) return;
    shotNote.textContent =
      "Saved " +
      name +
      ". No download? The site showing the game does not allow " +
      "downloads in its frame: play the game on its own page to keep pictures.";
    shotNote.classList.remove("hidden");
    page.showControls();
  }

  // F12 and the Screenshot button save the picture on show and hand it to
  // the browser as a download at once, within the key's or click's own event:
  // WebKit drops a download that a page asks for about a second after the
  // player's last key or click, and on a slow or busy device the game's next
  // frame can come that late. The picture is dropped from the game's memory
  function saveScreenshot() {
    if (page.stopped || !Module.calledRun) return;
    Module._saveScreenshot();
    for (const name of FS.readdir("/")) {
      const path = "/" + name;
      if (!/\.png$/.test(name) || !FS.isFile(FS.stat(path).mode)) continue;
      const url = URL.createObjectURL(new Blob([FS.readFile(path)], { type: "image/png" }));
      const link = document.createElement("a");
      link.href = url;
      link.download = name;
      document.body.appendChild(link);
      link.click();
      link.remove();
      noteScreenshot(name);
      setTimeout(() => URL.revokeObjectURL(url), 60000);
      FS.unlink(path);
    }
  }
  // A held F12 saves one picture, as the desktop's does
  function screenshotKey(e) {
    if (e.code === "F12" && !e.repeat) saveScreenshot();
  }
  window.addEventListener("keydown", screenshotKey);
  // The keyboard goes back to the game after the button
  shot.addEventListener("click", () => {
    saveScreenshot();
    canvas.focus();
  });

  // ---------------------------------------------------------------- the game
  // raylib decodes the pictures itself: the browser need not decode them first
  // too. And the game draws opaque 2D pictures: its canvas needs no alpha,
  // depth or stencil buffer, which each cost the browser time every frame.
  // The drawing stays between frames, where a screenshot reads it
  const getContext = canvas.getContext.bind(canvas);
  const attributes = { alpha: false, depth: false, stencil: false, preserveDrawingBuffer: true };
  canvas.getContext = (kind, asked) => getContext(kind, Object.assign({}, asked, attributes));

  // What went wrong, in the player's words, and a way to start again
  const brokenFiles = "The game's files arrived damaged or incomplete";
  const tryAgain = (what) => notice(what + ". Reload the page or try again later.", "Try again");

  // A lost WebGL context (a GPU reset, a driver update, too many tabs) leaves
  // the canvas blank for good: the game stops and says so
  function contextLost(e) {
    e.preventDefault();
    notice("The game's graphics were lost (the browser reset its WebGL).", "Play again");
  }
  canvas.addEventListener("webglcontextlost", contextLost);

  window.Module = Object.assign(window.Module || {}, {
    noImageDecoding: true,
    canvas: canvas,
    gameEnded: () => notice("The game has ended.", "Play again"),
    gameFailed: () => notice("The game could not start its graphics in this browser.", "Try again"),
    // WebAssembly that does not compile, or a game that stops on an error
    onAbort: () => tryAgain("The game stopped on an error while starting"),
    onRuntimeInitialized: ((earlier) => () => {
      page.fittingMultiple = window.Module._fittingPictureMultiple;
      page.fitCanvas();
      document.getElementById("loading").classList.add("hidden");
      shot.disabled = false;
      page.showControls();
      if (earlier) earlier();
    })(window.Module && window.Module.onRuntimeInitialized),
  });

  // ---------------------------------------------------------------- loading
  // All files are fetched here, so that one bar shows their progress
  const loaded = new Array(files.length).fill(0);
  const sizes = new Array(files.length).fill(0);
  function showProgress() {
    const total = sizes.reduce((a, b) => a + b, 0);
    // A compressed file's size is the compressed one: no file counts past it
    const arrived = loaded.reduce((sum, bytes, i) => sum + Math.min(bytes, sizes[i]), 0);
    // Full only once the game runs: the last bit is the game starting
    if (sizes.every((s) => s > 0)) progress.value = (0.95 * arrived) / total;
  }
  class FileFault extends Error {}
  // The bytes of a file that came over the connection, before any
  // decompression, as the browser counts them once the file is in; 0 where
  // it has not counted them
  function bytesReceived(file) {
    const entries = performance.getEntriesByName(new URL(file, location.href).href, "resource");
    return entries.length > 0 ? entries[entries.length - 1].encodedBodySize : 0;
  }
  async function download(i) {
    const response = await fetch(files[i]).catch(() => {
      throw new FileFault("The game's files could not be loaded (" + files[i] + ": no connection)");
    });
    if (!response.ok)
      throw new FileFault(
        "The game's files could not be loaded (" + files[i] + ": " + response.status + ")",
      );
    const announced = Number(response.headers.get("Content-Length"));
    sizes[i] = announced || 1;
    // A server that compresses the file (gzip, br) announces the compressed
    // length, and the body comes decompressed: only the bytes of a file sent
    // as it is are its length; a compressed one's are the browser's count
    const encoding = response.headers.get("Content-Encoding");
    const asSent = !encoding || encoding.trim().toLowerCase() === "identity";
    const reader = response.body.getReader();
    const parts = [];
    try {
      for (;;) {
        const { done, value } = await reader.read();
        if (done) break;
        parts.push(value);
        loaded[i] += value.length;
        showProgress();
      }
    } catch (error) {
      throw new FileFault(brokenFiles + " (" + files[i] + ": the connection broke off)");
    }
    // A connection that closes early can end the body without an error
    const received = asSent ? loaded[i] : bytesReceived(files[i]);
    if (announced && received && received !== announced)
      throw new FileFault(brokenFiles + " (" + files[i] + ": cut short)");
    return new Blob(parts).arrayBuffer();
  }
  // The game's script runs once all three files are here and whole
  function startGame([js, wasm, data]) {
    // A file cut short on the server comes with its short length announced:
    // the WebAssembly is checked whole, and the pictures' package against
    // the size the game's loader expects
    if (!WebAssembly.validate(wasm))
      throw new FileFault(brokenFiles + " (cell-dash.wasm is not the game's)");
    Module.wasmBinary = wasm;
    Module.getPreloadedPackage = (name, size) => {
      if (data.byteLength === size) return data;
      tryAgain(brokenFiles + " (cell-dash.data has " + data.byteLength + " of " + size + " bytes)");
      throw new FileFault("cell-dash.data is " + data.byteLength + " bytes, not " + size);
    };
    const script = document.createElement("script");
    script.src = URL.createObjectURL(new Blob([js], { type: "text/javascript" }));
    // Until the game runs, an error anywhere means it cannot start: its
    // script is no JavaScript at all, or its WebAssembly not the game's
    const failedStart = (error) => {
      if (Module.calledRun) return;
      if (error instanceof SyntaxError) tryAgain(brokenFiles + " (cell-dash.js is not the game's)");
      else tryAgain("The game stopped on an error while starting");
    };
    window.addEventListener("error", (e) => failedStart(e.error));
    window.addEventListener("unhandledrejection", (e) => failedStart(e.reason));
    document.body.appendChild(script);
  }
  // A download that failed says which file and how; anything else says what it was
  function failedLoad(error) {
    tryAgain(
      error instanceof FileFault
        ? error.message
        : "The game could not be loaded (" + error.message + ")",
    );
  }
  Promise.all(files.map((_, i) => download(i)))
    .then(startGame)
    .catch(failedLoad);
})(window.cellDashPage);
