"use strict";
// What reaches the game from the keyboard, fullscreen's Escape, fingers on the
// canvas and the on-screen controls. Its key listeners go on before the
// game's (emscripten's GLFW) and so see each key first
(function (page) {
  const game = document.getElementById("game");
  const canvas = document.getElementById("canvas");
  const fullscreen = document.getElementById("fullscreen");
  const touch = document.getElementById("touch");

  // ---------------------------------------------------------------- keys
  // The game reads keys by their place on the keyboard, as the desktop game
  // does: W A S D are where they are on a US keyboard whatever they type.
  // emscripten's GLFW reads keyCode, which follows the character, so each key
  // event gets the keyCode of its place before GLFW (whose listeners come
  // later) sees it
  const keyCodeOfPlace = { ArrowLeft: 37, ArrowUp: 38, ArrowRight: 39, ArrowDown: 40 };
  for (let c = 65; c <= 90; ++c) keyCodeOfPlace["Key" + String.fromCharCode(c)] = c;
  for (let d = 0; d <= 9; ++d) keyCodeOfPlace["Digit" + d] = 48 + d;
  function byPlace(e) {
    const keyCode = keyCodeOfPlace[e.code];
    if (keyCode !== undefined && e.keyCode !== keyCode)
      Object.defineProperty(e, "keyCode", { value: keyCode });
  }
  window.addEventListener("keydown", byPlace, true);
  window.addEventListener("keyup", byPlace, true);

  // The arrows are the game's and space would jump the page off it: neither scrolls the page
  const gameKeys = new Set(["ArrowUp", "ArrowDown", "ArrowLeft", "ArrowRight", "Space"]);
  function keepPageStill(e) {
    if (gameKeys.has(e.code) && !(e.target instanceof HTMLButtonElement)) e.preventDefault();
  }
  window.addEventListener("keydown", keepPageStill);
  // Tab and Shift+Tab move the focus on, as on any page: the game has no use
  // for them, and emscripten's GLFW would keep them from the browser
  function tabLeaves(e) {
    if (e.code === "Tab" || e.key === "Tab") e.stopImmediatePropagation();
  }
  window.addEventListener("keydown", tabLeaves, true);
  window.addEventListener("keyup", tabLeaves, true);
  // The keyboard goes to the game when the player clicks or taps it, never
  // by itself: in a portal's page it would take the keys typed elsewhere
  function clickTakesKeys() {
    canvas.focus();
  }
  canvas.addEventListener("mousedown", clickTakesKeys);

  // ---------------------------------------------------------------- fullscreen
  // Escape leaves fullscreen and nothing else: the game, where Escape ends it,
  // never hears that one, whether the browser hands it on or not
  let leftFullscreenAt = -Infinity;
  // The button toggles fullscreen and hands the keyboard back to the game
  function toggleFullscreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else if (game.requestFullscreen) game.requestFullscreen().catch(() => {});
    canvas.focus();
  }
  fullscreen.addEventListener("click", toggleFullscreen);
  // The button names what it does next, and the screen's size is the page's
  function fullscreenChanged() {
    if (!document.fullscreenElement) leftFullscreenAt = performance.now();
    fullscreen.textContent = document.fullscreenElement ? "Leave fullscreen" : "Fullscreen";
    page.fitCanvas();
  }
  document.addEventListener("fullscreenchange", fullscreenChanged);
  function escapeLeavesFullscreen(e) {
    if (
      e.code !== "Escape" ||
      !(document.fullscreenElement || performance.now() - leftFullscreenAt < 500)
    )
      return;
    e.stopImmediatePropagation();
    e.preventDefault();
    if (e.type === "keydown" && document.fullscreenElement) document.exitFullscreen();
  }
  window.addEventListener("keydown", escapeLeavesFullscreen, true);
  window.addEventListener("keyup", escapeLeavesFullscreen, true);
  if (!document.fullscreenEnabled) fullscreen.classList.add("hidden");

  // ---------------------------------------------------------------- touch
  // A finger on the canvas is the mouse: the game's buttons take a tap as a
  // click. The touch goes on to the game as mouse events only, so that GLFW and
  // raylib see one pointer, and the browser adds no clicks or scrolling of its own
  let canvasTouch = null; // identifier of the finger that is the mouse
  function mouseFromTouch(e) {
    if (e.target !== canvas) return;
    e.preventDefault();
    e.stopPropagation();
    if (e.type === "touchstart") canvas.focus();
    for (const t of e.changedTouches) {
      if (e.type === "touchstart" && canvasTouch === null) canvasTouch = t.identifier;
      if (t.identifier !== canvasTouch) continue;
      const at = {
        clientX: t.clientX,
        clientY: t.clientY,
        button: 0,
        bubbles: true,
        cancelable: true,
      };
      canvas.dispatchEvent(new MouseEvent("mousemove", at));
      if (e.type === "touchstart")
        canvas.dispatchEvent(new MouseEvent("mousedown", { ...at, buttons: 1 }));
      if (e.type === "touchend" || e.type === "touchcancel") {
        canvas.dispatchEvent(new MouseEvent("mouseup", at));
        canvasTouch = null;
      }
    }
  }
  for (const type of ["touchstart", "touchmove", "touchend", "touchcancel"]) {
    window.addEventListener(type, mouseFromTouch, { capture: true, passive: false });
  }

  // The on-screen controls press the game's own keys, as the keyboard does;
  // a key that two controls hold (up and up-left) stays down until both let go
  const keysDown = new Map();
  function pressKey(code, down) {
    const count = (keysDown.get(code) || 0) + (down ? 1 : -1);
    keysDown.set(code, Math.max(0, count));
    if (down ? count !== 1 : count !== 0) return;
    const key = code.startsWith("Key") ? code.slice(3).toLowerCase() : code;
    window.dispatchEvent(
      new KeyboardEvent(down ? "keydown" : "keyup", { code, key, bubbles: true }),
    );
  }
  const heldBy = new Map(); // pointer id -> the control it holds
  function hold(pointerId, control) {
    const was = heldBy.get(pointerId);
    if (was === control) return;
    // The new control's keys go down before the old one's go up: a key that
    // both press (a thumb sliding from up to up-left) stays down throughout
    if (control) {
      heldBy.set(pointerId, control);
      control.classList.add("held");
      control.dataset.keys.split(" ").forEach((code) => pressKey(code, true));
    } else {
      heldBy.delete(pointerId);
    }
    if (was) {
      was.classList.remove("held");
      was.dataset.keys.split(" ").forEach((code) => pressKey(code, false));
    }
  }
  // A control is held from the moment a finger lands on it, without the
  // browser's own handling of the touch
  function pressControl(e) {
    const control = e.target.closest("[data-keys]");
    if (!control) return;
    e.preventDefault();
    hold(e.pointerId, control);
  }
  touch.addEventListener("pointerdown", pressControl);
  // A thumb slides over the pad from one direction to the next
  function slideOverPad(e) {
    const was = heldBy.get(e.pointerId);
    if (!was || !was.closest("#pad")) return;
    const under = document.elementFromPoint(e.clientX, e.clientY);
    const control = under && under.closest("#pad [data-keys]");
    if (control) hold(e.pointerId, control);
  }
  window.addEventListener("pointermove", slideOverPad);
  // A finger that lifts, or that the browser takes over, lets its control go
  function letGo(e) {
    hold(e.pointerId, null);
  }
  for (const type of ["pointerup", "pointercancel"]) window.addEventListener(type, letGo);
  // A long press on a control would open the browser's menu over the game
  function noMenu(e) {
    e.preventDefault();
  }
  touch.addEventListener("contextmenu", noMenu);
})(window.cellDashPage);
