/*
 * Checks the path from program start to the first frames: startUp() opens the window, loads the
 * textures and builds the World, then framePass() draws one frame of the screen that gameStarted
 * and lives select. The tests run against the raylib double, which counts loads, clears and draws
 * and lets a test set the clock, the pointer and failures. Those settings have to be made before
 * startUp() or framePass() is called, since each acts on them during the call. The World is global
 * state, so a test reads the results straight from its variables.
 */
#include "world_fixture.h"

#include "app/frame_pass.h"
#include "app/start_up.h"
#include "heart_places.h"

#include <map>

namespace {

// Unlike the turn tests' fixture, this one does not build the World in advance: each test calls
// startUp() or layoutSeededWith() itself.
class StartUpTest : public WorldTest {};

TEST_F(StartUpTest, LoadsEveryTextureOfTheWorld) {
    ASSERT_TRUE(startUp());
    // The sum of the table below, 400 of it for the cops and their alerts. With both checks, a
    // load of a file outside the table shows up as well.
    EXPECT_EQ(rldouble::totalLoads(), 424);
    const std::map<std::string, int> perFile = {{"resources/newCop.png", 100},
                                                {"resources/newCopFlipped.png", 100},
                                                {"resources/newAlert.png", 200},
                                                {"resources/newPrisoner.png", 1},
                                                {"resources/newPrisonerFlipped.png", 1},
                                                {"resources/ground.png", 2},
                                                {"resources/door.png", 2},
                                                {"resources/doorGreen.png", 2},
                                                {"resources/newHeart.png", 6},
                                                {"resources/lock.png", 2},
                                                {"resources/key.png", 2},
                                                {"resources/newPlay.png", 2},
                                                {"resources/neweKey.png", 2},
                                                {"resources/newContinue.png", 2}};
    for (const auto& [path, count] : perFile)
        EXPECT_EQ(rldouble::loadCount(path), count) << path;
    // The pace is the entry's: raylib's frame timer would fight the browser's
    EXPECT_EQ(rldouble::targetFps(), 0);
}

TEST_F(StartUpTest, BuildsTheWorldAsItsTableSays) {
    ASSERT_TRUE(startUp());
    for (int i = 0; i < heartCount; ++i) {
        EXPECT_EQ(hearts[i].x, heartPlaces[i].x);
        EXPECT_EQ(hearts[i].y, heartPlaces[i].y);
        EXPECT_EQ(hearts[i].width, heartSize);
    }
    // The placement cursor stops on the last heart
    EXPECT_FLOAT_EQ(heartX, static_cast<float>(heartPlaces[heartCount - 1].x));
    // The door is a whole copy of the plain template, textures shared
    EXPECT_EQ(door.texture.id, plainDoor.texture.id);
    EXPECT_EQ(door.flippedTexture.id, plainDoor.flippedTexture.id);
    EXPECT_EQ(door.width, 52);
    EXPECT_EQ(door.height, 100);
    // The two templates have different ids, so the equal ids above do tell a plain door from a
    // green one.
    EXPECT_NE(door.texture.id, greenDoor.texture.id);
    EXPECT_EQ(key.x, 720);
    EXPECT_EQ(key.y, 15);
    EXPECT_EQ(keyPrompt.x, 230);
    EXPECT_EQ(keyPrompt.width, 25);
    EXPECT_EQ(continueButton.x, 300);
    EXPECT_EQ(continueButton.y, 330);
    // The whole pool is ready from the start, although no cop takes part on level 1.
    for (const Cop& cop : cops) {
        EXPECT_EQ(cop.width, 60);
        EXPECT_NE(cop.texture.id, 0u);
        EXPECT_NE(cop.alert.texture.id, 0u);
        EXPECT_GE(cop.wanderTimer, 60);
        EXPECT_LE(cop.wanderTimer, 79);
        EXPECT_EQ(cop.animTimer, 10);
        EXPECT_FALSE(cop.flipped);
        EXPECT_EQ(cop.tint.r, 245);
    }
    EXPECT_EQ(level, 1);
    EXPECT_EQ(lives, 3);
    EXPECT_EQ(score, 0);
    EXPECT_EQ(freezeTime, 300);
    EXPECT_FALSE(gameStarted);
}

// Where the layout put the prisoner, the door and every cop, and how each cop set off
std::vector<float> layout() {
    // One flat list, four values and then five for each cop, so that two layouts compare with a
    // single ==.
    std::vector<float> out{static_cast<float>(player.x), static_cast<float>(player.y),
                           static_cast<float>(door.x), static_cast<float>(door.y)};
    for (const Cop& cop : cops)
        for (float v : {static_cast<float>(cop.x), static_cast<float>(cop.y),
                        static_cast<float>(cop.wanderTimer), cop.direction.x, cop.direction.y})
            out.push_back(v);
    return out;
}

std::vector<float> layoutSeededWith(unsigned seed) {
    rldouble::reset();
    startWorld();
    // Seeded before buildWorld(), which draws the layout from rand(); a later seed would leave the
    // layout to the previous sequence.
    std::srand(seed);
    buildWorld();
    return layout();
}

TEST_F(StartUpTest, RandFollowsTheTimeAtWhichTheWindowOpened) {
    // Opening the window takes the clock from 1000 on to 1007
    rldouble::setClock(1000, 7);
    ASSERT_TRUE(startUp());
    std::vector<float> started = layout();
    // Taken before layoutSeededWith() seeds again. The match below shows that both ways used up
    // equally many random numbers, not just that the layouts agree.
    int next = std::rand();
    EXPECT_EQ(layoutSeededWith(1007), started);
    EXPECT_EQ(std::rand(), next);
    // A seed read before the window opened would be 1000 and give this layout instead.
    EXPECT_NE(layoutSeededWith(1000), started);
}

TEST_F(StartUpTest, NoWindowMeansNoTexturesAndAFailure) {
    rldouble::failWindow(true);
    EXPECT_FALSE(startUp());
    EXPECT_EQ(rldouble::totalLoads(), 0);
}

TEST_F(StartUpTest, FramePassRunsTheScreenThatTheStateSelects) {
    ASSERT_TRUE(startUp());
    struct {
        bool started;
        int lives;
        const char* firstText; // the first text the screen draws
    } cases[] = {{false, 3, "Cell"},
                 {true, 3, "Head for the door"},
                 {true, 0, "Game Over!"},
                 {true, -1, "Game Over!"}};
    for (const auto& c : cases) {
        gameStarted = c.started;
        lives = c.lives;
        knockbackFrames = 0;
        // Draws add up over the cases, so the clear is compared with the count from just before
        // this frame.
        size_t drawsBefore = rldouble::draws().size();
        framePass();
        EXPECT_EQ(rldouble::clearCount(), rldouble::framesBegun());
        EXPECT_EQ(rldouble::lastClearColor().r, 245);
        // Cleared inside the frame, before the screen drew anything
        EXPECT_TRUE(rldouble::lastClearInFrame());
        EXPECT_EQ(rldouble::drawsBeforeLastClear(), drawsBefore);
        EXPECT_GT(rldouble::draws().size(), drawsBefore);
        for (const auto& d : rldouble::drawsOfFrame(rldouble::framesBegun()))
            if (d.kind == rldouble::Draw::Text) {
                EXPECT_EQ(d.text, c.firstText);
                break;
            }
    }
}

TEST_F(StartUpTest, PlayClickedShowsTheGameFromTheNextFrame) {
    ASSERT_TRUE(startUp());
    rldouble::pointAt(480, 300);
    rldouble::click();
    framePass();
    EXPECT_TRUE(gameStarted);
    // The click is handled within the title's own frame, which still draws the title; the new
    // state selects the screen one frame later.
    EXPECT_EQ(rldouble::drawsOfFrame(1)[0].text, "Cell");
    framePass();
    EXPECT_EQ(rldouble::drawsOfFrame(2)[0].path, "resources/ground.png");
}

TEST_F(StartUpTest, MissingImagesDrawNothingButThePlayButtonStillWorks) {
    // Marked before startUp(), because that is when the files are loaded.
    for (const char* p : {"resources/newPlay.png", "resources/ground.png"})
        rldouble::makeMissing(p);
    ASSERT_TRUE(startUp());
    EXPECT_EQ(playButton.texture.id, 0u);
    rldouble::pointAt(230, 271);
    rldouble::click();
    framePass();
    EXPECT_TRUE(gameStarted);
    framePass();
    // The ground is still the first draw of the frame, but with texture id 0, for which raylib
    // draws nothing.
    EXPECT_EQ(rldouble::drawsOfFrame(2)[0].textureId, 0u);
}

} // namespace
