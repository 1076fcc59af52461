// Releases that wait for a pass. Input comes in between passes (the browser
// hands over events whenever they happen; the desktop reads all that came
// since the last pass at once), so a press and its release that both come
// before the next pass would leave no trace in it: a quick tap of a key, a
// click, a touchpad's tap. Such a release is held back until a pass has seen
// the press, so that the game sees every press once
#pragma once

#include <array>

class HeldReleases {
  public:
    // An event of GLFW's for the key or button with this code came in (its
    // action: a press, a release or a repeat): true when it goes on to raylib
    // now, false for a release held back for the next pass
    bool letThrough(int code, int action);
    // A pass has run: hands each release held back to release
    void passRan(void (*release)(int code));

  private:
    // A press of the key or button with this code came in
    void pressed(int code);
    // A release came in: true when it has to wait for the next pass
    bool holdBack(int code);
    enum class State : unsigned char { Seen, Unseen, Held };
    static constexpr int codeCount = 512; // covers GLFW's keys and buttons
    std::array<State, codeCount> states{};
    static bool known(int code) { return code >= 0 && code < codeCount; }
};
