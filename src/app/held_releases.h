// Releases that wait for a pass. Where input comes in between passes (the
// browser hands over events whenever they happen), a press and its release
// that both come before the next pass would leave no trace in it: a quick tap
// of a key or a click. Such a release is held back until a pass has seen the
// press, so that the game sees every press once
#pragma once

#include <array>

class HeldReleases {
  public:
    // A press of the key or button with this code came in
    void pressed(int code);
    // A release came in: true when it has to wait for the next pass
    bool holdBack(int code);
    // A pass has run: hands each release held back to release
    void passRan(void (*release)(int code));

  private:
    enum class State : unsigned char { Seen, Unseen, Held };
    static constexpr int codeCount = 512; // covers GLFW's keys and buttons
    std::array<State, codeCount> states{};
    static bool known(int code) { return code >= 0 && code < codeCount; }
};
