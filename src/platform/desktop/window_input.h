// The desktop window's keys and pointer, standing in front of raylib's own
// input (platform/raylib_input.h): F11 and Alt+Enter ask for fullscreen and
// F12 for a screenshot, all three kept from raylib; the pointer reaches the
// game on the game pixel under it, wherever the picture lies in the window;
// a tap whose press and release come between two passes waits for a pass to
// see it down (platform/held_releases.h)
#pragma once

#include "platform/picture_scale.h"

// After the window opens: stands in front of raylib's input
void takeWindowInput();
// F11 or Alt+Enter was pressed since the last call: into fullscreen or out
bool fullscreenAsked();
// F12 was pressed since the last call: the game's picture to be saved
bool screenshotAsked();
// The picture now lies at this place in the window: a pointer that stood
// still is over another game pixel
void pictureMovedTo(const PicturePlace& place);
// Just before EndDrawing, in which raylib reads the input that came since the
// last pass: the releases held for this pass follow that read
void passDrawn();
// Right after EndDrawing: the releases held for the pass go to raylib, if no
// event read in EndDrawing has sent them already
void inputRead();
// A key held down now that this window keeps from raylib (F11, Alt+Enter's
// Enter, F12), so that a record of the input each pass saw can list it
bool keptFromRaylib(int key);
