// The pads on the desktop and on Windows: GLFW's gamepads, which it gives in
// the standard layout from its own table of known pads
#include "platform/gamepad_edge.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

namespace {

bool down(const GLFWgamepadstate& pad, int button) {
    return pad.buttons[button] == GLFW_PRESS;
}

PadState fromGlfw(const GLFWgamepadstate& pad) {
    PadState state;
    state.south = down(pad, GLFW_GAMEPAD_BUTTON_A);
    state.west = down(pad, GLFW_GAMEPAD_BUTTON_X);
    state.start = down(pad, GLFW_GAMEPAD_BUTTON_START);
    state.dpadUp = down(pad, GLFW_GAMEPAD_BUTTON_DPAD_UP);
    state.dpadDown = down(pad, GLFW_GAMEPAD_BUTTON_DPAD_DOWN);
    state.dpadLeft = down(pad, GLFW_GAMEPAD_BUTTON_DPAD_LEFT);
    state.dpadRight = down(pad, GLFW_GAMEPAD_BUTTON_DPAD_RIGHT);
    state.stickX = pad.axes[GLFW_GAMEPAD_AXIS_LEFT_X];
    state.stickY = pad.axes[GLFW_GAMEPAD_AXIS_LEFT_Y];
    // GLFW gives a trigger from -1 at rest to 1 pulled in
    state.rightTrigger = (pad.axes[GLFW_GAMEPAD_AXIS_RIGHT_TRIGGER] + 1.0f) / 2.0f;
    return state;
}

} // namespace

PadState readPads() {
    PadState pads;
    for (int joystick = GLFW_JOYSTICK_1; joystick <= GLFW_JOYSTICK_LAST; ++joystick) {
        GLFWgamepadstate pad;
        if (glfwGetGamepadState(joystick, &pad) == GLFW_TRUE)
            addPad(pads, fromGlfw(pad));
    }
    return pads;
}
