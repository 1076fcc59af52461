// For the browser's entries only: the time of the display frame being drawn
#pragma once

#include <emscripten/emscripten.h>

// The display frame's own time in ms, the one requestAnimationFrame hands its
// callbacks: steadier than the clock's now, which also carries the wait for
// this callback's turn in the frame. Include in one file per program
EM_JS(double, displayFrameTime, (), { return document.timeline.currentTime || performance.now(); });
