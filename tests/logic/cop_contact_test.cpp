#include "world_fixture.h"

#include "app/frame_pass.h"
#include "app/start_up.h"
#include "rules/cop_contact.h"
#include "rules/play_turn.h"

namespace {

class KnockbackTest : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        buildWorld();
        gameStarted = true;
        level = 2; // one active cop
        player.setPosition(400, 200);
    }
    // A cop that stands where it is put and does not look this frame
    void standCop(int i, int x, int y) {
        cops[i].setPosition(x, y);
        cops[i].direction = {0, 0};
        cops[i].wanderTimer = 1000;
        cops[i].spotted = false;
        cops[i].hitEdge = false;
    }
    void startKnockback(float dx, float dy) {
        knockbackDx = dx;
        knockbackDy = dy;
        knockbackFrames = 25;
        knockbackDone = false;
        caughtBy = 0;
    }
    void pass() {
        playerBox = player.hitbox();
        BeginDrawing();
        updateCops();
        EndDrawing();
    }
    void turn() { playOneTurn(); }
};

TEST_F(KnockbackTest, CaptureDistancesAtTheBoxEdges) {
    struct {
        int dx, dy;
        bool caught;
    } cases[] = {{60, 0, false}, {59, 0, true},  {-60, 0, false}, {-59, 0, true},
                 {0, 48, true},  {0, 49, false}, {0, -40, true},  {0, -41, false}};
    for (const auto& c : cases) {
        lives = 3;
        knockbackFrames = 0;
        standCop(0, 400 + c.dx, 200 + c.dy);
        pass();
        EXPECT_EQ(lives, c.caught ? 2 : 3) << c.dx << "," << c.dy;
        EXPECT_EQ(knockbackFrames, c.caught ? 25 : 0);
    }
}

TEST_F(KnockbackTest, CaptureTakesALifeAndTheCopStepsTwice) {
    standCop(0, 430, 210);
    player.frame = 2;
    pass();
    EXPECT_EQ(lives, 2);
    EXPECT_EQ(caughtBy, 0);
    EXPECT_EQ(player.frame, 1);
    EXPECT_FALSE(knockbackDone);
    EXPECT_TRUE(cops[0].spotted);
    EXPECT_FLOAT_EQ(knockbackDx, 30.0f);
    EXPECT_FLOAT_EQ(knockbackDy, 10.0f);
    // The second update is a chase step towards the prisoner, under the alert;
    // the distances stay those from before it
    EXPECT_EQ(cops[0].x, 428); // (-30, -10) rounds to a step straight left
    EXPECT_EQ(cops[0].y, 210);
    EXPECT_FLOAT_EQ(copDx, 30.0f);
    EXPECT_FLOAT_EQ(copBox.x, 430.0f);
    int alerts = 0;
    for (const auto& d : rldouble::drawsOfFrame(rldouble::framesBegun()))
        alerts += d.path == "resources/newAlert.png";
    EXPECT_EQ(alerts, 1);
}

// A chasing cop heads for where the prisoner's step took him this frame, and the
// pass leaves the cops that take no part in the level alone
TEST_F(KnockbackTest, ChasingCopHeadsForThePrisonerAfterHisStep) {
    standCop(0, 300, 200);
    cops[0].spotted = true;
    Cop idle = cops[1];
    player.setPosition(400, 250); // (100, 50) away: a diagonal step
    door.setPosition(800, 40);
    rldouble::hold({KEY_UP}); // (100, 47) after his step: a step straight right
    turn();
    EXPECT_EQ(cops[0].x, 302);
    EXPECT_EQ(cops[0].y, 200);
    EXPECT_FLOAT_EQ(copDx, -98.0f);
    EXPECT_FLOAT_EQ(copDy, -47.0f);
    EXPECT_EQ(cops[1].x, idle.x);
    EXPECT_EQ(cops[1].y, idle.y);
    EXPECT_EQ(cops[1].wanderTimer, idle.wanderTimer);
    EXPECT_EQ(cops[1].animTimer, idle.animTimer);
}

