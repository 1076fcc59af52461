#include "world_fixture.h"

#include "app/start_up.h"
#include "rules/game_screen.h"
#include "rules/level_layout.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

TEST(CopCount, FollowsTheStepsOfTheRule) {
    struct {
        int level, cops;
    } cases[] = {{1, 0},  {2, 1},   {5, 4},   {6, 4},   {7, 5},     {10, 8},   {11, 8},
                 {12, 9}, {20, 17}, {21, 17}, {25, 21}, {104, 100}, {105, 101}};
    for (const auto& c : cases)
        EXPECT_EQ(copCountForLevel(c.level), c.cops) << "level " << c.level;
}

TEST(CopCount, ActiveCopsNeverExceedThePool) {
    struct {
        int level, active;
    } cases[] = {{1, 0}, {50, 46}, {104, 100}, {105, 100}, {106, 100}, {1000000, 100}};
    for (const auto& c : cases)
        EXPECT_EQ(activeCopCount(c.level), c.active) << "level " << c.level;
}

class LayoutTest : public WorldTest {};

TEST_F(LayoutTest, SpawnPointDrawsXThenY) {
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
    struct {
        const char* name;
        std::vector<int> draws; // rand results: prisoner x and y, then each door try
        int playerX, playerY, doorX, doorY, calls;
    } cases[] = {
        // Doors at x 719 and 81 are too near, 720 is just far enough
        {"right", {320, 20, 639, 20, 1, 300, 640, 379}, 400, 100, 720, 459, 8},
        // Exactly as far on the left, level with the prisoner: only the distance across counts
        {"left", {320, 0, 0, 0}, 400, 80, 80, 80, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rldouble::reset();
        // The layout moves the prisoner and the door but leaves their looks
        player.flipped = true, player.frame = 2, player.moving = 1, player.animTimer = 3;
        door.flipped = true, door.frame = 1;
        rldouble::scriptRand(c.draws);
        setupLevel(1, player, cops, door);
        EXPECT_EQ(player.x, c.playerX);
        EXPECT_EQ(player.y, c.playerY);
        EXPECT_EQ(door.x, c.doorX);
        EXPECT_EQ(door.y, c.doorY);
        EXPECT_EQ(rldouble::randCalls(), c.calls);
        EXPECT_TRUE(player.flipped);
        EXPECT_EQ(player.frame, 2);
        EXPECT_EQ(player.moving, 1);
        EXPECT_EQ(player.animTimer, 3);
        EXPECT_TRUE(door.flipped);
        EXPECT_EQ(door.frame, 1);
    }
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
    // Leaving levels 1 to 4 touches neither the key nor keyInPlay, also when a
    // lost game left the key in play
    for (bool inPlay : {false, true})
        for (int from = 1; from <= 4; ++from) {
            level = from;
            keyInPlay = inPlay;
            nextLevel();
            EXPECT_EQ(keyInPlay, inPlay) << "level " << level;
            EXPECT_EQ(key.x, 720);
            EXPECT_EQ(key.y, 15);
        }
    // Two levels in a row from 5, the key picked up in between; each draws the
    // colour, then key x and y, then the layout
    level = 5;
    score = 0, lives = 2, freezeTime = 120;
    struct {
        std::vector<int> draws;
        int level, score, keyX, keyY;
    } steps[] = {{{0, 10, 20}, 6, 1000, 90, 100}, {{1, 300, 200}, 7, 2000, 380, 280}};
    for (const auto& step : steps) {
        keyInPlay = false;
        rldouble::scriptRand(step.draws);
        nextLevel();
        EXPECT_EQ(level, step.level);
        EXPECT_EQ(score, step.score);
        EXPECT_TRUE(keyInPlay) << "level " << level;
        EXPECT_EQ(key.x, step.keyX);
        EXPECT_EQ(key.y, step.keyY);
    }
    EXPECT_EQ(lives, 2);
    EXPECT_EQ(freezeTime, 120);
}

// What a level change must leave as it found it, each field set to a value of
// its own first: a level change moves the prisoner, the door, the key and the
// active cops, and counts the level and the score, and nothing else
std::string spriteState(const Sprite& s) {
    std::ostringstream out;
    out << s.x << ',' << s.y << ',' << s.frame << ',' << s.flipped << ',' << s.width << ','
        << s.height << ',' << s.hitEdge << ',' << s.texture.id;
    return out.str();
}

std::string boxState(Rectangle r) {
    std::ostringstream out;
    out << r.x << ',' << r.y << ',' << r.width << ',' << r.height;
    return out.str();
}

// Of a cop the level change only places the active ones: x, y and spotted
std::string copBeyondItsPlace(const Cop& c) {
    std::ostringstream out;
    out << c.frame << ',' << c.flipped << ',' << c.hitEdge << ',' << c.wanderTimer << ','
        << c.animTimer << ',' << c.direction.x << ',' << c.direction.y << ','
        << spriteState(c.alert);
    return out.str();
}

struct CarriedField {
    const char* name;
    void (*set)(); // gives the field a value that no level change would give it
    std::string (*state)();
};

template <typename T> std::string text(T value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

const CarriedField carriedFields[] = {
    {"lives", [] { lives = 2; }, [] { return text(lives); }},
    {"freezeTime", [] { freezeTime = 123; }, [] { return text(freezeTime); }},
    {"gameStarted", [] { gameStarted = true; }, [] { return text(gameStarted); }},
    {"knockbackFrames", [] { knockbackFrames = 7; }, [] { return text(knockbackFrames); }},
    {"knockbackDone", [] { knockbackDone = true; }, [] { return text(knockbackDone); }},
    {"caughtBy", [] { caughtBy = 3; }, [] { return text(caughtBy); }},
    {"knockbackDx", [] { knockbackDx = 12.5f; }, [] { return text(knockbackDx); }},
    {"knockbackDy", [] { knockbackDy = -4.0f; }, [] { return text(knockbackDy); }},
    {"copDx", [] { copDx = 30.0f; }, [] { return text(copDx); }},
    {"copDy", [] { copDy = -20.0f; }, [] { return text(copDy); }},
    {"promptBlinkTimer", [] { promptBlinkTimer = 17; }, [] { return text(promptBlinkTimer); }},
    {"heartX", [] { heartX = 849.0f; }, [] { return text(heartX); }},
    {"heartY", [] { heartY = 15.0f; }, [] { return text(heartY); }},
    {"playerBox", [] { playerBox = {1, 2, 3, 4}; }, [] { return boxState(playerBox); }},
    {"doorBox", [] { doorBox = {5, 6, 7, 8}; }, [] { return boxState(doorBox); }},
    {"copBox", [] { copBox = {9, 10, 11, 12}; }, [] { return boxState(copBox); }},
    {"the prisoner's look and walk",
     [] { player.frame = 2, player.flipped = true, player.moving = 1, player.animTimer = 4; },
     [] {
         return text(player.frame) + text(player.flipped) + text(player.moving) +
                text(player.animTimer) + text(player.speed);
     }},
    {"the active cop beyond its place",
     [] { cops[0].frame = 2, cops[0].wanderTimer = 33, cops[0].direction = {-1, 1}; },
     [] { return copBeyondItsPlace(cops[0]); }},
    {"an idle cop", [] { cops[40].setPosition(500, 300), cops[40].spotted = true; },
     [] { return spriteState(cops[40]) + copBeyondItsPlace(cops[40]) + text(cops[40].spotted); }},
    {"keyPrompt", [] { keyPrompt.frame = 1, keyPrompt.setPosition(300, 200); },
     [] { return spriteState(keyPrompt); }},
    {"lock", [] { lock.setPosition(400, 300); }, [] { return spriteState(lock); }},
    {"hearts", [] { hearts[2].setPosition(10, 10); },
     [] { return spriteState(hearts[0]) + spriteState(hearts[1]) + spriteState(hearts[2]); }},
    {"the door templates", [] { plainDoor.setPosition(1, 1), greenDoor.setPosition(2, 2); },
     [] { return spriteState(plainDoor) + spriteState(greenDoor); }},
    {"ground and buttons", [] { playButton.frame = 1, continueButton.frame = 1; },
     [] { return spriteState(ground) + spriteState(playButton) + spriteState(continueButton); }},
};

TEST_F(LayoutTest, LevelChangeCarriesTheRestOfTheWorldOverUntouched) {
    std::srand(4);
    buildWorld();
    // Into a level with one cop and no key, and into one with a key
    for (int from : {1, 7}) {
        level = from;
        for (const CarriedField& f : carriedFields)
            f.set();
        std::vector<std::string> before;
        for (const CarriedField& f : carriedFields)
            before.push_back(f.state());
        nextLevel();
        for (std::size_t i = 0; i < std::size(carriedFields); ++i)
            EXPECT_EQ(carriedFields[i].state(), before[i])
                << carriedFields[i].name << ", leaving level " << from;
    }
}

// The layout does not clamp: the first clamped draws pull far spawns in, the
// door, its lock and the key at the start of the next frame, the prisoner at its end
TEST_F(LayoutTest, FarSpawnsArePulledInByTheFirstClampedDraws) {
    buildWorld();
    level = 5;
    // colour, key, prisoner, door; the cops' places come after
    rldouble::scriptRand({0, 799, 379, 799, 379, 20, 379});
    nextLevel();
    EXPECT_EQ(key.x, 879);
    EXPECT_EQ(key.y, 459);
    EXPECT_EQ(player.x, 879);
    EXPECT_EQ(player.y, 459);
    EXPECT_EQ(door.x, 100);
    EXPECT_EQ(door.y, 459);

    rldouble::clearDraws();
    BeginDrawing(), gameScreen(), EndDrawing();
    struct {
        const Sprite& sprite;
        const char* path;
        int x, y;
    } pulledIn[] = {{door, "resources/door.png", 100, 400},
                    {lock, "resources/lock.png", 100, 400},
                    {key, "resources/key.png", 870, 459},
                    {player, "resources/newPrisoner.png", 860, 406}};
    const auto drawn = textureDraws(rldouble::draws());
    for (const auto& p : pulledIn) {
        SCOPED_TRACE(p.path);
        EXPECT_EQ(p.sprite.x, p.x);
        EXPECT_EQ(p.sprite.y, p.y);
        auto at = std::find_if(drawn.begin(), drawn.end(),
                               [&](const rldouble::Draw& d) { return d.path == p.path; });
        ASSERT_NE(at, drawn.end());
        EXPECT_FLOAT_EQ(at->position.x, static_cast<float>(p.x));
        EXPECT_FLOAT_EQ(at->position.y, static_cast<float>(p.y));
    }
}

TEST_F(LayoutTest, ManyLayoutsKeepTheirRanges) {
    std::srand(11);
    buildWorld();
    for (int n = 0; n < 300; ++n) {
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
            ASSERT_TRUE(dx >= 200 || dy >= 150) << "cop " << i << " too near, level " << level;
            ASSERT_FALSE(cops[i].spotted);
        }
    }
}

} // namespace
