// raylib's input callbacks and who stands in front of them. raylib sets its
// own GLFW callbacks for the keys, the mouse buttons and the pointer when its
// window opens (the desktop's GLFW, the same through mingw on Windows,
// emscripten's in the browser); this module alone takes them from GLFW, once,
// and GLFW's events then reach the game in this order:
//   1. the filter of the window or the page, once one stands in front: the
//      keys it keeps for itself, the pointer on whole game pixels, releases
//      held back for a pass;
//   2. raylib's own callbacks, which the filter hands on to.
// The pads press raylib's own callbacks directly, behind any filter: their
// presses are the game's own keys, in game pixels already.
#pragma once

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

struct InputCallbacks {
    GLFWkeyfun key = nullptr;
    GLFWmousebuttonfun button = nullptr;
    GLFWcursorposfun pointer = nullptr;
};

// raylib's own callbacks, taken from the open window at the first call
const InputCallbacks& raylibCallbacks();
// GLFW's events go to front from now on; front hands them on to
// raylibCallbacks(). One filter stands in front at a time
void standInFrontOfRaylib(const InputCallbacks& front);