TEST_F(KnockbackTest, TwoCopsInOnePassCostTwoLives) {
    level = 3; // two active cops
    standCop(0, 420, 200);
    standCop(1, 380, 190);
    pass();
    EXPECT_EQ(lives, 1);
    EXPECT_EQ(caughtBy, 1);
    EXPECT_TRUE(cops[0].spotted);
    EXPECT_TRUE(cops[1].spotted);
    EXPECT_FLOAT_EQ(knockbackDx, -20.0f);
    EXPECT_FLOAT_EQ(knockbackDy, -10.0f);
}

TEST_F(KnockbackTest, ThrownOutAtTheWallThenTheCopIsPushed) {
    player.setPosition(42, 200);
    standCop(0, 72, 180);
    startKnockback(30, -20);
    knockbackTurn();
    EXPECT_EQ(player.x, 40);
    EXPECT_EQ(player.y, 200);
    EXPECT_FALSE(knockbackDone);
    EXPECT_EQ(cops[0].x, 72);
    knockbackTurn();
    EXPECT_TRUE(knockbackDone);
    EXPECT_EQ(cops[0].x, 76);
    EXPECT_EQ(cops[0].y, 176);
    EXPECT_EQ(player.x, 40); // pulled back by the clamped draw
    for (int f = 3; f <= 25; ++f)
        knockbackTurn();
    EXPECT_EQ(knockbackFrames, 0);
    EXPECT_EQ(cops[0].x, 72 + 4 * 24);
    EXPECT_EQ(cops[0].y, 180 - 4 * 24);

    // A second capture, by the other cop, starts a throw of its own
    level = 3;
    player.setPosition(46, 200);
    standCop(1, 76, 210);
    pass();
    ASSERT_EQ(knockbackFrames, 25);
    EXPECT_EQ(caughtBy, 1);
    EXPECT_FALSE(knockbackDone);
    EXPECT_EQ(cops[1].x, 74); // the capture's chase step
    knockbackTurn();
    EXPECT_EQ(player.x, 44);
    EXPECT_FALSE(knockbackDone);
    EXPECT_EQ(cops[1].x, 74);
    for (int f = 2; f <= 4; ++f)
        knockbackTurn(); // 42, 40, then 38: out
    EXPECT_TRUE(knockbackDone);
    EXPECT_EQ(cops[1].x, 78);
    EXPECT_EQ(cops[1].y, 214);
    EXPECT_EQ(cops[0].x, 72 + 4 * 24);
    EXPECT_EQ(cops[0].y, 180 - 4 * 24);
}

// The cop pass takes each cop where its update left it, and the prisoner where
// the frame found him: his move in this turn changes only the cops' distances
TEST_F(KnockbackTest, CopPassTakesTheCopAfterItsStepAndThePrisonerBeforeHis) {
    struct {
        int copX, copY;
        Vector2 copDir;
        bool copFacingLeft;
        int playerX, playerY;
        int key; // held during the turn, 0 for none
        bool caught, spotted;
        float wantDx; // cop minus prisoner after both moves, when caught
    } cases[] = {
        // The prisoner walks into or out of a cop's box
        {460, 200, {0, 0}, false, 400, 200, KEY_RIGHT, false, false, 0},
        {459, 200, {0, 0}, false, 400, 200, KEY_LEFT, true, true, 62},
        {400, 249, {0, 0}, false, 400, 200, KEY_DOWN, false, false, 0},
        {400, 248, {0, 0}, false, 400, 200, KEY_UP, true, true, 0},
        // The cop walks into or out of the prisoner's box
        {460, 200, {-1, 0}, false, 400, 200, 0, true, true, 59},
        {459, 200, {1, 0}, false, 400, 200, 0, false, false, 0},
        // The prisoner walks into or out of a vision box
        {200, 200, {0, 0}, false, 460, 200, KEY_LEFT, false, false, 0},
        {200, 200, {0, 0}, false, 459, 200, KEY_RIGHT, false, true, 0},
        {200, 200, {0, 0}, false, 300, 277, KEY_UP, false, false, 0},
        {200, 200, {0, 0}, false, 300, 276, KEY_DOWN, false, true, 0},
        {500, 200, {0, 0}, true, 240, 200, KEY_RIGHT, false, false, 0},
        {500, 200, {0, 0}, true, 241, 200, KEY_LEFT, false, true, 0},
        // The cop's step carries its vision box onto the prisoner
        {200, 200, {1, 0}, false, 460, 200, 0, false, true, 0},
        {200, 200, {-1, 0}, true, 199, 250, 0, false, false, 0},
    };
    door.setPosition(800, 40);
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "cop " << c.copX << "," << c.copY << " prisoner "
                                          << c.playerX << "," << c.playerY << " key " << c.key);
        lives = 3;
        knockbackFrames = 0;
        standCop(0, c.copX, c.copY);
        cops[0].direction = c.copDir;
        cops[0].flipped = c.copFacingLeft;
        player.setPosition(c.playerX, c.playerY);
        rldouble::hold(c.key ? std::set<int>{c.key} : std::set<int>{});
        turn();
        EXPECT_EQ(lives, c.caught ? 2 : 3);
        EXPECT_EQ(cops[0].spotted, c.spotted);
        if (c.caught) {
            EXPECT_FLOAT_EQ(knockbackDx, c.wantDx);
        }
    }
}

