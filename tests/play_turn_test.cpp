#include "world_fixture.h"

#include "app/menus.h"
#include "app/start_up.h"
#include "rules/play_turn.h"

namespace {

class PlayTurnTest : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        buildWorld();
        gameStarted = true;
    }
    // The boxes as the game screen takes them before the turn
    void turn() {
        playerBox = player.hitbox();
        doorBox = door.hitbox();
        BeginDrawing();
        playTurn();
        EndDrawing();
    }
    int promptDrawsThisFrame() {
        int n = 0;
        for (const auto& d : rldouble::drawsOfFrame(rldouble::framesBegun()))
            n += d.path == "resources/neweKey.png";
        return n;
    }
};

TEST_F(PlayTurnTest, EKeyTable) {
    struct Row {
        bool atDoor, onKey, keyBefore, eHeld;
        bool pickUp, next, prompt; // prompt when the level reached is 5 or lower
        bool promptFromLevelSix;
    };
    const Row rows[] = {
        {0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 1, 0, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0, 0, 0},
        {0, 1, 1, 0, 0, 0, 1, 1}, {1, 0, 0, 0, 0, 0, 1, 1}, {1, 0, 1, 0, 0, 0, 0, 0},
        {1, 1, 0, 0, 0, 0, 1, 1}, {1, 1, 1, 0, 0, 0, 1, 1}, {0, 0, 0, 1, 0, 0, 0, 0},
        {0, 0, 1, 1, 0, 0, 0, 0}, {0, 1, 0, 1, 0, 0, 0, 0}, {0, 1, 1, 1, 1, 0, 0, 0},
        {1, 0, 0, 1, 0, 1, 1, 0}, {1, 0, 1, 1, 0, 0, 0, 0}, {1, 1, 0, 1, 0, 1, 1, 1},
        {1, 1, 1, 1, 1, 1, 1, 1},
    };
    for (int startLevel : {1, 5}) {
        for (const Row& r : rows) {
            SCOPED_TRACE(::testing::Message()
                         << "level " << startLevel << " atDoor " << r.atDoor << " onKey " << r.onKey
                         << " key " << r.keyBefore << " E " << r.eHeld);
            level = startLevel;
            score = 0;
            knockbackFrames = 0;
            player.setPosition(400, 200);
            door.setPosition(r.atDoor ? 420 : 800, 200);
            key.setPosition(r.onKey ? 410 : 100, r.onKey ? 230 : 400);
            keyInPlay = r.keyBefore;
            // No cops take part on level 1; on level 5 they stand far off, frozen
            for (Cop& cop : cops)
                cop.setPosition(860, 410), cop.direction = {0, 0}, cop.wanderTimer = 100;
            rldouble::hold(r.eHeld ? std::set<int>{KEY_E} : std::set<int>{});
            turn();
            EXPECT_EQ(score, (r.pickUp ? 500 : 0) + (r.next ? 1000 : 0));
            EXPECT_EQ(level, startLevel + (r.next ? 1 : 0));
            bool wantPrompt = startLevel + 1 >= 6 && r.next ? r.promptFromLevelSix : r.prompt;
            EXPECT_EQ(promptDrawsThisFrame(), wantPrompt ? 1 : 0);
            if (r.pickUp) {
                EXPECT_EQ(keyInPlay, r.next && startLevel + 1 >= 6);
            }
        }
    }
}

TEST_F(PlayTurnTest, DoorTestUsesTheBoxFromBeforeTheMove) {
    // Touching the door at the start of the frame, walking away from it
    player.setPosition(400, 200);
    door.setPosition(458, 200); // boxes overlap by 2 pixels
    rldouble::hold({KEY_LEFT, KEY_E});
    turn();
    EXPECT_EQ(level, 2);
    // Not touching at the start of the frame, walking into it
    level = 1;
    player.setPosition(400, 200);
    door.setPosition(461, 200);
    rldouble::hold({KEY_RIGHT, KEY_E});
    turn();
    EXPECT_EQ(level, 1);
}

