/*
 * Hands changes in the pads' state to raylib's callbacks for the current window, so its context
 * must be current.
 */
#include "platform/gamepad_edge.h"

#include "platform/raylib_input.h"

namespace {

// Kept between passes: a press shows only against the pass before.
Gamepads gamepads;

void key(int code, bool down) {
    raylibCallbacks().key(glfwGetCurrentContext(), code, 0, down ? GLFW_PRESS : GLFW_RELEASE, 0);
}

void pointer(Vector2 at) {
    raylibCallbacks().pointer(glfwGetCurrentContext(), at.x, at.y);
}

void leftButton(bool down) {
    raylibCallbacks().button(glfwGetCurrentContext(), GLFW_MOUSE_BUTTON_LEFT,
                             down ? GLFW_PRESS : GLFW_RELEASE, 0);
}

constexpr GameInput raylibInput{key, pointer, leftButton};

} // namespace

void gamepadsBeforePass() {
    gamepads.beforePass(readPads(), raylibInput);
}
