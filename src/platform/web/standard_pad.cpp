/*
 * Picks fixed places out of the browser's button and axis arrays to fill a PadState, testing each
 * place against its count before the read, so a pad with short arrays is never read past their
 * end.
 */
#include "platform/web/standard_pad.h"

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

} // namespace

PadState fromStandardLayout(int buttonCount, const int* buttonDown, const double* buttonValue,
                            int axisCount, const double* axes) {
    const auto down = [&](int button) { return button < buttonCount && buttonDown[button] != 0; };
    const auto axis = [&](int index) {
        return index < axisCount ? static_cast<float>(axes[index]) : 0.0f;
    };
    PadState state;
    state.south = down(southButton);
    state.west = down(westButton);
    state.start = down(startButton);
    state.dpadUp = down(dpadUpButton);
    state.dpadDown = down(dpadDownButton);
    state.dpadLeft = down(dpadLeftButton);
    state.dpadRight = down(dpadRightButton);
    state.stickX = axis(leftStickXAxis);
    state.stickY = axis(leftStickYAxis);
    // The trigger alone takes how far it is pulled, not down or up. With 7 buttons or fewer there
    // is no place 7, and the field keeps the value PadState starts with.
    if (rightTriggerButton < buttonCount)
        state.rightTrigger = static_cast<float>(buttonValue[rightTriggerButton]);
    return state;
}
