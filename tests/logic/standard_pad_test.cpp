#include "platform/web/standard_pad.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int buttonCount = 17; // the standard layout's, the home button last
constexpr int axisCount = 4;

// The pad's controls that the game reads, as words
std::string controls(const PadState& pad) {
    std::string words;
    const auto add = [&](bool on, const char* word) {
        if (on)
            words += words.empty() ? word : std::string(" ") + word;
    };
    add(pad.south, "south");
    add(pad.west, "west");
    add(pad.start, "start");
    add(pad.dpadUp, "up");
    add(pad.dpadDown, "down");
    add(pad.dpadLeft, "left");
    add(pad.dpadRight, "right");
    add(pad.rightTrigger > 0, "trigger");
    add(pad.stickX != 0, "stickX");
    add(pad.stickY != 0, "stickY");
    return words;
}

// Pads by the layout's places (w3c.github.io/gamepad, "Remapping"): A, B,
// X, Y, LB, RB, LT, RT, Back, Start, the sticks' buttons, the D-pad, Home
TEST(StandardPadTest, EachButtonOfTheLayoutIsTheControlAtItsPlace) {
    const char* const expected[buttonCount] = {"south", "",        "west", "",      "", "",
                                               "",      "trigger", "",     "start", "", "",
                                               "up",    "down",    "left", "right", ""};
    for (int button = 0; button < buttonCount; ++button) {
        int down[buttonCount] = {};
        double value[buttonCount] = {};
        const double axes[axisCount] = {};
        down[button] = 1;
        value[button] = 1.0;
        EXPECT_EQ(controls(fromStandardLayout(buttonCount, down, value, axisCount, axes)),
                  expected[button])
            << "button " << button;
    }
}

TEST(StandardPadTest, TheLeftStickIsTheFirstTwoAxesAndTheTriggerHowFarItIsPulled) {
    const int down[buttonCount] = {};
    double value[buttonCount] = {};
    value[7] = 0.25;
    const double axes[axisCount] = {-0.5, 0.75, 0.9, -0.9};
    const PadState pad = fromStandardLayout(buttonCount, down, value, axisCount, axes);
    EXPECT_FLOAT_EQ(pad.stickX, -0.5f);
    EXPECT_FLOAT_EQ(pad.stickY, 0.75f);
    EXPECT_FLOAT_EQ(pad.rightTrigger, 0.25f);
}

// A pad with fewer buttons and axes than the layout has: the places past
// them are at rest, never read from beyond what the pad gave
TEST(StandardPadTest, PlacesPastWhatThePadHasAreAtRest) {
    int down[buttonCount];
    double value[buttonCount];
    double axes[axisCount];
    for (int& d : down)
        d = 1;
    for (double& v : value)
        v = 1.0;
    for (double& a : axes)
        a = 1.0;
    EXPECT_EQ(controls(fromStandardLayout(3, down, value, 1, axes)), "south west stickX");
}

} // namespace
