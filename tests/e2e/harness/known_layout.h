// The layout of a run from the seed the game says it drew: its own layout
// code, run by the probe on the same seed, says where everything stands.
#pragma once

#include <string>
#include <vector>

namespace e2e {

struct Spot {
    int x = 0, y = 0;
};

struct CopStart {
    Spot at;
    int dx = 0, dy = 0;   // wander direction, pixels per frame
    int wanderFrames = 0; // frames left in it
};

struct LevelLayout {
    int level = 0;
    Spot prisoner;
    Spot door;
    bool greenDoor = false;
    std::vector<CopStart> cops;
};

// Levels 1 and 2 for a seed. The probe needs no window, but under wine it
// runs on the game's display: a program started without one would leave wine's
// desktop, which all the prefix's programs share, without a display for a while
std::vector<LevelLayout> knownLayout(unsigned seed, const std::string& display);

} // namespace e2e