TEST_F(PlayTurnTest, PromptStandsOverThePrisonerAndBlinksEvery45Showings) {
    player.setPosition(400, 200);
    door.setPosition(420, 200);
    std::vector<int> frames;
    for (int f = 1; f <= 92; ++f) {
        player.setPosition(400, 200);
        turn();
        frames.push_back(keyPrompt.frame);
    }
    EXPECT_EQ(keyPrompt.x, 417);
    EXPECT_EQ(keyPrompt.y, 170);
    EXPECT_EQ(frames[0], 1); // the first showing of a run toggles at once
    EXPECT_EQ(frames[44], 1);
    EXPECT_EQ(frames[45], 0); // the 46th showing
    EXPECT_EQ(frames[89], 0);
    EXPECT_EQ(frames[90], 1);
    // The timer keeps its count while the prompt is hidden
    int timer = promptBlinkTimer;
    door.setPosition(800, 200);
    turn();
    EXPECT_EQ(promptBlinkTimer, timer);
}

TEST_F(PlayTurnTest, PickedUpKeyDoesNothingMore) {
    level = 6;
    keyInPlay = true;
    player.setPosition(400, 200);
    key.setPosition(410, 230);
    door.setPosition(800, 200);
    for (Cop& cop : cops)
        cop.setPosition(860, 410), cop.direction = {0, 0}, cop.wanderTimer = 1000;
    rldouble::hold({KEY_E});
    for (int f = 0; f < 100; ++f) {
        player.setPosition(400, 200);
        turn();
    }
    EXPECT_EQ(score, 500);
    EXPECT_FALSE(keyInPlay);
    EXPECT_EQ(promptDrawsThisFrame(), 0);
}

class FreezeTest : public PlayTurnTest {
  protected:
    void SetUp() override {
        PlayTurnTest::SetUp();
        level = 4; // three cops
        player.setPosition(100, 100);
        door.setPosition(800, 100);
        for (int i = 0; i < 3; ++i) {
            cops[i].setPosition(300 + 100 * i, 350);
            cops[i].direction = {1, 0};
            cops[i].wanderTimer = 1000;
            cops[i].spotted = true;
        }
    }
};

TEST_F(FreezeTest, HoldsTheCopsAndClearsTheirChase) {
    rldouble::hold({KEY_P});
    turn();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(cops[i].x, 300 + 100 * i);
        EXPECT_FALSE(cops[i].spotted);
        EXPECT_EQ(cops[i].wanderTimer, 1000);
    }
    EXPECT_EQ(freezeTime, 299);
    for (const auto& d : rldouble::drawsOfFrame(rldouble::framesBegun()))
        EXPECT_NE(d.path, "resources/newAlert.png");
}

TEST_F(FreezeTest, RunsOutAfter300FramesAndIsNeverRefilled) {
    rldouble::hold({KEY_P});
    for (int f = 0; f < 300; ++f)
        turn();
    EXPECT_EQ(freezeTime, 0);
    EXPECT_EQ(cops[0].x, 300);
    // The frame with no budget left updates the cops although P is still held
    turn();
    EXPECT_EQ(freezeTime, 0);
    EXPECT_EQ(cops[0].x, 301);
    // Neither a new level nor Continue gives any back
    nextLevel();
    lives = 0;
    rldouble::pointAt(450, 380);
    rldouble::click();
    BeginDrawing(), gameOverScreen(), EndDrawing();
    EXPECT_EQ(level, 1);
    EXPECT_EQ(freezeTime, 0);
}

TEST_F(FreezeTest, PrisonerWalksThroughFrozenCops) {
    cops[0].setPosition(100, 100);
    rldouble::hold({KEY_P, KEY_RIGHT});
    turn();
    EXPECT_EQ(lives, 3);
    EXPECT_EQ(player.x, 103);
    rldouble::hold({KEY_RIGHT});
    turn(); // unfrozen, the cop on his spot catches him
    EXPECT_EQ(lives, 2);
}

} // namespace
