#include "rules/level_layout.h"

#include "app/world.h"

#include <cmath>
#include <cstdlib>

namespace {

// The count stands still for one level at each step of the rule
struct CopCountStep {
    int fromLevel;
    int fewer; // cops fewer than the level number
};
constexpr CopCountStep copCountSteps[] = {{21, 4}, {11, 3}, {6, 2}, {1, 1}};

constexpr int spawnLeft = 80;         // pixels
constexpr int spawnSpreadX = 800;     // x from 80 to 879
constexpr int spawnTop = 80;          // pixels
constexpr int spawnSpreadY = 380;     // y from 80 to 459
constexpr int doorMinDistanceX = 320; // pixels between prisoner and door, across
constexpr int firstKeyLevel = 6;
constexpr int levelPoints = 1000;

} // namespace

int copCountForLevel(int levelNumber) {
    for (const CopCountStep& step : copCountSteps)
        if (levelNumber >= step.fromLevel)
            return levelNumber - step.fewer;
    return levelNumber - 1;
}

int activeCopCount(int levelNumber) {
    int count = copCountForLevel(levelNumber);
    return count < copPoolSize ? count : copPoolSize;
}

Vector2 randomSpawnPoint() {
    int x = std::rand() % spawnSpreadX + spawnLeft;
    int y = std::rand() % spawnSpreadY + spawnTop;
    return {static_cast<float>(x), static_cast<float>(y)};
}

void setupLevel(int levelNumber, Prisoner& prisoner, Cop (&pool)[copPoolSize], Sprite& levelDoor) {
    Vector2 p = randomSpawnPoint();
    prisoner.setPosition(p.x, p.y);
    // Only the distance across counts; the door's y is free
    Vector2 d{};
    do {
        d = randomSpawnPoint();
        levelDoor.setPosition(d.x, d.y);
    } while (std::fabs(d.x - p.x) < doorMinDistanceX);
    for (int i = 0; i < activeCopCount(levelNumber); ++i)
        pool[i].place(prisoner.x, prisoner.y);
}

void nextLevel() {
    level += 1;
    score += levelPoints;
    // Only the lowest bit of one draw picks the door's colour
    door = (std::rand() % 2 == 1) ? greenDoor : plainDoor;
    if (level >= firstKeyLevel) {
        keyInPlay = true;
        Vector2 k = randomSpawnPoint();
        key.setPosition(k.x, k.y);
    }
    setupLevel(level, player, cops, door);
}
