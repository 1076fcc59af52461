#include "platform/gamepad_edge.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

namespace {

GLFWkeyfun raylibKey = nullptr;
GLFWmousebuttonfun raylibButton = nullptr;
GLFWcursorposfun raylibPointer = nullptr;
Gamepads gamepads;

void key(int code, bool down) {
    raylibKey(glfwGetCurrentContext(), code, 0, down ? GLFW_PRESS : GLFW_RELEASE, 0);
}

void pointer(Vector2 at) {
    raylibPointer(glfwGetCurrentContext(), at.x, at.y);
}

void leftButton(bool down) {
    raylibButton(glfwGetCurrentContext(), GLFW_MOUSE_BUTTON_LEFT, down ? GLFW_PRESS : GLFW_RELEASE,
                 0);
}

constexpr GameInput raylibInput{key, pointer, leftButton};

} // namespace

void joinGamepads() {
    GLFWwindow* window = glfwGetCurrentContext();
    // GLFW hands back the callback it replaces: raylib's own, set again at once
    raylibKey = glfwSetKeyCallback(window, nullptr);
    glfwSetKeyCallback(window, raylibKey);
    raylibButton = glfwSetMouseButtonCallback(window, nullptr);
    glfwSetMouseButtonCallback(window, raylibButton);
    raylibPointer = glfwSetCursorPosCallback(window, nullptr);
    glfwSetCursorPosCallback(window, raylibPointer);
}

void gamepadsBeforePass() {
    if (raylibKey == nullptr || raylibButton == nullptr || raylibPointer == nullptr)
        return;
    gamepads.beforePass(readPads(), raylibInput);
}
