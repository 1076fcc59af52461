// What the browser tests ask of the game, and nothing else does
#pragma once

// Each display frame's time and the passes it ran, kept where the page asks
// for them by setting window.displayFrameLog to an array before the game
// starts (the browser tests judge the pace by it)
void noteDisplayFrame(double ms, int passes);
