/*
 * Checks how held keys become steps, a facing and a walk cycle for the prisoner. The fixture
 * starts a fresh World and builds a prisoner of its own at (400, 200); a test then holds keys or
 * sets fields and calls the methods directly. In a turn move() comes first and changes position,
 * facing and the moving state. Then animate() counts the timer down, picks the frame and draws,
 * and that draw pulls the prisoner back into the play area.
 */
#include "world_fixture.h"

#include "actors/prisoner.h"

namespace {

class PrisonerTest : public WorldTest {
  protected:
    Prisoner p;
    void SetUp() override {
        // The base set-up resets the raylib double, so it has to run before init(), whose texture
        // loads the last test counts.
        WorldTest::SetUp();
        p.init(400, 200);
    }
};

struct MoveCase {
    std::set<int> keys;
    int dx, dy;
    int flipped; // -1 unchanged, else the value
    int moving;
};

// Opposite keys cancel before the step is chosen. A step along one axis is 3; on a diagonal x
// drops to 2 while y keeps 3. So A, Right and Up together give (0, -3), a plain step up.
TEST_F(PrisonerTest, MoveFollowsTheKeyTable) {
    const MoveCase cases[] = {
        {{}, 0, 0, -1, 0},
        {{KEY_LEFT}, -3, 0, 1, 1},
        {{KEY_D}, 3, 0, 0, 1},
        {{KEY_W}, 0, -3, -1, 1},
        {{KEY_DOWN}, 0, 3, -1, 1},
        {{KEY_A, KEY_UP}, -2, -3, 1, 1},
        {{KEY_LEFT, KEY_S}, -2, 3, 1, 1},
        {{KEY_RIGHT, KEY_W}, 2, -3, 0, 1},
        {{KEY_D, KEY_DOWN}, 2, 3, 0, 1},
        {{KEY_LEFT, KEY_D}, 0, 0, -1, 0},
        {{KEY_W, KEY_S}, 0, 0, -1, 0},
        {{KEY_A, KEY_RIGHT, KEY_UP}, 0, -3, -1, 1},
        {{KEY_LEFT, KEY_RIGHT, KEY_S}, 0, 3, -1, 1},
        {{KEY_UP, KEY_DOWN, KEY_A}, -3, 0, 1, 1},
        {{KEY_W, KEY_DOWN, KEY_RIGHT}, 3, 0, 0, 1},
        {{KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_DOWN}, 0, 0, -1, 0},
    };
    for (const MoveCase& c : cases) {
        for (bool startFlipped : {false, true}) {
            // Moving starts at the opposite of the wanted value and both facings are tried, so a
            // move() that leaves either field unwritten cannot pass by luck.
            p.x = 400, p.y = 200, p.flipped = startFlipped, p.moving = 1 - c.moving;
            rldouble::hold(c.keys);
            p.move();
            SCOPED_TRACE(::testing::Message()
                         << "keys held: " << c.keys.size() << " dx " << c.dx << " dy " << c.dy);
            EXPECT_EQ(p.x - 400, c.dx);
            EXPECT_EQ(p.y - 200, c.dy);
            EXPECT_EQ(p.flipped, c.flipped == -1 ? startFlipped : c.flipped == 1);
            EXPECT_EQ(p.moving, c.moving);
        }
    }
}

// One step left from the margin, 40 - 3 = 37, stays until animate() draws and clamps it.
TEST_F(PrisonerTest, MoveDoesNotClampButAnimateDoes) {
    p.x = 40;
    rldouble::hold({KEY_LEFT});
    p.move();
    EXPECT_EQ(p.x, 37);
    EXPECT_TRUE(p.isOutOfBounds());
    p.animate();
    EXPECT_EQ(p.x, 40);
    EXPECT_TRUE(p.hitEdge);
}

TEST_F(PrisonerTest, WalkCycleStepsEveryEighthFrame) {
    // From standing on frame 0 with the timer full: walk right, stop, walk left.
    // A change of state shows only at the next step; the facing at once
    struct {
        std::set<int> keys;
        int firstTurn, lastTurn;
        int shown;
        const char* sheet;
    } phases[] = {
        {{KEY_RIGHT}, 1, 7, 0, "resources/newPrisoner.png"},
        {{KEY_RIGHT}, 8, 15, 1, "resources/newPrisoner.png"},
        {{KEY_RIGHT}, 16, 23, 2, "resources/newPrisoner.png"},
        {{KEY_RIGHT}, 24, 28, 1, "resources/newPrisoner.png"},
        {{}, 29, 31, 1, "resources/newPrisoner.png"},
        {{}, 32, 37, 0, "resources/newPrisoner.png"},
        {{KEY_LEFT}, 38, 39, 0, "resources/newPrisonerFlipped.png"},
        {{KEY_LEFT}, 40, 47, 1, "resources/newPrisonerFlipped.png"},
        {{KEY_LEFT}, 48, 48, 2, "resources/newPrisonerFlipped.png"},
    };
    for (const auto& phase : phases) {
        rldouble::hold(phase.keys);
        for (int turn = phase.firstTurn; turn <= phase.lastTurn; ++turn) {
            // Without this the log would keep earlier turns, and draws()[0] would not be this
            // turn's draw.
            rldouble::clearDraws();
            p.move();
            p.animate();
            SCOPED_TRACE(::testing::Message() << "turn " << turn);
            EXPECT_EQ(p.frame, phase.shown);
            // The draw shows the frame this turn stepped to, once
            ASSERT_EQ(rldouble::draws().size(), 1u);
            EXPECT_FLOAT_EQ(rldouble::draws()[0].source.x, static_cast<float>(60 * phase.shown));
            EXPECT_EQ(rldouble::draws()[0].path, phase.sheet);
        }
    }
}

TEST_F(PrisonerTest, StoppingOnFrameTwoStandsAtTheNextStep) {
    p.frame = 2;
    p.moving = 0;
    // One tick is left, so a single animate() reaches the step, goes straight from 2 to standing
    // and refills the timer to 8.
    p.animTimer = 1;
    p.animate();
    EXPECT_EQ(p.frame, 0);
    EXPECT_EQ(p.animTimer, 8);
}

TEST_F(PrisonerTest, FrameSetFromOutsideStaysUntilTheNextStep) {
    p.frame = 1; // as a capture leaves it
    p.moving = 1;
    // Two calls bring the timer from 3 to 1 and keep the frame; the third steps it.
    p.animTimer = 3;
    p.animate();
    p.animate();
    EXPECT_EQ(p.frame, 1);
    p.animate();
    EXPECT_EQ(p.frame, 2);
}

TEST_F(PrisonerTest, OutOfBoundsAtTheFourEdges) {
    struct {
        int x, y;
        // The limits themselves are inside: 920 - 60 = 860 for x and 500 - 94 = 406 for y.
        bool out;
    } cases[] = {{40, 40, false}, {860, 406, false}, {39, 100, true},
                 {100, 39, true}, {861, 100, true},  {100, 407, true}};
    for (const auto& c : cases) {
        p.x = c.x, p.y = c.y;
        EXPECT_EQ(p.isOutOfBounds(), c.out) << c.x << "," << c.y;
    }
}

TEST_F(PrisonerTest, SetMovingSetsTheFrameAtOnce) {
    p.setMoving(1);
    EXPECT_EQ(p.frame, 1);
    p.setMoving(0);
    EXPECT_EQ(p.frame, 0);
    p.frame = 2;
    // A nonzero state keeps a walking frame that is already showing, and the number is stored as
    // given.
    p.setMoving(5);
    EXPECT_EQ(p.frame, 2);
    EXPECT_EQ(p.moving, 5);
}

TEST_F(PrisonerTest, NewPrisonerFacesRightOnTheNormalSheet) {
    EXPECT_EQ(p.width, 60);
    EXPECT_EQ(p.height, 94);
    EXPECT_EQ(p.speed, 3);
    EXPECT_EQ(p.animTimer, 8);
    EXPECT_FALSE(p.flipped);
    EXPECT_EQ(rldouble::loadCount("resources/newPrisoner.png"), 1);
    EXPECT_EQ(rldouble::loadCount("resources/newPrisonerFlipped.png"), 1);
    p.animate();
    EXPECT_EQ(rldouble::draws().back().path, "resources/newPrisoner.png");
}

} // namespace
