#include "platform/desktop/window_input.h"

#include "platform/desktop/scaled_window.h"

#include "platform/held_releases.h"
#include "platform/raylib_input.h"

#include <array>
#include <cstddef>

namespace {

// Asked for by the keys, done between frames
bool toggleAsked = false;
bool saveAsked = false;
PicturePlace place{1, 0, 0};

// The presses kept from raylib, down until their release comes
std::array<bool, GLFW_KEY_LAST + 1> keptDown{};

void keep(int key, bool down) {
    if (key >= 0 && key <= GLFW_KEY_LAST)
        keptDown[static_cast<std::size_t>(key)] = down;
}

// A tap whose press and release are read together, between two passes (a
// touchpad's tap, a quick key), waits for a pass to see it down
HeldReleases heldKeys;
HeldReleases heldButtons;
// A pass has been drawn since raylib last read its input
bool passOver = false;

bool isFullscreenKey(int key, int mods) {
    return key == GLFW_KEY_F11 ||
           ((key == GLFW_KEY_ENTER || key == GLFW_KEY_KP_ENTER) && (mods & GLFW_MOD_ALT) != 0);
}

void releaseKey(int key) {
    raylibCallbacks().key(glfwGetCurrentContext(), key, 0, GLFW_RELEASE, 0);
}

void releaseButton(int button) {
    raylibCallbacks().button(glfwGetCurrentContext(), button, GLFW_RELEASE, 0);
}

// raylib keeps the pass's input as the previous pass's before it reads the
// events that came since (in EndDrawing): the releases held for that pass go
// to raylib after that, with the first event read or once all are read, so
// that the next pass sees them as releases
void releasesAfterPass() {
    if (!passOver)
        return;
    passOver = false;
    heldKeys.passRan(releaseKey);
    heldButtons.passRan(releaseButton);
}

// raylib would save the window's own pixels at every F12: the press stays here
void keyArrived(GLFWwindow* w, int key, int scancode, int action, int mods) {
    releasesAfterPass();
    if (action == GLFW_RELEASE)
        keep(key, false);
    if (action == GLFW_PRESS && isFullscreenKey(key, mods)) {
        toggleAsked = true;
        keep(key, true);
        return;
    }
    if (action == GLFW_PRESS && key == GLFW_KEY_F12) {
        saveAsked = true;
        keep(key, true);
        return;
    }
    if (heldKeys.letThrough(key, action))
        raylibCallbacks().key(w, key, scancode, action, mods);
}

void buttonArrived(GLFWwindow* w, int button, int action, int mods) {
    releasesAfterPass();
    if (heldButtons.letThrough(button, action))
        raylibCallbacks().button(w, button, action, mods);
}

// The pointer comes in the window system's coordinates
void pointerMoved(GLFWwindow* w, double x, double y) {
    const double scale = framebufferScale();
    raylibCallbacks().pointer(w, gamePixel(x * scale, place.left, place.multiple),
                              gamePixel(y * scale, place.top, place.multiple));
}

} // namespace

void takeWindowInput() {
    standInFrontOfRaylib({keyArrived, buttonArrived, pointerMoved});
}

bool fullscreenAsked() {
    const bool asked = toggleAsked;
    toggleAsked = false;
    return asked;
}

bool screenshotAsked() {
    const bool asked = saveAsked;
    saveAsked = false;
    return asked;
}

void pictureMovedTo(const PicturePlace& moved) {
    place = moved;
    double x = 0;
    double y = 0;
    GLFWwindow* window = glfwGetCurrentContext();
    glfwGetCursorPos(window, &x, &y);
    pointerMoved(window, x, y);
}

void passDrawn() {
    passOver = true;
}

void inputRead() {
    releasesAfterPass();
}

bool keptFromRaylib(int key) {
    return key >= 0 && key <= GLFW_KEY_LAST && keptDown[static_cast<std::size_t>(key)];
}
