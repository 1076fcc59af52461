#include "platform/raylib_input.h"

namespace {

InputCallbacks raylibs;
bool taken = false;

} // namespace

const InputCallbacks& raylibCallbacks() {
    if (!taken) {
        GLFWwindow* window = glfwGetCurrentContext();
        // GLFW hands back the callback it replaces: raylib's own, set again at once
        raylibs.key = glfwSetKeyCallback(window, nullptr);
        glfwSetKeyCallback(window, raylibs.key);
        raylibs.button = glfwSetMouseButtonCallback(window, nullptr);
        glfwSetMouseButtonCallback(window, raylibs.button);
        raylibs.pointer = glfwSetCursorPosCallback(window, nullptr);
        glfwSetCursorPosCallback(window, raylibs.pointer);
        taken = true;
    }
    return raylibs;
}

void standInFrontOfRaylib(const InputCallbacks& front) {
    // raylib's own are taken before anything stands in front of them
    raylibCallbacks();
    GLFWwindow* window = glfwGetCurrentContext();
    glfwSetKeyCallback(window, front.key);
    glfwSetMouseButtonCallback(window, front.button);
    glfwSetCursorPosCallback(window, front.pointer);
}
