// The scene every measurement stages: the prisoner in the top-left corner, the
// door and the key far from him, and the cops on a grid in the right part of
// the yard. Shared by the game's own benchmarks and by the same-picture floor,
// so that both draw the same picture. Nothing here depends on the game's code.
#pragma once

namespace staging {

constexpr int prisonerX = 40; // the play area's top-left corner
constexpr int prisonerY = 40;
constexpr int doorX = 800;
constexpr int doorY = 380;
constexpr int keyX = 560;
constexpr int keyY = 440;

constexpr int maxCops = 100;
constexpr int gridColumns = 10;
constexpr int gridLeft = 400; // far enough right that a wandering cop never sees the prisoner
constexpr int gridStepX = 50; // x from 400 to 850
constexpr int gridTop = 40;
constexpr int gridStepY = 37; // y from 40 to 373

constexpr int copStartX(int i) {
    return gridLeft + gridStepX * (i % gridColumns);
}
constexpr int copStartY(int i) {
    return gridTop + gridStepY * (i / gridColumns);
}

// A chasing cop that has come this near the prisoner on both axes is sent back to
// its start spot, so the chase goes on without a capture: a capture needs the
// cop within 60 pixels across, and a chasing cop closes in by 2 pixels a frame
constexpr int sendBackDistance = 100;

constexpr bool nearPrisoner(int x, int y) {
    int dx = x - prisonerX;
    int dy = y - prisonerY;
    return dx < sendBackDistance && dx > -sendBackDistance && dy < sendBackDistance &&
           dy > -sendBackDistance;
}

} // namespace staging
