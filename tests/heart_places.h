// Where the game draws its hearts, from tests/heart_places.txt (the build hands
// its numbers in), so that every target's tests expect them from one place
#pragma once

struct HeartPlace {
    int x, y; // top-left corner, window pixels
};
constexpr HeartPlace heartPlaces[] = {CELLDASH_HEART_PLACES};
constexpr int heartSize = 43; // pixels, the heart's picture both ways
