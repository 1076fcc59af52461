#include "platform/held_releases.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What the game sees of keys A (code 65) and B (66): down at each pass or not
bool isDownA = false, isDownB = false;

void deliver(int code, bool down) {
    (code == 65 ? isDownA : isDownB) = down;
}
void release(int code) {
    deliver(code, false);
}

// Events between passes: "A" press, "a" release, "R" A's repeat, "B", "b",
// "|" a pass; each goes on as GLFW's action when the held releases let it
std::string run(const std::string& events) {
    HeldReleases held;
    isDownA = isDownB = false;
    std::string seen;
    for (char e : events) {
        const int code = e == 'B' || e == 'b' ? 66 : 65;
        const int action = e == 'R'               ? GLFW_REPEAT
                           : e == 'A' || e == 'B' ? GLFW_PRESS
                                                  : GLFW_RELEASE;
        if (e == '|') {
            seen += isDownA ? (isDownB ? "AB" : "A") : (isDownB ? "B" : "-");
            seen += ' ';
            held.passRan(release);
        } else if (held.letThrough(code, action) && action != GLFW_REPEAT) {
            deliver(code, action == GLFW_PRESS);
        }
    }
    return seen;
}

TEST(HeldReleasesTest, EveryPressIsSeenByOnePassAndReleasesOtherwiseGoThrough) {
    const struct {
        const char* events;
        const char* seen;
    } cases[] = {
        {"Aa||", "A - "},      // a tap between two passes: down for one pass
        {"A|a|", "A - "},      // a press a pass has seen: its release goes through
        {"A||a|", "A A - "},   // held over passes
        {"AaA||", "A A "},     // pressed again before the pass: still down
        {"AaBb||", "AB - "},   // two taps in one gap
        {"A|aA|a|", "A A - "}, // released and pressed again in one gap, after a pass
        {"a|", "- "},          // a release of a key held from before
        {"ARa||", "A - "},     // the key's repeat changes nothing
        {"A|Ra|", "A - "},     // a repeat is no new press: the release goes through
    };
    for (const auto& c : cases)
        EXPECT_EQ(run(c.events), c.seen) << c.events;
}

TEST(HeldReleasesTest, CodesOutsideItsRangeAreNeverHeld) {
    HeldReleases held;
    for (int code : {-1, 512, 100000}) {
        EXPECT_TRUE(held.letThrough(code, GLFW_PRESS)) << code;
        EXPECT_TRUE(held.letThrough(code, GLFW_RELEASE)) << code;
    }
}

} // namespace
