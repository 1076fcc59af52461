// The pads in a browser: its Gamepad API, through emscripten, whose GLFW
// has no gamepads of its own. Only pads that the browser gives in the
// standard layout are read: the buttons of any other have no known places
#include "platform/gamepad_edge.h"

#include <emscripten/html5.h>

#include <cstring>

namespace {

// The standard layout's places
constexpr int southButton = 0;
constexpr int westButton = 2;
constexpr int rightTriggerButton = 7;
constexpr int startButton = 9;
constexpr int dpadUpButton = 12;
constexpr int dpadDownButton = 13;
constexpr int dpadLeftButton = 14;
constexpr int dpadRightButton = 15;
constexpr int leftStickXAxis = 0;
constexpr int leftStickYAxis = 1;

bool down(const EmscriptenGamepadEvent& pad, int button) {
    return button < pad.numButtons && pad.digitalButton[button] != 0;
}

float axis(const EmscriptenGamepadEvent& pad, int index) {
    return index < pad.numAxes ? static_cast<float>(pad.axis[index]) : 0.0f;
}

PadState fromBrowser(const EmscriptenGamepadEvent& pad) {
    PadState state;
    state.south = down(pad, southButton);
    state.west = down(pad, westButton);
    state.start = down(pad, startButton);
    state.dpadUp = down(pad, dpadUpButton);
    state.dpadDown = down(pad, dpadDownButton);
    state.dpadLeft = down(pad, dpadLeftButton);
    state.dpadRight = down(pad, dpadRightButton);
    state.stickX = axis(pad, leftStickXAxis);
    state.stickY = axis(pad, leftStickYAxis);
    if (rightTriggerButton < pad.numButtons)
        state.rightTrigger = static_cast<float>(pad.analogButton[rightTriggerButton]);
    return state;
}

} // namespace

PadState readPads() {
    PadState pads;
    if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS)
        return pads;
    const int count = emscripten_get_num_gamepads();
    for (int index = 0; index < count; ++index) {
        EmscriptenGamepadEvent pad{};
        if (emscripten_get_gamepad_status(index, &pad) == EMSCRIPTEN_RESULT_SUCCESS &&
            pad.connected && std::strcmp(pad.mapping, "standard") == 0)
            addPad(pads, fromBrowser(pad));
    }
    return pads;
}
