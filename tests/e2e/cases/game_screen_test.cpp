// The game screen of the real game in runs whose clock stands at a known time,
// so that the game's own layout code says where the prisoner, the door and the
// cop stand: the first frame of level 1, walking, the door, and the time freeze.
#include "harness/game_session.h"
#include "harness/known_layout.h"
#include "harness/pictures.h"
#include "harness/scenes.h"
#include "heart_places.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

namespace e2e {
namespace {

const Area kWholeWindow{0, 0, 960, 540};
// The layout of this start leaves the prisoner room to walk up and left, and
// gives level 2 a cop who walks from the start and stands well within the
// freeze's reach (some 60 steps away, 90 under wine), away from the prisoner's
// spot; the cases check that before they rely on it. Should a change to the
// layout code take that away, another start time will do.
// The Windows C library's rand gives other layouts for the same seed, and
// under wine the game's seeding of rand may fall in the start's second or the
// next: the Windows build starts at a time whose two seconds both lay out the
// yard that way, and the game says which seed it drew
const char* startTime() {
    return underWine() ? "2026-01-01 12:57:54" : "2026-01-01 12:16:50";
}
constexpr int kPrisonerWidth = 60, kPrisonerHeight = 94;
constexpr int kStep = 3; // pixels a pass
// The prisoner's top-left corner stays within these, 40 pixels inside the window
constexpr int kLeftWall = 40, kTopWall = 40;
constexpr int kRightWall = 960 - 40 - kPrisonerWidth, kBottomWall = 540 - 40 - kPrisonerHeight;
constexpr int kStandPasses = 15; // after a walk, before he is looked at
// The freeze of P lasts this many passes for the whole run
constexpr int kFreezePasses = 300;
// The walk from level 2's spot to its frozen cop takes at most this many
// passes, so that with the stands after each walk it ends well within the
// freeze however slowly the test follows the game on a busy machine
constexpr int kMostStepsToTheCop = 120;

struct Direction {
    const char* key;
    int dx, dy; // steps a pass
};
constexpr Direction kLeft{"Left", -1, 0}, kRight{"Right", 1, 0}, kUp{"Up", 0, -1},
    kDown{"Down", 0, 1};

// Where a walk of so many passes takes him from a spot, the walls stopping him
Spot walked(Spot from, Direction d, int passes) {
    return {std::clamp(from.x + d.dx * kStep * passes, kLeftWall, kRightWall),
            std::clamp(from.y + d.dy * kStep * passes, kTopWall, kBottomWall)};
}

// The part of an area that lies in the window
Area inWindow(Area a) {
    int left = std::max(a.x, 0), top = std::max(a.y, 0);
    int right = std::min(a.x + a.width, kWholeWindow.width);
    int bottom = std::min(a.y + a.height, kWholeWindow.height);
    return {left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
}

std::string text(Spot s) {
    return "(" + std::to_string(s.x) + ", " + std::to_string(s.y) + ")";
}

// A frame of level 1 (or 2), as the game draws it back to front
Scene levelScene(const LevelLayout& layout, bool facingLeft, const char* hint, const char* score) {
    return expectedScene("level",
                         {{"door", layout.greenDoor ? "doorGreen.png" : "door.png"},
                          {"doorX", std::to_string(layout.door.x)},
                          {"doorY", std::to_string(layout.door.y)},
                          {"prisoner", facingLeft ? "newPrisonerFlipped.png" : "newPrisoner.png"},
                          {"prisonerX", std::to_string(layout.prisoner.x)},
                          {"prisonerY", std::to_string(layout.prisoner.y)},
                          {"hint", hint},
                          {"score", score}});
}

class GameScreen : public ::testing::Test {
  protected:
    void SetUp() override {
        GameOptions options;
        options.fakeStart = startTime();
        game = std::make_unique<GameSession>(options);
        game->start();
        game->moveMouse(480, 300);
        game->click();
        game->moveMouse(5, 5);
        game->settle();
        unsigned seed = game->seed();
        layouts = knownLayout(seed, game->displayName());
        Screenshot first = game->screenshot();
        ASSERT_EQ(prisonerNear(first, layouts[0].prisoner, false, 0).misses, 0)
            << "the first frame shows another layout than that of seed " << seed;
        at = layouts[0].prisoner;
    }
    void TearDown() override {
        if (game && game->running()) {
            ExitStatus status = game->close();
            EXPECT_EQ(status.code, 0) << status.describe();
        }
    }

    // Where the standing prisoner is, searched around a spot, on the sheet of
    // his facing
    Match prisonerNear(const Screenshot& shot, Spot around, bool facingLeft, int reach = 40) {
        return locate(shot, resource(facingLeft ? "newPrisonerFlipped.png" : "newPrisoner.png"), 0,
                      kPrisonerWidth, kPrisonerHeight,
                      {around.x - reach, around.y - reach, 2 * reach + 1, 2 * reach + 1});
    }

    // Walks the prisoner for this many passes and lets him come to a stand; says
    // in how many passes the game saw the key held and keeps track of where that
    // took him and of his facing
    int walk(Direction d, int passes, const char* key = nullptr) {
        int held = game->hold(key != nullptr ? key : d.key, passes);
        game->awaitPasses(kStandPasses);
        at = walked(at, d, held);
        if (d.dx != 0) {
            facesLeft = d.dx < 0;
        }
        return held;
    }

    // Looks for him where the walks so far took him, facing their way
    void expectWhereHeWalked(const std::string& what) {
        Match m = prisonerNear(game->screenshot(), at, facesLeft);
        ASSERT_EQ(m.misses, 0) << what << ": no prisoner facing " << (facesLeft ? "left" : "right")
                               << " near " << text(at);
        ASSERT_EQ(text({m.x, m.y}), text(at)) << what;
    }

    // Walks him along one axis to a coordinate, or close enough to stand on the
    // door or the cop there: their boxes overlap his by far more. A release
    // that comes late on a busy machine takes him further: he walks back
    void walkTo(bool across, int to) {
        constexpr int kCloseEnough = 12; // pixels
        constexpr int kMostWalks = 5;
        for (int walks = 0; walks < kMostWalks; ++walks) {
            int& pos = across ? at.x : at.y;
            if (std::abs(to - pos) <= kCloseEnough) {
                return;
            }
            walk(across ? (to > pos ? kRight : kLeft) : (to > pos ? kDown : kUp),
                 std::abs(to - pos) / kStep);
        }
        FAIL() << "still not within reach of " << to << " after " << kMostWalks << " walks";
    }

    // Walks from the level-1 spot onto the door: down or up to its height
    // first, then across to stand over it
    void walkOntoTheDoor() {
        walkTo(false, layouts[0].door.y);
        if (!HasFatalFailure()) {
            walkTo(true, layouts[0].door.x);
        }
    }

    // Holds P, then opens level 2 with E: its cop stands frozen from its first
    // pass on, on the spot its layout gives
    void openLevelTwoFrozen() {
        walkOntoTheDoor();
        if (HasFatalFailure()) {
            return;
        }
        game->keyDown("p");
        game->tap("e");
        at = layouts[1].prisoner;
    }

    // The cop of level 2, searched around a spot in all his frames and facings
    Match copNear(const Screenshot& shot, Spot around, int reach) {
        Match best{};
        for (const char* sheet : {"newCop.png", "newCopFlipped.png"}) {
            for (int frame = 0; frame < 3; ++frame) {
                Match m =
                    locate(shot, resource(sheet), frame, 60, 87,
                           {around.x - reach, around.y - reach, 2 * reach + 1, 2 * reach + 1});
                if (best.opaque == 0 || m.misses < best.misses) {
                    best = m;
                }
            }
        }
        return best;
    }

    // Opens level 2 and, with the cop frozen by P, walks the prisoner right
    // onto him; releasing P then lets the cop catch him, and the cop, who has
    // seen him now, keeps chasing him until no life is left. The freeze lasts
    // 300 passes for the whole run, and the walk must end within it
    void beCaughtUntilGameOver() {
        // Passes from the release of P: half a minute of play
        constexpr long kMostPassesToGameOver = 30 * 60;
        openLevelTwoFrozen();
        if (HasFatalFailure()) {
            return;
        }
        Spot cop = layouts[1].cops.at(0).at;
        ASSERT_LE((std::abs(cop.x - at.x) + std::abs(cop.y - 2 - at.y)) / kStep, kMostStepsToTheCop)
            << "level 2's cop stands too far for the freeze";
        walkTo(false, cop.y - 2);
        walkTo(true, cop.x);
        if (HasFatalFailure()) {
            return;
        }
        const auto& passes = game->passes();
        long frozen = std::count_if(passes.begin(), passes.end(),
                                    [](const Pass& p) { return p.keyDown(raylibKey("p")); });
        ASSERT_LT(frozen, kFreezePasses) << "the walk to the cop outlasted the freeze";
        Screenshot onCop = game->screenshot();
        for (HeartPlace h : heartPlaces) {
            Scene heart;
            heart.floor(resource("ground.png"));
            heart.sprite(resource("newHeart.png"), 0, heartSize, heartSize, h.x, h.y);
            ASSERT_EQ(mismatches(onCop, heart, {h.x, h.y, heartSize, 25}), 0)
                << "a life was lost in the freeze";
        }
        game->keyUp("p");
        const long released = static_cast<long>(game->passes().size());
        for (;;) {
            game->settle(300ms);
            Screenshot shot = game->screenshot();
            if (mismatches(shot, gameOverScene(), {240, 160, 500, 100}) == 0) {
                return;
            }
            ASSERT_LT(static_cast<long>(game->passes().size()) - released, kMostPassesToGameOver)
                << "no game over within " << kMostPassesToGameOver << " passes of releasing P";
        }
    }

    // The game-over screen after a game that reached level 2, Continue normal
    static Scene gameOverScene(int continueFrame = 0) {
        return expectedScene(
            "game-over", {{"score", "Score:   1000"}, {"continue", std::to_string(continueFrame)}});
    }

    std::vector<LevelLayout> layouts;
    std::unique_ptr<GameSession> game;
    // Where the walks have taken the prisoner, and his facing
    Spot at;
    bool facesLeft = false; // as every sprite starts
};

TEST_F(GameScreen, PlayShowsLevelOneExactlyAsItsLayoutPutsIt) {
    Screenshot shot = game->screenshot();
    const LevelLayout& one = layouts[0];
    EXPECT_EQ(mismatches(shot, levelScene(one, false, "Head for the door", "Score:      0"),
                         kWholeWindow),
              0);
}

TEST_F(GameScreen, ThePrisonerWalksWithArrowsAndWasdFacesHisWayAndStopsAtTheWalls) {
    struct Step {
        const char* key;
        Direction way;
    };
    // Each key in turn, from wherever the last one left him; up and down keep
    // the facing of the last sideways step
    const Step steps[] = {
        {"Left", kLeft}, {"Right", kRight}, {"a", kLeft}, {"d", kRight},
        {"Up", kUp},     {"Down", kDown},   {"w", kUp},   {"s", kDown},
    };
    // Room for the first steps of 20 passes, 60 pixels, to the left and up
    ASSERT_TRUE(at.x >= 100 && at.y >= 100);
    for (const Step& step : steps) {
        // A release that comes late on a busy machine makes a longer walk: he
        // must have walked exactly as long as the game saw the key held
        int held = walk(step.way, 20, step.key);
        expectWhereHeWalked(std::string(step.key) + " held for " + std::to_string(held) +
                            " passes");
        if (HasFatalFailure()) {
            return;
        }
    }

    // Long walks end at the play area's edges, 40 pixels inside the window
    walk(kLeft, (at.x - kLeftWall) / kStep + 15);
    walk(kUp, (at.y - kTopWall) / kStep + 15);
    expectWhereHeWalked("in the top left corner");
    // Down the left wall first: along the top wall the hearts, drawn after
    // him, would cover his head where he is looked for
    walk(kDown, (kBottomWall - at.y) / kStep + 15);
    walk(kRight, (kRightWall - at.x) / kStep + 15);
    expectWhereHeWalked("in the bottom right corner");
}

TEST_F(GameScreen, EAtTheDoorOpensLevelTwoWithOneCopAndScoresAThousand) {
    walkOntoTheDoor();
    Screenshot atDoor = game->screenshot();
    Match prisoner = prisonerNear(atDoor, at, facesLeft, 0);
    ASSERT_EQ(prisoner.misses, 0) << "the prisoner is not at " << text(at) << " on the door";
    // The E prompt stands over him, in one of its two frames
    Match prompt0 = locate(atDoor, resource("neweKey.png"), 0, 25, 23,
                           {prisoner.x + 17, prisoner.y - 30, 1, 1});
    Match prompt1 = locate(atDoor, resource("neweKey.png"), 1, 25, 23,
                           {prisoner.x + 17, prisoner.y - 30, 1, 1});
    EXPECT_TRUE(prompt0.misses == 0 || prompt1.misses == 0) << "no E prompt over the prisoner";

    game->tap("e");
    game->settle();
    Screenshot two = game->screenshot();
    const LevelLayout& next = layouts[1];
    ASSERT_EQ(next.cops.size(), 1u);
    // He keeps facing the way he walked onto the door
    Scene expected = levelScene(next, facesLeft, "Watch out for the guard!", "Score:   1000");
    // All but the cop, who has walked off his spot since; the prisoner stands
    // clear of where the cop may be
    Spot cop = next.cops[0].at;
    const Area copArea = inWindow({cop.x - 90, cop.y - 90, 240, 267});
    const Spot spot = next.prisoner;
    ASSERT_TRUE(spot.x + kPrisonerWidth <= copArea.x || spot.x >= copArea.x + copArea.width ||
                spot.y + kPrisonerHeight <= copArea.y || spot.y >= copArea.y + copArea.height)
        << "level 2's prisoner stands where the cop is left out of the comparison";
    int copMisses = mismatches(two, expected, copArea);
    EXPECT_EQ(mismatches(two, expected, kWholeWindow) - copMisses, 0);
    EXPECT_EQ(copNear(two, cop, 30).misses, 0) << "no cop near (" << cop.x << ", " << cop.y << ")";
}

TEST_F(GameScreen, HoldingPFreezesTheCopWhoWalksOnOnceItIsReleased) {
    // The cop of level 2 would walk from his first pass on, and for over a second
    const CopStart& cop = layouts[1].cops.at(0);
    ASSERT_TRUE(cop.dx != 0 || cop.dy != 0);
    ASSERT_GE(cop.wanderFrames, 60);

    openLevelTwoFrozen();
    if (HasFatalFailure()) {
        return;
    }
    game->settle(150ms);
    Screenshot first = game->screenshot();
    game->settle(400ms);
    Screenshot later = game->screenshot();
    game->keyUp("p");
    game->settle(300ms);
    Screenshot released = game->screenshot();

    int changed = 0, moved = 0;
    for (int y = 0; y < 540; ++y) {
        for (int x = 0; x < 960; ++x) {
            changed += near(first.at(x, y), later.at(x, y), 0) ? 0 : 1;
            moved += near(later.at(x, y), released.at(x, y), 0) ? 0 : 1;
        }
    }
    EXPECT_EQ(changed, 0) << "the picture changed while P was held";
    EXPECT_GT(moved, 100) << "the cop did not walk on after P";
}

TEST_F(GameScreen, CapturesEndInGameOverWithTheScoreAndEscapeEndsItThere) {
    beCaughtUntilGameOver();
    if (HasFatalFailure()) {
        return;
    }
    Screenshot shot = game->screenshot();
    EXPECT_EQ(mismatches(shot, gameOverScene(), kWholeWindow), 0);
    // TearDown closes the game with Escape and wants exit code 0
}

TEST_F(GameScreen, ContinueLeadsToTheTitleAndPlayStartsAFreshGame) {
    beCaughtUntilGameOver();
    if (HasFatalFailure()) {
        return;
    }
    game->moveMouse(450, 380);
    game->settle();
    EXPECT_EQ(mismatches(game->screenshot(), gameOverScene(1), kWholeWindow), 0)
        << "Continue does not show its hover frame";
    game->click();
    game->settle();
    Scene title = expectedScene("title", {{"play", "1"}});
    EXPECT_EQ(mismatches(game->screenshot(), title, kWholeWindow), 0) << "no title screen";

    game->moveMouse(480, 300);
    game->click();
    game->moveMouse(5, 5);
    game->settle(600ms);
    // Level 1 again with three lives and no score. The prisoner and the door
    // stand where the lost game left them, so only the bands above and below
    // the play area are compared: hint, hearts and score line
    Scene fresh = expectedScene("level", {{"door", "-"},
                                          {"prisoner", "-"},
                                          {"hint", "Head for the door"},
                                          {"score", "Score:      0"}});
    Screenshot playing = game->screenshot();
    EXPECT_EQ(mismatches(playing, fresh, {0, 0, 960, 40}), 0);
    EXPECT_EQ(mismatches(playing, fresh, {0, 500, 960, 40}), 0);
}

} // namespace
} // namespace e2e
