// Prints where the game puts the prisoner, the door and the cops for a given
// seed of rand, using the game's own start-up and layout code (linked with the
// raylib stand-in, so no window is needed). Level 1 is the layout at start-up,
// level 2 the one that E at the door lays out while no cop has yet drawn a
// random number. Positions are the ones of the first frame, after the clamped
// draws; each cop comes with its wander direction and the frames left in it.
//
//   e2e-layout-probe SEED
//
// Run it in a folder holding resources/, so that the two door sheets get
// textures of their own and the door's colour can be told.
#include "app/start_up.h"
#include "app/world.h"
#include "rules/level_layout.h"

#include <cstdio>
#include <cstdlib>

namespace {

void print() {
    door.draw(false);
    player.draw(false);
    std::printf("level %d\n", level);
    std::printf("prisoner %d %d\n", player.x, player.y);
    std::printf("door %d %d %s\n", door.x, door.y,
                door.texture.id == greenDoor.texture.id ? "green" : "plain");
    for (int i = 0; i < activeCopCount(level); ++i) {
        cops[i].draw(false);
        std::printf("cop %d %d %d %d %d\n", cops[i].x, cops[i].y,
                    static_cast<int>(cops[i].direction.x), static_cast<int>(cops[i].direction.y),
                    cops[i].wanderTimer);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s SEED\n", argv[0]);
        return 2;
    }
    std::srand(static_cast<unsigned>(std::strtoul(argv[1], nullptr, 10)));
    InitWindow(960, 540, "probe");
    buildWorld();
    print();
    nextLevel();
    print();
    return 0;
}
