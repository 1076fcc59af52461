"use strict";
// The canvas's size and place, the controls line under or over it, and the
// help that says what the player has. Loaded first: input.js and loader.js
// use what it puts on cellDashPage
window.cellDashPage = window.cellDashPage || {};
(function (page) {
  const WIDTH = 960,
    HEIGHT = 540; // the game's picture
  const game = document.getElementById("game");
  const screen = document.getElementById("screen");
  const controls = document.getElementById("controls");
  const help = document.getElementById("help");
  const touch = document.getElementById("touch");

  // ---------------------------------------------------------------- the canvas's size
  // CSS pixels per game pixel. Where at least one device pixel per game pixel
  // fits, each game pixel is a whole number of device pixels, so the pixel art
  // stays crisp at 125 % and 150 % too, at the cost of some of the page. On
  // screens of two and more device pixels per CSS pixel (phones, high-density
  // laptops) an uneven pixel is too small to see: there the canvas fills the
  // page. And a page smaller than the game gets the whole picture shrunk to fit.
  // The whole multiple is the desktop window's rule, which the game exports
  // (fittingPictureMultiple): until the game runs, with nothing of the pixel
  // art shown yet, the canvas fills the page
  function canvasScale(width, height, dpr) {
    const fills = Math.min(width / WIDTH, height / HEIGHT);
    const fitting = page.fittingMultiple;
    const whole = fitting ? fitting(width * dpr, height * dpr) / dpr : 0;
    return dpr < 2 && whole > 0 ? whole : fills;
  }

  const controlsHeight = 48; // the controls line with its gap above
  const padRoom = 172; // the touch controls' height with their gap
  // A touch screen is the pointer (a phone, a tablet), or shows itself by its
  // first touch (a laptop with a touch screen beside its touchpad)
  let usesTouch = matchMedia("(pointer: coarse)").matches;

  // Places the canvas and the controls for the page's (or screen's) size now
  function fitCanvas() {
    const width = game.clientWidth,
      height = game.clientHeight;
    const dpr = window.devicePixelRatio || 1;
    const scale = canvasScale(width, height, dpr);
    const w = WIDTH * scale,
      h = HEIGHT * scale;
    const device = (css) => Math.round(css * dpr) / dpr;
    // The controls line goes under the canvas where it costs no size, and over
    // the page's edge where it would; touch controls go under the canvas on an
    // upright phone, else over the yard's lower corners
    const lineBelow = height - h >= controlsHeight;
    const padBelow = usesTouch && height - h >= padRoom;
    const top = padBelow ? 0 : lineBelow ? (height - h - controlsHeight) / 2 : (height - h) / 2;
    const style = document.documentElement.style;
    style.setProperty("--width", w + "px");
    style.setProperty("--height", h + "px");
    style.setProperty("--left", device((width - w) / 2) + "px");
    style.setProperty("--top", device(top) + "px");
    style.setProperty("--controls-top", device(top + h + 8) + "px");
    // Over the yard, the touch controls stay above the score line (the
    // canvas's lowest 46 game pixels) and the controls line
    const overYard = Math.max(controlsHeight, height - top - h + 46 * scale);
    style.setProperty("--touch-bottom", (padBelow ? 8 : overYard) + "px");
    screen.classList.toggle("shrunk", scale * dpr < 1);
    controls.classList.toggle("over", !lineBelow);
  }
  page.fitCanvas = fitCanvas;
  // In a frame from another site the page can first be laid out at 0 x 0,
  // and no resize event follows once the frame gets its size: the page's own
  // size changing is what counts
  const resized = new ResizeObserver(fitCanvas);
  resized.observe(document.documentElement);
  resized.observe(game);
  // Turning a phone changes what the help line says
  function helpOnResize() {
    showHelp();
  }
  window.addEventListener("resize", helpOnResize);

  // The line over the page's edge fades once the player plays, and comes back
  // while the pointer moves or rests on it
  let fadeTimer = 0;
  function showControls() {
    controls.classList.remove("faded");
    clearTimeout(fadeTimer);
    fadeTimer = setTimeout(() => {
      if (controls.matches(":hover, :focus-within")) showControls();
      else controls.classList.add("faded");
    }, 3000);
  }
  page.showControls = showControls;
  window.addEventListener("pointermove", showControls);
  window.addEventListener("pointerdown", showControls);

  // ---------------------------------------------------------------- what the player has
  // Set once a notice stands in for the game (loader.js)
  page.stopped = false;
  function showHelp() {
    const upright = window.innerHeight > window.innerWidth;
    help.textContent = usesTouch
      ? "The pad walks, E at the door or key, hold P to freeze the cops" +
        (upright ? ". Turn the phone sideways for a bigger yard" : "")
      : "Arrows or W A S D walk, E at the door or key, hold P to freeze, Escape quits";
    touch.classList.toggle("hidden", !usesTouch || page.stopped);
    fitCanvas();
  }
  showHelp();
  // A laptop's touch screen gets the on-screen controls from its first touch on
  function touchShowsItself() {
    if (!usesTouch) {
      usesTouch = true;
      showHelp();
    }
  }
  window.addEventListener("touchstart", touchShowsItself, { capture: true, passive: true });
})(window.cellDashPage);
