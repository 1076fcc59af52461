/*
 * Checks how a level is laid out: how many cops it has and where prisoner, door, key and cops
 * land. Placement is a chain of rand calls, so the tests either script the rolls to hit an exact
 * edge or seed rand and check fixed results or ranges. Tests that call nextLevel run buildWorld
 * first, since both work on the same shared world state. The order of draws is part of what is
 * checked: one draw added, dropped or moved shifts those after it.
 */
#include "world_fixture.h"

#include "app/start_up.h"
#include "rules/level_layout.h"

#include <cmath>

namespace {

// In these cases the count is the level less 1 up to level 5, and levels 6, 11 and 21 add no cop,
// so level 21 has 21 - 4 = 17.
TEST(CopCount, FollowsTheStepsOfTheRule) {
    struct {
        int level, cops;
    } cases[] = {{1, 0},  {2, 1},   {5, 4},   {6, 4},   {7, 5},     {10, 8},   {11, 8},
                 {12, 9}, {20, 17}, {21, 17}, {25, 21}, {104, 100}, {105, 101}};
    for (const auto& c : cases)
        EXPECT_EQ(copCountForLevel(c.level), c.cops) << "level " << c.level;
}

// Level 104 is the first to fill the pool of 100; beyond it the count keeps growing and only the
// active number is capped.
TEST(CopCount, ActiveCopsNeverExceedThePool) {
    struct {
        int level, active;
    } cases[] = {{1, 0}, {50, 46}, {104, 100}, {105, 100}, {106, 100}, {1000000, 100}};
    for (const auto& c : cases)
        EXPECT_EQ(activeCopCount(c.level), c.active) << "level " << c.level;
}

class LayoutTest : public WorldTest {};

TEST_F(LayoutTest, SpawnPointDrawsXThenY) {
    // x is 80 + roll % 800 and y is 80 + roll % 380, so 1600 and 760 wrap round to (80, 80).
    rldouble::scriptRand({0, 0, 799, 379, 1600, 760});
    Vector2 a = randomSpawnPoint(), b = randomSpawnPoint(), c = randomSpawnPoint();
    EXPECT_FLOAT_EQ(a.x, 80);
    EXPECT_FLOAT_EQ(a.y, 80);
    EXPECT_FLOAT_EQ(b.x, 879);
    EXPECT_FLOAT_EQ(b.y, 459);
    EXPECT_FLOAT_EQ(c.x, 80);
    EXPECT_FLOAT_EQ(c.y, 80);
}

TEST_F(LayoutTest, DoorIsRedrawnUntilFarEnoughAcross) {
    // Prisoner at (400, 100); doors at x 719 and 81 are too near, 720 is just far enough
    rldouble::scriptRand({320, 20, 639, 20, 1, 300, 640, 379});
    // Level 1 has no cops, so the eight rolls are the prisoner's pair and three door pairs: a
    // rejected door draws its y again too.
    setupLevel(1, player, cops, door);
    EXPECT_EQ(player.x, 400);
    EXPECT_EQ(player.y, 100);
    EXPECT_EQ(door.x, 720);
    EXPECT_EQ(door.y, 459);
    EXPECT_EQ(rldouble::randCalls(), 8);
}

// Worked out once with a separate small program from glibc's rand after srand(1):
// 100 cops draw their spots and wander directions, then level 1 and level 2 are laid out
TEST_F(LayoutTest, GoldenLayoutFromAFixedSeed) {
    std::srand(1);
    buildWorld();
    EXPECT_EQ(cops[0].x, 823);
    EXPECT_EQ(cops[0].y, 454);
    EXPECT_EQ(cops[0].wanderTimer, 77);
    EXPECT_FLOAT_EQ(cops[0].direction.x, 0);
    EXPECT_FLOAT_EQ(cops[0].direction.y, 1);
    EXPECT_EQ(cops[1].x, 375);
    EXPECT_EQ(cops[1].y, 407);
    EXPECT_EQ(cops[99].x, 457);
    EXPECT_EQ(cops[99].y, 482);
    EXPECT_EQ(cops[99].wanderTimer, 68);
    EXPECT_EQ(player.x, 792);
    EXPECT_EQ(player.y, 106);
    EXPECT_EQ(door.x, 380);
    EXPECT_EQ(door.y, 126);

    nextLevel(); // an even colour draw: the plain door
    EXPECT_EQ(level, 2);
    EXPECT_EQ(score, 1000);
    EXPECT_EQ(door.texture.id, plainDoor.texture.id);
    EXPECT_EQ(player.x, 674);
    EXPECT_EQ(player.y, 156);
    EXPECT_EQ(door.x, 250);
    EXPECT_EQ(door.y, 351);
    EXPECT_EQ(cops[0].x, 173);
    EXPECT_EQ(cops[0].y, 221);
    EXPECT_EQ(cops[1].x, 375); // not active on level 2: untouched
}

TEST_F(LayoutTest, DoorColourFollowsTheLowestBitOfOneDraw) {
    std::srand(3);
    buildWorld();
    for (int roll : {7, 4, 1}) {
        // nextLevel raises this to 3, too low for a key.
        level = 2;
        rldouble::scriptRand({roll});
        nextLevel();
        const Sprite& want = roll % 2 ? greenDoor : plainDoor;
        EXPECT_EQ(door.texture.id, want.texture.id);
        EXPECT_EQ(door.flippedTexture.id, want.flippedTexture.id);
    }
}

TEST_F(LayoutTest, KeyIsPlacedFromLevelSixOn) {
    std::srand(5);
    buildWorld();
    for (int from = 1; from <= 4; ++from) {
        level = from;
        nextLevel();
        EXPECT_FALSE(keyInPlay);
        EXPECT_EQ(key.x, 720);
        EXPECT_EQ(key.y, 15);
    }
    level = 5;
    // colour, then key x and y, then the layout
    rldouble::scriptRand({0, 10, 20});
    nextLevel();
    EXPECT_EQ(level, 6);
    EXPECT_TRUE(keyInPlay);
    EXPECT_EQ(key.x, 90);
    EXPECT_EQ(key.y, 100);
}

TEST_F(LayoutTest, ManyLayoutsKeepTheirRanges) {
    std::srand(11);
    buildWorld();
    for (int n = 0; n < 300; ++n) {
        // nextLevel adds one, so levels 2 to 121 are laid out, past the cap.
        level = 1 + n % 120;
        nextLevel();
        EXPECT_GE(std::abs(door.x - player.x), 320);
        EXPECT_GE(player.x, 80);
        EXPECT_LE(player.x, 879);
        EXPECT_GE(door.y, 80);
        EXPECT_LE(door.y, 459);
        for (int i = 0; i < activeCopCount(level); ++i) {
            int dx = std::abs(player.x + 30 - cops[i].x);
            int dy = std::abs(player.y + 47 - cops[i].y);
            // Being far on one axis is enough, measured from the prisoner's centre.
            ASSERT_TRUE(dx >= 200 || dy >= 150) << "cop " << i << " too near, level " << level;
            ASSERT_FALSE(cops[i].spotted);
        }
    }
}

} // namespace
