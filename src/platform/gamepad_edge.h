// The gamepads at an entry's edge. The pads' presses go straight to raylib's
// own GLFW input callbacks (the desktop's GLFW, the same through mingw on
// Windows, emscripten's in the browser), in game pixels; only the reading of
// the pads differs between the platforms, one file each
#pragma once

#include "platform/gamepad.h"

// Once, after start-up and before anything else stands in front of raylib's
// input callbacks, so that it is raylib's own that take the presses
void joinGamepads();
// Before each pass: reads the pads and presses what they hold
void gamepadsBeforePass();
// Every pad in the standard layout now, together; a pad plugged in after the
// start is among them from its first pass on
PadState readPads();
