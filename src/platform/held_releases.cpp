/*
 * Tracks each code from Seen to Unseen on a press, to Held on a release, and back to Seen once a
 * pass has run.
 */
#include "platform/held_releases.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <cstddef>

bool HeldReleases::letThrough(int code, int action) {
    if (action == GLFW_PRESS)
        pressed(code);
    else if (action == GLFW_RELEASE)
        return !holdBack(code);
    return true;
}

void HeldReleases::pressed(int code) {
    // Pressed again before the pass: the held release is void, the key is down
    if (known(code))
        states[static_cast<std::size_t>(code)] = State::Unseen;
}

bool HeldReleases::holdBack(int code) {
    // Only an unseen press holds its release back; other releases go through at once.
    if (!known(code) || states[static_cast<std::size_t>(code)] != State::Unseen)
        return false;
    states[static_cast<std::size_t>(code)] = State::Held;
    return true;
}

void HeldReleases::passRan(void (*release)(int code)) {
    for (int code = 0; code < codeCount; ++code) {
        State& state = states[static_cast<std::size_t>(code)];
        if (state == State::Held)
            release(code);
        // A key still down becomes Seen too, so its later release need not wait.
        state = State::Seen;
    }
}