TEST_F(KnockbackTest, FarFromTheWallsTheThrowLastsAllFrames) {
    standCop(0, 342, 200);
    startKnockback(-58, 0);
    for (int f = 0; f < 25; ++f)
        knockbackTurn();
    EXPECT_EQ(player.x, 500);
    EXPECT_FALSE(knockbackDone);
    EXPECT_EQ(cops[0].x, 342);
}

TEST_F(KnockbackTest, ShortDistancesDoNotMoveAnyone) {
    standCop(0, 411, 223);
    startKnockback(11, 23);
    for (int f = 0; f < 25; ++f)
        knockbackTurn();
    EXPECT_EQ(player.x, 400);
    EXPECT_EQ(player.y, 200);
    EXPECT_EQ(cops[0].x, 411);
    EXPECT_EQ(cops[0].y, 223);
}

TEST_F(KnockbackTest, CopLevelWithThePrisonerIsPushedOnTheOtherAxisOnly) {
    player.setPosition(300, 41);
    standCop(0, 300, 71);
    startKnockback(0, 30);
    knockbackTurn();
    knockbackTurn(); // y 41 -> 40 -> 39: out, so the push starts
    EXPECT_TRUE(knockbackDone);
    EXPECT_EQ(cops[0].x, 300);
    EXPECT_EQ(cops[0].y, 75);
}

TEST_F(KnockbackTest, KnockbackReplacesThePlayTurnForExactly25Frames) {
    standCop(0, 430, 200);
    rldouble::hold({KEY_RIGHT});
    framePass(); // capture in this frame's cop pass
    ASSERT_EQ(knockbackFrames, 25);
    int x = player.x;
    for (int f = 1; f <= 25; ++f) {
        framePass();
        EXPECT_EQ(knockbackFrames, 25 - f);
    }
    // No input was read: the throw went left, away from the cop on the right
    EXPECT_LT(player.x, x);
    x = player.x;
    framePass(); // normal play again
    EXPECT_EQ(player.x, x + 3);
}

TEST_F(KnockbackTest, LastLifeEndsTheGameAndTheNextGameOpensWithTheKnockback) {
    lives = 1;
    standCop(0, 430, 200);
    framePass();
    EXPECT_EQ(lives, 0);
    framePass();
    auto gameOver = rldouble::drawsOfFrame(rldouble::framesBegun());
    EXPECT_EQ(gameOver[0].text, "Game Over!");
    EXPECT_EQ(knockbackFrames, 25);
    rldouble::pointAt(450, 380);
    rldouble::click();
    framePass(); // Continue
    rldouble::pointAt(480, 300);
    rldouble::click();
    framePass(); // Play
    ASSERT_TRUE(gameStarted);
    ASSERT_EQ(lives, 3);
    int x = player.x;
    framePass();
    EXPECT_EQ(knockbackFrames, 24);
    EXPECT_EQ(player.x, x - 2); // thrown by the last capture's 30 pixels
}

} // namespace
