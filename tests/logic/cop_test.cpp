#include "world_fixture.h"

#include "actors/cop.h"

#include <cmath>

namespace {

class CopTest : public WorldTest {
  protected:
    Cop cop;
    void SetUp() override {
        WorldTest::SetUp();
        cop.init();
    }
    // A cop at a spot, wandering in a direction for a long while
    void standAt(int x, int y, Vector2 dir) {
        cop.x = x, cop.y = y, cop.direction = dir;
        cop.wanderTimer = 1000;
        cop.hitEdge = false;
        cop.spotted = false;
    }
};

TEST_F(CopTest, InitPlacesLoadsAndDrawsAWanderDirection) {
    rldouble::reset();
    rldouble::scriptRand({400, 300, 13, 0, 2});
    Cop fresh;
    fresh.init();
    // Spot (440, 340) is far from the centre (30, 47) of a prisoner at (0, 0)
    EXPECT_EQ(fresh.x, 440);
    EXPECT_EQ(fresh.y, 340);
    EXPECT_EQ(fresh.wanderTimer, 73);
    EXPECT_FLOAT_EQ(fresh.direction.x, -1.0f);
    EXPECT_FLOAT_EQ(fresh.direction.y, 1.0f);
    EXPECT_EQ(fresh.animTimer, 10);
    EXPECT_EQ(fresh.width, 60);
    EXPECT_EQ(fresh.height, 87);
    EXPECT_FALSE(fresh.flipped);
    EXPECT_EQ(fresh.alert.x, 440);
    EXPECT_EQ(fresh.alert.y, 340);
    EXPECT_EQ(fresh.alert.width, 33);
    EXPECT_EQ(fresh.alert.height, 60);
    EXPECT_EQ(rldouble::randCalls(), 5);
    EXPECT_EQ(rldouble::loadCount("resources/newCop.png"), 1);
    EXPECT_EQ(rldouble::loadCount("resources/newCopFlipped.png"), 1);
    EXPECT_EQ(rldouble::loadCount("resources/newAlert.png"), 2);
}

TEST_F(CopTest, PlaceMirrorsASpotNearOnOneAxis) {
    // Prisoner at (400, 200), centre (430, 247)
    struct {
        std::vector<int> rolls;
        int wantX, wantY;
    } cases[] = {
        {{0, 60}, 40, 440},              // (40, 100): dy 147 is near, so y is mirrored
        {{60, 360}, 100, 400},           // (100, 400): far on both axes, stays
        {{460, 260, 60, 360}, 100, 400}, // (500, 300) is too near and drawn again
        {{400, 400}, 520, 440},          // (440, 440): dx 10 is near, so x is mirrored
        {{590, 260}, 630, 240},          // (630, 300): dx exactly 200 is far; dy 53 mirrors y
        {{460, 357}, 460, 397},          // (500, 397): dy exactly 150 is far; dx 70 mirrors x
        {{60, 357}, 100, 397},           // (100, 397): dy exactly 150 and dx 330, both far
    };
    for (const auto& c : cases) {
        cop.spotted = true;
        Vector2 dirBefore = cop.direction;
        int timerBefore = cop.wanderTimer;
        rldouble::scriptRand(c.rolls);
        int callsBefore = rldouble::randCalls();
        cop.place(400, 200);
        EXPECT_EQ(cop.x, c.wantX);
        EXPECT_EQ(cop.y, c.wantY);
        EXPECT_FALSE(cop.spotted);
        EXPECT_EQ(rldouble::randCalls() - callsBefore, static_cast<int>(c.rolls.size()));
        EXPECT_FLOAT_EQ(cop.direction.x, dirBefore.x);
        EXPECT_EQ(cop.wanderTimer, timerBefore);
    }
}

TEST_F(CopTest, MirroredSpotIsPulledInByTheNextClampedDraw) {
    rldouble::scriptRand({0, 60});
    cop.place(400, 200);
    cop.draw(false);
    EXPECT_EQ(cop.x, 40);
    EXPECT_EQ(cop.y, 413);
    EXPECT_TRUE(cop.hitEdge);
}

TEST_F(CopTest, ChaseStepsTowardsThePrisoner) {
    struct {
        int px, py; // prisoner relative to the cop
        float wantX, wantY;
        int flipped; // -1 unchanged
    } cases[] = {
        {100, 50, 2, 2, 0},   {100, 49, 2, 0, 0},    {-30, 90, 0, 2, -1},
        {-50, 100, -2, 2, 1}, {-90, -90, -2, -2, 1}, {0, 0, 0, 0, -1},
    };
    for (const auto& c : cases) {
        for (bool startFlipped : {false, true}) {
            standAt(300, 200, {1, 0});
            cop.spotted = true;
            cop.flipped = startFlipped;
            cop.update(300 + c.px, 200 + c.py);
            EXPECT_FLOAT_EQ(cop.direction.x, c.wantX);
            EXPECT_FLOAT_EQ(cop.direction.y, c.wantY);
            EXPECT_EQ(cop.x, 300 + static_cast<int>(c.wantX));
            EXPECT_EQ(cop.y, 200 + static_cast<int>(c.wantY));
            EXPECT_FALSE(std::isnan(cop.direction.x));
            EXPECT_EQ(cop.flipped, c.flipped == -1 ? startFlipped : c.flipped == 1);
        }
    }
}

TEST_F(CopTest, ChasingCopDrawsItsAlertAboveItself) {
    standAt(300, 45, {0, 0});
    cop.spotted = true;
    rldouble::reset();
    cop.update(500, 300);
    EXPECT_EQ(cop.alert.x, 308);
    EXPECT_EQ(cop.alert.y, -5);
    ASSERT_EQ(rldouble::draws().size(), 1u);
    EXPECT_FLOAT_EQ(rldouble::draws()[0].position.x, 308.0f);
    EXPECT_FLOAT_EQ(rldouble::draws()[0].position.y, -5.0f);
}

TEST_F(CopTest, WanderingCopDrawsNothing) {
    standAt(300, 200, {1, 0});
    rldouble::reset();
    cop.update(500, 300);
    EXPECT_TRUE(rldouble::draws().empty());
}

TEST_F(CopTest, BouncesOffTheWallAndWalksBack) {
    standAt(41, 200, {-1, 0});
    cop.update(500, 300); // steps to 40
    cop.update(500, 300); // steps to 39, outside
    EXPECT_EQ(cop.x, 39);
    cop.draw(false); // next frame's clamped draw
    EXPECT_EQ(cop.x, 40);
    EXPECT_TRUE(cop.hitEdge);
    cop.update(500, 300); // 39, reversed, back to 40; still faces left
    EXPECT_EQ(cop.x, 40);
    EXPECT_TRUE(cop.flipped);
    EXPECT_FLOAT_EQ(cop.direction.x, 1.0f);
    cop.draw(false);
    EXPECT_FALSE(cop.hitEdge);
    cop.update(500, 300);
    EXPECT_EQ(cop.x, 41);
    EXPECT_FALSE(cop.flipped);
}

TEST_F(CopTest, DiagonalIntoOneWallReversesBothAxes) {
    standAt(40, 300, {-1, 1});
    cop.hitEdge = true;
    cop.update(500, 100);
    EXPECT_FLOAT_EQ(cop.direction.x, 1.0f);
    EXPECT_FLOAT_EQ(cop.direction.y, -1.0f);
    EXPECT_EQ(cop.x, 40);
    EXPECT_EQ(cop.y, 300);
    // A chasing cop bounces alike: its chase step is undone
    standAt(40, 300, {0, 0});
    cop.spotted = true;
    cop.hitEdge = true;
    cop.update(500, 100); // (460, -200) away: a step straight right
    EXPECT_FLOAT_EQ(cop.direction.x, -2.0f);
    EXPECT_FLOAT_EQ(cop.direction.y, 0.0f);
    EXPECT_EQ(cop.x, 40);
    EXPECT_EQ(cop.y, 300);
}

TEST_F(CopTest, VisionBoxLiesInFrontOfTheCop) {
    struct {
        bool facingLeft;
        Rectangle playerBox;
        bool seen;
    } cases[] = {
        {false, {360, 200, 60, 47}, true},  // just inside the right-facing box
        {false, {560, 200, 60, 47}, false}, // left edge exactly on the box's right edge
        {false, {559, 252, 60, 47}, true},
        {false, {500, 300, 60, 47}, false}, // top edge on the box's bottom edge
        {false, {150, 200, 60, 47}, false}, // behind
        {true, {150, 200, 60, 47}, true},
        {true, {40, 200, 60, 47}, false}, // right edge exactly on the box's left edge
        {true, {41, 200, 60, 47}, true},
        {false, {300, 200, 60, 47}, false}, // right edge exactly on the box's left edge
        {false, {301, 200, 60, 47}, true},
        {true, {300, 200, 60, 47}, false}, // left edge exactly on the box's right edge
        {true, {299, 200, 60, 47}, true},
        // The box's top edge is the cop's top, its bottom edge 100 pixels lower
        {false, {400, 153, 60, 47}, false}, // bottom edge exactly on the box's top edge
        {false, {400, 154, 60, 47}, true},
        {false, {400, 299, 60, 47}, true},
        {true, {150, 153, 60, 47}, false},
        {true, {150, 154, 60, 47}, true},
        {true, {150, 299, 60, 47}, true},
        {true, {150, 300, 60, 47}, false},
    };
    for (const auto& c : cases) {
        standAt(300, 200, {0, 0});
        cop.flipped = c.facingLeft;
        cop.watch(c.playerBox);
        EXPECT_EQ(cop.spotted, c.seen) << c.playerBox.x << "," << c.playerBox.y;
    }
}

TEST_F(CopTest, SpottedCopDoesNotLookAgain) {
    standAt(300, 200, {0, 0});
    cop.spotted = true;
    cop.watch({900, 900, 1, 1});
    EXPECT_TRUE(cop.spotted);
}

TEST_F(CopTest, WalkingFrameEveryTenFramesChasingEverySeven) {
    for (bool chasing : {false, true}) {
        standAt(300, 200, {1, 0});
        cop.spotted = chasing;
        cop.frame = 0;
        cop.animTimer = chasing ? 7 : 10;
        std::vector<int> changes;
        int last = cop.frame;
        for (int f = 1; f <= 30; ++f) {
            cop.update(900, 200); // prisoner straight ahead, so a chase keeps moving
            if (cop.frame != last)
                changes.push_back(f);
            last = cop.frame;
        }
        std::vector<int> want =
            chasing ? std::vector<int>{7, 14, 21, 28} : std::vector<int>{10, 20, 30};
        EXPECT_EQ(changes, want) << (chasing ? "chasing" : "wandering");
    }
}

// The chase replaces the direction only after the wander clock has run and the
// walking frame has been judged on the direction the cop came into the frame with
TEST_F(CopTest, ChasingCopRunsItsWanderClockAndJudgesItsFrameBeforeTheChase) {
    struct {
        int wanderTimer;
        Vector2 dir; // direction the cop comes into the frame with
        int frame;
        std::vector<int> rolls; // a new wander: frames, x, y
        int px;                 // prisoner's x, level with the cop at (300, 200)
        int wantWanderTimer, wantFrame, wantAnimTimer, wantX;
    } cases[] = {
        {0, {2, 0}, 1, {5, 1, 1}, 400, 64, 0, 0, 302}, // runs out: a standing wander
        {0, {0, 0}, 0, {0, 2, 1}, 400, 59, 1, 7, 302}, // runs out: a moving wander
        {5, {0, 0}, 2, {}, 400, 4, 0, 0, 302},         // stood: frame 0, though it now moves
        {5, {2, 0}, 1, {}, 300, 4, 2, 7, 300},         // moved: steps, though it now stands
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "wanderTimer " << c.wanderTimer << " dir "
                                          << c.dir.x << " frame " << c.frame);
        standAt(300, 200, c.dir);
        cop.spotted = true;
        cop.wanderTimer = c.wanderTimer;
        cop.frame = c.frame;
        cop.animTimer = 1;
        rldouble::scriptRand(c.rolls);
        int callsBefore = rldouble::randCalls();
        cop.update(c.px, 200);
        EXPECT_EQ(rldouble::randCalls() - callsBefore, static_cast<int>(c.rolls.size()));
        EXPECT_EQ(cop.wanderTimer, c.wantWanderTimer);
        EXPECT_EQ(cop.frame, c.wantFrame);
        EXPECT_EQ(cop.animTimer, c.wantAnimTimer);
        EXPECT_EQ(cop.x, c.wantX);
        EXPECT_EQ(cop.y, 200);
    }
}

