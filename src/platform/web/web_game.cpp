#include "platform/web/web_game.h"

#include "app/frame_pass.h"
#include "app/start_up.h"
#include "platform/gamepad_edge.h"
#include "platform/held_releases.h"
#include "platform/raylib_input.h"
#include "platform/web/console_log.h"
#include "platform/web/page_files.h"

#include <cmath>

namespace {

// ---------------------------------------------------------------- input, in front of raylib's
HeldReleases heldKeys;
HeldReleases heldButtons;

void keyArrived(GLFWwindow* window, int key, int scancode, int action, int mods) {
    if (heldKeys.letThrough(key, action))
        raylibCallbacks().key(window, key, scancode, action, mods);
}

void buttonArrived(GLFWwindow* window, int button, int action, int mods) {
    if (heldButtons.letThrough(button, action))
        raylibCallbacks().button(window, button, action, mods);
}

// The browser places the pointer between pixels when the canvas is scaled; the
// game tests its buttons on whole pixels, as the desktop's pointer stands
void pointerMoved(GLFWwindow* window, double x, double y) {
    raylibCallbacks().pointer(window, std::floor(x), std::floor(y));
}

void releaseKey(int key) {
    raylibCallbacks().key(glfwGetCurrentContext(), key, 0, GLFW_RELEASE, 0);
}

void releaseButton(int button) {
    raylibCallbacks().button(glfwGetCurrentContext(), button, GLFW_RELEASE, 0);
}

} // namespace

bool startWebGame() {
    logToBrowserConsole();
    readFilesThroughThePage();
    if (!startUp())
        return false;
    standInFrontOfRaylib({keyArrived, buttonArrived, pointerMoved});
    return true;
}

void webPass() {
    gamepadsBeforePass();
    framePass();
    // The pass has seen every press so far: the releases that waited for it
    // follow, and a second pass in this display frame sees them
    heldKeys.passRan(releaseKey);
    heldButtons.passRan(releaseButton);
}
