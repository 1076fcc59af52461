#include "world_fixture.h"

#include "app/menus.h"
#include "app/start_up.h"
#include "rules/level_layout.h"
#include "rules/play_turn.h"

namespace {

class PlayTurnTest : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        buildWorld();
        gameStarted = true;
    }
    void turn() { playOneTurn(); }
    int promptDrawsThisFrame() {
        int n = 0;
        for (const auto& d : rldouble::drawsOfFrame(rldouble::framesBegun()))
            n += d.path == "resources/neweKey.png";
        return n;
    }
    // Cops that take part stand still in the far corner
    static void parkCops() {
        for (Cop& cop : cops)
            cop.setPosition(860, 410), cop.direction = {0, 0}, cop.wanderTimer = 1000;
    }
    // The files drawn this frame from a file whose name holds one of these words
    static std::vector<rldouble::Draw> drawsOf(std::initializer_list<const char*> words) {
        std::vector<rldouble::Draw> out;
        for (const auto& d : rldouble::drawsOfFrame(rldouble::framesBegun()))
            for (const char* w : words)
                if (d.path.find(w) != std::string::npos) {
                    out.push_back(d);
                    break;
                }
        return out;
    }
    static void expectDrawnAt(const rldouble::Draw& d, int x, int y) {
        EXPECT_FLOAT_EQ(d.position.x, static_cast<float>(x)) << d.path;
        EXPECT_FLOAT_EQ(d.position.y, static_cast<float>(y)) << d.path;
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

    // The key likewise: on it at the start of the frame, walking off it
    level = 6;
    score = 0;
    keyInPlay = true;
    parkCops();
    door.setPosition(800, 40);
    player.setPosition(400, 200);
    key.setPosition(458, 218); // boxes overlap by 2 pixels
    rldouble::hold({KEY_LEFT, KEY_E});
    turn();
    EXPECT_FALSE(keyInPlay);
    EXPECT_EQ(score, 500);
    // Off it at the start of the frame, walking onto it
    keyInPlay = true;
    player.setPosition(400, 200);
    key.setPosition(461, 218);
    rldouble::hold({KEY_RIGHT, KEY_E});
    turn();
    EXPECT_TRUE(keyInPlay);
    EXPECT_EQ(score, 500);
    EXPECT_EQ(promptDrawsThisFrame(), 0);
}

// The prompt is placed from where the turn has taken the prisoner: after his move
// and after a level change, but before his clamped draw
TEST_F(PlayTurnTest, PromptStandsOverThePrisonerWhereTheTurnLeftHim) {
    struct {
        int x, y;
        std::set<int> keys;
        int promptX, promptY;
        int drawnX, drawnY; // the prisoner's clamped draw
    } cases[] = {
        {400, 200, {}, 417, 170, 400, 200},
        {400, 200, {KEY_RIGHT}, 420, 170, 403, 200},
        {400, 200, {KEY_LEFT, KEY_UP}, 415, 167, 398, 197},
        {41, 200, {KEY_LEFT}, 55, 170, 40, 200}, // walks out: only the prisoner is pulled back
        {400, 45, {}, 417, 15, 400, 45},         // the prompt stands above the play area
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y << " keys " << c.keys.size());
        player.setPosition(c.x, c.y);
        door.setPosition(c.x + 20, c.y); // at the open door at the start of the frame
        rldouble::hold(c.keys);
        turn();
        auto prompt = drawsOf({"neweKey"});
        auto prisoner = drawsOf({"newPrisoner"});
        ASSERT_EQ(prompt.size(), 1u);
        ASSERT_EQ(prisoner.size(), 1u);
        expectDrawnAt(prompt[0], c.promptX, c.promptY);
        expectDrawnAt(prisoner[0], c.drawnX, c.drawnY);
    }
    // E opens the door: the new level puts the prisoner at (100, 450), where the
    // prompt shows at once; his clamped draw pulls him up to 406
    player.setPosition(400, 200);
    door.setPosition(420, 200);
    rldouble::hold({KEY_E});
    rldouble::scriptRand({0, 20, 370, 600, 100, 700, 100});
    turn();
    ASSERT_EQ(level, 2);
    auto prompt = drawsOf({"neweKey"});
    auto prisoner = drawsOf({"newPrisoner"});
    ASSERT_EQ(prompt.size(), 1u);
    ASSERT_EQ(prisoner.size(), 1u);
    expectDrawnAt(prompt[0], 117, 420);
    expectDrawnAt(prisoner[0], 100, 406);
}

// A capture in the cop pass leaves the rest of the turn to run: the key, the door,
// the prompt and the prisoner's draw, in that order after the alert
TEST_F(PlayTurnTest, CaptureFrameStillHandlesEThePromptAndThePrisoner) {
    level = 6;
    keyInPlay = true;
    parkCops();
    player.setPosition(400, 200);
    key.setPosition(410, 230);
    door.setPosition(420, 200);
    cops[0].setPosition(430, 200);
    rldouble::hold({KEY_E});
    turn();
    EXPECT_EQ(lives, 2);
    EXPECT_EQ(knockbackFrames, 25);
    EXPECT_EQ(score, 1500);
    EXPECT_EQ(level, 7);
    std::vector<std::string> drawn;
    for (const auto& d : drawsOf({"newAlert", "neweKey", "newPrisoner"}))
        drawn.push_back(d.path);
    EXPECT_EQ(drawn, (std::vector<std::string>{"resources/newAlert.png", "resources/neweKey.png",
                                               "resources/newPrisoner.png"}));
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
    cops[3].spotted = true; // takes no part in level 4
    rldouble::hold({KEY_P});
    turn();
    EXPECT_TRUE(cops[3].spotted);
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