TEST_F(CopTest, StandingCopShowsFrameZeroAndStepsAtOnceWhenItMoves) {
    standAt(300, 200, {0, 0});
    cop.frame = 2;
    cop.animTimer = 3;
    cop.wanderTimer = 6;
    for (int f = 0; f < 6; ++f)
        cop.update(900, 900);
    EXPECT_EQ(cop.frame, 0);
    EXPECT_LE(cop.animTimer, 0);     // kept counting while standing
    rldouble::scriptRand({0, 2, 1}); // next wander: 60 frames, right
    cop.update(900, 900);
    EXPECT_EQ(cop.wanderTimer, 59);
    EXPECT_EQ(cop.frame, 1);
    EXPECT_EQ(cop.x, 301);
}

TEST(CopHelpers, NormalizeStepRoundsHalfAwayFromZero) {
    struct {
        Vector2 in, want;
    } cases[] = {{{100, 50}, {1, 1}}, {{100, 49}, {1, 0}},  {{-100, -50}, {-1, -1}},
                 {{-30, 90}, {0, 1}}, {{-45, 90}, {-1, 1}}, {{7, 7}, {1, 1}},
                 {{0, 0}, {0, 0}},    {{0, -5}, {0, -1}}};
    for (auto c : cases) {
        normalizeStep(c.in);
        EXPECT_FLOAT_EQ(c.in.x, c.want.x);
        EXPECT_FLOAT_EQ(c.in.y, c.want.y);
    }
    Vector2 v{1, -1};
    Vector2 r = scaleVector(v, 2);
    EXPECT_FLOAT_EQ(v.x, 2.0f);
    EXPECT_FLOAT_EQ(r.y, -2.0f);
}

} // namespace
