// The pads in a browser: its Gamepad API, through emscripten, whose GLFW
// has no gamepads of its own. Only pads that the browser gives in the
// standard layout are read: the buttons of any other have no known places
#include "platform/gamepad_edge.h"
#include "platform/web/standard_pad.h"

#include <emscripten/html5.h>

#include <cstring>

PadState readPads() {
    PadState pads;
    if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS)
        return pads;
    const int count = emscripten_get_num_gamepads();
    for (int index = 0; index < count; ++index) {
        EmscriptenGamepadEvent pad{};
        if (emscripten_get_gamepad_status(index, &pad) == EMSCRIPTEN_RESULT_SUCCESS &&
            pad.connected && std::strcmp(pad.mapping, "standard") == 0)
            addPad(pads, fromStandardLayout(pad.numButtons, pad.digitalButton, pad.analogButton,
                                            pad.numAxes, pad.axis));
    }
    return pads;
}
