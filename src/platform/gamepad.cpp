#include "platform/gamepad.h"

#include "app/frame_pass.h"
#include "app/world.h"

#include <cmath>
#include <cstddef>

namespace {

// The game's keys that the pads press, a bit each in this order
constexpr int padKeys[] = {KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT, KEY_E, KEY_P};
constexpr unsigned upBit = 1u << 0, downBit = 1u << 1, leftBit = 1u << 2, rightBit = 1u << 3;
constexpr unsigned eBit = 1u << 4, pBit = 1u << 5;

// A stick or trigger acts only past half its travel, so that a worn stick
// resting off its centre does not walk
constexpr float halfTravel = 0.5f;
// Eight directions, 45 degrees around each: a stick walks along an axis as
// long as it leans that way by more than tan(22.5 degrees) of its lean across
constexpr float halfSector = 0.41421356f; // tan(22.5 degrees)

unsigned stickWalk(float x, float y) {
    if (std::hypot(x, y) <= halfTravel)
        return 0;
    unsigned walk = 0;
    if (-y > halfSector * std::fabs(x))
        walk |= upBit;
    if (y > halfSector * std::fabs(x))
        walk |= downBit;
    if (-x > halfSector * std::fabs(y))
        walk |= leftBit;
    if (x > halfSector * std::fabs(y))
        walk |= rightBit;
    return walk;
}

unsigned dpadWalk(const PadState& pads) {
    return (pads.dpadUp ? upBit : 0) | (pads.dpadDown ? downBit : 0) |
           (pads.dpadLeft ? leftBit : 0) | (pads.dpadRight ? rightBit : 0);
}

// The button the screen now showing offers a click on, or none in play
const Sprite* menuButton() {
    switch (screenShowing()) {
    case Screen::Title:
        return &playButton;
    case Screen::GameOver:
        return &continueButton;
    case Screen::Play:
        break;
    }
    return nullptr;
}

// The middle of a button's box, on a whole game pixel as a pointer stands
Vector2 middleOf(Rectangle box) {
    return {std::floor(box.x + box.width / 2), std::floor(box.y + box.height / 2)};
}

} // namespace

void addPad(PadState& pads, const PadState& pad) {
    pads.south = pads.south || pad.south;
    pads.west = pads.west || pad.west;
    pads.start = pads.start || pad.start;
    pads.dpadUp = pads.dpadUp || pad.dpadUp;
    pads.dpadDown = pads.dpadDown || pad.dpadDown;
    pads.dpadLeft = pads.dpadLeft || pad.dpadLeft;
    pads.dpadRight = pads.dpadRight || pad.dpadRight;
    if (std::hypot(pad.stickX, pad.stickY) > std::hypot(pads.stickX, pads.stickY)) {
        pads.stickX = pad.stickX;
        pads.stickY = pad.stickY;
    }
    pads.rightTrigger = std::fmax(pads.rightTrigger, pad.rightTrigger);
}

void Gamepads::beforePass(const PadState& pads, const GameInput& into) {
    // A click's button goes up in the pass after the one that saw it go down.
    // raylib counts a press only where the button was up in the pass before,
    // so a pad's press in that pass makes no click
    const bool buttonWasDown = clicking;
    if (clicking) {
        into.leftButton(false);
        clicking = false;
    }
    const bool southPressed = pads.south && !southWasDown;
    const bool startPressed = pads.start && !startWasDown;
    southWasDown = pads.south;
    startWasDown = pads.start;
    if (!pads.south)
        southClicked = false;

    const Sprite* button = menuButton();
    if (button != nullptr && (southPressed || startPressed) && !buttonWasDown) {
        into.pointer(middleOf(button->hitbox()));
        into.leftButton(true);
        clicking = true;
        southClicked = southClicked || southPressed;
    }

    unsigned wanted = dpadWalk(pads) | stickWalk(pads.stickX, pads.stickY);
    if (pads.south && button == nullptr && !southClicked)
        wanted |= eBit;
    if (pads.west || pads.rightTrigger > halfTravel)
        wanted |= pBit;
    holdKeys(wanted, into);
}

// Only changes are sent, so that a key the keyboard holds is not let go by a
// pad that never pressed it
void Gamepads::holdKeys(unsigned wanted, const GameInput& into) {
    for (std::size_t i = 0; i < sizeof padKeys / sizeof padKeys[0]; ++i) {
        const unsigned bit = 1u << i;
        if ((wanted ^ keysDown) & bit)
            into.key(padKeys[i], (wanted & bit) != 0);
    }
    keysDown = wanted;
}
