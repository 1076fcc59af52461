// The gamepads at an entry's edge. The pads' presses go straight to raylib's
// own input callbacks (platform/raylib_input.h), in game pixels; only the
// reading of the pads differs between the platforms, one file each
#pragma once

#include "platform/gamepad.h"

// Before each pass, once the window is open: reads the pads and presses what
// they hold
void gamepadsBeforePass();
// Every pad in the standard layout now, together; a pad plugged in after the
// start is among them from its first pass on
PadState readPads();
