// Keeps the game for playing offline on its own site: the service worker
// (service-worker.js) holds one whole build of the page's files, so after one
// visit the game starts without a network, and a new build reaches the
// player whole on the next load or the one after. Not from file://, and not
// in another site's frame (a portal's page), where nothing changes.
"use strict";
(function () {
  const ownSite =
    /^https?:$/.test(location.protocol) && window.isSecureContext && window.top === window.self;
  if (!ownSite || !("serviceWorker" in navigator)) return;

  // Registering while the game loads costs it start-up time: it waits for the
  // game's first frame, and a frame more
  function register() {
    navigator.serviceWorker
      .register("service-worker.js", { updateViaCache: "none" })
      .catch(() => {});
  }
  function afterFirstFrame() {
    if (window.Module && Module.calledRun) requestAnimationFrame(register);
    else requestAnimationFrame(afterFirstFrame);
  }
  requestAnimationFrame(afterFirstFrame);
})();
